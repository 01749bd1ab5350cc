// The first driving level: set-up, touch routing, the per-frame update with its camera, the
// back key and the sounds of the controls. The car and the path bodies are built in
// Level_2_Car.cpp, the scenery in Level_2_Scenery.cpp.
#include "Classes/levels/Level_2.h"

#include "Classes/levels/Game_Over.h"
#include "Classes/levels/Pause_screen.h"
#include "Classes/shell/Navigation.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/MultiLanguage.h"
#include "Classes/shell/Random.h"
#include "Classes/shell/ScreenPattern.h"
#include "Classes/storage/CarSave.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/widgets/BodySprite.h"

namespace {

// A button's tag while no finger holds it.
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

}  // namespace

engine::Scene* Level_2::scene() {
    return SceneHolding<Level_2>();
}

Level_2* Level_2::create() { return engine::createNode<Level_2>(); }

Level_2::~Level_2() {
    // Wheel sprites are drawn from their bodies; they may outlive the world by a frame in the
    // release pool, so they forget them before the world goes.
    if (frontWheelSprite != nullptr) frontWheelSprite->setBody(nullptr);
    if (rearWheelSprite != nullptr) rearWheelSprite->setBody(nullptr);
    // The popups go with this layer; a level that replaced it may already have set its own,
    // so only pointers to this layer's children are cleared (compared, never followed).
    for (engine::Node* child : getChildren()) {
        if (child == Level2_Pause) Level2_Pause = nullptr;
        if (child == Level2_Complete) Level2_Complete = nullptr;
    }
}

bool Level_2::init() {
    if (!Layer::init()) return false;

    PurgeTextureCache();
    ReportScreen("Level_2");

    scheduleOnce([this](float) { setKeyBackOn(); }, 1.0f, "setKeyBackOn");
    demoClass::setMultiTouchOn(true);
    engine::SoundEngine::shared().stopAllEffects();

    Current_View = 2;
    seasonState = 1;
    hornEnabled = 1;
    lifterState = 2;

    // Built hidden now, parked off the screen until the pause button brings it over.
    Level2_Pause = Pause_screen::create();
    Level2_Pause->setPosition(kParked);
    addChild(Level2_Pause, kPopupDepth);
    Level2_Complete = nullptr;

    world = std::make_unique<b2World>(b2Vec2(0, -20));
    world->SetContinuousPhysics(true);
    world->SetAllowSleeping(true);

    Create_PlayArea();
    Create_Car_Sprite();

    // The left end of the level: nothing passes x 0.
    float visibleHeight = engine::Director::shared().getWinSize().height;
    addWall(10, visibleHeight, 0, visibleHeight * 0.5f);

    carMoveSprite = engine::Sprite::create("Car_Move.png");
    carMoveSprite->setPosition(512, 354);
    carMoveSprite->setVisible(false);
    addChild(carMoveSprite, 5);

    // An unset bounds (nothing drawn: min above max) centres the car on the board's body.
    if (rect_car_orgnl[1] > rect_car_orgnl[0] && rect_car_orgnl[3] > rect_car_orgnl[2]) {
        carCentre = {rect_car_orgnl[0] + (rect_car_orgnl[1] - rect_car_orgnl[0]) * 0.5f,
                     rect_car_orgnl[2] + (rect_car_orgnl[3] - rect_car_orgnl[2]) * 0.5f};
    } else {
        carCentre = {512, 384};
    }

    Create_Chassis();
    parseXML(xml_filename + ".xml");
    Create_Wheels();
    Create_Buttons();

    // The album picture (the world has not stepped, so the car stands at its start pose) and
    // the saved-car bookkeeping.
    Level_Start_Save(carSprite, frontWheelSprite, rearWheelSprite);

    schedule([this](float dt) { Tempo(dt); }, "Tempo");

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

    ScaleMyView_Init(this);
    ScheduleScaleMyView(this);
    scheduleUpdate();
    setTouchEnabled(true);
    return true;
}

