/*
 * Builds a playable scene out of two generated pictures, a disc and a ring, which sprites tint and
 * scale into everything that moves. init() puts the pictures in the texture cache, lays out the
 * nodes and starts the endless actions, the drop timer and the input. From then on the timer and
 * lifted fingers add short-lived bubbles that remove themselves when their action sequence ends.
 * Drops, shots and Back presses each raise a counter, and refreshCounters() redraws the text after
 * each change.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr const char* kBubble = "demo/bubble.png";
constexpr const char* kRing = "demo/ring.png";
constexpr const char* kBackground = "MasterMap/bg_game&level&main.jpg";
constexpr int kBubbleSize = 96; // pixels of the generated picture = design units at scale 1

// The index expressions below use a literal 5, so a change in the number of colours must be made
// there too.
const Color3B kColours[] = {{235, 70, 70}, {250, 190, 40}, {80, 200, 90}, {60, 150, 240}, {170, 90, 220}};

/// A white disc with a soft highlight (or a ring), tinted by the sprite's colour when drawn.
Texture* makeDisc(int size, bool ring) {
    // Four bytes a pixel, row by row. The cast comes first so that the product is computed in
    // size_t, not int.
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's middle, which keeps the disc symmetrical: at size 96, r is
            // 48 and columns 47 and 48 lie at -0.5 and +0.5.
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy) / r;        // 0 centre .. 1 edge
            // (1 - d) * r is the distance to the rim in pixels, so alpha falls from 1 to 0 over
            // the last pixel and stays 0 in the corners, where d is above 1.
            float alpha = std::clamp((1.f - d) * r, 0.f, 1.f); // 1-pixel soft edge
            // Cuts out the middle with the same soft edge: at r = 48 the hole reaches to about
            // 37.4 pixels, leaving a band some 10.5 wide.
            if (ring) alpha *= std::clamp((d - 0.78f) * r, 0.f, 1.f);
            // Light from the top-left: brighter there, darker towards the rim.
            float hx = dx / r + 0.35f, hy = dy / r + 0.35f;
            // The centre comes to 1.31 and is clamped to 1; the rim at the lower right comes to
            // about 0.17, a grey of 42. Without the clamp, values above 1 would not fit the byte
            // below.
            float shade =
                ring ? 1.f
                     : std::clamp(1.05f - 0.45f * d * d + 0.35f * (1.f - (hx * hx + hy * hy)), 0.f, 1.f);
            uint8_t v = static_cast<uint8_t>(255.f * shade);
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = static_cast<uint8_t>(255.f * alpha);
        }
    return Texture::createFromPixels(size, size, std::move(px));
}

// Adds a picture only when its key is absent, so a second scene reuses the first one's textures.
// It must run before the sprites are created by these names.
void ensureTextures() {
    auto* cache = TextureCache::getInstance();
    if (!cache->getTextureForKey(kBubble)) cache->addTexture(kBubble, makeDisc(kBubbleSize, false));
    if (!cache->getTextureForKey(kRing)) cache->addTexture(kRing, makeDisc(kBubbleSize, true));
}

} // namespace

Scene* DemoScene::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(DemoScene::create());
    return scene;
}

DemoScene* DemoScene::create() {
    auto* layer = new DemoScene();
    if (!layer->init()) {
        // The layer is not autoreleased yet, so a failed init() has to give up its reference here.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool DemoScene::init() {
    if (!Layer::init()) return false;
    ensureTextures();
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 centre(visible.width * 0.5f, visible.height * 0.5f);

    // Background: the game's picture when the content tools have made it, else a colour.
    if (FileUtils::getInstance()->isFileExist(kBackground)) {
        Sprite* bg = Sprite::create(kBackground);
        bg->setPosition(centre);
        // Guards the divisions below against a picture without a size. Width and height are scaled
        // separately, so the picture fills the view even if that stretches it.
        if (bg->getContentSize().width > 0) {
            bg->setScale(visible.width / bg->getContentSize().width,
                         visible.height / bg->getContentSize().height);
        }
        m_background = bg;
    } else {
        m_background = ColorLayer::create(Color4B(24, 32, 64, 255));
    }
    addChild(m_background, -10);

    // A ring of bubbles: the holder turns, each bubble pulses out of step with the others.
    Node* ring = Node::create();
    ring->setName("ring");
    ring->setPosition(centre.x, centre.y + 140);
    addChild(ring);
    const int count = 10;
    for (int i = 0; i < count; ++i) {
        // One tenth of a full turn per bubble, 36 degrees. At radius 210 neighbours are about 130
        // apart, so they do not touch even at full scale, 96 wide.
        float a = 6.2831853f * static_cast<float>(i) / count;
        Sprite* b = Sprite::create(kBubble);
        b->setColor(kColours[i % 5]);
        b->setPosition(std::cos(a) * 210.f, std::sin(a) * 210.f);
        b->setScale(0.8f);
        ring->addChild(b);
        // A pulse lasts one second (0.5 up, 0.5 down) and the delays run from 0 to 0.9, which
        // spreads the ten bubbles evenly over one pulse. The delay stays outside the repeat, so it
        // is waited for once.
        b->runAction(Sequence::create(
            {DelayTime::create(0.1f * i),
             RepeatForever::create(Sequence::create({EaseSineInOut::create(ScaleTo::create(0.5f, 1.0f)),
                                                     EaseSineInOut::create(ScaleTo::create(0.5f, 0.8f))}))}));
    }
    ring->runAction(RepeatForever::create(RotateBy::create(8.f, 360.f)));
    Sprite* hub = Sprite::create(kBubble);
    hub->setColor(Color3B(255, 255, 255));
    hub->setScale(1.4f);
    hub->setName("hub");
    ring->addChild(hub);
    // The last tint returns to the white the hub starts with, so the loop has no colour jump.
    hub->runAction(RepeatForever::create(
        Sequence::create({TintTo::create(1.f, 250, 190, 40), TintTo::create(1.f, 60, 150, 240),
                          TintTo::create(1.f, 255, 255, 255)})));

    // The launcher at the bottom; a shot flies to where the finger lifts.
    m_launcher = Sprite::create(kBubble);
    m_launcher->setName("launcher");
    m_launcher->setColor(kColours[0]);
    m_launcher->setPosition(centre.x, 170);
    addChild(m_launcher, 2);
    Sprite* launcherRing = Sprite::create(kRing);
    // Half the picture size, 48, puts the ring on the middle of the launcher's picture. As a child
    // it also follows the launcher's scaling when a shot is fired.
    launcherRing->setPosition(kBubbleSize * 0.5f, kBubbleSize * 0.5f);
    launcherRing->setScale(1.3f);
    m_launcher->addChild(launcherRing);

    m_marker = Sprite::create(kRing);
    m_marker->setName("marker");
    m_marker->setVisible(false);
    m_marker->setOpacity(180);
    addChild(m_marker, 5);

    if (Label* title = Label::createWithTTF("Quorbel engine demo", "DejaVuSans-Bold", 44)) {
        title->setPosition(centre.x, visible.height - 70);
        addChild(title, 10);
    }
    m_counters = Label::createWithTTF("", "DejaVuSans", 28);
    if (m_counters) {
        m_counters->setPosition(centre.x, visible.height - 130);
        m_counters->setTextColor(Color3B(200, 210, 255));
        addChild(m_counters, 10);
    }
    if (Label* hint = Label::createWithTTF("tap or drag to shoot - Escape flashes", "DejaVuSans", 26)) {
        hint->setPosition(centre.x, 60);
        hint->setOpacity(200);
        addChild(hint, 10);
    }

    schedule([this](float) { dropBubble(); }, 0.5f, "drop");
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Fills the empty label with zeros before the first event.
    refreshCounters();
    return true;
}

void DemoScene::dropBubble() {
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* b = Sprite::create(kBubble);
    b->setColor(kColours[Random::index(5)]);
    b->setScale(0.45f);
    // Keeps x at least 40 from both sides. The start is 40 above the view while the scaled
    // bubble's radius is only 21.6, so it appears from out of sight.
    b->setPosition(40.f + static_cast<float>(Random::next01()) * (visible.width - 80.f),
                   visible.height + 40.f);
    addChild(b, 1);
    const float fall = visible.height * 0.55f;
    // Each bubble lives 2.4 seconds, 2 falling and 0.4 fading, so about five exist at a time.
    // RemoveSelf must stay last; without it faded sprites would pile up.
    b->runAction(Sequence::create({EaseSineIn::create(MoveBy::create(2.f, Vec2(0, -fall))),
                                   Spawn::create({FadeOut::create(0.4f), ScaleTo::create(0.4f, 0.8f)}),
                                   RemoveSelf::create()}));
    ++m_drops;
    refreshCounters();
}

void DemoScene::fireAt(const Vec2& target) {
    Sprite* shot = Sprite::create(kBubble);
    shot->setColor(m_launcher->getColor());
    shot->setPosition(m_launcher->getPosition());
    addChild(shot, 3);
    // Average speed is 1600 units a second: 800 units take 0.5 seconds. Below 240 units the 0.15
    // minimum applies, so a close target still shows a flight.
    const float seconds = std::max(0.15f, shot->getPosition().distance(target) / 1600.f);
    shot->runAction(Sequence::create({EaseSineOut::create(MoveTo::create(seconds, target)),
                                      Spawn::create({ScaleTo::create(0.25f, 1.8f), FadeOut::create(0.25f)}),
                                      RemoveSelf::create()}));
    ++m_shots;
    // Changed only after the shot has copied the old colour, so the launcher shows the colour of
    // the next shot. The colours repeat after five shots.
    m_launcher->setColor(kColours[m_shots % 5]);
    m_launcher->runAction(Sequence::create({ScaleTo::create(0.06f, 0.8f), ScaleTo::create(0.12f, 1.f)}));
    refreshCounters();
}

bool DemoScene::onTouchBegan(Touch* touch) {
    // Touch locations serve directly as child positions here and in fireAt(), which relies on the
    // layer staying unmoved and unscaled at the scene's origin.
    m_marker->setPosition(touch->getLocation());
    m_marker->setVisible(true);
    return true;
}

void DemoScene::onTouchMoved(Touch* touch) {
    m_marker->setPosition(touch->getLocation());
}

void DemoScene::onTouchEnded(Touch* touch) {
    m_marker->setVisible(false);
    fireAt(touch->getLocation());
}

void DemoScene::onTouchCancelled(Touch*) {
    // A cancelled touch hides the marker but fires nothing and leaves the shot count alone.
    m_marker->setVisible(false);
}

void DemoScene::onBackKey() {
    ++m_backPresses;
    // Ends the flash of an earlier press, so that two quick presses do not tint the background at
    // the same time.
    m_background->stopAllActions();
    m_background->setColor(Color3B(255, 255, 255));
    m_background->runAction(
        Sequence::create({TintTo::create(0.1f, 255, 120, 120), TintTo::create(0.3f, 255, 255, 255)}));
    refreshCounters();
}

void DemoScene::refreshCounters() {
    // Without a label the counts still go on, and describe() reports them.
    if (!m_counters) return;
    char text[96];
    // The fixed text takes 23 characters and three ints at most 11 each, so 96 bytes always hold
    // the line.
    std::snprintf(text, sizeof text, "shots %d   drops %d   back %d", m_shots, m_drops, m_backPresses);
    m_counters->setString(text);
}

void DemoScene::describe(std::string& jsonMembers) const {
    // The base class writes its members first; the three counters are appended to the same string.
    Layer::describe(jsonMembers);
    appendJsonMember(jsonMembers, "shots", std::to_string(m_shots));
    appendJsonMember(jsonMembers, "drops", std::to_string(m_drops));
    appendJsonMember(jsonMembers, "backPresses", std::to_string(m_backPresses));
}
