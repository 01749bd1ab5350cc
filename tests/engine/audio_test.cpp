// The sound engine as the game uses it: music, effects with ids, names in the asset root, and
// silence for what is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/RecordingSoundBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/audio/SoundLength.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks what the shared sound engine sends on by putting a recording backend in place of a real
// one and comparing its calls and state after each step. Effects and music are looked up in a
// temporary asset root, where one-byte files are enough for playing because only the voice tests
// need a length. A second group of tests writes small WAV and MP3 files by hand, since their exact
// duration must be known. The voice tests build on both: the length read from a WAV decides how
// many update steps the music stays lowered.
class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"other button.mp3", "CAR MUSIC_NEw.mp3", "horn.mp3"}) std::ofstream(folder / name) << "x";
        FileUtils::shared().setAssetRoot(folder.string());
        auto backend = std::make_unique<RecordingSoundBackend>();
        // The raw pointer is taken before the move, because the engine owns the backend
        // afterwards. It must not be used once another backend, or null, has been set.
        recorder = backend.get();
        sound.setBackend(std::move(backend));
        // The engine is shared between tests, so volumes left by an earlier one are put back to
        // full here.
        sound.setBackgroundMusicVolume(1.0f);
        sound.setEffectsVolume(1.0f);
        // Setting the volumes may itself be recorded; clearing last makes index 0 the first call
        // of the test body.
        recorder->clear();
    }
    void TearDown() override {
        sound.setBackend(nullptr);
        FileUtils::shared().setAssetRoot("");
    }
    // Only the operation names in call order, so that one comparison proves both the sequence and
    // that nothing extra was sent.
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const SoundCall& c : recorder->calls()) out.push_back(c.op);
        return out;
    }

    SoundEngine& sound = SoundEngine::shared();
    RecordingSoundBackend* recorder = nullptr;
    testsupport::TempFolder temp{"audio_test"};
    // A reference into temp, so temp has to stay declared before it: members are initialised in
    // the order of declaration.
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
    // 50 plays in the loop plus car and tap give 52; a single repeated id would make the set
    // smaller.
    EXPECT_EQ(ids.size(), 52u);
    EXPECT_EQ(ids.count(0u), 0u) << "0 is never an id";

    // Only the looped play counts as running, although 51 one-shots were started after it.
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
    // The full list also shows that asking isBackgroundMusicPlaying sends nothing to the backend.
    EXPECT_EQ(ops(), (std::vector<std::string>{"music-play", "play", "music-pause", "pause-all", "music-resume",
                                               "resume-all", "stop-all"}));
    // The test never asks for looping: playBackgroundMusic with only a name hands over a looped
    // play.
    EXPECT_EQ(recorder->calls()[0].loop, true);
}

TEST_F(Sound, VolumesAreClampedAndHandedToEveryPlay) {
    struct Case { float set; float expected; };
    // Two values inside the range 0 to 1 pass unchanged; 1.7 is cut to 1 and -3 is raised to 0,
    // both in the engine's own value and in what the backend receives.
    for (Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.7f, 1.0f}, Case{-3.0f, 0.0f}}) {
        sound.setBackgroundMusicVolume(c.set);
        EXPECT_EQ(sound.backgroundMusicVolume(), c.expected);
        EXPECT_EQ(recorder->musicVolume(), c.expected);
    }
    sound.setBackgroundMusicVolume(0.0f);  // sound switched off in the settings
    sound.setEffectsVolume(0.25f);
    sound.playBackgroundMusic("CAR MUSIC_NEw.mp3");
    sound.playEffect("horn.mp3");
    // The last two calls are the music play and then the effect play, so the music is the second
    // from the end. Each carries its own volume in the call.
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

    // A missing file still yields a fresh nonzero id, so a caller can keep and stop it like any
    // other.
    EXPECT_NE(a, b);
    EXPECT_NE(a, 0u);
    // One line for each of the three failed plays, including the second try of the same effect.
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("no such sound.mp3"), std::string::npos);
    // The stop is passed on even though the id never played; the three plays are not.
    EXPECT_EQ(ops(), std::vector<std::string>{"stop"}) << "nothing missing reaches the backend";
    EXPECT_FALSE(sound.isBackgroundMusicPlaying());
    EXPECT_TRUE(recorder->runningLoops().empty());
}

