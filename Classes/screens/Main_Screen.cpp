// The main screen: set-up in the order it is built, the title timeline, touches and the back
// key. The settings panel and the share are in Main_Screen_Settings.cpp.
#include "Classes/screens/Main_Screen.h"

#include "Classes/shell/Navigation.h"
#include "Classes/screens/LanguageSelection.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/Languages.h"
#include "Classes/shell/ScreenPattern.h"
#include "Classes/storage/CarSlots.h"
#include "Classes/widgets/ParticleSetup.h"
#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/host/Device.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/skeleton/SkeletonPlayer.h"

namespace {

// The title: the landscape waits, then scrolls one screen to the left.
constexpr float kScrollDelay = 1.2f;
// With the delay, the scroll runs from 1.2 s to 1.2 + 5.0 = 6.2 s. The car sound's start and stop
// times below repeat these numbers, so a change here needs the same change there.
constexpr float kScrollSeconds = 5.0f;
constexpr float kScrollDistance = 1024.0f;

constexpr float kTitleSoundAt = 1.0f;
constexpr float kTitleLockAtStart = 2.79f;  // the first title voice, then the flag may be touched
constexpr float kTitleLockOnFlag = 2.19f;
constexpr float kTouchAgainAt = 7.0f;
constexpr float kCarSoundStartAt = 1.2f;
constexpr float kCarSoundStopAt = 6.2f;
constexpr float kTreeLockSeconds = 2.0f;

struct CloudPath {
    const char* picture;
    float x;      // where it starts and comes back to
    float nextX;  // where it drifts to
};
constexpr float kCloudY = 702;
constexpr std::array<CloudPath, 4> kClouds{{
    {"cloud01.png", 173, 641},
    {"cloud02.png", 641, 1200},
    {"cloud03.png", 1200, 1800},
    {"cloud04.png", 1800, 2010},
}};

struct Placed {
    const char* picture;
    engine::Vec2 position;
};
// The car group, in Scene_Layer: it moves right as the layer scrolls left.
constexpr Placed kShadow{"mainscreen_sadow.png", {343, 204}};
constexpr Placed kCar{"mainscreen_car.png", {286, 368}};
constexpr Placed kTyreBack{"mainscreen_tyre-B.png", {185, 260}};
constexpr Placed kTyreFront{"mainscreen_tyre-F.png", {510, 256}};
constexpr Placed kGlow{"mainscreen_glow.png", {630, 358}};
// In the landscape's space: the third tree starts out of view at x 1400 and comes to 1400 - 1024 =
// 376 once the layer has scrolled.
constexpr std::array<Placed, 3> kTrees{{
    {"tree01.png", {109, 130}},
    {"tree02.png", {862, 130}},
    {"tree03.png", {1400, 130}},
}};
constexpr int kTreeDepth = 10;
constexpr float kTreeSwayDegrees = 4.0f;  // y angle: the top slides sideways

constexpr engine::Vec2 kCharacterAt{354, 338};
constexpr engine::Vec2 kFlagStart{-379, 600};
constexpr engine::Vec2 kFlagArrival{379, 600};
// Counted from kFlagStart, not from kFlagArrival: the drift ends at -379 + 770 = 391, 12 points
// right of where the flag first lands.
constexpr float kFlagDrift = 770.0f;  // of the start x, during the scroll
constexpr engine::Vec2 kPlayAt{560, 430};
constexpr float kPlayDrift = 60.0f;
constexpr engine::Vec2 kLangAt{847, 669};

constexpr int kCharacterDepth = 100;
constexpr int kParticleDepth = 50;
constexpr int kGalleryDepth = 10;
constexpr int kLeavesDepth = 1000;

engine::Sprite* AddSprite(engine::Node* parent, const std::string& file, engine::Vec2 position, int z = 0) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// Wait for the scroll to start, then move by `dx` while it runs.
engine::FiniteTimeAction* DuringScroll(engine::Node* node, float dx) {
    // The target is worked out now, from the position at the call, so the node must already be
    // placed; moves made during the wait do not shift it. The shadow, placed at x 343 with dx
    // 1024, ends at 1367.
    engine::Vec2 p = node->getPosition();
    return engine::Sequence::create(engine::DelayTime::create(kScrollDelay),
                                    engine::MoveTo::create(kScrollSeconds, {p.x + dx, p.y}));
}

bool Saved_Car_Exists() { return !Saved_Car_Order().empty(); }

}  // namespace