void Level_2::Create_PlayArea() {
    Create_Scenery();
    Create_Roads();
    Create_Path_Items();
}

void Level_2::Create_Car_Sprite() {
    std::string path = engine::FileUtils::shared().writablePath() + png_filename_Car + ".png";
    if (!png_filename_Car.empty() && engine::FileUtils::shared().isFileExist(path)) {
        carSprite = engine::Sprite::create(path);
    } else {
        // No saved car picture: the plain body as the design board would have saved it, the
        // 727 x 464 crop whose lower-left corner is board (147, 178). The board picture's
        // lower-left corner is board (145, 178), so the crop starts 2 columns in and, from
        // the top, 4 rows down.
        engine::log("Car picture %s.png is missing; the level drives the plain car", png_filename_Car.c_str());
        carSprite = engine::Sprite::create();
        std::string board = engine::FileUtils::shared().fullPathForFilename("Car_Board_Exact.png");
        if (engine::Image* plain = engine::Image::createFromFile(board)) {
            engine::Image* car = engine::Image::create(kCarPictureWidth, kCarPictureHeight);
            for (int y = 0; y < kCarPictureHeight; ++y) {
                for (int x = 0; x < kCarPictureWidth; ++x) {
                    int bx = x + 2, by = y + 4;
                    if (bx < plain->width() && by < plain->height()) car->setPixel(x, y, plain->pixel(bx, by));
                }
            }
            carSprite = engine::Sprite::createWithTexture(car->makeTexture());
        }
    }
    carSprite->setScale(0.29f);
    carSprite->setPosition(512, 354);
    addChild(carSprite, 5);
}

void Level_2::Create_Buttons() {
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

// ---- help overlay ---------------------------------------------------------------------------

void Level_2::Create_Help() {
    helpLayer = engine::Layer::create();
    addChild(helpLayer, 10000);
    helpLayer->setPosition(10000, 10000);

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
        arrow->setPosition(10000, 10000);
        helpLayer->addChild(arrow, 2);
        engine::Label* label = engine::Label::create("abc", "AlwaysNever", 50);
        label->setPosition(10000, 10000);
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

void Level_2::Show_Help() { helpLayer->setPosition(0, 0); }

void Level_2::HelpBGAction() {
    helpLayer->setPosition(10000, 10000);
    scheduleOnce([this](float) { First_Vocal(); }, 0.5f, "First_Vocal");
}

// ---- touches ------------------------------------------------------------------------------

void Level_2::Press(engine::Sprite* button) {
    button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f, 0.9f),
                                               engine::ScaleTo::create(0.1f, 1.0f, Btn_Scale_Y)));
}

void Level_2::onTouchesBegan(const engine::TouchSet& touches) {
    for (size_t i = 0; i < touches.size(); ++i) {
        engine::Touch* touch = touches[i];
        engine::Vec2 point = convertToNodeSpace(touch->getLocation());
        // Only ten fingers are remembered; the rest still press buttons.
        if (i < touchPoints.size()) touchPoints[i] = point;

        if (nextButton->boundingBox().containsPoint(point)) {
            nextButton->setTag(touch->getId());
            nextButton->runAction(engine::ScaleTo::create(0.1f, 1.0f, 0.9f));
            nextHeld = true;
            driveDirection = 1;
            Next_Action();
        } else if (backButton->boundingBox().containsPoint(point)) {
            backButton->setTag(touch->getId());
            backButton->runAction(engine::ScaleTo::create(0.1f, 1.0f, 0.9f));
            backHeld = true;
            driveDirection = 2;
            Prev_Action();
        } else if (flipButton->boundingBox().containsPoint(point)) {
            flipButton->setTag(touch->getId());
            Press(flipButton);
            Flip_Action();
        } else if (hornBusy == 0 && hornButton->boundingBox().containsPoint(point)) {
            hornButton->setTag(touch->getId());
            hornBusy = 1;
            scheduleOnce([this](float) { ResetHorn(); }, 0.2f, "ResetHorn");
            hornButton->runAction(engine::ScaleTo::create(0.1f, 0.9f, Btn_Scale_Y * 0.9f));
            Horn_Press();
        } else if (seasonsButton->boundingBox().containsPoint(point)) {
            Press(seasonsButton);
            Seasons_Action();
        } else if (!shareBusy && photoButton->boundingBox().containsPoint(point)) {
            shareBusy = true;
            Press(photoButton);
            Camera_Action();
            scheduleOnce([this](float) { Reset_Share(); }, 3.0f, "Reset_Share");
        } else if (pauseButton->boundingBox().containsPoint(point)) {
            Pause_Action();
        }
    }
}

