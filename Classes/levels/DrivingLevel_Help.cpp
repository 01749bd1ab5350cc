// A driving level's help overlay: arrows and captions at the controls over a dark veil, shown
// on the first level start of a run; a tap anywhere (or the back key) closes it. Only that
// start makes it: the layer stands empty and parked in every other.
#include "Classes/levels/DrivingLevel.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/MultiLanguage.h"
#include "Classes/shell/TextFit.h"
#include "engine/base/Log.h"
#include "engine/host/Device.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <vector>

namespace {

constexpr engine::Vec2 kParked{10000, 10000};

constexpr float kCaptionSize = 50;
constexpr float kSmallestCaptionSize = 28;
constexpr engine::Color3B kCaptionEdge{28, 34, 64};  // a deep night blue, softer than black
constexpr float kCaptionEdgeWidth = 4;
// The captions stay this far inside the screen's edge.
constexpr engine::Rect kCaptionScreen{12, 12, 1000, 744};

}  // namespace

void DrivingLevel::Create_Help() {
    helpLayer = engine::Layer::create();
    addChild(helpLayer, 10000);
    helpLayer->setPosition(kParked);
}

void DrivingLevel::Fill_Help() {
    auto* background = engine::MenuItemImage::create("Complete_PopupBg.png", "Complete_PopupBg.png",
                                                     [this](engine::MenuItem*) { HelpBGAction(); });
    // Exactly the level's 1024 x 768 view: under the host's view scale a larger veil would
    // darken the screen below the shrunk view.
    background->setScale(1.0f);
    engine::Menu* menu = engine::Menu::create(background);
    menu->setPosition(512, 384);
    helpLayer->addChild(menu);

    // Each caption stands on one side of its arrow, away from the control the arrow points at.
    struct Help {
        const char* key;
        engine::Vec2 arrow;
        float arrowScaleX, arrowRotation;
        bool mirrored;  // the picture points right; mirrored arrows point at controls on the left
        CaptionSide side;
    };
    const Help helps[7] = {
        {"Pause", {185, 684}, 0.4f, 10, true, CaptionSide::Below},
        {"Flip", {190, 436}, 0.3f, 0, true, CaptionSide::Right},
        {"Backward", {222, 239}, 0.3f, -20, true, CaptionSide::Above},
        {"Forward", {765, 242}, 0.3f, 20, false, CaptionSide::Above},
        {"Horn", {857, 434}, 0.3f, 0, false, CaptionSide::Left},
        {"Share", {761, 687}, 0.3f, -20, false, CaptionSide::Left},
        {"Day / Night", {905, 638}, 0.3f, -30, false, CaptionSide::Below},
    };
    for (size_t k = 0; k < 7; ++k) {
        engine::Sprite* arrow = engine::Sprite::create("Help_arrow.png");
        arrow->setRotation(helps[k].arrowRotation);
        arrow->setScaleX(helps[k].arrowScaleX);
        arrow->setPosition(helps[k].arrow);
        arrow->setFlipX(helps[k].mirrored);
        helpLayer->addChild(arrow, 2);
        helpArrows[k] = arrow;
    }

    // The captions are measured in the child's language and set clear of every arrow, of the
    // buttons, of each other and of the screen edge; a dark edge keeps them readable on the sun
    // and the clouds.
    std::vector<engine::Rect> taken;
    for (engine::Sprite* arrow : helpArrows) taken.push_back(arrow->boundingBox());
    for (engine::Sprite* button : {nextButton, backButton, flipButton, hornButton, seasonsButton, photoButton, pauseButton}) {
        if (button) taken.push_back(button->boundingBox());
    }
    for (size_t k = 0; k < 7; ++k) {
        engine::Label* label = engine::Label::create(VrelMultiLanguageString(helps[k].key), "AlwaysNever", kCaptionSize);
        label->enableOutline(kCaptionEdge, kCaptionEdgeWidth);
        helpLayer->addChild(label, 3);
        helpLabels[k] = label;

        CaptionPlace place;
        place.arrow = helpArrows[k]->boundingBox();
        place.side = helps[k].side;
        place.screen = kCaptionScreen;
        for (size_t t = 0; t < taken.size(); ++t) {
            if (t != k) place.avoid.push_back(taken[t]);
        }
        place.smallestSize = kSmallestCaptionSize;
        helpCaptionBoxes[k] = PlaceCaption(label, place);
        taken.push_back(helpCaptionBoxes[k]);
    }
    // The key caps keep off a caption's whole line box, not only its letters.
    for (size_t k = 0; k < 7; ++k) {
        engine::Rect& caption = taken[taken.size() - 7 + k];
        caption = caption.unionWithRect(helpLabels[k]->boundingBox());
    }
    if (engine::deviceHasKeyboard()) Create_Help_Keys(taken);
}

