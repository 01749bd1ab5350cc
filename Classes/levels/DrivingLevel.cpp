// A driving level: set-up, the controls (touches and keys alike), the per-frame update with its
// camera, and the back key. The car's pictures are built in DrivingLevel_Car.cpp, the scenery
// in DrivingLevel_Scenery.cpp, the help overlay in DrivingLevel_Help.cpp, photo, pause and
// finish in DrivingLevel_Finish.cpp; the physics is LevelWorld's.
#include "Classes/levels/DrivingLevel.h"

#include "Classes/levels/Game_Over.h"
#include "Classes/levels/Pause_screen.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/Navigation.h"
#include "Classes/shell/Random.h"
#include "Classes/shell/ScreenPattern.h"
#include "Classes/storage/CarSave.h"
#include "Classes/widgets/PhotoNote.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/widgets/BodySprite.h"

namespace {

// No finger holds the control.
constexpr int kNoTouch = 9999;

// Screen x of the kept elements, from the car (always at the screen centre while scrolling).
struct Kept {
    float dx, y;
};
constexpr Kept kNext{378, 0}, kBack{-378, 0}, kFlip{-427, 435}, kSun{116, 649}, kMoon{-84, 649}, kHorn{450, 435},
    kSeasons{450, 690}, kPhoto{348, 690}, kPause{-426, 700};
// Where the top buttons go while a drive button is held: off the top of the screen.
constexpr float kHiddenY = 1200;
// The layer x at which the level's right end (10240) meets the screen's right edge.
constexpr float kRightEnd = -9216;
// The popups stand above everything of the level, the celebration included.
constexpr int kPopupDepth = 10000;
constexpr engine::Vec2 kParked{10000, 10000};
// Sprites farther than this from the car (points) are not moved with their bodies.
constexpr float kSyncReach = 1000;

constexpr LevelControl kControls[] = {LevelControl::Forward, LevelControl::Backward, LevelControl::Flip,
                                      LevelControl::Horn,    LevelControl::Seasons,  LevelControl::Photo,
                                      LevelControl::Pause};

// The keys of the controls; a key not listed here is not the level's.
struct KeyControl {
    engine::Key key;
    LevelControl control;
};
constexpr KeyControl kKeyControls[] = {
    {engine::Key::Right, LevelControl::Forward}, {engine::Key::D, LevelControl::Forward},
    {engine::Key::Left, LevelControl::Backward}, {engine::Key::A, LevelControl::Backward},
    {engine::Key::Space, LevelControl::Flip},    {engine::Key::Up, LevelControl::Flip},
    {engine::Key::W, LevelControl::Flip},        {engine::Key::H, LevelControl::Horn},
    {engine::Key::N, LevelControl::Seasons},     {engine::Key::P, LevelControl::Pause},
    {engine::Key::Pause, LevelControl::Pause},   {engine::Key::F12, LevelControl::Photo},
};

}  // namespace

DrivingLevel::DrivingLevel(const LevelLayout& layout, Pause_screen*& pauseGlobal, Game_Over*& completeGlobal)
    : layout_(layout), pauseGlobal_(pauseGlobal), completeGlobal_(completeGlobal) {}

DrivingLevel::~DrivingLevel() {
    // Wheel sprites are drawn from their bodies; they may outlive the world by a frame in the
    // release pool, so they forget them before the world goes.
    if (frontWheelSprite != nullptr) frontWheelSprite->setBody(nullptr);
    if (rearWheelSprite != nullptr) rearWheelSprite->setBody(nullptr);
    // The popups go with this layer; a level that replaced it may already have set its own,
    // so only pointers to this layer's children are cleared (compared, never followed).
    for (engine::Node* child : getChildren()) {
        if (child == pauseGlobal_) pauseGlobal_ = nullptr;
        if (child == completeGlobal_) completeGlobal_ = nullptr;
    }
}

