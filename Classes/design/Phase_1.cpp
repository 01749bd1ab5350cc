// The design scene: set-up, touch routing, back key and level button. The tools live in the
// files beside this one (Phase_1_Panels, Phase_1_Canvas, Phase_1_Patterns, Phase_1_Vocal).
#include "Classes/design/Phase_1.h"

#include "Classes/design/StickerTable.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/MultiLanguage.h"
#include "Classes/shell/TextFit.h"
#include "Classes/shell/Navigation.h"
#include "Classes/shell/ScreenPattern.h"
#include "Classes/storage/CarDesignBoard.h"
#include "Classes/storage/CarSave.h"
#include "Classes/storage/CarSlots.h"
#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/widgets/ScrollView.h"

namespace {

// The canvas's lower-left corner on the board: board centre (508, 412) less half the
// 726 x 468 picture. Strokes map board points to canvas points with it.
constexpr engine::Vec2 kCanvasOrigin{145, 178};
constexpr engine::Vec2 kBoardCentre{508, 412};
constexpr engine::Size kCanvasFallbackSize{726, 468};
// The GO label's room on the plate, in the plate picture's points.
constexpr float kGoFaceWidth = 2 * (90 - 12);
constexpr float kGoFaceHeight = 124 - 2 * 12;

constexpr std::array<engine::Color3B, 36> kColourTable{{
    {0, 0, 0},       {0, 0, 0},       {169, 169, 169}, {242, 241, 243}, {208, 50, 29},
    {79, 121, 10},   {227, 182, 1},   {228, 217, 64},  {179, 212, 87},  {111, 195, 36},
    {1, 148, 1},     {25, 115, 232},  {11, 157, 224},  {207, 49, 28},   {244, 126, 10},
    {225, 180, 1},   {220, 210, 62},  {178, 209, 85},  {108, 192, 35},  {1, 150, 1},
    {26, 118, 240},  {11, 158, 224},  {86, 212, 194},  {229, 150, 184}, {96, 4, 7},
    {96, 7, 163},    {156, 210, 250}, {137, 251, 255}, {130, 96, 255},  {209, 162, 204},
    {123, 252, 117}, {255, 239, 170}, {243, 206, 250}, {248, 203, 174}, {150, 233, 177},
    {149, 234, 253},
}};

engine::Sprite* AddSprite(engine::Node* parent, const std::string& file, engine::Vec2 position, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

engine::Scene* Phase_1::scene() {
    return SceneHolding<Phase_1>();
}

Phase_1* Phase_1::create() { return engine::createNode<Phase_1>(); }

Phase_1::~Phase_1() {
    if (Canvas != nullptr) Canvas->release();
}

bool Phase_1::init() {
    if (!Layer::init()) return false;

    engine::log("Phase 1 Start 1");
    ReportScreen("Phase_1");
    PurgeTextureCache();
    setKeypadEnabled(true);

    demoClass::setMultiTouchOn(false);
    Colour_Table = kColourTable;
    engine::log("Phase 1 Start 1.1");

    Next_Sticker_Tag = 1000;
    Sticker_Slots.fill(0);
    Brush_Size = 1;
    Tyre_Number = 1;

    AddSprite(this, "Ph1_i_pad.png", {512, 384}, 1);
    engine::log("Phase 1 Start 1.2");
    Create_Top_Panel();
    engine::log("Phase 1 Start 1.3");
    Create_PlayArea();
    engine::log("Phase 1 Start 1.4");
    Create_Scroll();
    engine::log("Phase 1 Start 1.5");
    Create_Sticker_Setting();
    engine::log("Phase 1 Start 1.6");
    Create_GO();
    // A reopened car already has its paint: it can be driven again straight away, after only
    // sticker, light or tyre changes or none at all.
    if (Previous_Car_On) Show_GO();
    engine::log("Phase 1 Start 1.7");
    engine::log("Phase 1 Start 1.8");
    engine::log("Phase 1 Start 1.9");
    engine::log("Phase 1 Start 1.91");

    // Everything drawn or placed widens these bounds; the first point widens every side.
    rect_car_orgnl[0] = 1500;
    rect_car_orgnl[1] = 0;
    rect_car_orgnl[2] = 1500;
    rect_car_orgnl[3] = 0;
    engine::log("Phase 1 Start 2");

    // A reopened car keeps its slot and names.
    if (!Previous_Car_On) Choose_Save_Slot();
    Car_Document.makeXML(xml_filename + ".xml");

    Create_Loading();
    Create_TyreHint();
    Create_ConfimPopup();

    scheduleOnce([this](float) { First_Vocal(); }, 0.5f, "First_Vocal");
    engine::log("Phase 1 Start 3");

    ScaleMyView_Init(this);
    ScheduleScaleMyView(this);

    auto* level = engine::MenuItemImage::create("Setting_level.png", "Setting_level.png",
                                                [this](engine::MenuItem* sender) { method_level(sender); });
    level->setTag(1001);
    level->setScale(0.9f);
    Level_Menu = engine::Menu::create(level);
    Level_Menu->setPosition(970, 725);
    addChild(Level_Menu, 100);

    setTouchEnabled(true);
    return true;
}

void Phase_1::Create_PlayArea() {
    AddSprite(this, "Car_Board.png", kBoardCentre, 2);
    engine::Sprite* exact = AddSprite(this, "Car_Board_Exact.png", kBoardCentre, 2);
    Exact_Car_Board = exact;
    Dark_Car_Board = AddSprite(this, "Car_Board_Exact_Dark.png", kBoardCentre, 4);
    Dark_Car_Board->setVisible(false);

    if (Previous_Car_On) {
        std::string path = engine::FileUtils::shared().writablePath() + png_filename_Car + ".png";
        Previous_Car = AddSprite(this, path, kPreviousCarPosition, 2);
    }

    Create_Patterns();

    Left_Tyre = AddSprite(this, "Ph1_Tyre_Move_1.png", {295, 179}, 25);
    Left_Tyre->setScale(1.0f, Btn_Scale_Y);
    Right_Tyre = AddSprite(this, "Ph1_Tyre_Move_1.png", {730, 179}, 25);
    Right_Tyre->setScale(1.0f, Btn_Scale_Y);

    if (Previous_Car_On) parseXML_Pre(xml_filename + ".xml");

    // The canvas is as large as the car picture and always starts empty: earlier paint of a
    // reopened car is only in the previous car picture below it.
    engine::Size size = exact->getContentSize();
    if (size.width <= 0 || size.height <= 0) {
        engine::log("Car_Board_Exact.png has no size; the canvas takes %.0f x %.0f",
                    kCanvasFallbackSize.width, kCanvasFallbackSize.height);
        size = kCanvasFallbackSize;
    }
    Canvas = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    Canvas->retain();
    Canvas->setPosition(kBoardCentre);
    addChild(Canvas, 3);

    // Only ever drawn into the canvas, never on screen.
    Brush_Stamp = AddSprite(this, "Pencil_Brush.png", {5454, 456645}, -1);  // parked off screen
    Brush_Stamp->setColor(engine::Color3B::black());
    Brush_Stamp->setBlendMode(engine::BlendMode::Over);
}

void Phase_1::parseXML_Pre(const std::string& fileName) {
    Restore_Design_From(fileName, {this, Left_Tyre, Right_Tyre, &Sticker_Slots, &Next_Sticker_Tag, &Current_Sticker_Tag});
}

void Phase_1::Create_GO() {
    GO_Item = engine::MenuItemImage::create("Ph1_go-button.png", "Ph1_go-button.png",
                                            [this](engine::MenuItem* sender) { GoAction(sender); });
    GO_Item->setAnchorPoint({0, 0});
    GO_Item->setScale(0);
    engine::Size size = GO_Item->getContentSize();
    engine::Label* label = engine::Label::create(VrelMultiLanguageString("GO"), "AlwaysNever", 80);
    label->setPosition(size.width / 2.5f, size.height / 2.7f);
    // The plate's face reaches 90 points left of the label and 94 right before its point
    // narrows, and is 124 tall: a longer word is set smaller so it keeps 12 points off the edges.
    FitLabel(label, kGoFaceWidth, kGoFaceHeight, 36);
    GO_Label = label;
    GO_Item->addChild(label);
    GO_Menu = engine::Menu::create(GO_Item);
    GO_Menu->setPosition(0, 80);
    addChild(GO_Menu, 100);
}

void Phase_1::Show_GO() {
    GO_Shown = true;
    GO_Item->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(0.2f, 0.6f, 0.6f)));
    GO_Item->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(1.0f, 0.6f, 0.6f), engine::ScaleTo::create(1.0f, 0.5f, 0.5f))));
}

