#include "Classes/screens/SplashActivity.h"

#include "Classes/shell/Navigation.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/ScreenPattern.h"
#include "engine/audio/SoundEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kSplashSeconds = 0.2f;

}  // namespace

engine::Scene* SplashActivity::scene() {
    return SceneHolding<SplashActivity>();
}

SplashActivity* SplashActivity::create() { return engine::createNode<SplashActivity>(); }

bool SplashActivity::init() {
    if (!Layer::init()) return false;

    // Nothing on the splash answers a touch or the back key; it purges no texture and does not
    // follow the host's view scale either, it is gone in a moment.
    setKeypadEnabled(false);
    setTouchEnabled(false);

    engine::Size win = engine::Director::shared().getWinSize();
    demoClass::VRELPromotion_HideMoreButton();

    // The picture is drawn for 1024 x 768 and stretched to the window in points.
    Splash_Sprite = engine::Sprite::create("splash.png");
    Splash_Sprite->setPosition(win.width / 2, win.height / 2);
    Splash_Sprite->setScale(win.width / 1024.0f, win.height / 768.0f);
    addChild(Splash_Sprite);

    scheduleOnce([this](float) { Navigate(); }, kSplashSeconds, "Navigate");
    return true;
}

void SplashActivity::Navigate() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    sound.playBackgroundMusic("CAR MUSIC_NEw.mp3", true);
    sound.setBackgroundMusicVolume(1.0f);
    Navigate_Splash_To_MainScreen();
}
