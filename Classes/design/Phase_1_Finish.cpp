// The finish flow: GO opens the confirm popup; NO closes it, YES saves the design, shows the
// loading screen and leaves for the first driving level.
#include <array>
#include <cmath>
#include <string>

#include "Classes/design/Phase_1.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/MultiLanguage.h"
#include "Classes/shell/Navigation.h"
#include "Classes/shell/Random.h"
#include "Classes/shell/TextFit.h"
#include "Classes/storage/CarSave.h"
#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr engine::Vec2 kParked{10000, 10000};

// The loading label grows its dots every 0.1 s, looked up anew each time.
constexpr std::array<const char*, 4> kLoadingTexts{"Loading", "Loading .", "Loading . .", "Loading . . ."};

// The loading label: one size in every language, a deep blue that reads on the pale sign
// (pure blue glares), and a box as wide as the longest of its four texts, so the word keeps
// its place while the dots grow: from its left edge, or from its right edge when the
// language reads right to left.
constexpr float kLoadingFontSize = 50;
constexpr engine::Color3B kLoadingColour{38, 62, 140};
constexpr engine::Vec2 kLoadingStart{426, 324};  // the box's left edge, middle height
constexpr float kLoadingRoom = 480;              // the sign's width right of kLoadingStart

engine::Menu* AddMenu(engine::Node* parent, const std::string& picture, engine::Vec2 at, int z,
                      engine::MenuCallback callback) {
    auto* item = engine::MenuItemImage::create(picture, picture, std::move(callback));
    engine::Menu* menu = engine::Menu::create(item);
    menu->setPosition(at);
    parent->addChild(menu, z);
    return menu;
}

}  // namespace

void Phase_1::GoAction(engine::MenuItem* sender) {
    engine::SoundEngine::shared().playEffect("other button.mp3");
    Show_ConfirmPopup();
}

// The popup's layer stands parked and empty until GO first opens it.
void Phase_1::Create_ConfimPopup() {
    Confirm_Popup = engine::Layer::create();
    Confirm_Popup->setPosition(kParked);
    addChild(Confirm_Popup, 10000);
}

void Phase_1::Fill_ConfirmPopup() {
    // A full-screen item behind the buttons catches stray taps.
    AddMenu(Confirm_Popup, "Complete_PopupBg.png", {512, 384}, 1, [](engine::MenuItem*) {});
    // YES and NO share one menu, so the keys move between them (the ring starts on YES).
    auto* yes = engine::MenuItemImage::create("Confirm_Right.png", "Confirm_Right.png",
                                              [this](engine::MenuItem* s) { confirmYES_Action(s); });
    yes->setPosition(312, 384);
    yes->setScale(1, Btn_Scale_Y);
    auto* no = engine::MenuItemImage::create("Confirm_Wrong.png", "Confirm_Wrong.png",
                                             [this](engine::MenuItem* s) { confirmNO_Action(s); });
    no->setPosition(712, 384);
    no->setScale(1, Btn_Scale_Y);
    engine::Menu* answers = engine::Menu::create(yes, no);
    answers->setPosition(0, 0);
    answers->setKeyboardNavigation(true);
    Confirm_Popup->addChild(answers, 2);
}

void Phase_1::Show_ConfirmPopup() {
    if (Confirm_Popup->getChildrenCount() == 0) Fill_ConfirmPopup();
    Confirm_Open = true;
    Confirm_Popup->setPosition(0, 0);
    Confirm_Popup->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0, 1.4f), engine::EaseBounceOut::create(engine::ScaleTo::create(0.2f, 1.0f))));
}

void Phase_1::Hide_ConfirmPopup() {
    Confirm_Open = false;
    Confirm_Popup->setPosition(kParked);
}

void Phase_1::confirmNO_Action(engine::MenuItem* sender) {
    Confirm_Open = false;
    sender->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f, 0.9f),
                                               engine::ScaleTo::create(0.1f, 1.0f, Btn_Scale_Y)));
    engine::SoundEngine::shared().playEffect("other button.mp3");
    Confirm_Popup->setPosition(kParked);
}