bool DrivingLevel::init() {
    if (!Layer::init()) return false;

    PurgeTextureCache();
    ReportScreen(className());

    scheduleOnce([this](float) { setKeyBackOn(); }, 1.0f, "setKeyBackOn");
    demoClass::setMultiTouchOn(true);
    setKeyboardEnabled(true);
    addChild(PhotoNoteWatcher::create());
    engine::SoundEngine::shared().stopAllEffects();

    Current_View = layout_.view;
    seasonState = 1;
    hornEnabled = 1;

    // Built hidden now, parked off the screen until the pause button brings it over.
    pauseGlobal_ = Pause_screen::create();
    pauseGlobal_->setPosition(kParked);
    addChild(pauseGlobal_, kPopupDepth);
    completeGlobal_ = nullptr;

    Create_Scenery();
    Create_Car_Sprite();

    carMoveSprite = engine::Sprite::create("Car_Move.png");
    carMoveSprite->setPosition(512, 354);
    carMoveSprite->setVisible(false);
    addChild(carMoveSprite, 5);

    // The document's stickers go onto the car picture and its tyres make the tyre pictures;
    // then the world is built from the layout and the car.
    parseXML(xml_filename + ".xml");
    Create_PlayArea();
    Create_Wheels();
    Create_Buttons();

    // The album picture (the world has not stepped, so the car stands at its start pose) and
    // the saved-car bookkeeping.
    Level_Start_Save(carSprite, frontWheelSprite, rearWheelSprite);

    // The first level start of a run shows the help; the start voice line follows its closing.
    Create_Help();
    if (Help_On) {
        scheduleOnce([this](float) { First_Vocal(); }, 0.5f, "First_Vocal");
    } else {
        Help_On = true;
        Show_Help();
    }

    tyreSpriteA->setVisible(false);
    tyreSpriteB->setVisible(false);

    Load_Scenery_Near();
    Keep_Start_Scenery();

    ScaleMyView_Init(this);
    ScheduleScaleMyView(this);
    scheduleUpdate();
    setTouchEnabled(true);
    return true;
}

void DrivingLevel::onExit() {
    Stop_Level_Loops();
    Layer::onExit();
}

void DrivingLevel::Create_Buttons() {
    struct ButtonPlace {
        engine::Sprite** field;
        const char* picture;
        engine::Vec2 position;
        engine::Vec2 anchor;
        bool tall;  // shown at (1, Btn_Scale_Y)
    };
    const ButtonPlace buttons[] = {
        {&nextButton, "Common_BTN_Next.png", {890, 0}, {0.5f, 0}, false},
        {&backButton, "Common_BTN_Back.png", {134, 0}, {0.5f, 0}, false},
        {&flipButton, "Common_BTN_Flip.png", {85, 435}, {0.5f, 0.5f}, true},
        {&hornButton, "Common_BTN_Horn.png", {962, 435}, {0.5f, 0.5f}, true},
        {&seasonsButton, "btn_Seasons_2.png", {962, 690}, {0.5f, 0.5f}, true},
        {&photoButton, "Car_photo_btn.png", {860, 690}, {0.5f, 0.5f}, true},
        {&pauseButton, "button_common.png", {86, 711}, {0.5f, 0.5f}, true},
    };
    for (const ButtonPlace& b : buttons) {
        engine::Sprite* sprite = engine::Sprite::create(b.picture);
        sprite->setAnchorPoint(b.anchor);
        sprite->setPosition(b.position);
        sprite->setScale(1, b.tall ? Btn_Scale_Y : 1);
        sprite->setTag(kNoTouch);
        addChild(sprite, 50);
        *b.field = sprite;
    }
    engine::Sprite* pauseSign = engine::Sprite::create("button_pause.png");
    engine::Size size = pauseButton->getContentSize();
    pauseSign->setPosition(size.width / 2, size.height / 2);
    pauseButton->addChild(pauseSign);
}

// ---- controls ---------------------------------------------------------------------------------

engine::Sprite* DrivingLevel::buttonOf(LevelControl control) const {
    switch (control) {
        case LevelControl::Forward: return nextButton;
        case LevelControl::Backward: return backButton;
        case LevelControl::Flip: return flipButton;
        case LevelControl::Horn: return hornButton;
        case LevelControl::Seasons: return seasonsButton;
        case LevelControl::Photo: return photoButton;
        case LevelControl::Pause: return pauseButton;
    }
    return nullptr;
}

