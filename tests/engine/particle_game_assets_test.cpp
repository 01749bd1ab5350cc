// The game's own particle files and character, played by the engine: every particle file loads
// with its picture and emits, and the character plays the main screen's animations in order.
// Writes the frame to extras_game_assets.png in the build folder (and /tmp) to look at.
// Skipped when the asset build has not run.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/FileUtils.h"
#include "engine/fixtures/extras/ExtrasFixtures.h"
#include "engine/fixtures/extras/Stage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonPlayer.h"

using namespace engine;
using extras_fixtures::LogCapture;
using extras_fixtures::Stage;

namespace {

bool haveAssets() { return std::filesystem::exists(std::string(TAVROLUX_ASSET_ROOT) + "/char_1.atlas"); }

std::string playing(const SkeletonPlayer* p) {
    const AnimationTrack* t = p->getTrack(0);
    return t && t->current() ? t->current()->animation->name : "";
}

}  // namespace

TEST(GameAssets, ParticleFilesAndCharacterPlay) {
    if (!haveAssets()) GTEST_SKIP() << "no generated assets in " << TAVROLUX_ASSET_ROOT;
    FileUtils::shared().setAssetRoot(TAVROLUX_ASSET_ROOT);
    ParticleRandom::restartSeedSequence(1);
    Stage stage;
    stage.scene->addChild(LayerColor::create({20, 30, 70, 255}), -10);
    LogCapture log;

    struct Placed {
        const char* file;
        Vec2 at;
    };
    const Placed files[] = {
        {"eventPartical1.plist", {150, 620}},        {"Car_Particle_Star.plist", {512, 384}},
        {"Car_Particle_Snow.plist", {512, 700}},     {"leafBlower.plist", {880, 200}},
        {"car-Compl_FS_Star_1.plist", {512, 384}},   {"car_Sky_Blast_1.plist", {300, 630}},
        {"Car_Sky_Blast_NEW_1.plist", {700, 700}},   {"Car_Bottom_Blast_NEw_2.plist", {850, -20}},
    };
    std::vector<ParticleSystem*> systems;
    for (const Placed& f : files) {
        ParticleSystem* p = ParticleSystem::create(f.file);
        p->setPosition(f.at);
        stage.scene->addChild(p, 10);
        systems.push_back(p);
    }
    systems[3]->setRotation(95.0f);  // the main screen turns the leaves

    SkeletonPlayer* character = SkeletonPlayer::createWithFile("char_1.json", "char_1.atlas", 1.0f);
    character->setPosition(354, 100);
    character->setScale(0.6f);
    character->setTimeScale(0.7f);
    character->setAnimation(0, "idle2", true);
    character->setSlotsToSetupPose();
    character->setToSetupPose();
    for (const char* name : {"idle3", "laugh2", "laugh"}) EXPECT_TRUE(character->addAnimation(0, name, false));
    EXPECT_TRUE(character->addAnimation(0, "idle", true));
    stage.scene->addChild(character, 100);
    ASSERT_TRUE(character->isLoaded());

    std::vector<std::string> seen{playing(character)};
    for (int frame = 0; frame < 60 * 20; ++frame) {
        stage.frames(1);
        if (playing(character) != seen.back()) seen.push_back(playing(character));
        if (frame == 45) {
            cairo_surface_t* shot = stage.draw();
            cairo_surface_write_to_png(shot, (std::string(TAVROLUX_BINARY_DIR) + "/extras_game_assets.png").c_str());
            cairo_surface_write_to_png(shot, "/tmp/extras_game_assets.png");
            for (size_t i = 0; i < systems.size(); ++i) {
                EXPECT_NE(systems[i]->getTexture(), nullptr) << files[i].file;
                EXPECT_GT(systems[i]->getParticleCount(), 0) << files[i].file;
            }
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"idle2", "idle3", "laugh2", "laugh", "idle"}));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // The bursts stop by themselves; the continuous ones go on.
    EXPECT_FALSE(systems[0]->isActive());
    EXPECT_TRUE(systems[1]->isActive());
    TextureCache::shared().removeAllTextures();
}