engine::Scene* Main_Screen::scene() {
    return SceneHolding<Main_Screen>();
}

Main_Screen* Main_Screen::create() { return engine::createNode<Main_Screen>(); }

// The order matters. LanguageID must be settled before Build_Buttons picks the flag picture, and
// Build_Landscape must come before Build_Car_Group, which hangs its sprites in Scene_Layer. The
// actions and the scheduled calls are all started here, which keeps the sounds in step with the
// scroll.
bool Main_Screen::init() {
    if (!Layer::init()) return false;

    isMainScreen = true;
    Saved_Page_Position = 1;
    setKeypadEnabled(true);
    // A new screen has no popup on it: a popup opened on the screen before, just as it was
    // left, must not block the settings panel or point the back key at a freed popup.
    isMultiLanguagePopupOpen = false;
    lang = nullptr;

    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    // A choice made in the language popup wins over the device language. The popup stores both
    // keys and then opens this screen anew, so the choice takes effect here.
    if (store.getBool("IsLocalAppLanguage")) {
        LanguageID = store.getInt("MyMultiLanguageID");
        engine::log("LanguageID IsLocalAppLanguage true %d", LanguageID);
    } else {
        LanguageID = LanguageIndexForCode(engine::deviceLanguage());
        engine::log("LanguageID IsLocalAppLanguage false %d", LanguageID);
    }
    demoClass::My_LanguageCodeIs(LanguageID);

    PurgeTextureCache();
    demoClass::setMultiTouchOn(false);

    MainScreen_Particle = ParticleSetup::create();
    addChild(MainScreen_Particle, kParticleDepth);

    // The music the splash started goes on; effects of the screen before stop.
    engine::SoundEngine::shared().stopAllEffects();
    demoClass::VRELPromotion_ShowMoreButton();
    demoClass::Show_Banner();

    // Touches go through convertToNodeSpace, which undoes this scale, so hit tests stay in the
    // layout's own points.
    setScaleX(0.97f);
    Build_Landscape();
    Build_Car_Group();
    Build_Character();
    Build_Buttons();

    scheduleOnce([this](float) { Title_Sound(); }, kTitleSoundAt, "Title_Sound");
    // Locked before the voice plays at 1.0 s, so a touch on the flag does not lay a second voice
    // over it; sound() unlocks at 2.79 s.
    Title_Busy = 1;
    scheduleOnce([this](float) { sound(); }, kTitleLockAtStart, "sound");
    setTouchEnabled(true);
    scheduleOnce([this](float) { isClick(); }, kTouchAgainAt, "isClick");
    scheduleOnce([this](float) { Car_Sound_Start(); }, kCarSoundStartAt, "Car_Sound_Start");
    scheduleOnce([this](float) { Car_Sound_Stop(); }, kCarSoundStopAt, "Car_Sound_Stop");

    // The main screen starts at scale 1 and only follows a new scale from the host.
    ScheduleScaleMyView(this);
    create_SettingPanel();
    return true;
}

// Whatever is added to Scene_Layer scrolls with it: the layer itself travels from x 0 to -1024,
// and only what must stay put on the screen needs a move against it.
void Main_Screen::Build_Landscape() {
    Scene_Layer = engine::Layer::create();
    addChild(Scene_Layer, 0);
    Scene_Layer->runAction(DuringScroll(Scene_Layer, -kScrollDistance));

    Bg_Sprite = AddSprite(Scene_Layer, "Mainscreen_bg-ipad.png", {1024, 384});
    Bg_Sprite->setScale(1.04f, 1.0f);

    for (size_t i = 0; i < kClouds.size(); ++i) {
        const CloudPath& path = kClouds[i];
        Clouds[i] = AddSprite(Scene_Layer, path.picture, {path.x, kCloudY});
        Clouds[i]->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveTo::create(5.0f, {path.nextX, kCloudY}),
                                     engine::MoveTo::create(5.0f, {path.x, kCloudY}))));
    }

    Windmill = AddSprite(Scene_Layer, "pavan-chakki.png", {1400, 512});
    Windmill->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.0f, 360.0f)));
}

