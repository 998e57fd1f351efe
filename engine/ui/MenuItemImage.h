#pragma once
#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {

/// A MenuItemSprite made from pictures by resource name ("" for a look that is not given).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalPicture, const std::string& selectedPicture,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalPicture, const std::string& selectedPicture,
                                 const std::string& disabledPicture, Callback callback);
    bool initWithPictures(const std::string& normalPicture, const std::string& selectedPicture,
                          const std::string& disabledPicture, Callback callback);
    const char* typeName() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;
    ~MenuItemImage() override = default;
};

} // namespace engine
