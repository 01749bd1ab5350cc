// The saved cars gallery, built top to bottom in the order of its set-up.
#include "Classes/storage/SaveCar_Screen.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Classes/shell/Globals.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/MultiLanguage.h"
#include "Classes/shell/TextFit.h"
#include "Classes/shell/ScreenPattern.h"
#include "Classes/storage/AlbumThumbnail.h"
#include "Classes/storage/CarSlots.h"
#include "Classes/shell/Navigation.h"
#include "Classes/widgets/PageScrollLayer.h"
#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

namespace {

// Where the frames stand on every page, in the page's points: two rows of three.
constexpr std::array<engine::Vec2, SaveCar_Screen::kCardsPerPage> kFrameSlots{{
    {212, 550}, {512, 550}, {812, 550}, {212, 250}, {512, 250}, {812, 250},
}};

constexpr int kScrollDepth = 3;
constexpr int kButtonDepth = 10;
constexpr int kArrowDepth = 100;
constexpr int kPopupDepth = 10000;
constexpr engine::Vec2 kPopupParked{10000, 10000};

constexpr engine::Vec2 kHomePosition{70, 710};
constexpr engine::Vec2 kHelpPosition{954, 708};
constexpr engine::Vec2 kDeleteModePosition{854, 710};
constexpr engine::Vec2 kNextPosition{973, 396};
constexpr engine::Vec2 kPrevPosition{51, 396};
constexpr engine::Vec2 kYesPosition{312, 184};
constexpr engine::Vec2 kNoPosition{712, 184};
constexpr engine::Vec2 kScreenCentre{512, 384};

// The help button is a large picture shown small.
constexpr float kHelpScale = 0.62f;
constexpr float kHelpPressed = 0.57f;

constexpr float kArrowTouchOff = 0.4f;
constexpr float kHomeDelay = 0.2f;
constexpr float kLastCarHomeDelay = 0.1f;

// The car photos in the frames, shown smaller than the album picture.
constexpr float kAlbumScale = 0.88f;

// The message board's stitched border runs 36 points inside its edge; a message keeps 16
// points more from it. The delete question also stays 12 points above the YES and NO buttons.
constexpr float kBoardTextInset = 36 + 16;
constexpr float kAboveButtons = 12;
constexpr float kSmallestMessageSize = 24;

constexpr const char* kDeleteModeOff = "Setting_remove.png";
constexpr const char* kDeleteModeOn = "Setting_close.png";
constexpr const char* kDeleteQuestion = "Are you sure you want to delete?";
constexpr const char* kHelpText = "It saves up to 20 pictures. Then newer picture will replace the oldest one!";

// 1 page for 0 to 6 cars, 2 for 7 to 12, 3 for 13 to 18, 4 for more.
int Pages_For(int cars) { return std::clamp((cars + SaveCar_Screen::kCardsPerPage - 1) / SaveCar_Screen::kCardsPerPage, 1, SaveCar_Screen::kMaxPages); }

std::string Album_Path(int slot) {
    return engine::FileUtils::shared().writablePath() + "Dorsk_Car_Photo_Album_" + std::to_string(slot) + ".png";
}

// A deleted car's three files go with it: the keys already say the slot is free, so nothing
// reads them again, and the next design of the slot writes new ones.
void Remove_Slot_Files(int slot) {
    const std::string folder = engine::FileUtils::shared().writablePath();
    const std::string k = std::to_string(slot);
    for (const std::string& name : {"Dorsk_Car_Photo_Album_" + k + ".png", "Dorsk_Car_" + k + ".xml",
                                    "Dorsk_Car_Photo_Car_" + k + ".png"}) {
        std::error_code error;
        std::filesystem::remove(folder + name, error);
        if (error) engine::log("Could not remove %s: %s", name.c_str(), error.message().c_str());
    }
    std::error_code ignored;  // only a cache: a stale thumbnail is never shown
    std::filesystem::remove(Album_Thumbnail_Path(Album_Path(slot)), ignored);
}

engine::MenuItemImage* Make_Button(const std::string& file, engine::MenuCallback callback) {
    return engine::MenuItemImage::create(file, file, std::move(callback));
}

// A button alone in its menu, the menu placed so that the button's centre is at `at`.
engine::Menu* Add_Button_Menu(engine::Node* parent, engine::MenuItem* item, engine::Vec2 at, int z) {
    engine::Menu* menu = engine::Menu::create(item);
    menu->setPosition(at);
    parent->addChild(menu, z);
    return menu;
}

// The popups' message: black text, centred in `area` (screen points) and as wide as it. The
// whole text must be read, so a translation that is too tall at `size`, or that would have to
// break inside a word, is set just small enough to fit.
engine::Label* Add_Message(engine::Node* popup, const std::string& key, float size, const engine::Rect& area) {
    engine::Label* label = engine::Label::create(VrelMultiLanguageString(key), "AlwaysNever", size, {area.size.width, 0},
                                                 engine::TextAlignment::Center, engine::VerticalTextAlignment::Center);
    FitLabel(label, area.size.width, area.size.height, kSmallestMessageSize);
    label->setColor(engine::Color3B::black());
    label->setPosition(area.midX(), area.midY());
    popup->addChild(label, 1);
    return label;
}

// The room for text inside the message board's stitched border.
engine::Rect Board_Text_Area(const engine::Sprite* board) {
    engine::Rect box = board->boundingBox();
    return {box.minX() + kBoardTextInset, box.minY() + kBoardTextInset, box.size.width - 2 * kBoardTextInset,
            box.size.height - 2 * kBoardTextInset};
}

}  // namespace

