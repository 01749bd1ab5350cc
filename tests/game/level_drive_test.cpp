// Every car a child can make reaches the finish of every level by holding forward: the game's
// own level world, built from each level's layout and the car's design, stepped at 60 frames a
// second with the forward motor on. Also the flip that rights a car on its roof or tail, and
// the triggers and lifter sounds of the layouts.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Classes/levels/LevelLayout.h"
#include "Classes/levels/LevelWorld.h"
#include "Classes/storage/CarDocument.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kForwardSpeed = -25;

// The painted area's bounds on the board (min x, max x, min y, max y) and its size, as the
// design scene leaves them; unset bounds: nothing painted.
struct Paint {
    float bounds[4];
};
constexpr Paint kWholeBoard{{145, 871, 178, 646}};
constexpr Paint kDotTopLeft{{146, 154, 636, 644}};
constexpr Paint kDotBottomRight{{862, 870, 179, 187}};
constexpr Paint kDotBottomLeft{{146, 154, 179, 187}};
constexpr Paint kUnset{{1e6f, -1e6f, 1e6f, -1e6f}};

// A car as the design scene can make it: paint, both tyres' size (the design's tyre scale,
// 0.9 to 1.2) and how far each is slid out (left 0..61, right 0..64 points); no document at all
// for the plain car.
struct Car {
    const char* name;
    Paint paint;
    float tyreScale;
    float leftOut, rightOut;
    bool document = true;
};
const Car kCars[] = {
    {"no document", kUnset, 1, 0, 0, false},
    {"whole board, large tyres out", kWholeBoard, 1.2f, 61, 64},
    {"whole board, small tyres in", kWholeBoard, 0.9f, 0, 0},
    {"dot top left, large tyres in", kDotTopLeft, 1.2f, 0, 0},
    {"dot top left, small tyres out", kDotTopLeft, 0.9f, 61, 64},
    {"dot bottom right, small tyres in", kDotBottomRight, 0.9f, 0, 0},
    {"dot bottom right, large tyres out", kDotBottomRight, 1.2f, 61, 64},
    {"dot bottom left, large tyres out", kDotBottomLeft, 1.2f, 61, 64},
};

CarBuild BuildOf(const Car& car) {
    std::optional<CarDesign> design;
    if (car.document) {
        design = CarDesign{};
        // The first record is the left tyre, the second the right one; each x is an offset.
        design->tyres.push_back({"Ph1_Tyre_Move_3.png", car.rightOut, 179, car.tyreScale, car.tyreScale * 1.25f});
        design->tyres.push_back({"Ph1_Tyre_Move_3.png", car.leftOut, 179, car.tyreScale, car.tyreScale * 1.25f});
    }
    float size[2] = {car.paint.bounds[1] - car.paint.bounds[0], car.paint.bounds[3] - car.paint.bounds[2]};
    float offsets[2] = {0, 0};
    return CarBuildOf(design, car.paint.bounds, size, offsets);
}

engine::Size PictureSize(const std::string& picture) {
    engine::Texture* texture = engine::TextureCache::shared().addImage(picture);
    return texture != nullptr ? texture->contentSize() : engine::Size(0, 0);
}

class LevelDrive : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { engine::FileUtils::shared().setAssetRoot(TAVROLUX_ASSET_ROOT); }
    const LevelLayout& layout() const { return *LevelLayoutFor(GetParam()); }
    std::unique_ptr<LevelWorld> build(const CarBuild& car) const {
        return std::make_unique<LevelWorld>(layout(), car, PictureSize);
    }
};

struct Drive {
    bool finished = false;
    float seconds = 0;    // from the first forward frame
    float worstPitch = 0;  // degrees
    float lastX = 0;
};

// Waits `delay` seconds, then holds forward until the finish or `limit` seconds.
Drive HoldForward(LevelWorld& world, float delay, float limit) {
    Drive drive;
    for (int f = 0; f < static_cast<int>(delay * 60 + 0.5f); ++f) world.Step(kFrame);
    world.Drive(kForwardSpeed);
    for (int f = 0; f < static_cast<int>(limit * 60) && !drive.finished; ++f) {
        world.Step(kFrame);
        drive.worstPitch = std::max(drive.worstPitch, std::abs(world.pitchDegrees()));
        drive.finished = world.carAtFinish();
        drive.seconds = (f + 1) * kFrame;
    }
    drive.lastX = world.carX();
    return drive;
}