engine::Vec2 Phase_1::Board_Point(engine::Vec2 worldPoint) const { return convertToNodeSpace(worldPoint); }

bool Phase_1::Button_Hit(const engine::Node* button, engine::Vec2 point) {
    if (button->getScaleX() == 0 || button->getScaleY() == 0) return false;
    return button->boundingBox().containsPoint(point);
}

void Phase_1::onTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    Touch_Point = Board_Point(touches.front()->getLocation());

    if (Current_Tool == 3 && Left_Tyre->boundingBox().containsPoint(Touch_Point)) {
        Hide_TyreHint();
        Touch_State = 21;
        scheduleOnce([this](float) { Tyre_L_Zoom(); }, 0.5f, "Tyre_L_Zoom");
    } else if (Current_Tool == 3 && Right_Tyre->boundingBox().containsPoint(Touch_Point)) {
        Hide_TyreHint();
        Touch_State = 22;
        scheduleOnce([this](float) { Tyre_R_Zoom(); }, 0.5f, "Tyre_R_Zoom");
    } else if (Current_Tool == 2) {
        Touch_Brush_Size();
    } else if (Current_Tool == 4 || Current_Tool == 5) {
        // A touch that picks up a sticker and lies on a settings button does both.
        Touch_Sticker_On_Car();
        Touch_Sticker_Setting();
    }
    Touch_Pattern_Tab();
}

