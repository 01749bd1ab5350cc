// The two popups over the first driving level: pause (freeze, resume, replay, back to the car
// selection) and level complete (the album picture, replay, back to the car selection).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/levels/Game_Over.h"
#include "Classes/levels/Level_2.h"
#include "Classes/levels/Pause_screen.h"
#include "Classes/storage/CarDocument.h"
#include "Classes/storage/CarSlots.h"
#include "GameFixture.h"
#include "level_car.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/render/Image.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr engine::Vec2 kForward{890, 40}, kPause{86, 700};

class LevelPopups : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        sink_ = engine::addLogSink([this](std::string_view line) { logs_.emplace_back(line); });
        DesignTestCar();
    }
    void TearDown() override {
        engine::removeLogSink(sink_);
        GameFixture::TearDown();
    }

    void open() {
        engine::Scene* scene = Level_2::scene();
        level = static_cast<Level_2*>(scene->getChildren().front());
        if (engine::Director::shared().getRunningScene() == nullptr) {
            engine::Director::shared().runWithScene(scene);
        } else {
            engine::Director::shared().replaceScene(scene);
        }
        // Past the first second: the back key is on and the car has settled on the road.
        wait(1.5);
    }

    void tap(engine::Vec2 at) {
        down(at.x, at.y);
        up(at.x, at.y);
    }
    void tap(const engine::Node* item) { tap(item->getParent()->convertToWorldSpace(item->getPosition())); }

    // The car reaches the finish: the celebration, then the popup one second later.
    void finish() {
        level->finishReached = 1;
        level->setTouchEnabled(false);
        level->Auto_Stop();
        wait(1.4);
    }

    // The screen shown once transitions are over.
    std::string screen() const {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        if (running == nullptr || running->getChildren().empty()) return "";
        return running->getChildren().front()->className();
    }
    bool logged(const std::string& text) const {
        return std::any_of(logs_.begin(), logs_.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    Level_2* level = nullptr;
    std::vector<std::string> logs_;
    int sink_ = 0;
};

TEST_F(LevelPopups, PauseFreezesTheLevelAndResumeGoesOnWhereItStopped) {
    open();
    ASSERT_NE(Level2_Pause, nullptr);
    EXPECT_EQ(Level2_Pause->getParent(), level);
    EXPECT_FALSE(Level2_Pause->isShown());

    // Driven some way (the top buttons leave the screen while a drive button is held), then
    // paused: the car stops and the world is no longer stepped.
    down(kForward.x, kForward.y, 1);
    wait(0.5);
    up(kForward.x, kForward.y, 1);
    ASSERT_LT(level->getPositionX(), 0);
    level->physics->chassisBody->SetLinearVelocity(b2Vec2(4, 0));
    tap(kPause);
    EXPECT_TRUE(Level2_Pause->isShown());
    EXPECT_TRUE(played("other button.mp3"));
    EXPECT_EQ(level->physics->frontWheelJoint->GetMotorSpeed(), 0);
    // Over the visible screen, whether the layer has scrolled or not.
    EXPECT_NEAR(Level2_Pause->convertToWorldSpace({0, 0}).x, 0, 0.01);
    EXPECT_EQ(Level2_Pause->convertToWorldSpace({0, 0}).y, 0);
    EXPECT_EQ(level->physics->chassisBody->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_TRUE(engine::Scheduler::shared().isTargetPaused(level));
    // Even a pushed car stays where it is while paused.
    level->physics->chassisBody->SetLinearVelocity(b2Vec2(4, 0));
    b2Vec2 frozenAt = level->physics->chassisBody->GetPosition();
    float layerX = level->getPositionX();
    wait(1.0);
    EXPECT_EQ(level->physics->chassisBody->GetPosition(), frozenAt);
    EXPECT_EQ(level->getPositionX(), layerX);
    // The bounce has run: the popup's own actions are not frozen with the level.
    EXPECT_FLOAT_EQ(Level2_Pause->backgroundItem->getScale(), 1.0f);
    // A tap where the forward button is lands on the popup's background, not on the car.
    tap(kForward);
    EXPECT_TRUE(Level2_Pause->isShown());

    tap(Level2_Pause->resumeButton);
    EXPECT_FALSE(Level2_Pause->isShown());
    EXPECT_EQ(Level2_Pause->getPosition(), engine::Vec2(10000, 10000));
    EXPECT_TRUE(Level2_Pause->buttonMenu->isEnabled());
    EXPECT_EQ(screen(), "Level_2");
    EXPECT_FALSE(engine::Scheduler::shared().isTargetPaused(level));
    // The level runs again: held forward drives the car on.
    down(kForward.x, kForward.y, 2);
    wait(0.5);
    EXPECT_GT(level->physics->chassisBody->GetPosition().x, frozenAt.x + 0.5f);
    up(kForward.x, kForward.y, 2);

    // And it pauses again.
    tap(kPause);
    EXPECT_TRUE(Level2_Pause->isShown());
    EXPECT_NEAR(Level2_Pause->convertToWorldSpace({0, 0}).x, 0, 0.01);
}

TEST_F(LevelPopups, EachPopupLeadsToReplayOrToTheCarSelectionAndTakesOneChoice) {
    struct Case {
        bool complete;  // the level-complete popup, else the pause popup
        bool restart;   // the restart button, else the level button
        const char* screen;
    };
    const Case cases[] = {
        {false, true, "Level_2"},
        {false, false, "Car_Selection"},
        {true, true, "Level_2"},
        {true, false, "Car_Selection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.complete ? "level complete, " : "pause, ") + (c.restart ? "restart" : "level"));
        Replay_On = false;
        open();
        const Level_2* first = level;
        engine::MenuItem* chosen = nullptr;
        engine::MenuItem* other = nullptr;
        engine::Menu* menu = nullptr;
        if (c.complete) {
            finish();
            ASSERT_NE(Level2_Complete, nullptr);
            chosen = c.restart ? Level2_Complete->restartButton : Level2_Complete->levelButton;
            other = c.restart ? Level2_Complete->levelButton : Level2_Complete->restartButton;
            menu = Level2_Complete->buttonMenu;
        } else {
            tap(kPause);
            wait(0.3);
            chosen = c.restart ? Level2_Pause->restartButton : Level2_Pause->levelButton;
            other = c.restart ? Level2_Pause->levelButton : Level2_Pause->restartButton;
            menu = Level2_Pause->buttonMenu;
        }
        tap(chosen);
        EXPECT_FALSE(menu->isEnabled());
        // A second choice in the 0.3 s before leaving goes nowhere.
        tap(other);
        wait(2.0);
        EXPECT_EQ(screen(), c.screen);
        EXPECT_EQ(Replay_On, c.restart);
        if (c.restart) {
            Level_2* again = static_cast<Level_2*>(engine::Director::shared().getRunningScene()->getChildren().front());
            EXPECT_NE(again, first);
            // The new level built its own hidden pause popup; the car is listed once.
            ASSERT_NE(Level2_Pause, nullptr);
            EXPECT_EQ(Level2_Pause->getParent(), again);
            EXPECT_FALSE(Level2_Pause->isShown());
            EXPECT_EQ(Level2_Complete, nullptr);
            EXPECT_EQ(Saved_Car_Order(), std::vector<int>{3});
        } else {
            EXPECT_EQ(Level2_Pause, nullptr);
            EXPECT_EQ(Level2_Complete, nullptr);
        }
    }
}

TEST_F(LevelPopups, LevelCompletePopupShowsTheAlbumPictureOverTheScreen) {
    open();
    // The car has driven on: the popup still covers the visible screen.
    LevelWorld& physics = *level->physics;
    for (b2Body* part : {physics.chassisBody, physics.frontAxleBody, physics.rearAxleBody, physics.frontWheelBody,
                         physics.rearWheelBody}) {
        part->SetTransform(part->GetPosition() + b2Vec2((3000 - 512) / 32.0f, 0), part->GetAngle());
    }
    wait(1.0);
    ASSERT_LT(level->getPositionX(), 0);
    finish();
    ASSERT_NE(Level2_Complete, nullptr);
    EXPECT_EQ(Level2_Complete->getParent(), level);
    EXPECT_TRUE(Level2_Complete->isShown());
    // Placed once; the braked car creeps a little further under the camera afterwards.
    EXPECT_NEAR(Level2_Complete->convertToWorldSpace({0, 0}).x, 0, 3);
    EXPECT_EQ(Level2_Complete->convertToWorldSpace({0, 0}).y, 0);
    EXPECT_FLOAT_EQ(Level2_Complete->popup->getScale(), 1.0f);
    EXPECT_EQ(host_->argumentsOf("sendScreen").back(), "Tavrolux_Game_Over");

    std::string album = (dataDir_ / (png_filename_Album + ".png")).string();
    engine::Image* picture = engine::Image::createFromFile(album);
    ASSERT_NE(picture, nullptr);
    engine::Texture* shown = Level2_Complete->carPicture->getTexture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pixelsWide(), picture->width());
    EXPECT_EQ(shown->pixelsHigh(), picture->height());
    engine::Size popupSize = Level2_Complete->popup->getContentSize();
    EXPECT_EQ(Level2_Complete->carPicture->getPosition(), engine::Vec2(popupSize.width * 0.5f, popupSize.height / 1.7f));
}

TEST_F(LevelPopups, LevelCompleteWithoutItsAlbumPictureStillLeads) {
    open();
    std::filesystem::remove(dataDir_ / (png_filename_Album + ".png"));
    finish();
    ASSERT_NE(Level2_Complete, nullptr);
    EXPECT_TRUE(logged("no album picture"));
    tap(Level2_Complete->levelButton);
    wait(2.0);
    EXPECT_EQ(screen(), "Car_Selection");
}

TEST_F(LevelPopups, BackKeyClosesThePausePopupFirstThenLeaves) {
    open();
    tap(kPause);
    ASSERT_TRUE(Level2_Pause->isShown());
    engine::Director::shared().handleBackKey();
    frames(1);
    EXPECT_FALSE(Level2_Pause->isShown());
    wait(1.5);
    EXPECT_EQ(screen(), "Level_2");
    EXPECT_FALSE(engine::Scheduler::shared().isTargetPaused(level));
    // The level runs again after the back key as after resume.
    b2Vec2 before = level->physics->chassisBody->GetPosition();
    down(kForward.x, kForward.y);
    wait(0.5);
    EXPECT_GT(level->physics->chassisBody->GetPosition().x, before.x + 0.5f);
    up(kForward.x, kForward.y);

    engine::Director::shared().handleBackKey();
    wait(2.0);
    EXPECT_EQ(screen(), "Car_Selection");
    EXPECT_FALSE(Replay_On);
}

}  // namespace