engine::Scene* SaveCar_Screen::scene() {
    return SceneHolding<SaveCar_Screen>();
}

SaveCar_Screen* SaveCar_Screen::create() { return engine::createNode<SaveCar_Screen>(); }

SaveCar_Screen::~SaveCar_Screen() {
    // A rebuilt gallery may already have put its own scroll layer there.
    if (saveCar_scrollLayer == scrollLayer) saveCar_scrollLayer = nullptr;
}

bool SaveCar_Screen::init() {
    if (!Layer::init()) return false;

    isMainScreen = false;
    ReportScreen("SaveCar_Screen");
    PurgeTextureCache();
    demoClass::VRELPromotion_HideMoreButton();
    setKeypadEnabled(true);
    setTouchEnabled(true);
    demoClass::setMultiTouchOn(false);

    engine::Sprite* background = engine::Sprite::create("carselection_i_pad.png");
    background->setPosition(kScreenCentre);
    background->setScale(1.0f);
    addChild(background, 0);

    std::vector<int> order = Saved_Car_Order();
    carCount = std::min(static_cast<int>(order.size()), kMaxCards);
    pageTotal = Pages_For(carCount);
    for (int p = 0; p < pageTotal; ++p) Pages[p] = engine::Layer::create();
    for (int i = 0; i < kMaxCards; ++i) slotPositions[i] = kFrameSlots[i % kCardsPerPage];

    Create_Cards();

    scrollLayer = PageScrollLayer::create({Pages.begin(), Pages.begin() + pageTotal}, 0, engine::Rect(0, 0, 1024, 768));
    saveCar_scrollLayer = scrollLayer;
    addChild(scrollLayer, kScrollDepth);
    Restore_Page();

    Fill_Cards(order);
    Create_Buttons();
    Create_DeletePopup();
    Create_InstructionPopup();

    ScaleMyView_Init(this);
    ScheduleScaleMyView(this);
    scheduleUpdate();
    update(0);
    return true;
}

void SaveCar_Screen::Create_Cards() {
    auto cardHandler = [this](engine::MenuItem* item) { CarAction(item); };
    auto deleteHandler = [this](engine::MenuItem* item) { CarDeleteAction(item); };
    for (int i = 0; i < carCount; ++i) {
        frameItems[i] = Make_Button("CarPhoto_frame.png", cardHandler);
        frameItems[i]->setTag(kCardTagBase + i);
        frameItems[i]->setScale(1.0f);
        frameMenus[i] = Add_Button_Menu(Pages[i / kCardsPerPage], frameItems[i], slotPositions[i], 0);

        engine::Size frame = frameItems[i]->getContentSize();
        deleteItems[i] = Make_Button(kDeleteModeOn, deleteHandler);
        deleteItems[i]->setTag(kDeleteTagBase + i);
        deleteItems[i]->setScale(1.0f, Btn_Scale_Y);
        deleteMenus[i] = Add_Button_Menu(frameItems[i], deleteItems[i], {frame.width * 0.5f, frame.height / 15}, 0);
    }
    Set_Delete_Buttons_Shown(Close_On);
}