bool DrivingLevel::ControlAt(engine::Vec2 point, LevelControl& control) const {
    for (LevelControl c : kControls) {
        if (buttonOf(c)->boundingBox().containsPoint(point)) {
            control = c;
            return true;
        }
    }
    return false;
}

void DrivingLevel::Press(engine::Sprite* button) {
    button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f, 0.9f),
                                               engine::ScaleTo::create(0.1f, 1.0f, Btn_Scale_Y)));
}

bool DrivingLevel::Control_Down(LevelControl control, int fingerId) {
    if (finishReached != 0 || isHelpShown() || (pauseGlobal_ != nullptr && pauseGlobal_->isShown())) return false;
    engine::Sprite* button = buttonOf(control);
    switch (control) {
        case LevelControl::Forward:
        case LevelControl::Backward: {
            bool forward = control == LevelControl::Forward;
            button->setTag(fingerId);
            button->runAction(engine::ScaleTo::create(0.1f, 1.0f, 0.9f));
            (forward ? nextHeld : backHeld) = true;
            driveDirection = forward ? 1 : 2;
            if (forward) {
                Next_Action();
            } else {
                Prev_Action();
            }
            return true;
        }
        case LevelControl::Flip:
            Press(button);
            Flip_Action();
            return true;
        case LevelControl::Horn:
            if (hornBusy != 0) return false;
            button->setTag(fingerId);
            hornBusy = 1;
            scheduleOnce([this](float) { ResetHorn(); }, 0.2f, "ResetHorn");
            button->runAction(engine::ScaleTo::create(0.1f, 0.9f, layout_.hornPressTall ? Btn_Scale_Y * 0.9f : 0.9f));
            Horn_Press();
            return true;
        case LevelControl::Seasons:
            Press(button);
            Seasons_Action();
            return true;
        case LevelControl::Photo:
            if (shareBusy) return false;
            shareBusy = true;
            button->runAction(engine::Sequence::create(
                engine::ScaleTo::create(0.1f, 0.9f, 0.9f),
                engine::ScaleTo::create(0.1f, 1.0f, layout_.photoReleaseTall ? Btn_Scale_Y : 0.9f)));
            Camera_Action();
            scheduleOnce([this](float) { Reset_Share(); }, 3.0f, "Reset_Share");
            return true;
        case LevelControl::Pause:
            Pause_Action();
            return true;
    }
    return false;
}

void DrivingLevel::Control_Up(int fingerId) {
    for (LevelControl control : {LevelControl::Forward, LevelControl::Backward, LevelControl::Horn}) {
        // A held control's button carries the finger that holds it as its tag.
        engine::Sprite* button = buttonOf(control);
        if (button->getTag() != fingerId) continue;
        button->setTag(kNoTouch);
        if (control == LevelControl::Horn) {
            button->runAction(engine::ScaleTo::create(0.1f, 1.0f, Btn_Scale_Y));
            Horn_Release();
            continue;
        }
        (control == LevelControl::Forward ? nextHeld : backHeld) = false;
        button->runAction(engine::ScaleTo::create(0.1f, 1.0f, 1.0f));
        Stop_Drive();
    }
}

void DrivingLevel::onTouchesBegan(const engine::TouchSet& touches) {
    for (size_t i = 0; i < touches.size(); ++i) {
        engine::Touch* touch = touches[i];
        engine::Vec2 point = convertToNodeSpace(touch->getLocation());
        // Only ten fingers are remembered; the rest still press buttons.
        if (i < touchPoints.size()) touchPoints[i] = point;
        LevelControl control;
        if (ControlAt(point, control)) Control_Down(control, touch->getId());
    }
}

void DrivingLevel::onTouchesMoved(const engine::TouchSet& touches) {
    if (!touches.empty()) touchPoints[0] = convertToNodeSpace(touches.front()->getLocation());
}

void DrivingLevel::onTouchesEnded(const engine::TouchSet& touches) {
    for (size_t i = 0; i < touches.size(); ++i) {
        engine::Touch* touch = touches[i];
        if (i < touchPoints.size()) touchPoints[i] = convertToNodeSpace(touch->getLocation());
        Control_Up(touch->getId());
    }
}

void DrivingLevel::Next_Action() { Drive_Sound(-25); }
void DrivingLevel::Prev_Action() { Drive_Sound(25); }