TEST_P(LevelDrive, EveryCarReachesTheFinishHoldingForwardWhateverTheStartMoment) {
    float slowest = 0, worstPitch = 0;
    int runs = 0;
    for (const Car& car : kCars) {
        for (int quarter = 0; quarter <= 8; ++quarter) {
            float delay = quarter * 0.25f;
            SCOPED_TRACE(std::string(car.name) + ", start after " + std::to_string(delay) + " s");
            auto world = build(BuildOf(car));
            Drive drive = HoldForward(*world, delay, 100);
            EXPECT_TRUE(drive.finished) << "stopped at x " << drive.lastX << ", pitch " << world->pitchDegrees();
            slowest = std::max(slowest, drive.seconds);
            worstPitch = std::max(worstPitch, drive.worstPitch);
            ++runs;
        }
    }
    std::printf("Level_%d: %d drives, slowest %.1f s, worst pitch %.0f degrees\n", GetParam(), runs, slowest,
                worstPitch);
}

// Moves the whole car so that its chassis stands at `at` (points), turned by `angle` (radians,
// counter-clockwise) about the chassis, at rest.
void PlaceCar(LevelWorld& world, b2Vec2 at, float angle) {
    b2Body* chassis = world.chassisBody;
    b2Vec2 from = chassis->GetPosition();
    float turn = angle - chassis->GetAngle();
    b2Rot rot(turn);
    b2Vec2 to(at.x / 32, at.y / 32);
    for (b2Body* part : {world.chassisBody, world.frontAxleBody, world.rearAxleBody, world.frontWheelBody,
                         world.rearWheelBody}) {
        part->SetTransform(to + b2Mul(rot, part->GetPosition() - from), part->GetAngle() + turn);
        part->SetLinearVelocity(b2Vec2(0, 0));
        part->SetAngularVelocity(0);
    }
}

// Upright, and standing on a wheel (a wheel may rest a hair above the road).
bool OnItsWheels(LevelWorld& world) {
    auto grounded = [](b2Body* wheel) {
        for (b2ContactEdge* e = wheel->GetContactList(); e != nullptr; e = e->next) {
            if (e->contact->IsTouching()) return true;
        }
        return false;
    };
    return std::abs(world.pitchDegrees()) < 30 && (grounded(world.frontWheelBody) || grounded(world.rearWheelBody));
}

void StepFor(LevelWorld& world, float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) world.Step(kFrame);
}

// A car on its roof, or standing on its tail against the left wall, is back on its wheels
// within 2 s of one flip, whichever way the flip's spin would have turned it.
TEST_P(LevelDrive, OneFlipPutsACarOnItsRoofOrTailBackOnItsWheels) {
    struct Pose {
        const char* name;
        b2Vec2 at;
        float angle;
    };
    const Pose poses[] = {{"on its roof", {700, 420}, 3.14159f}, {"on its tail", {80, 420}, 1.5708f}};
    for (const Pose& pose : poses) {
        for (uint32_t spin : {0u, 1u}) {
            SCOPED_TRACE(std::string(pose.name) + (spin ? ", spin one way" : ", spin the other way"));
            auto world = build(BuildOf(kCars[0]));
            PlaceCar(*world, pose.at, pose.angle);
            StepFor(*world, 3);
            ASSERT_GT(std::abs(world->pitchDegrees()), 60) << "the car did not stay " << pose.name;
            ASSERT_FALSE(OnItsWheels(*world));
            world->Flip(7, spin);
            StepFor(*world, 2);
            EXPECT_TRUE(OnItsWheels(*world)) << "pitch " << world->pitchDegrees();
        }
    }
}

