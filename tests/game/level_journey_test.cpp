// A car from the design scene into each of the three levels, and the ways out of them: the
// design's stickers, lights and tyres as the child left them on the car that drives; no loop
// of a level sounds on after it is left, whichever way; the back key closes the help first.
#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/design/Phase_1.h"
#include "Classes/levels/Game_Over.h"
#include "Classes/levels/Level_2.h"
#include "Classes/levels/Level_3.h"
#include "Classes/levels/Level_4.h"
#include "Classes/levels/Pause_screen.h"
#include "GameFixture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/BodySprite.h"

namespace {

// Screen points of the controls.
constexpr engine::Vec2 kForward{890, 40}, kSeasons{962, 690}, kHorn{962, 435}, kPause{86, 700};
// The car picture is the board's crop whose lower-left corner is board (147, 178).
constexpr engine::Vec2 kCropCorner{147, 178};

engine::Scene* LevelScene(int view) {
    switch (view) {
        case 2: return Level_2::scene();
        case 3: return Level_3::scene();
        default: return Level_4::scene();
    }
}

class LevelJourney : public GameFixture {
public:
    using GameFixture::down;
    using GameFixture::up;

    void SetUp() override {
        GameFixture::SetUp();
        engine::KeyValueStore& store = engine::KeyValueStore::shared();
        for (int n = 0; n < 20; ++n) store.setInt("Saved_Car_Stack_" + std::to_string(n), -1);
        store.setBool("First_Time_Car_Launch", true);
        Help_On = true;
    }