void Level_2::onTouchesMoved(const engine::TouchSet& touches) {
    if (!touches.empty()) touchPoints[0] = convertToNodeSpace(touches.front()->getLocation());
}

void Level_2::onTouchesEnded(const engine::TouchSet& touches) {
    for (size_t i = 0; i < touches.size(); ++i) {
        engine::Touch* touch = touches[i];
        if (i < touchPoints.size()) touchPoints[i] = convertToNodeSpace(touch->getLocation());
        int id = touch->getId();
        if (nextButton->getTag() == id) {
            nextHeld = false;
            nextButton->runAction(engine::ScaleTo::create(0.1f, 1.0f, 1.0f));
            nextButton->setTag(kNoTouch);
            Stop_Drive();
        } else if (backButton->getTag() == id) {
            backHeld = false;
            backButton->runAction(engine::ScaleTo::create(0.1f, 1.0f, 1.0f));
            backButton->setTag(kNoTouch);
            Stop_Drive();
        } else if (hornButton->getTag() == id) {
            hornButton->runAction(engine::ScaleTo::create(0.1f, 1.0f, Btn_Scale_Y));
            hornButton->setTag(kNoTouch);
            engine::SoundEngine& sound = engine::SoundEngine::shared();
            sound.stopEffect(sirenSoundId);
            sound.stopEffect(ambulanceSoundId);
            sound.stopEffect(helicopterSoundId);
        }
    }
}

void Level_2::Horn_Press() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    if (hornEnabled == 1 && sirenSticker == 0 && ambulanceSticker == 0 && helicopterSticker == 0) {
        hornSoundId = sound.playEffect("Car_Horn.mp3");
        return;
    }
    if (sirenSticker != 0) sirenSoundId = sound.playEffect("Car_ambulance siren tap.mp3", true);
    if (ambulanceSticker != 0) ambulanceSoundId = sound.playEffect("Car_Ambulance 2.mp3", true);
    if (helicopterSticker != 0) helicopterSoundId = sound.playEffect("Car_helicopter.mp3", true);
}

void Level_2::keyBackClicked() {
    engine::log("Phase 2 Keyback called");
    // An open pause popup closes first and the level goes on.
    if (Level2_Pause != nullptr && Level2_Pause->isShown()) {
        Level2_Pause->resumeLevel();
        return;
    }
    engine::SoundEngine::shared().stopAllEffects();
    Navigate_Level_To_CarSelection();
}

void Level_2::setKeyBackOn() { setKeypadEnabled(true); }

void Level_2::First_Vocal() {
    bool longDrive = (GameRandom() & 1u) != 0;
    engine::SoundEngine::shared().playEffect(longDrive ? "LET'S START THE LONG DRIVE .mp3" : "LET'S GO ON A DRIVE .mp3");
}

// ---- photo, pause, finish ----------------------------------------------------------------------

