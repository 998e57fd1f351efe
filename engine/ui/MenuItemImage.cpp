/*
 * Turns picture names into sprites and hands them to MenuItemSprite, which does the rest of the
 * work.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normalPicture, const std::string& selectedPicture,
                                     Callback callback) {
    return create(normalPicture, selectedPicture, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalPicture, const std::string& selectedPicture,
                                     const std::string& disabledPicture, Callback callback) {
    auto* item = new MenuItemImage();
    item->initWithPictures(normalPicture, selectedPicture, disabledPicture, std::move(callback));
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithPictures(const std::string& normalPicture, const std::string& selectedPicture,
                                     const std::string& disabledPicture, Callback callback) {
    // An empty name becomes nullptr, so that look is left out and no sprite is created for it.
    auto make = [](const std::string& name) -> Node* { return name.empty() ? nullptr : Sprite::create(name); };
    // The result is false when there is no normal node, though the callback and the other looks
    // are still set.
    return initWithNodes(make(normalPicture), make(selectedPicture), make(disabledPicture), std::move(callback));
}

} // namespace engine