void Phase_1::Create_Loading() {
    Loading_Layer = engine::Layer::create();
    Loading_Layer->setPosition(kParked);
    addChild(Loading_Layer, 10000);
    engine::Sprite* background = engine::Sprite::create("loading_Bg_i_pad.png");
    background->setPosition(512, 384);
    Loading_Layer->addChild(background, 1);
    engine::Sprite* car = engine::Sprite::create("Loading_Car_" + std::to_string(1 + GameRandom() % 5) + ".png");
    car->setPosition(512, 415);
    Loading_Layer->addChild(car, 2);
    Loading_Label = engine::Label::create(VrelMultiLanguageString(kLoadingTexts.back()), "AlwaysNever", kLoadingFontSize);
    FitLabel(Loading_Label, kLoadingRoom, 0, 30);
    engine::Size longest = Loading_Label->getContentSize();
    bool rightToLeft = Loading_Label->layoutReport().rightToLeft;
    Loading_Label->setDimensions({std::ceil(longest.width), std::ceil(longest.height)});
    Loading_Label->setHorizontalAlignment(rightToLeft ? engine::TextAlignment::Right : engine::TextAlignment::Left);
    Loading_Label->setVerticalAlignment(engine::VerticalTextAlignment::Center);
    Loading_Label->setAnchorPoint({0, 0.5f});
    Loading_Label->setColor(kLoadingColour);
    // The letters, not the line box, are centred on the sign: scripts such as Devanagari
    // leave much more room below their letters than Latin does.
    Loading_Label->setPosition(kLoadingStart);
    engine::Rect ink = Loading_Label->inkBox();
    Loading_Label->setPosition(kLoadingStart.x, kLoadingStart.y + (kLoadingStart.y - ink.midY()));
    Loading_Label->setString(VrelMultiLanguageString(kLoadingTexts.front()));
    Loading_Layer->addChild(Loading_Label, 3);
    Loading_Step = 0;
}

void Phase_1::Loading_Effect() {
    Loading_Step = (Loading_Step + 1) % 4;
    Loading_Label->setString(VrelMultiLanguageString(kLoadingTexts[static_cast<size_t>(Loading_Step)]));
}

void Phase_1::Navigate() {
    setKeypadEnabled(false);
    Replay_On = false;
    Navigate_Phase1_To_Level();
}

// The save of a confirmed design, then the loading screen and the way to the level. A save
// that fails leaves the child on the design with everything still on the board, so nothing is
// lost and GO can be tried again.
void Phase_1::confirmYES_Action(engine::MenuItem* sender) {
    setKeypadEnabled(false);
    sender->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f),
                                               engine::ScaleTo::create(0.1f, 1.0f, Btn_Scale_Y)));
    engine::SoundEngine::shared().playEffect("other button.mp3");
    Hide_ConfirmPopup();
    GO_Menu->setEnabled(false);
    setTouchEnabled(false);
    GO_Item->stopAllActions();
    GO_Item->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.5f), engine::ScaleTo::create(0.6f, 0.6f)));

    // The saved car is what the child saw: the car body under the paint for a new design; a
    // reopened car's picture already holds its body and older paint.
    DesignToSave design;
    design.board = this;
    design.previousCar = Previous_Car != nullptr ? static_cast<engine::Node*>(Previous_Car) : Exact_Car_Board;
    design.canvas = Canvas;
    design.document = &Car_Document;
    design.nextStickerTag = Next_Sticker_Tag;
    design.leftTyre = Left_Tyre;
    design.rightTyre = Right_Tyre;
    design.slots = &Sticker_Slots;
    if (!Save_Confirmed_Design(design)) {
        engine::log("The design could not be saved; it stays on the board");
        setKeypadEnabled(true);
        setTouchEnabled(true);
        GO_Menu->setEnabled(true);
        return;
    }

    Loading_Layer->setPosition(0, 0);
    schedule([this](float) { Loading_Effect(); }, 0.1f, "Loading_Effect");
    scheduleOnce([this](float) { Navigate(); }, 0.1f, "Navigate");
}