// An upright car's flip is the jump with a spin: up by 10 to 20 m/s of the chassis, and it
// lands on its wheels on flat road.
TEST_P(LevelDrive, AnUprightCarsFlipJumpsAndLandsOnItsWheels) {
    auto world = build(BuildOf(kCars[0]));
    StepFor(*world, 2);
    float before = world->chassisBody->GetPosition().y;
    world->Flip(0, 0);
    world->Step(kFrame);
    EXPECT_GT(world->chassisBody->GetLinearVelocity().y, 3);
    EXPECT_FALSE(world->righting());
    StepFor(*world, 3);
    EXPECT_NEAR(world->chassisBody->GetPosition().y, before, 0.5);
    EXPECT_TRUE(OnItsWheels(*world));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDrive, ::testing::Values(2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level_" + std::to_string(info.param); });


// ---- the layouts' triggers and the lifter's sounds -----------------------------------------

class LevelMechanics : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::shared().setAssetRoot(TAVROLUX_ASSET_ROOT); }
    static std::unique_ptr<LevelWorld> build(int view) {
        return std::make_unique<LevelWorld>(*LevelLayoutFor(view), BuildOf(kCars[0]), PictureSize);
    }
    // The car, at rest, put where its box meets item i's picture.
    static void PlaceAt(LevelWorld& world, int item) {
        engine::Rect box = world.itemBox(item);
        PlaceCar(world, {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2}, 0);
    }
};

// Touching item 13 and later item 14 of the second level lets the toys fall once: the flag is
// set by the first touch, and the second finds it set.
TEST_F(LevelMechanics, SecondLevelToysFallOnceWhicheverPinataIsTouchedFirst) {
    auto world = build(3);
    // The hanging pendulums, the two pinatas and the toys on the shelves (15 and 16 are the
    // shelves themselves).
    const int waiting[] = {11, 12, 13, 14, 17, 18, 19, 20, 21, 22};
    for (int i : waiting) ASSERT_FALSE(world->itemBodies[i]->IsEnabled()) << i;
    PlaceAt(*world, 13);
    world->Step(kFrame);
    EXPECT_TRUE(world->triggerFired(0));
    for (int i : waiting) EXPECT_TRUE(world->itemBodies[i]->IsEnabled()) << i;
    // Were the trigger to fire again, the crate taken out here would come back.
    world->itemBodies[19]->SetEnabled(false);
    PlaceAt(*world, 14);
    world->Step(kFrame);
    EXPECT_FALSE(world->itemBodies[19]->IsEnabled());
}

// Driving past x 6125 in the third level lets items 11 to 16 go even when item 4 was never
// touched; item 4's own trigger is still armed.
TEST_F(LevelMechanics, ThirdLevelPastX6125LetsItems11To16GoWithoutItem4) {
    auto world = build(4);
    PlaceCar(*world, {6200, 420}, 0);
    world->Step(kFrame);
    for (int i = 11; i <= 16; ++i) EXPECT_TRUE(world->itemBodies[i]->IsEnabled()) << i;
    EXPECT_FALSE(world->itemBodies[4]->IsEnabled());
    EXPECT_FALSE(world->triggerFired(0));
    PlaceAt(*world, 4);
    world->Step(kFrame);
    for (int i : {2, 3, 4, 5, 8, 16}) EXPECT_TRUE(world->itemBodies[i]->IsEnabled()) << i;
}

// The third level's lifter sounds when it starts down and up, only while the car is near it
// (x strictly between 7800 and 8800); the other levels' lifters are silent.
TEST_F(LevelMechanics, LifterSoundsOnlyNearTheThirdLevelsLifter) {
    struct Case {
        int view;
        float carX;
        bool heard;
    };
    const Case cases[] = {{4, 600, false}, {4, 7700, false}, {4, 8100, true}, {4, 8900, false}, {2, 8100, false},
                          {3, 8100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.view) + ", car at " + std::to_string(c.carX));
        auto world = build(c.view);
        std::vector<std::string> heard;
        world->sound = [&heard](const std::string& cue) { heard.push_back(cue); };
        PlaceCar(*world, {c.carX, 700}, 0);
        // Long enough for a whole lifter cycle: up, wait, down, wait, up.
        for (int f = 0; f < 60 * 10; ++f) {
            world->Step(kFrame);
            // The car is held where it was put, so its x stays in its case.
            PlaceCar(*world, {c.carX, world->chassisBody->GetPosition().y * 32}, 0);
        }
        if (!c.heard) {
            EXPECT_TRUE(heard.empty()) << heard.front();
            continue;
        }
        EXPECT_NE(std::find(heard.begin(), heard.end(), "car lifter down.mp3"), heard.end());
        EXPECT_NE(std::find(heard.begin(), heard.end(), "car lifter Up.mp3"), heard.end());
    }
}

}  // namespace