void Level_2::Camera_Action() {
    engine::SoundEngine::shared().playEffect("other button.mp3");
    engine::TextureCache::shared().removeAllTextures();
    engine::Size win = engine::Director::shared().getWinSize();
    engine::RenderTexture* capture =
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    capture->setPosition(win.width / 2, win.height / 2);
    engine::Sprite* buttons[] = {nextButton, backButton, flipButton, seasonsButton, photoButton, pauseButton, hornButton};
    for (engine::Sprite* b : buttons) b->setVisible(false);
    capture->begin();
    capture->visit(getParent() != nullptr ? getParent() : this);
    capture->end();
    for (engine::Sprite* b : buttons) b->setVisible(true);
    std::string path = engine::FileUtils::shared().writablePath() + "Image_Save.png";
    if (!capture->newImage()->saveToFile(path)) {
        engine::log("The photo could not be saved; nothing is shared");
        return;
    }
    demoClass::Open_Share_Sheet();
}

void Level_2::Pause_Action() {
    engine::SoundEngine::shared().playEffect("other button.mp3");
    // The axles are held rigidly under the chassis: stopping one without the others would
    // let them drag it on.
    for (b2Body* body : {chassisBody, frontAxleBody, rearAxleBody}) body->SetLinearVelocity(b2Vec2(0, 0));
    frontWheelJoint->SetMotorSpeed(0);
    rearWheelJoint->SetMotorSpeed(0);
    if (Level2_Pause == nullptr) return;
    // Over the visible screen, in layer coordinates.
    Level2_Pause->setPosition(getPositionX() < 0 ? engine::Vec2(carSprite->getPositionX() - 512, 0) : engine::Vec2(0, 0));
    Level2_Pause->displayPauseScreenPopup();
}

void Level_2::Auto_Stop() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    for (unsigned id : {hornSoundId, sirenSoundId, ambulanceSoundId, helicopterSoundId, wheelSoundId, nightMusicId}) {
        sound.stopEffect(id);
    }
    wheelSoundOn = 0;
    for (b2RevoluteJoint* joint : {frontWheelJoint, rearWheelJoint}) {
        joint->SetMotorSpeed(0);
        joint->SetMaxMotorTorque(200);
    }
    chassisBody->SetLinearVelocity(b2Vec2(0, 0));
    chassisBody->SetAngularVelocity(0);
    chassisBody->SetLinearDamping(10);

    float carX = carSprite->getPositionX();
    finishBackground = engine::Sprite::create("PopUp_Bg.png");
    finishBackground->setScale(1.2f);
    finishBackground->setPosition(carSprite->getPosition());
    addChild(finishBackground, 98);

    finishStars = engine::ParticleSystem::create("car-Compl_FS_Star_1.plist");
    finishStars->setPosition(carX, 384);
    addChild(finishStars, 99);

    struct Blast {
        const char* file;
        float dx, y;
    };
    const Blast blasts[3] = {{"car_Sky_Blast_1.plist", -362, 630},
                             {"car_Sky_Blast_1.plist", 362, 630},
                             {"Car_Sky_Blast_NEW_1.plist", 0, 700}};
    for (int k = 0; k < 3; ++k) {
        engine::ParticleSystem* blast = engine::ParticleSystem::create(blasts[k].file);
        blast->setPosition(carX + blasts[k].dx, blasts[k].y);
        blast->stopSystem();
        addChild(blast, 99);
        skyBlasts[static_cast<size_t>(k)] = blast;
        // Each firework keeps its own interval, 1 to 3 s.
        float interval = 1 + 2 * static_cast<float>(GameRandom() / 4294967295.0);
        schedule([this, k](float) { Reset_SkyBlast(k); }, interval, "Reset_SkyBlast_" + std::to_string(k + 1));
    }
    for (int k = 0; k < 2; ++k) {
        engine::ParticleSystem* fountain = engine::ParticleSystem::create("Car_Bottom_Blast_NEw_2.plist");
        fountain->setPosition(carX + (k == 0 ? -362.0f : 362.0f), -20);
        addChild(fountain, 200);
        bottomBlasts[static_cast<size_t>(k)] = fountain;
    }
    sound.playEffect("kids cheer & firework sound.mp3", true);
    scheduleOnce([this](float) { Call_Complete_Screen(); }, 1.0f, "Call_Complete_Screen");
}