    DrivingLevel* running() {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        return scene == nullptr ? nullptr : dynamic_cast<DrivingLevel*>(scene->getChildren().front());
    }
    DrivingLevel* open(int view) {
        engine::Scene* scene = LevelScene(view);
        if (engine::Director::shared().getRunningScene() == nullptr) {
            engine::Director::shared().runWithScene(scene);
        } else {
            engine::Director::shared().replaceScene(scene);
        }
        frames(1);
        return running();
    }
    void tap(engine::Vec2 p) {
        down(p.x, p.y);
        up(p.x, p.y);
    }
    void tapItem(engine::Node* item) {
        engine::Rect box = item->boundingBox();
        tap(item->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
    }
    void engine_back() {
        engine::Director::shared().handleBackKey();
        frames(1);
    }
    static Pause_screen* pauseOf(const DrivingLevel* level) {
        int view = level->layout().view;
        return view == 2 ? Level2_Pause : view == 3 ? Level3_Pause : Level4_Pause;
    }
    static Game_Over* completeOf(const DrivingLevel* level) {
        int view = level->layout().view;
        return view == 2 ? Level2_Complete : view == 3 ? Level3_Complete : Level4_Complete;
    }
    // Every level loop the recording sound engine still plays.
    std::vector<std::string> loopsPlaying() const {
        std::vector<std::string> names;
        for (const auto& call : sound_->calls()) {
            if (call.op == "play" && call.id && sound_->runningLoops().count(*call.id) != 0) names.push_back(call.name.value_or(""));
        }
        return names;
    }
};

// A design made and confirmed in the design scene: a sticker turned and stretched unevenly, a
// light, the left tyre slid out and grown, the right one slid out; then each level builds that
// car: each sticker where it stood on the board, turned and scaled as it was, and each wheel
// where and as large as its tyre was.
TEST_F(LevelJourney, EachLevelDrivesTheCarAsItWasDesigned) {
    engine::Scene* scene = Phase_1::scene();
    auto* design = static_cast<Phase_1*>(scene->getChildren().front());
    engine::Director::shared().runWithScene(scene);
    wait(1.2);
    down(400, 400);
    for (int i = 1; i <= 10; ++i) move(400 + 10.0f * i, 400);
    up(500, 400);
    wait(0.5);

    // Two things on the board, as the sticker panel leaves them, then turned and stretched as
    // the settings bar can.
    struct Thing {
        std::string picture;
        engine::Vec2 at;
        float rotation, scaleX, scaleY;
    };
    const Thing things[] = {{"Ph1_Panel_Sticker_7.png", {420, 470}, 35, 1.3f, 0.7f},
                            {"Ph1_Panel_Sticker_31_1.png", {640, 520}, -12, 0.9f, 0.9f}};
    int tag = 1000;
    for (const Thing& t : things) {
        engine::Sprite* sticker = engine::Sprite::create(t.picture);
        sticker->setPosition(t.at);
        sticker->setRotation(t.rotation);
        sticker->setScale(t.scaleX, t.scaleY);
        design->addChild(sticker, 20, tag);
        design->Sticker_Slots[static_cast<size_t>(tag - 1000)] = tag;
        ++tag;
    }
    design->Next_Sticker_Tag = tag;
    // The tyres, with the tyre tool: the left slid 40 points out and held until it has grown,
    // the right slid 20 points out.
    down(524, 745);
    up(524, 745);
    wait(1.2);
    down(295, 179);
    move(275, 179);
    move(255, 179);
    up(255, 179);
    down(730, 179);
    move(750, 179);
    up(750, 179);
    down(255, 179);
    wait(1.5);
    up(255, 179);
    wait(0.5);
    ASSERT_FLOAT_EQ(Tyre_position[0], 40);
    ASSERT_FLOAT_EQ(Tyre_position[1], 20);
    const float leftScale = design->Left_Tyre->getScaleX(), rightScale = design->Right_Tyre->getScaleX();
    ASSERT_GT(leftScale, 1.1f);

    engine::Rect go = design->GO_Item->boundingBox();
    tap(design->GO_Item->getParent()->convertToWorldSpace({go.midX(), go.midY()}));
    tap({312, 384});  // YES: the real save
    wait(2);
    ASSERT_NE(running(), nullptr);

    for (int view : {2, 3, 4}) {
        SCOPED_TRACE("Level_" + std::to_string(view));
        DrivingLevel* level = open(view);
        ASSERT_NE(level, nullptr);
        std::vector<engine::Sprite*> stickers;
        for (engine::Node* child : level->carSprite->getChildren()) stickers.push_back(static_cast<engine::Sprite*>(child));
        ASSERT_EQ(stickers.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            const Thing& t = things[k];
            EXPECT_EQ(stickers[k]->getSpriteName().substr(0, 18), t.picture.substr(0, 18));
            EXPECT_NEAR(stickers[k]->getRotation(), t.rotation, 0.01);
            EXPECT_NEAR(stickers[k]->getScaleX(), t.scaleX, 0.001);
            EXPECT_NEAR(stickers[k]->getScaleY(), t.scaleY, 0.001);
            EXPECT_NEAR(stickers[k]->getPositionX(), t.at.x - kCropCorner.x, 0.01);
            EXPECT_NEAR(stickers[k]->getPositionY(), t.at.y - kCropCorner.y, 0.01);
        }
        EXPECT_EQ(level->sirenSticker, 1);

        // The right tyre is the front wheel, the left the rear; a slide unit moves a wheel out
        // by 1/d × 0.5 points (d 3.5, the second level 1.8). The wheels take the right tyre's
        // size, or each its own in the second level.
        float perUnit = (view == 3 ? 1 / 1.8f : 1 / 3.5f) * 0.5f;
        LevelWorld& physics = *level->physics;
        EXPECT_NEAR(physics.frontWheelBody->GetPosition().x * 32, 512 + 63 + 20 * perUnit, 0.5);
        EXPECT_NEAR(physics.rearWheelBody->GetPosition().x * 32, 512 - 63 - 40 * perUnit, 0.5);
        float front = physics.frontWheelBody->GetFixtureList()->GetShape()->m_radius;
        float rear = physics.rearWheelBody->GetFixtureList()->GetShape()->m_radius;
        EXPECT_NEAR(front, rightScale * 0.32f * 2.5f, 1e-4);
        EXPECT_NEAR(rear, (view == 3 ? leftScale : rightScale) * 0.32f * 2.5f, 1e-4);
        EXPECT_NEAR(level->rearWheelSprite->getScaleX(), leftScale * 0.32f, 1e-4);
        wait(1.5);
    }
}

// Leaving a level by any of its ways stops every loop it started: the wheels, the night music,
// a light's siren, the finish cheer.
TEST_F(LevelJourney, NoLevelLoopSoundsOnAfterTheLevelIsLeft) {
    struct Way {
        const char* name;
        bool finish;
        std::function<void(LevelJourney&, DrivingLevel*)> leave;
    };
    const Way ways[] = {
        {"back key", false, [](LevelJourney& t, DrivingLevel*) { t.engine_back(); }},
        {"pause, level button", false,
         [](LevelJourney& t, DrivingLevel* l) {
             // The top buttons stand off the screen while a drive button is held.
             t.up(kForward.x, kForward.y, 1);
             t.tap(kPause);
             t.tapItem(pauseOf(l)->levelButton);
         }},
        {"pause, restart", false,
         [](LevelJourney& t, DrivingLevel* l) {
             // The top buttons stand off the screen while a drive button is held.
             t.up(kForward.x, kForward.y, 1);
             t.tap(kPause);
             t.tapItem(pauseOf(l)->restartButton);
         }},
        {"complete, level button", true, [](LevelJourney& t, DrivingLevel* l) { t.tapItem(completeOf(l)->levelButton); }},
        {"complete, restart", true, [](LevelJourney& t, DrivingLevel* l) { t.tapItem(completeOf(l)->restartButton); }},
        {"complete, next", true, [](LevelJourney& t, DrivingLevel* l) { t.tapItem(completeOf(l)->nextButton); }},
    };
    for (int view : {2, 3, 4}) {
        for (const Way& way : ways) {
            SCOPED_TRACE("Level_" + std::to_string(view) + ", " + way.name);
            DrivingLevel* level = open(view);
            ASSERT_NE(level, nullptr);
            level->sirenSticker = 1;  // the car carries the siren light
            wait(1.2);
            tap(kSeasons);  // night: the night music loops
            down(kHorn.x, kHorn.y, 2);  // the siren loops while the horn is held
            down(kForward.x, kForward.y, 1);  // the wheels loop
            wait(0.5);
            if (way.finish) {
                // Straight to the finish house: the cheer loops.
                LevelWorld& physics = *level->physics;
                b2Vec2 shift((9400 - physics.carX()) / 32, (520 - physics.chassisBody->GetPosition().y * 32) / 32);
                for (b2Body* part : {physics.chassisBody, physics.frontAxleBody, physics.rearAxleBody,
                                     physics.frontWheelBody, physics.rearWheelBody}) {
                    part->SetTransform(part->GetPosition() + shift, 0);
                }
                wait(3);
                ASSERT_NE(completeOf(level), nullptr);
                EXPECT_FALSE(loopsPlaying().empty());
            } else {
                EXPECT_EQ(loopsPlaying().size(), 3u);
            }
            way.leave(*this, level);
            wait(1.5);
            EXPECT_NE(running(), level) << "the level was not left";
            EXPECT_TRUE(loopsPlaying().empty()) << loopsPlaying().front();
            up(kHorn.x, kHorn.y, 2);
            up(kForward.x, kForward.y, 1);
            wait(0.5);
        }
    }
}

// With the help overlay open, the back key closes it and the level goes on (the start voice
// follows); the back key then leaves the level.
TEST_F(LevelJourney, BackKeyClosesTheHelpFirst) {
    for (int view : {2, 3, 4}) {
        SCOPED_TRACE("Level_" + std::to_string(view));
        Help_On = false;
        DrivingLevel* level = open(view);
        ASSERT_NE(level, nullptr);
        wait(1.2);
        ASSERT_TRUE(level->isHelpShown());
        engine_back();
        wait(1);
        EXPECT_FALSE(level->isHelpShown());
        EXPECT_EQ(running(), level);
        EXPECT_TRUE(played("LET'S START THE LONG DRIVE .mp3") || played("LET'S GO ON A DRIVE .mp3"));
        engine_back();
        wait(1.5);
        ASSERT_NE(engine::Director::shared().getRunningScene(), nullptr);
        EXPECT_EQ(engine::Director::shared().getRunningScene()->getChildren().front()->className(), "Car_Selection");
        wait(1);
    }
}

}  // namespace
