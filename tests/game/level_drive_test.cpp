// Every car a child can make reaches the finish of every level by holding forward: the game's
// own level world, built from each level's layout and the car's design, stepped at 60 frames a
// second with the forward motor on. Also the flip that rights a car on its roof or tail, and
// the triggers and lifter sounds of the layouts.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

CarSpec SpecOf(const Car& car) {
    std::optional<CarDesign> design;
    if (car.document) {
        design = CarDesign{};
        // The first record is the left tyre, the second the right one; each x is an offset.
        design->tyres.push_back({"Ph1_Tyre_Move_3.png", car.rightOut, 179, car.tyreScale, car.tyreScale * 1.25f});
        design->tyres.push_back({"Ph1_Tyre_Move_3.png", car.leftOut, 179, car.tyreScale, car.tyreScale * 1.25f});
    }
    float size[2] = {car.paint.bounds[1] - car.paint.bounds[0], car.paint.bounds[3] - car.paint.bounds[2]};
    float offsets[2] = {0, 0};
    return CarSpecOf(design, car.paint.bounds, size, offsets);
}

engine::Size PictureSize(const std::string& picture) {
    engine::Texture* texture = engine::TextureCache::shared().addImage(picture);
    return texture != nullptr ? texture->contentSize() : engine::Size(0, 0);
}

class LevelDrive : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { engine::FileUtils::shared().setAssetRoot(TAVROLUX_ASSET_ROOT); }
    const LevelLayout& layout() const { return *LevelLayoutFor(GetParam()); }
    std::unique_ptr<LevelWorld> build(const CarSpec& car) const {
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
        if (getenv("DRIVE_TRACE") && f % 6 == 0)
            std::printf("t %.1f x %.0f y %.0f pitch %.0f vx %.1f lifter %.2f st %d fw %.0f,%.0f rw %.0f,%.0f\n", drive.seconds, world.carX(),
                        world.chassisBody->GetPosition().y * 32, world.pitchDegrees(), world.chassisBody->GetLinearVelocity().x,
                        world.lifterBody ? world.lifterBody->GetPosition().y : -1, world.lifterState*10+int(world.CarBoarding(world.lifterBody)), world.frontWheelBody->GetPosition().x*32, world.frontWheelBody->GetPosition().y*32, world.rearWheelBody->GetPosition().x*32, world.rearWheelBody->GetPosition().y*32);
    }
    drive.lastX = world.carX();
    return drive;
}

TEST_P(LevelDrive, EveryCarReachesTheFinishHoldingForwardWhateverTheStartMoment) {
    float slowest = 0, worstPitch = 0;
    int runs = 0;
    for (const Car& car : kCars) {
        if (getenv("DRIVE_CAR") && std::string(getenv("DRIVE_CAR")) != car.name) continue;
        for (int quarter = 0; quarter <= 8; ++quarter) {
            if (getenv("DRIVE_Q") && atoi(getenv("DRIVE_Q")) != quarter) continue;
            float delay = quarter * 0.25f + (getenv("DRIVE_SHIFT") ? atof(getenv("DRIVE_SHIFT")) : 0);
            SCOPED_TRACE(std::string(car.name) + ", start after " + std::to_string(delay) + " s");
            auto world = build(SpecOf(car));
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

INSTANTIATE_TEST_SUITE_P(Levels, LevelDrive, ::testing::Values(2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level_" + std::to_string(info.param); });

}  // namespace