void Main_Screen::Build_Car_Group() {
    Shadow_Sprite = AddSprite(Scene_Layer, kShadow.picture, kShadow.position);
    Car_Sprite = AddSprite(Scene_Layer, kCar.picture, kCar.position);
    Tyre_Back = AddSprite(Scene_Layer, kTyreBack.picture, kTyreBack.position);
    Tyre_Front = AddSprite(Scene_Layer, kTyreFront.picture, kTyreFront.position);
    Glow_Sprite = AddSprite(Scene_Layer, kGlow.picture, kGlow.position);

    for (engine::Sprite* part : {Shadow_Sprite, Car_Sprite, Tyre_Back, Tyre_Front, Glow_Sprite}) {
        // The layer's -1024 and this +1024 run over the same seconds and cancel out: the car goes
        // from 286 to 1310 in the layer and stays at 286 on the screen.
        part->runAction(DuringScroll(part, kScrollDistance));
    }
    for (engine::Sprite* tyre : {Tyre_Back, Tyre_Front}) {
        // Three turns of 1.8 s after a 1 s wait: the tyres roll from 1.0 s to 6.4 s, a little
        // longer at both ends than the scroll.
        tyre->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.0f), engine::Repeat::create(engine::RotateBy::create(1.8f, 360.0f), 3)));
    }
    // One round takes 2 s: a second lit, out at once, a second to come back. Three rounds fill 6 s
    // and leave the glow lit.
    Glow_Sprite->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeOut::create(0.0f),
                                 engine::FadeIn::create(1.0f)),
        3));

    for (size_t i = 0; i < kTrees.size(); ++i) {
        Trees[i] = AddSprite(Scene_Layer, kTrees[i].picture, kTrees[i].position, kTreeDepth);
        Trees[i]->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateTo::create(1.0f, 0.0f, kTreeSwayDegrees), engine::RotateTo::create(1.0f, 0.0f, -kTreeSwayDegrees),
            engine::RotateTo::create(1.0f, 0.0f))));
    }
}

// The character hangs on the screen, not in Scene_Layer, so the scroll does not carry it off. At
// time scale 0.7 one second of animation takes about 1.43 s.
void Main_Screen::Build_Character() {
    Character = engine::SkeletonPlayer::createWithFile("char_1.json", "char_1.atlas", 1.0f);
    Character->setPosition(kCharacterAt);
    Character->setScale(0.6f);
    Character->setTimeScale(0.7f);
    addChild(Character, kCharacterDepth);
    Character->setAnimation(0, "idle2", true);
    Character->setSlotsToSetupPose();
    Character->setToSetupPose();
    // The queue after idle2 plays idle3, laugh2 and laugh once each; the looping idle closes it,
    // so the character keeps moving afterwards.
    Character->addAnimation(0, "idle3", false);
    Character->addAnimation(0, "laugh2", false);
    Character->addAnimation(0, "laugh", false);
    Character->addAnimation(0, "idle", true);
}