void SaveCar_Screen::Restore_Page() {
    // The page the child was on before a deletion, unless it went with the deleted car; the
    // main screen sets it to 1 before every visit.
    int page = std::clamp(Saved_Page_Position, 1, pageTotal);
    Saved_Page_Position = page;
    scrollLayer->GoToPage(page);
}

void SaveCar_Screen::Fill_Cards(const std::vector<int>& order) {
    for (int i = 0; i < carCount; ++i) {
        // Card 0 is the newest car: the end of the order, which is oldest first.
        int slot = order[order.size() - 1 - static_cast<size_t>(i)];
        // Only the part of the album picture that is not transparent is shown (from its
        // thumbnail), moved by that part's offset, so every visible pixel stays exactly where
        // the whole picture would put it. A missing or broken album picture gives an empty
        // sprite (logged by the engine): the frame stays empty but still opens and deletes
        // the car.
        const std::string path = Album_Path(slot);
        AlbumPart part;
        bool loaded = Load_Album_Part(path, part);
        if (loaded && part.texture != nullptr) {
            albumPictures[i] = engine::Sprite::createWithTexture(part.texture);
        } else {
            albumPictures[i] = loaded ? engine::Sprite::create() : engine::Sprite::create(path);
        }
        albumPictures[i]->setSpriteName(path);
        engine::Size frame = frameItems[i]->getContentSize();
        engine::Vec2 place(frame.width * 0.5f, frame.height / 1.4f);
        if (part.texture != nullptr) {
            // From the whole picture's centre to the part's centre, in points with y up.
            place += engine::Vec2(part.part.midX() - part.whole.width / 2, part.whole.height / 2 - part.part.midY());
        }
        albumPictures[i]->setPosition(place);
        albumPictures[i]->setScale(1.0f);
        // Smaller about the car's own centre (the visible part's), so the car keeps a margin
        // inside the frame's photo window instead of touching its edges.
        albumPictures[i]->setScale(kAlbumScale);
        frameItems[i]->addChild(albumPictures[i], 0);
        carIds[i] = slot;
    }
}

void SaveCar_Screen::Create_Buttons() {
    Home_Item = Make_Button("sb_home.png", [this](engine::MenuItem* item) { HomeAction(item); });
    Home_Item->setScale(1.0f, Btn_Scale_Y);
    Add_Button_Menu(this, Home_Item, kHomePosition, kButtonDepth);

    Help_Item = Make_Button("Help_btn.png", [this](engine::MenuItem* item) { InstuctionAction(item); });
    Help_Item->setScale(kHelpScale, Btn_Scale_Y * kHelpScale);
    Add_Button_Menu(this, Help_Item, kHelpPosition, kButtonDepth);

    DeleteMode_Item = Make_Button(Close_On ? kDeleteModeOn : kDeleteModeOff, [this](engine::MenuItem* item) { DeleteAction(item); });
    DeleteMode_Item->setScale(1.0f, Btn_Scale_Y);
    Add_Button_Menu(this, DeleteMode_Item, kDeleteModePosition, kButtonDepth);

    Next_Item = Make_Button("carselection_next.png", [this](engine::MenuItem* item) { NextAction(item); });
    Next_Item->setScale(1.0f, Btn_Scale_Y);
    Next_Menu = Add_Button_Menu(this, Next_Item, kNextPosition, kArrowDepth);

    Prev_Item = Make_Button("carselection_priview.png", [this](engine::MenuItem* item) { PrevAction(item); });
    Prev_Item->setScale(1.0f, Btn_Scale_Y);
    Prev_Menu = Add_Button_Menu(this, Prev_Item, kPrevPosition, kArrowDepth);
}

// ---- Popups -------------------------------------------------------------------------------

