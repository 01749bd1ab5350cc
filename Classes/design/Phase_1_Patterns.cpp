// Colouring patterns: the chosen pattern's overlay guides the pencil under the paint; with the
// brush it moves to a tab at the left edge that slides in and out.
#include <string>

#include "Classes/design/Phase_1.h"
#include "Classes/shell/Globals.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/scene/Sprite.h"

namespace {

struct OverlayPlace {
    float scaleX, scaleY;
    engine::Vec2 position;
};

// Pattern p (1..13) at index p - 1.
constexpr std::array<OverlayPlace, 13> kOverlayPlaces{{
    {1.1f, 1.0f, {497, 342}},  {0.9f, 1.0f, {516, 289}},  {1.15f, 1.0f, {525, 328}}, {1.1f, 1.0f, {519, 315}},
    {1.0f, 1.0f, {517, 363}},  {0.98f, 1.0f, {512, 382}}, {0.98f, 1.0f, {508, 312}}, {1.5f, 1.32f, {508, 355}},
    {1.3f, 1.32f, {508, 375}}, {1.3f, 1.0f, {517, 365}},  {1.2f, 1.32f, {512, 392}}, {0.98f, 1.0f, {509, 307}},
    {1.2f, 1.32f, {506, 360}},
}};

constexpr float kTabY = 670;
constexpr float kTabOpenX = -1;
constexpr float kTabSlideSeconds = 0.2f;

// Only the right-most 40 points of a tucked tab lie on the screen.
float TuckedX(const engine::Sprite* tab) { return -1 - (tab->getContentSize().width - 40); }

// The picture of the pattern the car card chose; the other patterns' sprites stay empty (they
// keep their picture's name), as they are never shown in this scene: twelve overlays and
// hints not decoded nor held.
engine::Sprite* Pattern_Sprite(const std::string& file, bool chosen) {
    if (chosen) return engine::Sprite::create(file);
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setSpriteName(file);
    return sprite;
}

}  // namespace

void Phase_1::Create_Patterns() {
    for (int p = 1; p <= 13; ++p) {
        const bool chosen = p == Selected_Pattern;
        engine::Sprite* overlay = Pattern_Sprite("Ph1_Pattern_" + std::to_string(p + 1) + ".png", chosen);
        overlay->setVisible(false);
        addChild(overlay, 2);
        Pattern_Overlays[static_cast<size_t>(p)] = overlay;

        engine::Sprite* tab = engine::Sprite::create("PatternHint_Blank.png");
        tab->setAnchorPoint({0, 0.5f});
        tab->setVisible(false);
        engine::Sprite* hint = Pattern_Sprite("Ph1_Pattern_Hint_" + std::to_string(p + 1) + ".png", chosen);
        hint->setPosition(tab->getContentSize().width / 2, tab->getContentSize().height / 2);
        tab->addChild(hint);
        tab->setPosition(TuckedX(tab), kTabY);
        addChild(tab, 500);
        Pattern_Tabs[static_cast<size_t>(p)] = tab;
    }
    for (int p = 1; p <= 13; ++p) {
        const OverlayPlace& place = kOverlayPlaces[static_cast<size_t>(p - 1)];
        engine::Sprite* overlay = Pattern_Overlays[static_cast<size_t>(p)];
        overlay->setScale(place.scaleX, place.scaleY);
        overlay->setPosition(place.position);
    }
    if (Selected_Pattern > 0 && Selected_Pattern <= 13) {
        Pattern_Tabs[static_cast<size_t>(Selected_Pattern)]->setVisible(false);
        Pattern_Overlays[static_cast<size_t>(Selected_Pattern)]->setVisible(true);
    }
}

void Phase_1::Show_Pattern_For_Tool(int tool) {
    if (Selected_Pattern <= 0 || Selected_Pattern > 13) return;
    engine::Sprite* overlay = Pattern_Overlays[static_cast<size_t>(Selected_Pattern)];
    engine::Sprite* tab = Pattern_Tabs[static_cast<size_t>(Selected_Pattern)];
    overlay->setVisible(tool == 1);
    tab->stopAllActions();
    tab->setVisible(tool == 2);
    float x = tool == 2 ? kTabOpenX : TuckedX(tab);
    tab->runAction(engine::MoveTo::create(kTabSlideSeconds, {x, kTabY}));
}

bool Phase_1::Touch_Pattern_Tab() {
    if (Selected_Pattern <= 0 || Selected_Pattern > 13) return false;
    engine::Sprite* tab = Pattern_Tabs[static_cast<size_t>(Selected_Pattern)];
    if (!tab->isVisible() || !tab->boundingBox().containsPoint(Touch_Point)) return false;
    engine::SoundEngine::shared().playEffect("other button.mp3");
    tab->stopAllActions();
    // A touch during a slide decides by where the tab is now.
    float x = tab->getPositionX() < kTabOpenX ? kTabOpenX : TuckedX(tab);
    tab->runAction(engine::MoveTo::create(kTabSlideSeconds, {x, kTabY}));
    return true;
}