void Main_Screen::Build_Buttons() {
    Flag_Sprite = AddSprite(this, LanguageFlagPicture(LanguageID), kFlagStart);
    Flag_Sprite->runAction(DuringScroll(Flag_Sprite, kFlagDrift));
    // The flag springs in during the first second, then hops ten times, 3 points high, on the spot
    // for 2 s. The drift above starts at 1.2 s, so it overlaps the hops.
    Flag_Sprite->runAction(engine::Sequence::create(
        engine::EaseElasticOut::create(engine::MoveTo::create(1.0f, kFlagArrival), 0.3f),
        engine::JumpBy::create(2.0f, {0, 0}, 3.0f, 10)));
    Flag_Sprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(kScrollDelay),
        engine::Repeat::create(
            engine::Sequence::create(engine::RotateTo::create(0.05f, 5.0f), engine::RotateTo::create(0.05f, 0.0f)), 3)));

    Play_Btn = AddSprite(this, "mainscreen_playbtn.png", kPlayAt);
    Play_Btn->setScale(0.0f);
    // Half size after one second, full size after two, then five hops in the third. The bounding
    // box follows the scale, so the area that takes a touch grows with the picture.
    Play_Btn->runAction(engine::Sequence::create(
        engine::EaseInOut::create(engine::ScaleTo::create(1.0f, 0.5f, 0.5f), 1.0f),
        engine::EaseInOut::create(engine::ScaleTo::create(1.0f, 1.0f, Btn_Scale_Y), 1.0f),
        engine::JumpBy::create(1.0f, {0, 0}, 5.0f, 5)));
    Play_Btn->runAction(DuringScroll(Play_Btn, kPlayDrift));

    Lang_Btn = AddSprite(this, "multi-lang.png", kLangAt);

    Gallery_Btn = AddSprite(this, "Car_library-button.png", kParked, kGalleryDepth);
    Gallery_Btn->setScale(1.0f, Btn_Scale_Y);
    // It hangs from its top edge and swings like a sign.
    Gallery_Btn->setAnchorPoint({0.5f, 1.0f});
    Gallery_Btn->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(1.0f, -20.0f), engine::RotateTo::create(1.0f, 20.0f))));
    // Asked once, when the screen is built. With no saved car the button stays at kParked, out of
    // reach of a touch on the screen. Because of the anchor above, kGalleryPosition is the middle
    // of the button's top edge.
    if (Saved_Car_Exists()) Gallery_Btn->setPosition(kGalleryPosition);
}

void Main_Screen::Title_Sound() {
    // The switch is read when the voice is due, not when it is scheduled. Touch_Flag takes its
    // lock even if nothing plays.
    if (music == 1) engine::SoundEngine::shared().playEffect("tavrolux.mp3");
}

void Main_Screen::sound() { Title_Busy = 0; }

void Main_Screen::isClick() { setTouchEnabled(true); }

// Looped, so it goes on until it is stopped by this id or with all effects: by Car_Sound_Stop at
// 6.2 s, a touch on the gallery button, or car_page.
void Main_Screen::Car_Sound_Start() { Car_Sound_Id = engine::SoundEngine::shared().playEffect("CAR_Wheel_Sound_2.mp3", true); }

void Main_Screen::Car_Sound_Stop() { engine::SoundEngine::shared().stopEffect(Car_Sound_Id); }

void Main_Screen::Reset_Tree() { Tree_Busy = false; }

void Main_Screen::car_page() {
    // Leaving before 6.2 s would otherwise carry the looping wheel sound into the next screen.
    engine::SoundEngine::shared().stopAllEffects();
    Navigate_MainScreen_To_CarSelection();
}

void Main_Screen::Navi_StoredCar() { Navigate_MainScreen_To_Gallery(); }

// A touch takes at most one branch of the chain, the language button first. Title_Busy and
// Tree_Busy are part of the tests, so a locked flag does not swallow the touch: it goes on to the
// play button.
void Main_Screen::onTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    engine::Vec2 location = touches.front()->getLocation();
    engine::Vec2 p = convertToNodeSpace(location);
    // The third tree's box is tested against the point in the background's space, as the
    // screen always has; it lies a few points off the tree's own space away from x 1024.
    engine::Vec2 q = Bg_Sprite->convertToNodeSpace(location);
    Touch_Point = p;

    if (Lang_Btn->boundingBox().containsPoint(p)) {
        ButtonFeedback(Lang_Btn, 0.8f);
        // The popup its close button or the back key parked opens again: one a screen.
        lang = LanguageSelection::Open_Over(this, lang);
    } else if (Flag_Sprite->boundingBox().containsPoint(p) && Title_Busy == 0) {
        Touch_Flag();
    } else if (Play_Btn->boundingBox().containsPoint(p)) {
        Touch_Play();
    } else if (Trees[2]->boundingBox().containsPoint(q) && !Tree_Busy) {
        Touch_Tree();
    }

    // Outside the chain, so it is tested whatever the chain did. Only the car sound is stopped, by
    // its id, which leaves the click that follows to be heard during the 0.1 s wait.
    if (Gallery_Btn->boundingBox().containsPoint(p)) {
        engine::SoundEngine::shared().stopEffect(Car_Sound_Id);
        setTouchEnabled(false);
        engine::SoundEngine::shared().playEffect("other button.mp3");
        scheduleOnce([this](float) { Navi_StoredCar(); }, 0.1f, "Navi_StoredCar");
    }
}