void SaveCar_Screen::Create_DeletePopup() {
    DeletePopup = engine::Layer::create();
    DeletePopup->setPosition(kPopupParked);
    addChild(DeletePopup, kPopupDepth);

    // The cover takes every tap around the message so nothing behind the popup answers.
    Add_Button_Menu(DeletePopup, Make_Button("Complete_PopupBg.png", [this](engine::MenuItem* item) { DeleteBG_Action(item); }),
                    kScreenCentre, 1);
    engine::Sprite* board = engine::Sprite::create("MSG_Popup_BG.png");
    board->setPosition(kScreenCentre);
    DeletePopup->addChild(board, 1);

    engine::MenuItemImage* yes = Make_Button("Confirm_Right.png", [this](engine::MenuItem* item) { DeleteYES_Action(item); });
    yes->setScale(1.0f, Btn_Scale_Y);
    yes->setPosition(kYesPosition);
    engine::MenuItemImage* no = Make_Button("Confirm_Wrong.png", [this](engine::MenuItem* item) { DeleteNO_Action(item); });
    no->setScale(1.0f, Btn_Scale_Y);
    no->setPosition(kNoPosition);
    // One menu, so the keys move between the answers; the ring starts on NO: Enter pressed
    // without looking deletes nothing.
    engine::Menu* answers = engine::Menu::create(yes, no);
    answers->setPosition(0, 0);
    answers->setKeyboardNavigation(true);
    answers->setHighlightedItem(no);
    DeletePopup->addChild(answers, 2);

    // The question takes the board above the buttons.
    engine::Rect area = Board_Text_Area(board);
    float buttonsTop = kYesPosition.y + yes->getContentSize().height * Btn_Scale_Y / 2 + kAboveButtons;
    float bottom = std::max(area.minY(), buttonsTop);
    area = {area.minX(), bottom, area.size.width, area.maxY() - bottom};
    Add_Message(DeletePopup, kDeleteQuestion, 55, area);
}

void SaveCar_Screen::Create_InstructionPopup() {
    InstructionPopup = engine::Layer::create();
    InstructionPopup->setPosition(kPopupParked);
    addChild(InstructionPopup, kPopupDepth);

    Add_Button_Menu(InstructionPopup,
                    Make_Button("Complete_PopupBg.png", [this](engine::MenuItem* item) { InstructionBG_Action(item); }),
                    kScreenCentre, 1);
    engine::Sprite* board = engine::Sprite::create("MSG_Popup_BG.png");
    board->setPosition(kScreenCentre);
    InstructionPopup->addChild(board, 1);
    Add_Message(InstructionPopup, kHelpText, 50, Board_Text_Area(board));
}

namespace {

// Shows up large and bounces to its size.
void Pop_Up(engine::Layer* popup) {
    popup->setPosition(0, 0);
    popup->runAction(engine::Sequence::create(engine::ScaleTo::create(0.0f, 1.4f),
                                              engine::EaseBounceOut::create(engine::ScaleTo::create(0.2f, 1.0f))));
}

}  // namespace

void SaveCar_Screen::Show_DeletePopup() {
    popupState = kDeletePopup;
    Pop_Up(DeletePopup);
}

void SaveCar_Screen::Show_InstructionPopup() {
    popupState = kHelpPopup;
    Pop_Up(InstructionPopup);
}

void SaveCar_Screen::Close_Popup(engine::Layer* popup) {
    popupState = kNoPopup;
    popup->setPosition(kPopupParked);
}

// ---- Cards and delete mode ----------------------------------------------------------------

void SaveCar_Screen::CarAction(engine::MenuItem* item) {
    // In delete mode a tap on a picture opens nothing.
    if (Close_On || Leaving) return;
    int i = item->getTag() - kCardTagBase;
    if (i < 0 || i >= carCount) return;

    engine::SoundEngine::shared().playEffect("other button.mp3");
    item->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f), engine::ScaleTo::create(0.1f, 1.0f)));
    if (!Open_Saved_Car(carIds[i])) return;
    Close_On = false;
    Leaving = true;
    Navigate_Gallery_To_Phase1();
}

void SaveCar_Screen::DeleteAction(engine::MenuItem* item) {
    if (Leaving) return;
    ButtonFeedback(item, 0.9f);
    Close_On = !Close_On;
    const char* picture = Close_On ? kDeleteModeOn : kDeleteModeOff;
    DeleteMode_Item->setNormalImageFile(picture);
    DeleteMode_Item->setSelectedImageFile(picture);
    Set_Delete_Buttons_Shown(Close_On);
}

void SaveCar_Screen::Set_Delete_Buttons_Shown(bool shown) {
    // A hidden menu takes no touch, so outside delete mode the buttons cannot be tapped.
    for (int i = 0; i < carCount; ++i) deleteMenus[i]->setVisible(shown);
}

void SaveCar_Screen::CarDeleteAction(engine::MenuItem* item) {
    if (!Close_On || Leaving) return;
    int i = item->getTag() - kDeleteTagBase;
    if (i < 0 || i >= carCount) return;

    engine::SoundEngine::shared().playEffect("other button.mp3");
    Show_DeletePopup();
    deleteCarId = carIds[i];
    deleteIndex = i;
}