void DrivingLevel::Create_Help_Keys(std::vector<engine::Rect>& taken) {
    // In the order of the captions: Pause, Flip, Backward, Forward, Horn, Share, Day / Night.
    struct KeyCap {
        const char* text;
        bool wide;
        float fontSize;
    };
    constexpr KeyCap kCaps[7] = {{"P", false, 34},      {"Space", true, 28}, {"\u2190", false, 46}, {"\u2192", false, 46},
                                 {"H", false, 34},      {"F12", true, 28},   {"N", false, 34}};
    constexpr float kGap = 10;  // points between the cap and its caption, and anything else
    for (size_t k = 0; k < 7; ++k) {
        engine::Sprite* cap = engine::Sprite::create(kCaps[k].wide ? "Key_Cap_Wide.png" : "Key_Cap.png");
        engine::Size size = cap->getContentSize();
        engine::Label* text = engine::Label::create(kCaps[k].text, "AlwaysNever", kCaps[k].fontSize);
        text->setColor({43, 29, 58});
        // A little above the middle: the cap's lower rim is its side.
        text->setPosition(size.width / 2, size.height * 0.56f);
        cap->addChild(text);

        // Beside its caption: the first place (right, left, below, above, then below and above
        // at either end of the caption) clear of the arrows, the buttons, the other captions
        // and caps, and on the screen; a crowded caption (long words) gets a smaller cap; where
        // even that has no room, the place that covers the least (its own arrow's tail counts
        // for little: the cap still shows which control it belongs to).
        engine::Rect caption = helpCaptionBoxes[k];
        engine::Rect ownArrow = helpArrows[k]->boundingBox();
        engine::Vec2 at;
        float atScale = 1, leastCovered = -1;
        for (float scale : {1.0f, 0.8f, 0.65f}) {
            float w = size.width * scale, h = size.height * scale;
            float below = caption.minY() - kGap - h / 2, above = caption.maxY() + kGap + h / 2;
            const engine::Vec2 places[] = {
                {caption.maxX() + kGap + w / 2, caption.midY()}, {caption.minX() - kGap - w / 2, caption.midY()},
                {caption.midX(), below},                        {caption.midX(), above},
                {caption.minX() + w / 2, below},                {caption.maxX() - w / 2, below},
                {caption.minX() + w / 2, above},                {caption.maxX() - w / 2, above},
            };
            for (const engine::Vec2& place : places) {
                engine::Rect box(place.x - w / 2, place.y - h / 2, w, h);
                bool onScreen = kCaptionScreen.containsPoint({box.minX(), box.minY()}) &&
                                kCaptionScreen.containsPoint({box.maxX(), box.maxY()});
                if (!onScreen) continue;
                float covered = 0;
                for (const engine::Rect& other : taken) {
                    if (!BoxesTouch(box, other, kGap / 2)) continue;
                    float ox = std::min(box.maxX(), other.maxX()) - std::max(box.minX(), other.minX());
                    float oy = std::min(box.maxY(), other.maxY()) - std::max(box.minY(), other.minY());
                    float weight = other == ownArrow ? 0.2f : 1.0f;
                    covered += weight * std::max(ox, 1.0f) * std::max(oy, 1.0f);
                }
                if (leastCovered < 0 || covered < leastCovered) {
                    leastCovered = covered;
                    at = place;
                    atScale = scale;
                }
                if (covered == 0) break;
            }
            if (leastCovered == 0) break;
        }
        if (leastCovered != 0) engine::log("Help: no clear place for the key cap %s", kCaps[k].text);
        cap->setScale(atScale);
        cap->setPosition(at);
        helpLayer->addChild(cap, 3);
        helpKeyCaps[k] = cap;
        taken.push_back(cap->boundingBox());
    }
}

void DrivingLevel::Show_Help() {
    if (helpLayer->getChildrenCount() == 0) Fill_Help();
    helpLayer->setPosition(0, 0);
}

bool DrivingLevel::isHelpShown() const { return helpLayer != nullptr && helpLayer->getPosition() != kParked; }

void DrivingLevel::HelpBGAction() {
    helpLayer->setPosition(kParked);
    scheduleOnce([this](float) { First_Vocal(); }, 0.5f, "First_Vocal");
}