void Main_Screen::Touch_Flag() {
    Title_Busy = 1;
    Title_Sound();
    scheduleOnce([this](float) { sound(); }, kTitleLockOnFlag, "sound");
    // The pulses end after 0.3 + 4 x 0.3 = 1.5 s and the rest is waiting, so when the lock opens
    // at 2.19 s the flag is back at its normal size.
    Flag_Sprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.3f, 1.1f, 1.0f), engine::ScaleTo::create(0.3f, 1.0f, 1.0f),
        engine::ScaleTo::create(0.3f, 1.2f, 1.0f), engine::ScaleTo::create(0.3f, 1.0f, 1.0f), engine::DelayTime::create(1.0f)));
}

void Main_Screen::Touch_Play() {
    setTouchEnabled(false);
    // The button dips and is back after 0.2 s, well inside the 0.5 s that car_page waits. It
    // returns to Btn_Scale_Y in y, the scale Build_Buttons gave it.
    Play_Btn->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f),
                                                 engine::ScaleTo::create(0.1f, 1.0f, Btn_Scale_Y)));
    engine::SoundEngine::shared().playEffect("play button.mp3");
    MainScreen_Particle->ResetParticle(false, Play_Btn->getPosition(), 0.0f);
    scheduleOnce([this](float) { car_page(); }, 0.5f, "car_page");
}

void Main_Screen::Touch_Tree() {
    engine::Sprite* tree = Trees[2];
    Tree_Busy = true;
    // The same 2 s as the leaves' duration below, so a new burst does not start while the last is
    // still being emitted.
    scheduleOnce([this](float) { Reset_Tree(); }, kTreeLockSeconds, "Reset_Tree");
    tree->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 1.2f, 1.0f), engine::ScaleTo::create(0.5f, 1.0f, 1.0f),
        engine::RotateTo::create(0.5f, 0.0f, kTreeSwayDegrees), engine::RotateTo::create(0.5f, 0.0f, -kTreeSwayDegrees),
        engine::RotateTo::create(0.5f, 0.0f)));

    Leaf_Blower = engine::ParticleSystem::create("leafBlower.plist");
    Leaf_Blower->setPosition(tree->getPosition());
    Leaf_Blower->setScale(1.0f);
    Leaf_Blower->setRotation(95.0f);
    Leaf_Blower->setTotalParticles(10);
    Leaf_Blower->setPositionType(engine::PositionType::Grouped);
    Leaf_Blower->setDuration(2.0f);
    // The leaves go into Scene_Layer because the tree's position is in that layer's points; hung
    // on the screen itself they would appear 1024 points off after the scroll. Depth 1000 puts
    // them in front of the trees at 10.
    Scene_Layer->addChild(Leaf_Blower, kLeavesDepth);
}

void Main_Screen::onTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    Touch_Point = convertToNodeSpace(touches.front()->getLocation());
    engine::log("posX== %3.0f,posy== %3.0f ", Touch_Point.x, Touch_Point.y);
}

void Main_Screen::onTouchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    Touch_Point = convertToNodeSpace(touches.front()->getLocation());
}

void Main_Screen::keyBackClicked() {
    // With the popup open, the back key only closes it. The popup is parked and lang keeps
    // pointing at it, so the language button can bring it back.
    if (isMultiLanguagePopupOpen) {
        isMultiLanguagePopupOpen = false;
        if (lang != nullptr) lang->setPosition(kParked);
        demoClass::VRELPromotion_ShowMoreButton();
        demoClass::VRELPromotion_ShowHomeScreenPopup(true);
        return;
    }
    demoClass::getInstance();
}