void SaveCar_Screen::DeleteYES_Action(engine::MenuItem*) {
    if (popupState != kDeletePopup || Leaving) return;
    engine::SoundEngine::shared().playEffect("other button.mp3");
    if (!Delete_Saved_Car(deleteCarId)) return;
    Remove_Slot_Files(deleteCarId);
    engine::log("Saved car %d deleted", deleteCarId);

    Leaving = true;
    if (carCount < 2) {
        Close_On = false;
        scheduleOnce([this](float) { Home(); }, kLastCarHomeDelay, "Home");
    } else {
        Navigate_Gallery_To_Gallery();
    }
}

void SaveCar_Screen::DeleteNO_Action(engine::MenuItem*) {
    if (Leaving) return;
    engine::SoundEngine::shared().playEffect("other button.mp3");
    Close_Popup(DeletePopup);
}

void SaveCar_Screen::DeleteBG_Action(engine::MenuItem*) {}

// ---- Help ---------------------------------------------------------------------------------

void SaveCar_Screen::InstuctionAction(engine::MenuItem* item) {
    if (Leaving) return;
    engine::SoundEngine::shared().playEffect("other button.mp3");
    item->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, kHelpPressed),
                                             engine::ScaleTo::create(0.1f, kHelpScale, Btn_Scale_Y * kHelpScale)));
    Show_InstructionPopup();
}

void SaveCar_Screen::InstructionBG_Action(engine::MenuItem*) { Close_Popup(InstructionPopup); }

// ---- Pages --------------------------------------------------------------------------------

void SaveCar_Screen::update(float) {
    int page = scrollLayer->getCurrentScreen();
    Saved_Page_Position = page;
    Prev_Menu->setVisible(page > 1);
    Next_Menu->setVisible(page < pageTotal);
}

void SaveCar_Screen::NextAction(engine::MenuItem* item) {
    if (Leaving || scrollLayer->getCurrentScreen() >= pageTotal) return;
    ButtonFeedback(item, 0.9f);
    scrollLayer->GoToPage(scrollLayer->getCurrentScreen() + 1);
    Touch_Off();
    scheduleOnce([this](float) { Touch_On(); }, kArrowTouchOff, "Touch_On");
}

void SaveCar_Screen::PrevAction(engine::MenuItem* item) {
    if (Leaving || scrollLayer->getCurrentScreen() <= 1) return;
    ButtonFeedback(item, 0.9f);
    scrollLayer->GoToPage(scrollLayer->getCurrentScreen() - 1);
    Touch_Off();
    scheduleOnce([this](float) { Touch_On(); }, kArrowTouchOff, "Touch_On");
}

void SaveCar_Screen::Touch_On() {
    setTouchEnabled(true);
    Next_Menu->setEnabled(true);
    Prev_Menu->setEnabled(true);
}

void SaveCar_Screen::Touch_Off() {
    setTouchEnabled(false);
    Next_Menu->setEnabled(false);
    Prev_Menu->setEnabled(false);
}

// ---- Leaving ------------------------------------------------------------------------------

void SaveCar_Screen::HomeAction(engine::MenuItem* item) {
    if (Leaving) return;
    ButtonFeedback(item, 0.9f);
    Leaving = true;
    scheduleOnce([this](float) { Home(); }, kHomeDelay, "Home");
}

void SaveCar_Screen::Home() {
    Close_On = false;
    Navigate_Gallery_To_MainScreen();
}

void SaveCar_Screen::keyBackClicked() {
    if (Leaving) return;
    if (popupState == kHelpPopup) {
        Close_Popup(InstructionPopup);
    } else if (popupState == kDeletePopup) {
        Close_Popup(DeletePopup);
    } else {
        Close_On = false;
        engine::SoundEngine::shared().stopAllEffects();
        Leaving = true;
        Navigate_Gallery_To_MainScreen();
    }
}

// ---- Touches ------------------------------------------------------------------------------

void SaveCar_Screen::Record_Touch(const engine::TouchSet& touches) {
    if (!touches.empty()) Touch_Point = convertToNodeSpace(touches.front()->getLocation());
}

void SaveCar_Screen::onTouchesBegan(const engine::TouchSet& touches) { Record_Touch(touches); }
void SaveCar_Screen::onTouchesMoved(const engine::TouchSet& touches) { Record_Touch(touches); }
void SaveCar_Screen::onTouchesEnded(const engine::TouchSet& touches) { Record_Touch(touches); }