void Phase_1::onTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    engine::Touch* touch = touches.front();
    Touch_Point = Board_Point(touch->getLocation());
    if (Touch_State == 1) {
        Stroke_Step(touch->getLocation(), touch->getPreviousLocation());
    } else if (Tyre_Drag_On) {
        if (Touch_Point.x < 888) {
            // The finger now carries the look, not the panel: the panel stops scrolling with
            // it until the look is dropped.
            Panels[2]->setTouchEnabled(false);
            Tyre_Drag_Sprite->setPosition(Touch_Point.x, Touch_Point.y + 70);
        } else {
            Tyre_Drag_Sprite->stopAllActions();
            Tyre_Drag_Sprite->setPosition(10000, 10000);
        }
    } else if (Pick_Active) {
        Pick_Move();
    } else if (Touch_State == 21 || Touch_State == 22) {
        Slide_Tyre(Touch_Point.x);
    } else if (Touch_State == 2) {
        if (engine::Node* sticker = getChildByTag(Current_Sticker_Tag)) {
            sticker->setPosition(Touch_Point.x, Touch_Point.y + 70);
        }
    }
}

void Phase_1::onTouchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    Touch_Point = Board_Point(touches.front()->getLocation());
    auto& sound = engine::SoundEngine::shared();
    if (Touch_State == 1 && Drag_Sound_On) Stop_Drag_Sound();

    if (Touch_State == 21 || Touch_State == 22) {
        Release_Tyre();
    } else if (Tyre_Drag_On) {
        Drop_Tyre_Look();
    } else if (Pick_Phase == 2) {
        sound.stopEffect(Sticker_Sound_Id);
        SOund_Appriciation();
        Panels[3]->setTouchEnabled(true);
        Panels[4]->setTouchEnabled(true);
        Pick_Active = false;
        if (!Sticker_Repicked) {
            // Lights have a put sound of their own.
            bool light = Pick_Number >= kFirstLight;
            sound.playEffect(light ? "lights put tap.mp3" : "put button.mp3");
        }
        Sticker_Repicked = false;
        Drop_Sticker();
        Pick_Phase = 0;
    } else if (Touch_State == 2) {
        sound.stopEffect(Sticker_Sound_Id);
        SOund_Appriciation();
        Touch_State = 0;
        Sticker_Repicked = false;
        Drop_Sticker();
    } else if (Touch_State == 3) {
        if (engine::Node* sticker = getChildByTag(Current_Sticker_Tag)) sticker->stopAllActions();
    }
}

void Phase_1::keyBackClicked() {
    engine::log("Phase 1 Keyback called");
    if (Confirm_Open) {
        Hide_ConfirmPopup();
        return;
    }
    engine::SoundEngine::shared().stopAllEffects();
    Navigate_Phase1_To_CarSelection();
}

void Phase_1::method_level(engine::MenuItem* sender) {
    engine::SoundEngine::shared().stopAllEffects();
    engine::SoundEngine::shared().playEffect("other button.mp3");
    setKeypadEnabled(false);
    setTouchEnabled(false);
    Navigate_Phase1_To_CarSelection();
}
