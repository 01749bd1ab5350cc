// A driving level's help overlay: arrows and captions at the controls over a dark veil, shown
// on the first level start of a run; a tap anywhere (or the back key) closes it.
#include "Classes/levels/DrivingLevel.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/MultiLanguage.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr engine::Vec2 kParked{10000, 10000};

}  // namespace

void DrivingLevel::Create_Help() {
    helpLayer = engine::Layer::create();
    addChild(helpLayer, 10000);
    helpLayer->setPosition(kParked);

    auto* background = engine::MenuItemImage::create("Complete_PopupBg.png", "Complete_PopupBg.png",
                                                     [this](engine::MenuItem*) { HelpBGAction(); });
    background->setScale(1.5f);
    engine::Menu* menu = engine::Menu::create(background);
    menu->setPosition(512, 384);
    helpLayer->addChild(menu);

    struct Help {
        const char* key;
        engine::Vec2 caption, arrow;
        float arrowScaleX, arrowRotation;
        bool mirrored;  // the picture points right; mirrored arrows point at controls on the left
    };
    const Help helps[7] = {
        {"Pause", {300, 674}, {185, 684}, 0.4f, 10, true},
        {"Flip", {287, 436}, {190, 436}, 0.3f, 0, true},
        {"Backward", {327, 275}, {222, 239}, 0.3f, -20, true},
        {"Forward", {682, 281}, {765, 242}, 0.3f, 20, false},
        {"Horn", {755, 435}, {857, 434}, 0.3f, 0, false},
        {"Share", {657, 662}, {761, 687}, 0.3f, -20, false},
        {"Day / Night", {855, 585}, {905, 638}, 0.3f, -30, false},
    };
    for (size_t k = 0; k < 7; ++k) {
        engine::Sprite* arrow = engine::Sprite::create("Help_arrow.png");
        arrow->setPosition(kParked);
        helpLayer->addChild(arrow, 2);
        engine::Label* label = engine::Label::create("abc", "AlwaysNever", 50);
        label->setPosition(kParked);
        helpLayer->addChild(label, 3);

        arrow->setRotation(helps[k].arrowRotation);
        arrow->setScaleX(helps[k].arrowScaleX);
        arrow->setPosition(helps[k].arrow);
        arrow->setFlipX(helps[k].mirrored);
        label->setString(VrelMultiLanguageString(helps[k].key));
        label->setPosition(helps[k].caption);
        helpArrows[k] = arrow;
        helpLabels[k] = label;
    }

    // Longer words in some languages: smaller captions, or the left captions moved right.
    struct LanguageFit {
        int language;
        float fontSize, flipX, pauseX;
    };
    constexpr LanguageFit kFits[] = {{1, 50, 330, 300}, {3, 50, 330, 300}, {4, 50, 300, 310},
                                     {6, 40, 330, 300}, {7, 50, 287, 320}, {8, 50, 320, 300}};
    LanguageFit fit{LanguageID, 50, 287, 300};
    for (const LanguageFit& f : kFits) {
        if (f.language == LanguageID) fit = f;
    }
    for (engine::Label* label : helpLabels) label->setFontSize(fit.fontSize);
    helpLabels[1]->setPosition(fit.flipX, 436);
    helpLabels[0]->setPosition(fit.pauseX, 674);
}

void DrivingLevel::Show_Help() { helpLayer->setPosition(0, 0); }

bool DrivingLevel::isHelpShown() const { return helpLayer != nullptr && helpLayer->getPosition() != kParked; }

void DrivingLevel::HelpBGAction() {
    helpLayer->setPosition(kParked);
    scheduleOnce([this](float) { First_Vocal(); }, 0.5f, "First_Vocal");
}