void Level_2::Reset_SkyBlast(int k) {
    engine::ParticleSystem* blast = skyBlasts[static_cast<size_t>(k)];
    float carX = carSprite->getPositionX();
    // Uniform over the visible screen width.
    float x = static_cast<float>(GameRandom() * 0x1p-32 * 1024.0) + (carX - 512);
    blast->setPosition(x, k == 2 ? 700 : 630);
    blast->resetSystem();
}

void Level_2::Call_Complete_Screen() {
    chassisBody->SetLinearVelocity(b2Vec2(0, 0));
    frontWheelJoint->SetMotorSpeed(0);
    rearWheelJoint->SetMotorSpeed(0);
    if (Level2_Complete != nullptr) return;
    Level2_Complete = Game_Over::create();
    Level2_Complete->setPosition(carSprite->getPositionX() - 512, 0);
    addChild(Level2_Complete, kPopupDepth);
    Level2_Complete->displayGameOverPopup();
}

// ---- frame update -----------------------------------------------------------------------------

bool Level_2::CarMeets(const engine::Node* node) const {
    return node != nullptr && carSprite->boundingBox().intersectsRect(node->boundingBox());
}

void Level_2::update(float dt) {
    world->Step(dt, 30, 40);

    float carX = carSprite->getPositionX();
    setPosition(512 - carX, 0);
    Keep_On_Screen();

    // The gift box bursts once; afterwards it is shrunk to nothing and stays so.
    if (giftBox != nullptr && giftBox->getScaleX() > 0 && CarMeets(giftBox) && giftBox->getNumberOfRunningActions() == 0) {
        engine::SoundEngine::shared().playEffect("PARTICLE 1.mp3");
        engine::ParticleSystem* burst = engine::ParticleSystem::create("eventPartical1.plist");
        burst->setPosition(giftBox->getPosition());
        burst->setPositionType(engine::PositionType::Grouped);
        frontLayer->addChild(burst, 10000);
        burst->resetSystem();
        giftBox->stopAllActions();
        engine::Vec2 at = giftBox->getPosition();
        giftBox->runAction(engine::Spawn::create(engine::ScaleTo::create(0.5f, 0),
                                                 engine::MoveTo::create(0.5f, {at.x, at.y + 150}),
                                                 engine::RotateBy::create(0.5f, 360)));
    }

    if (finishReached == 0 && (CarMeets(houseSprites[0]) || CarMeets(houseSprites[1]))) {
        setTouchEnabled(false);
        finishReached = 1;
        scheduleOnce([this](float) { Auto_Stop(); }, 0.3f, "Auto_Stop");
    }

    // The rotating item turns; the first item on the road releases the rolling objects.
    if (b2Body* rotating = itemBodies[0]) rotating->SetTransform(rotating->GetPosition(), rotating->GetAngle() + 0.01f);
    if (rollBodies[0] != nullptr && !rollBodies[0]->IsEnabled() && CarMeets(itemSprites[10])) {
        for (b2Body* roll : rollBodies) {
            roll->SetEnabled(true);
            if (roll->GetType() == b2_dynamicBody) roll->ApplyLinearImpulse(b2Vec2(5, 0), roll->GetWorldCenter(), true);
        }
    }

    Sync_Sprites();
}

void Level_2::Keep_On_Screen() {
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

void Level_2::Sync_Sprites() {
    float carX = carSprite->getPositionX();
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        auto* sprite = reinterpret_cast<engine::Sprite*>(body->GetUserData().pointer);
        if (sprite == nullptr) continue;
        float x = sprite->getPositionX();
        if (x <= carX - 1000 || x >= carX + 1000) continue;
        b2Vec2 p = body->GetPosition();
        sprite->setPosition(p.x * PTM_RATIO, p.y * PTM_RATIO);
        sprite->setRotation(-(body->GetAngle() * 57.29578f));
    }
}