// A negative motor speed turns the wheels clockwise: the car goes right, into the level.
void DrivingLevel::Drive_Sound(float motorSpeed) {
    physics->Drive(motorSpeed);
    if (wheelSoundOn == 0) {
        wheelSoundOn = 1;
        wheelSoundId = engine::SoundEngine::shared().playEffect("CAR_Wheel_Sound_2.mp3", true);
    }
}

void DrivingLevel::Stop_Drive() {
    wheelSoundOn = 0;
    engine::SoundEngine::shared().stopEffect(wheelSoundId);
    driveDirection = 0;
    physics->Halt();
}

void DrivingLevel::Flip_Action() {
    if (jumpBusy != 0) return;
    engine::SoundEngine::shared().playEffect("race_car jump.mp3");
    jumpBusy = 1;
    scheduleOnce([this](float) { Reset_Jump(); }, 1.0f, "Reset_Jump");
    uint32_t impulseDraw = GameRandom();
    uint32_t spinDraw = GameRandom();
    physics->Flip(impulseDraw, spinDraw);
}

void DrivingLevel::Horn_Press() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    if (hornEnabled == 1 && sirenSticker == 0 && ambulanceSticker == 0 && helicopterSticker == 0) {
        hornSoundId = sound.playEffect("Car_Horn.mp3");
        return;
    }
    if (sirenSticker != 0) sirenSoundId = sound.playEffect("Car_ambulance siren tap.mp3", true);
    if (ambulanceSticker != 0) ambulanceSoundId = sound.playEffect("Car_Ambulance 2.mp3", true);
    if (helicopterSticker != 0) helicopterSoundId = sound.playEffect("Car_helicopter.mp3", true);
}

void DrivingLevel::Horn_Release() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    sound.stopEffect(sirenSoundId);
    sound.stopEffect(ambulanceSoundId);
    sound.stopEffect(helicopterSoundId);
}

void DrivingLevel::Stop_Level_Loops() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    for (unsigned* id : {&sirenSoundId, &ambulanceSoundId, &helicopterSoundId, &wheelSoundId, &nightMusicId,
                         &cheerSoundId}) {
        if (*id != 0) sound.stopEffect(*id);
        *id = 0;
    }
    wheelSoundOn = 0;
}

void StopLevelLoops(engine::Node* popup) {
    if (auto* level = dynamic_cast<DrivingLevel*>(popup != nullptr ? popup->getParent() : nullptr)) {
        level->Stop_Level_Loops();
    }
}

void DrivingLevel::keyBackClicked() {
    engine::log("%s", layout_.backKeyLog.c_str());
    // An open help overlay or pause popup closes first and the level goes on.
    if (isHelpShown()) {
        HelpBGAction();
        return;
    }
    if (pauseGlobal_ != nullptr && pauseGlobal_->isShown()) {
        pauseGlobal_->resumeLevel();
        return;
    }
    Stop_Level_Loops();
    engine::SoundEngine::shared().stopAllEffects();
    Navigate_Level_To_CarSelection();
}

void DrivingLevel::setKeyBackOn() { setKeypadEnabled(true); }

bool DrivingLevel::keyPressed(engine::Key key) {
    const KeyControl* found = nullptr;
    for (const KeyControl& k : kKeyControls) {
        if (k.key == key) found = &k;
    }
    if (found == nullptr && key != engine::Key::Enter) return false;
    if (isHelpShown()) {
        HelpBGAction();
        return true;
    }
    if (found != nullptr) Control_Down(found->control, engine::keyFingerId(key));
    return true;
}

void DrivingLevel::keyReleased(engine::Key key) { Control_Up(engine::keyFingerId(key)); }

void DrivingLevel::keyboardFocusLost() {
    // Nothing to stop at the finish, under the help or with the popup already up; and only the
    // player resumes, from the popup.
    if (finishReached != 0 || isHelpShown() || pauseGlobal_ == nullptr || pauseGlobal_->isShown()) return;
    engine::log("The window lost the keyboard: the level pauses");
    Pause_Action();
}

