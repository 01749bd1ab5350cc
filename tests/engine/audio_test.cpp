// The sound engine as the game uses it: music, effects with ids, names in the asset root, and
// silence for what is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/RecordingSoundBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"other button.mp3", "CAR MUSIC_NEw.mp3", "horn.mp3"}) std::ofstream(folder / name) << "x";
        FileUtils::shared().setAssetRoot(folder.string());
        auto backend = std::make_unique<RecordingSoundBackend>();
        recorder = backend.get();
        sound.setBackend(std::move(backend));
        sound.setBackgroundMusicVolume(1.0f);
        sound.setEffectsVolume(1.0f);
        recorder->clear();
    }
    void TearDown() override {
        sound.setBackend(nullptr);
        FileUtils::shared().setAssetRoot("");
    }
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const SoundCall& c : recorder->calls()) out.push_back(c.op);
        return out;
    }

    SoundEngine& sound = SoundEngine::shared();
    RecordingSoundBackend* recorder = nullptr;
    testsupport::TempFolder temp{"audio_test"};
    const fs::path& folder = temp.path;
};

}  // namespace

TEST_F(Sound, EffectIdsAreUniqueAndStopTheRightLoop) {
    std::set<unsigned> ids;
    unsigned car = sound.playEffect("horn.mp3", true);
    unsigned tap = sound.playEffect("other button.mp3");
    for (int i = 0; i < 50; ++i) ids.insert(sound.playEffect("other button.mp3"));
    ids.insert(car);
    ids.insert(tap);
    EXPECT_EQ(ids.size(), 52u);
    EXPECT_EQ(ids.count(0u), 0u) << "0 is never an id";

    EXPECT_EQ(recorder->runningLoops(), std::set<unsigned>{car});
    sound.stopEffect(tap);  // a one-shot: stopping it leaves the loop alone
    EXPECT_EQ(recorder->runningLoops(), std::set<unsigned>{car});
    sound.stopEffect(car);
    EXPECT_TRUE(recorder->runningLoops().empty());

    const SoundCall& first = recorder->calls()[0];
    EXPECT_EQ(first.op, "play");
    EXPECT_EQ(first.name, "horn.mp3");
    EXPECT_EQ(first.id, car);
    EXPECT_EQ(first.loop, true);
    EXPECT_EQ(first.volume, 1.0f);
}

TEST_F(Sound, BackgroundAndForegroundPauseAndResumeEverything) {
    sound.playBackgroundMusic("CAR MUSIC_NEw.mp3");
    unsigned loop = sound.playEffect("horn.mp3", true);
    sound.pauseBackgroundMusic();
    sound.pauseAllEffects();
    EXPECT_FALSE(recorder->musicAudible());
    EXPECT_TRUE(recorder->effectsPaused());
    EXPECT_TRUE(sound.isBackgroundMusicPlaying()) << "paused music is still the current music";
    sound.resumeBackgroundMusic();
    sound.resumeAllEffects();
    EXPECT_TRUE(recorder->musicAudible());
    EXPECT_EQ(recorder->musicName(), "CAR MUSIC_NEw.mp3");
    EXPECT_EQ(recorder->runningLoops(), std::set<unsigned>{loop});
    sound.stopAllEffects();
    EXPECT_TRUE(recorder->runningLoops().empty());
    EXPECT_EQ(ops(), (std::vector<std::string>{"music-play", "play", "music-pause", "pause-all", "music-resume",
                                               "resume-all", "stop-all"}));
    EXPECT_EQ(recorder->calls()[0].loop, true);
}

TEST_F(Sound, VolumesAreClampedAndHandedToEveryPlay) {
    struct Case { float set; float expected; };
    for (Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.7f, 1.0f}, Case{-3.0f, 0.0f}}) {
        sound.setBackgroundMusicVolume(c.set);
        EXPECT_EQ(sound.backgroundMusicVolume(), c.expected);
        EXPECT_EQ(recorder->musicVolume(), c.expected);
    }
    sound.setBackgroundMusicVolume(0.0f);  // sound switched off in the settings
    sound.setEffectsVolume(0.25f);
    sound.playBackgroundMusic("CAR MUSIC_NEw.mp3");
    sound.playEffect("horn.mp3");
    EXPECT_EQ(recorder->calls()[recorder->calls().size() - 2].volume, 0.0f);
    EXPECT_EQ(recorder->calls().back().volume, 0.25f);
}

TEST_F(Sound, MissingFilesAreSilentWithOneLogLine) {
    testsupport::LogCapture capture;
    unsigned a = sound.playEffect("no such sound.mp3");
    unsigned b = sound.playEffect("no such sound.mp3", true);
    sound.playBackgroundMusic("no such music.mp3");
    sound.stopEffect(a);
    const std::vector<std::string>& lines = capture.lines;

    EXPECT_NE(a, b);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("no such sound.mp3"), std::string::npos);
    EXPECT_EQ(ops(), std::vector<std::string>{"stop"}) << "nothing missing reaches the backend";
    EXPECT_FALSE(sound.isBackgroundMusicPlaying());
    EXPECT_TRUE(recorder->runningLoops().empty());
}

TEST_F(Sound, WithoutABackendEverythingIsSilentAndSafe) {
    sound.setBackend(nullptr);
    unsigned id = sound.playEffect("horn.mp3", true);
    EXPECT_NE(id, 0u);
    sound.stopEffect(id);
    sound.playBackgroundMusic("CAR MUSIC_NEw.mp3");
    sound.pauseBackgroundMusic();
    sound.resumeAllEffects();
    sound.stopBackgroundMusic();
    EXPECT_FALSE(sound.isBackgroundMusicPlaying());
}