TEST_F(Sound, WithoutABackendEverythingIsSilentAndSafe) {
    // From here on recorder must stay untouched, because the engine has given up the backend it
    // points to.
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

namespace {

// A WAV of `seconds` of silence at 8000 Hz, mono, 16 bit.
void writeWav(const std::string& path, double seconds) {
    // Writes the lowest byte first, as WAV demands, whatever the byte order of the machine: 8000
    // is 0x1F40 and comes out as 40 1F 00 00.
    auto le = [](std::ofstream& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // The sample count is cut to a whole number before doubling, so the data never ends in half a
    // sample. 1.5 s gives 12000 samples and 24000 bytes; 0 s gives a valid header with no data.
    uint32_t data = static_cast<uint32_t>(seconds * 8000) * 2;
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    le(out, 36 + data, 4);
    out << "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);
    le(out, 1, 2);
    le(out, 8000, 4);
    le(out, 16000, 4);
    le(out, 2, 2);
    le(out, 16, 2);
    out << "data";
    le(out, data, 4);
    out << std::string(data, '\0');
}

// `frames` MPEG-1 layer III frames of 128 kbit/s at 44.1 kHz (417 bytes, 1152 samples each)
// after an ID3v2 tag of 20 bytes, as an encoder writes them.
void writeMp3(const std::string& path, int frames) {
    std::ofstream out(path, std::ios::binary);
    // The explicit length 4 is needed because the literal starts with zero bytes and would
    // otherwise be taken as empty. Its value 10 counts only the padding after the 10-byte header,
    // which gives the 20 bytes in total.
    out << "ID3" << '\x04' << '\0' << '\0' << std::string("\0\0\0\x0a", 4) << std::string(10, '\0');
    // The four header bytes are part of the 417, hence 413 bytes of filling; a wrong count would
    // put the next header where a frame reader does not expect it.
    for (int i = 0; i < frames; ++i) out << "\xFF\xFB\x90\x64" << std::string(417 - 4, '\0');
    out << "TAG" << std::string(125, ' ');  // an ID3v1 tag at the end is not a frame
}

}  // namespace

TEST(SoundLength, ReadsMp3FramesAndWavHeadersAndGivesZeroForTheRest) {
    testsupport::TempFolder folder("sound_length");
    writeWav(folder / "a.wav", 1.5);
    writeMp3(folder / "b.mp3", 100);
    std::ofstream(folder / "c.mp3") << "not a sound";
    EXPECT_NEAR(soundLengthSeconds(folder / "a.wav"), 1.5, 1e-6);
    // 100 frames of 1152 samples are 115200 samples, about 2.612 s; counting either tag as a frame
    // would miss the tolerance.
    EXPECT_NEAR(soundLengthSeconds(folder / "b.mp3"), 100 * 1152 / 44100.0, 1e-6);
    EXPECT_EQ(soundLengthSeconds(folder / "c.mp3"), 0.0);
    EXPECT_EQ(soundLengthSeconds(folder / "missing.mp3"), 0.0);
}

// The music sits 10 dB under its volume while a voice line plays and comes back when the last
// one ends, is stopped or every effect is stopped; other effects leave it alone.
class VoiceDuck : public Sound {
protected:
    void SetUp() override {
        // The base goes first, since it sets the asset root and the recorder that the lines below
        // rely on.
        Sound::SetUp();
        writeWav(folder / "HELLO.wav", 1.0);
        writeWav(folder / "WELL DONE.wav", 0.75);
        // A readable WAV with no samples, so its length is 0.
        writeWav(folder / "broken voice.wav", 0.0);
        // Names the two plain effects and takes any other effect as a voice line, so the WAV files
        // need no list of their own.
        sound.setVoiceRule([](const std::string& name) { return name != "horn.mp3" && name != "other button.mp3"; });
        sound.setBackgroundMusicVolume(0.8f);
        sound.playBackgroundMusic("CAR MUSIC_NEw.mp3");
        recorder->clear();
    }
    void TearDown() override {
        // The rule lives in the shared engine and would otherwise carry over into later tests.
        sound.setVoiceRule(nullptr);
        Sound::TearDown();
    }
    void advance(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.2 s is 12 steps and 0.05 s is 3.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) sound.update(1.0 / 60.0);
    }
    float heard() const { return recorder->musicVolume(); }
    // With a factor of about 0.316 this is roughly 0.253.
    static constexpr float kDucked = 0.8f * SoundEngine::kVoiceDuck;
};

TEST_F(VoiceDuck, MusicIsLoweredForTheLengthOfTheLine) {
    sound.playEffect("horn.mp3");
    EXPECT_FLOAT_EQ(heard(), 0.8f) << "untouched by a plain effect";
    sound.playEffect("HELLO.wav");
    EXPECT_FALSE(recorder->calls().empty());
    EXPECT_NEAR(heard(), kDucked, 1e-6f);
    EXPECT_NEAR(20 * std::log10(SoundEngine::kVoiceDuck), -10.0, 0.01);
    // Index 0 is the horn and index 1 the voice line, so the play is recorded ahead of the volume
    // step it causes.
    EXPECT_EQ(recorder->calls()[1].voice, true) << "the play of a voice line says so";
    EXPECT_FALSE(recorder->calls()[0].voice.has_value());

    advance(0.5);
    // Started at 0.5 s, it ends at 1.25 s, while the first line ends at 1.0 s. The checks below
    // fall at 1.0, 1.2 and 1.25 s.
    sound.playEffect("WELL DONE.wav");  // 0.75 s: outlasts the first line by 0.25 s
    advance(0.5);
    EXPECT_TRUE(sound.isVoicePlaying()) << "the second line still plays";
    EXPECT_NEAR(heard(), kDucked, 1e-6f);
    advance(0.2);
    EXPECT_NEAR(heard(), kDucked, 1e-6f);
    advance(0.05);
    EXPECT_FALSE(sound.isVoicePlaying());
    EXPECT_FLOAT_EQ(heard(), 0.8f);
    long volumeCalls = std::count_if(recorder->calls().begin(), recorder->calls().end(),
                                     [](const SoundCall& c) { return c.op == "music-volume"; });
    // The overlapping second line must not lower the music again, and the end of the first must
    // not raise it.
    EXPECT_EQ(volumeCalls, 2) << "one step down, one step up";
}

TEST_F(VoiceDuck, StopsPausesAndVolumeChangesKeepTheDuckRight) {
    unsigned line = sound.playEffect("HELLO.wav");
    sound.stopEffect(line);
    EXPECT_FLOAT_EQ(heard(), 0.8f) << "a stopped line gives the music back at once";

    sound.playEffect("HELLO.wav");
    sound.setBackgroundMusicVolume(0.5f);  // the game changes the music under a voice
    EXPECT_NEAR(heard(), 0.5f * SoundEngine::kVoiceDuck, 1e-6f);
    EXPECT_FLOAT_EQ(sound.backgroundMusicVolume(), 0.5f) << "the game reads its own volume back";
    sound.playBackgroundMusic("CAR MUSIC_NEw.mp3");
    // Music started under a voice has to begin at the lowered volume, about 0.158, or it would
    // burst out at 0.5.
    EXPECT_NEAR(recorder->calls().back().volume.value(), 0.5f * SoundEngine::kVoiceDuck, 1e-6f);

    sound.pauseAllEffects();  // background: the line is held, and so is the duck
    // Five seconds would use up the 1 s line several times over, so the countdown must stand still
    // during the pause.
    advance(5);
    EXPECT_TRUE(sound.isVoicePlaying());
    sound.resumeAllEffects();
    // A little more than the full second, as none of the line had been played before the pause.
    advance(1.1);
    EXPECT_FLOAT_EQ(heard(), 0.5f);

    unsigned looped = sound.playEffect("WELL DONE.wav", true);
    // Far beyond the 0.75 s of the file, so a looped line cannot be timed by its length.
    advance(10);
    EXPECT_TRUE(sound.isVoicePlaying()) << "a looped line holds the duck until it is stopped";
    sound.stopAllEffects();
    EXPECT_FALSE(sound.isVoicePlaying());
    EXPECT_FLOAT_EQ(heard(), 0.5f);
    sound.stopEffect(looped);
}

TEST_F(VoiceDuck, ALineWithoutALengthIsPlayedButLowersNothing) {
    testsupport::LogCapture capture;
    sound.playEffect("broken voice.wav");
    sound.playEffect("broken voice.wav");
    // Length 0 only rules out the lowering; both plays still reach the backend.
    EXPECT_EQ(recorder->playedEffects().size(), 2u);
    EXPECT_FALSE(sound.isVoicePlaying());
    EXPECT_FLOAT_EQ(heard(), 0.8f);
    EXPECT_EQ(capture.lines.size(), 1u) << "one line for the file, not one a play";
}
