// The splash: one picture, the music, and the main screen 0.2 s later, with nothing to touch.
#include "Classes/screens/SplashActivity.h"
#include "GameFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Runs the splash scene under the shared director and watches it from outside: the class name of
// the running scene's first child tells which screen is up, and the host and sound records tell
// what was asked of them. open() comes first in each test, since it sets the splash pointer and
// starts the scene. Once the main screen may have taken over, the tests go by the class name and
// leave the pointer alone.
class Splash : public GameFixture {
protected:
    void open() {
        engine::Scene* scene = SplashActivity::scene();
        splash = static_cast<SplashActivity*>(scene->getChildren().front());
        engine::Director::shared().runWithScene(scene);
    }
    std::string shownClass() const {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        // A scene without children gives an empty name, as front() on an empty list is undefined.
        return scene->getChildren().empty() ? "" : scene->getChildren().front()->className();
    }

    SplashActivity* splash = nullptr;
};

TEST_F(Splash, ShowsItsPictureAndHidesTheMoreButton) {
    open();
    ASSERT_NE(splash->Splash_Sprite, nullptr);
    EXPECT_EQ(splash->Splash_Sprite->getSpriteName(), "splash.png");
    EXPECT_EQ(splash->Splash_Sprite->getPosition(), engine::Vec2(512, 384));
    EXPECT_FLOAT_EQ(splash->Splash_Sprite->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(splash->Splash_Sprite->getScaleY(), 1.0f);
    EXPECT_EQ(splash->Splash_Sprite->getContentSize(), engine::Size(1024, 768));
    EXPECT_EQ(host_->countOf("hideMore"), 1);
    // No analytics name, no purge, no view scale on the splash.
    EXPECT_EQ(host_->countOf("sendScreen"), 0);
    EXPECT_FALSE(splash->isScheduled("ScaleMyView"));
}

TEST_F(Splash, StartsTheMusicAndGivesWayToTheMainScreenAtOnceAfterAFifthOfASecond) {
    // Sound was off in the run before: the music still starts at full volume.
    engine::SoundEngine::shared().setBackgroundMusicVolume(0.0f);
    open();
    // At 60 frames a second 0.2 s is 12 frames: after 11 (0.183 s) nothing has started, after 13
    // the tune plays, and the 14th shows the main screen.
    frames(11);
    EXPECT_TRUE(sound_->musicName().empty());
    EXPECT_EQ(shownClass(), "SplashActivity");

    frames(2);
    EXPECT_NE(sound_->musicName().find("CAR MUSIC_NEw.mp3"), std::string::npos);
    EXPECT_TRUE(sound_->musicAudible());
    EXPECT_FLOAT_EQ(sound_->musicVolume(), 1.0f);
    bool looped = false;
    for (const auto& call : sound_->calls()) {
        // The last start of music decides; a call that carries no loop value counts as not looped.
        if (call.op == "music-play") looped = call.loop.value_or(false);
    }
    EXPECT_TRUE(looped);

    frames(1);
    EXPECT_EQ(shownClass(), "Main_Screen");
    EXPECT_FALSE(engine::Director::shared().isInTransition());
}

TEST_F(Splash, TheBackKeyAndTouchesDoNothing) {
    open();
    engine::Director::shared().handleBackKey();
    down(512, 384);
    up(512, 384);
    EXPECT_EQ(host_->countOf("getInstance"), 0);
    EXPECT_EQ(shownClass(), "SplashActivity");
    EXPECT_FALSE(splash->isTouchEnabled());
    EXPECT_FALSE(splash->isKeypadEnabled());
    EXPECT_TRUE(sound_->playedEffects().empty());
}

}  // namespace