void DrivingLevel::First_Vocal() {
    bool longDrive = (GameRandom() & 1u) != 0;
    engine::SoundEngine::shared().playEffect(longDrive ? "LET'S START THE LONG DRIVE .mp3" : "LET'S GO ON A DRIVE .mp3");
}

// ---- frame update -----------------------------------------------------------------------------

void DrivingLevel::update(float dt) {
    physics->Step(dt);

    float carX = carSprite->getPositionX();
    setPosition(512 - carX, 0);
    Keep_On_Screen();
    Open_Gift();

    if (finishReached == 0 && physics->carAtFinish()) {
        setTouchEnabled(false);
        finishReached = 1;
        scheduleOnce([this](float) { Auto_Stop(); }, 0.3f, "Auto_Stop");
    }
    Sync_Sprites();
    // The camera has moved: the pieces it comes near get their pictures before this frame.
    Load_Scenery_Near();
}

// The gift box bursts once; afterwards it is shrunk to nothing and stays so.
void DrivingLevel::Open_Gift() {
    if (giftBox == nullptr || giftBox->getScaleX() <= 0 || giftBox->getNumberOfRunningActions() != 0) return;
    if (!physics->carMeets(giftBox->boundingBox())) return;
    engine::SoundEngine::shared().playEffect("PARTICLE 1.mp3");
    engine::ParticleSystem* burst = engine::ParticleSystem::create("eventPartical1.plist");
    burst->setPosition(giftBox->getPosition());
    burst->setPositionType(engine::PositionType::Grouped);
    frontLayer->addChild(burst, 10000);
    burst->resetSystem();
    giftBox->stopAllActions();
    engine::Vec2 at = giftBox->getPosition();
    giftBox->runAction(engine::Spawn::create(engine::ScaleTo::create(0.5f, 0), engine::MoveTo::create(0.5f, {at.x, at.y + 150}),
                                             engine::RotateBy::create(0.5f, 360)));
}

void DrivingLevel::Keep_On_Screen() {
    float x = getPositionX();
    float carX = carSprite->getPositionX();
    bool driving = nextHeld || backHeld;
    // Left of the start the camera stays at the level's left end; the top buttons still come
    // back there when the drive button is let go.
    if (x >= 2) setPosition(0, 0);
    if (x > kRightEnd && x < 0) {
        auto keep = [&](engine::Node* node, Kept k, bool hides) {
            if (node != nullptr) node->setPosition(carX + k.dx, hides && driving ? kHiddenY : k.y);
        };
        keep(nextButton, kNext, false);
        keep(backButton, kBack, false);
        keep(flipButton, kFlip, false);
        keep(sunSprite, kSun, false);
        keep(sunRaySprite, kSun, false);
        keep(moonSprite, kMoon, false);
        keep(hornButton, kHorn, false);
        keep(seasonsButton, kSeasons, true);
        keep(photoButton, kPhoto, true);
        keep(pauseButton, kPause, true);
        if (bottomBlasts[0] != nullptr) {
            bottomBlasts[0]->setPosition(carX - 362, -20);
            bottomBlasts[1]->setPosition(carX + 362, -20);
        }
    } else if (x >= 0) {
        seasonsButton->setPosition(962, driving ? kHiddenY : 690);
        photoButton->setPosition(860, driving ? kHiddenY : 690);
        pauseButton->setPosition(86, driving ? kHiddenY : 700);
    }
}

void DrivingLevel::Sync_Sprites() {
    float carX = carSprite->getPositionX();
    auto sync = [carX](b2Body* body, engine::Sprite* sprite) {
        if (body == nullptr || sprite == nullptr) return;
        float x = sprite->getPositionX();
        if (x <= carX - kSyncReach || x >= carX + kSyncReach) return;
        b2Vec2 p = body->GetPosition();
        sprite->setPosition(p.x * PTM_RATIO, p.y * PTM_RATIO);
        sprite->setRotation(-(body->GetAngle() * 57.29578f));
    };
    sync(physics->chassisBody, carSprite);
    for (size_t i = 0; i < itemSprites.size(); ++i) {
        b2Body* body = physics->itemBodies[i];
        // Resting bodies have not moved since the last frame.
        if (body != nullptr && (body->IsAwake() || body->GetType() == b2_staticBody)) sync(body, itemSprites[i]);
    }
}
