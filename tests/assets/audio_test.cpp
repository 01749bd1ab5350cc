// The generated sounds, decoded the way the game's mixer decodes MP3 (libmpg123, gapless: the
// encoder's lead-in and padding are cut, so a loop's samples are exactly what was made).
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Set by the build; the file names below are appended to it after a slash.
const std::string kRoot = TAVROLUX_ASSET_ROOT;

// The result of decoding one file. The default values describe a failed decode, and frames() and
// seconds() then give 0 instead of dividing by zero.
struct Decoded {
    bool ok = false;
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, ±1
    // A frame is one sample for each channel: 88200 stored values in stereo are 44100 frames, one
    // second at 44100 Hz.
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return rate ? static_cast<double>(frames()) / static_cast<double>(rate) : 0.0; }
    // One value a frame: the channel furthest from zero, so a step in either channel shows.
    float frame(size_t f) const {
        // The sign is kept: 0.2 on the left and -0.5 on the right give -0.5, so a swing from 0.5
        // to -0.5 counts as a step of 1.0. The index is not checked and must be below frames().
        float v = 0.0f;
        for (int c = 0; c < channels; ++c) {
            float s = samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            if (std::fabs(s) > std::fabs(v)) v = s;
        }
        return v;
    }
};

// libmpg123 is loaded at run time: it ships with the mixer library the game plays through.
class Mp3Decoder {
public:
    // Looks up each function by name. If the library or one function is absent, ready_ stays false
    // and decode() returns failed results instead of calling a null pointer.
    Mp3Decoder() {
        lib_ = dlopen("libmpg123.so.0", RTLD_NOW);
        if (!lib_) return;
        init_ = reinterpret_cast<decltype(init_)>(dlsym(lib_, "mpg123_init"));
        create_ = reinterpret_cast<decltype(create_)>(dlsym(lib_, "mpg123_new"));
        param_ = reinterpret_cast<decltype(param_)>(dlsym(lib_, "mpg123_param"));
        formatNone_ = reinterpret_cast<decltype(formatNone_)>(dlsym(lib_, "mpg123_format_none"));
        format_ = reinterpret_cast<decltype(format_)>(dlsym(lib_, "mpg123_format"));
        open_ = reinterpret_cast<decltype(open_)>(dlsym(lib_, "mpg123_open"));
        getFormat_ = reinterpret_cast<decltype(getFormat_)>(dlsym(lib_, "mpg123_getformat"));
        read_ = reinterpret_cast<decltype(read_)>(dlsym(lib_, "mpg123_read"));
        close_ = reinterpret_cast<decltype(close_)>(dlsym(lib_, "mpg123_close"));
        destroy_ = reinterpret_cast<decltype(destroy_)>(dlsym(lib_, "mpg123_delete"));
        // The order matters: init_ is called only after all the pointers have proved to be set.
        ready_ = init_ && create_ && param_ && formatNone_ && format_ && open_ && getFormat_ && read_ && close_ &&
                 destroy_ && init_() == MPG123_OK;
    }
    // The function pointers are dead after this. Decoded results stay valid, since decode() copies
    // the samples out.
    ~Mp3Decoder() {
        if (lib_) dlclose(lib_);
    }
    bool ready() const { return ready_; }

    // Reads a whole file into memory as float samples. Each call makes and deletes its own handle,
    // so one decoder can serve many files.
    Decoded decode(const std::string& path) const {
        Decoded d;
        if (!ready_) return d;
        int error = 0;
        mpg123_handle* h = create_(nullptr, &error);
        if (!h) return d;
        param_(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
        // Clears the accepted formats so that only those added next remain. Float output is what
        // makes the cast in the read loop valid. Nothing here asks for resampling, so the reported
        // rate is the file's own and the 44100 check means something. This has to be set up before
        // the file is opened.
        formatNone_(h);
        for (long rate : {44100L, 48000L, 32000L, 22050L}) format_(h, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if (open_(h, path.c_str()) == MPG123_OK) {
            int encoding = 0;
            getFormat_(h, &d.rate, &d.channels, &encoding);
            // 65536 bytes, room for 16384 float samples at a time.
            std::vector<unsigned char> buffer(1 << 16);
            for (;;) {
                size_t done = 0;
                int rc = read_(h, buffer.data(), buffer.size(), &done);
                const float* f = reinterpret_cast<const float*>(buffer.data());
                // Samples are taken before the return code is looked at, because the read that
                // reports the end can still deliver data.
                d.samples.insert(d.samples.end(), f, f + done / sizeof(float));
                // A new format is news, not an error, so reading goes on. Other codes end the
                // loop, whether end of file or damage; a file broken halfway keeps its first part
                // and is left to the minimum length check.
                if (rc == MPG123_NEW_FORMAT) getFormat_(h, &d.rate, &d.channels, &encoding);
                else if (rc != MPG123_OK) break;
            }
            // A file that opens but yields no samples counts as failed.
            d.ok = d.channels > 0 && !d.samples.empty();
            close_(h);
        }
        destroy_(h);
        return d;
    }

private:
    void* lib_ = nullptr;
    bool ready_ = false;
    // dlsym returns untyped addresses, so these signatures have to match mpg123.h by hand; the
    // compiler cannot notice a difference.
    int (*init_)() = nullptr;
    mpg123_handle* (*create_)(const char*, int*) = nullptr;
    int (*param_)(mpg123_handle*, enum mpg123_parms, long, double) = nullptr;
    int (*formatNone_)(mpg123_handle*) = nullptr;
    int (*format_)(mpg123_handle*, long, int, int) = nullptr;
    int (*open_)(mpg123_handle*, const char*) = nullptr;
    int (*getFormat_)(mpg123_handle*, long*, int*, int*) = nullptr;
    int (*read_)(mpg123_handle*, void*, size_t, size_t*) = nullptr;
    int (*close_)(mpg123_handle*) = nullptr;
    void (*destroy_)(mpg123_handle*) = nullptr;
};

// Amplitude 1.0 is 0 dB and 0.5 is about -6 dB. The floor of 1e-9 makes silence -180 dB instead of
// minus infinity.
double toDb(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

float peak(const Decoded& d) {
    float p = 0.0f;
    for (float v : d.samples) p = std::max(p, std::fabs(v));
    return p;
}

// RMS of the 20 ms blocks above -45 dBFS: the level a listener hears in a sound with pauses.
double gatedRmsDb(const Decoded& d) {
    // At 44100 Hz a block is 882 frames, or 1764 values in stereo. A failed decode has a block
    // size of 0, but also no samples, so the loop is never entered.
    size_t block = static_cast<size_t>(d.rate / 50) * static_cast<size_t>(d.channels);
    double sum = 0.0;
    size_t count = 0;
    for (size_t start = 0; start < d.samples.size(); start += block) {
        size_t end = std::min(d.samples.size(), start + block);
        double s = 0.0;
        for (size_t i = start; i < end; ++i) s += static_cast<double>(d.samples[i]) * d.samples[i];
        // The last block is usually shorter, so the mean is taken over its real length.
        if (toDb(std::sqrt(s / static_cast<double>(end - start))) > -45.0) {
            // Energies are added up, not decibels, so the final figure is a true RMS over all the
            // samples that passed the gate.
            sum += s;
            count += end - start;
        }
    }
    // With no block above the gate the result lies below even the -180 dB that toDb gives for
    // silence, so every minimum level check fails.
    return count ? toDb(std::sqrt(sum / static_cast<double>(count))) : -200.0;
}

// RMS of one stretch without a gate, so silence inside it pulls the level down. It takes the
// stronger channel of each frame, which for stereo reads the same as or higher than gatedRmsDb.
// The stretch must not be empty or run past the last frame.
double windowRmsDb(const Decoded& d, size_t firstFrame, size_t frames) {
    double s = 0.0;
    for (size_t f = firstFrame; f < firstFrame + frames; ++f) s += static_cast<double>(d.frame(f)) * d.frame(f);
    return toDb(std::sqrt(s / static_cast<double>(frames)));
}

// Decides which checks a sound gets: loops and music are tested at the seam, voices and effects at
// their start and end. Music must also be stereo.
enum class Kind { Voice, Effect, Loop, Music };

struct SoundCase {
    const char* file;
    Kind kind;
    double minSeconds, maxSeconds;  // the game's limits (voice: its lock) and a floor against truncation
};

// The names double as map keys and as file names on disk, so they must match to the character,
// including the blank some have before the extension.
const SoundCase kSounds[] = {
    {"CAR MUSIC_NEw.mp3", Kind::Music, 45.0, 75.0},
    {"Night_Music.mp3", Kind::Loop, 30.0, 75.0},
    {"kids cheer & firework sound.mp3", Kind::Loop, 8.0, 13.0},
    {"tavrolux.mp3", Kind::Voice, 0.6, 1.79},
    {"other button.mp3", Kind::Effect, 0.03, 0.3},
    {"right pannel tap button.mp3", Kind::Effect, 0.05, 0.5},
    {"play button.mp3", Kind::Effect, 0.2, 0.5},
    {"car tap button.mp3", Kind::Effect, 0.1, 0.5},
    {"scroll.mp3", Kind::Effect, 0.1, 0.3},
    {"PARTICLE 1.mp3", Kind::Effect, 0.2, 1.5},
    {"pencil drag.mp3", Kind::Loop, 0.5, 5.0},
    {"Ph1_color brush.mp3", Kind::Loop, 0.5, 5.0},
    {"ph1_Eraser drag erase.mp3", Kind::Loop, 0.5, 5.0},
    {"put button.mp3", Kind::Effect, 0.05, 0.4},
    {"lights put tap.mp3", Kind::Effect, 0.02, 0.3},
    {"Delete_tap.mp3", Kind::Effect, 0.1, 0.6},
    {"tyre put tap.mp3", Kind::Effect, 0.05, 0.4},
    {"Sticker_Sound_9.mp3", Kind::Loop, 0.5, 5.0},
    {"Sticker_Sound_11.mp3", Kind::Loop, 0.5, 5.0},
    {"Sticker_Sound_14.mp3", Kind::Loop, 0.5, 5.0},
    {"Sticker_Sound_18.mp3", Kind::Loop, 0.5, 5.0},
    {"Sticker_Sound_19.mp3", Kind::Loop, 0.5, 5.0},
    {"Sticker_Sound_20.mp3", Kind::Loop, 0.5, 5.0},
    {"Sticker_Sound_23.mp3", Kind::Loop, 0.5, 5.0},
    {"Sticker_Sound_24.mp3", Kind::Loop, 0.5, 5.0},
    {"Car_ambulance siren tap.mp3", Kind::Loop, 1.0, 5.0},
    {"Car_Ambulance 2.mp3", Kind::Loop, 1.0, 5.0},
    {"Car_helicopter.mp3", Kind::Loop, 0.5, 5.0},
    {"Car_Horn.mp3", Kind::Effect, 0.3, 0.6},
    {"CAR_Wheel_Sound_2.mp3", Kind::Loop, 0.5, 5.0},
    {"race_car jump.mp3", Kind::Effect, 0.2, 1.0},
    {"car lifter down.mp3", Kind::Effect, 0.5, 1.0},
    {"car lifter Up.mp3", Kind::Effect, 0.5, 1.0},
    {"LET'S DRAW NICE CAR.mp3", Kind::Voice, 0.6, 3.0},
    {"LET'S DESIGN A WONDERFUL CAR.mp3", Kind::Voice, 0.6, 3.0},
    {"LET'S MAKE A NICE CAR .mp3", Kind::Voice, 0.6, 3.0},
    {"YOU CAN COLOR YOUR CAR .mp3", Kind::Voice, 0.6, 2.0},
    {"TIME TO COLOR YOUR CAR .mp3", Kind::Voice, 0.6, 2.0},
    {"AW THAT'S CUTE .mp3", Kind::Voice, 0.3, 3.0},
    {"BEAUTIFUL.mp3", Kind::Voice, 0.3, 3.0},
    {"HMM GOOD WORK.mp3", Kind::Voice, 0.3, 3.0},
    {"HMM IT'S FUN.mp3", Kind::Voice, 0.3, 3.0},
    {"LOVELY .mp3", Kind::Voice, 0.3, 3.0},
    {"NICE COLOR .mp3", Kind::Voice, 0.3, 3.0},
    {"GREAT COLOR COMBINATION.mp3", Kind::Voice, 0.6, 3.0},
    {"VERY CREATIVE.mp3", Kind::Voice, 0.3, 3.0},
    {"THAT'S PERFECT .mp3", Kind::Voice, 0.3, 3.0},
    {"WOW GOOD CHOICE .mp3", Kind::Voice, 0.3, 3.0},
    {"WOW THAT'S LOVELY.mp3", Kind::Voice, 0.3, 3.0},
    {"SUPER COOL.mp3", Kind::Voice, 0.3, 3.0},
    {"LET'S START THE LONG DRIVE .mp3", Kind::Voice, 0.6, 3.0},
    {"LET'S GO ON A DRIVE .mp3", Kind::Voice, 0.6, 3.0},
};

bool loops(Kind k) { return k == Kind::Loop || k == Kind::Music; }

// Decodes all the files once for the whole suite, since the tests only read the results. A file
// that fails is stored with ok false, so the tests can report it by name.
class Sounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        decoder_ = new Mp3Decoder;
        decoded_ = new std::map<std::string, Decoded>;
        for (const SoundCase& s : kSounds) (*decoded_)[s.file] = decoder_->decode(kRoot + "/" + s.file);
    }
    static void TearDownTestSuite() {
        delete decoded_;
        delete decoder_;
    }
    // at() throws for a name that is not in the table, so a misspelt name fails the test instead
    // of quietly adding an empty sound.
    static const Decoded& sound(const char* file) { return decoded_->at(file); }

    static Mp3Decoder* decoder_;
    static std::map<std::string, Decoded>* decoded_;
};

Mp3Decoder* Sounds::decoder_ = nullptr;
std::map<std::string, Decoded>* Sounds::decoded_ = nullptr;

TEST_F(Sounds, TheGameHasFiftyTwo) {
    EXPECT_EQ(std::size(kSounds), 52u);
    // Checked here so that a library that did not load is reported as such, and not only as 52
    // files that do not decode.
    ASSERT_TRUE(decoder_->ready()) << "libmpg123 (shipped with the SDL mixer) could not be loaded";
}

TEST_F(Sounds, DecodeAt44100WithinTheirLengthsAndHeadroom) {
    for (const SoundCase& s : kSounds) {
        SCOPED_TRACE(s.file);
        const Decoded& d = sound(s.file);
        // A failed decode ends the test, as the figures below would mean nothing; the EXPECT
        // checks let the remaining files be reported too.
        ASSERT_TRUE(d.ok) << "does not decode";
        EXPECT_EQ(d.rate, 44100);
        // For kinds other than music the value is compared with itself, so mono and stereo both
        // pass.
        EXPECT_EQ(d.channels, s.kind == Kind::Music ? 2 : d.channels) << "music is stereo";
        EXPECT_GE(d.seconds(), s.minSeconds);
        EXPECT_LE(d.seconds(), s.maxSeconds);
        // -1 dBFS is an amplitude of about 0.89.
        EXPECT_LE(toDb(peak(d)), -1.0) << "peak above -1 dBFS";
        EXPECT_GT(gatedRmsDb(d), -30.0) << "too quiet to hear";
    }
}

// Prompts, taps and pops follow one another; none should jump out or get lost.
TEST_F(Sounds, VoicesAndEffectsSitWithinAFewDecibels) {
    std::vector<double> voices;
    for (const SoundCase& s : kSounds)
        if (s.kind == Kind::Voice) voices.push_back(gatedRmsDb(sound(s.file)));
    ASSERT_FALSE(voices.empty());
    // The median is not dragged along by one odd recording, as a mean would be. nth_element sorts
    // only as far as needed to put the right value in the middle: with 20 voices that is index 10,
    // the upper of the two middle ones.
    std::nth_element(voices.begin(), voices.begin() + static_cast<long>(voices.size() / 2), voices.end());
    double median = voices[voices.size() / 2];
    for (const SoundCase& s : kSounds) {
        SCOPED_TRACE(s.file);
        double level = gatedRmsDb(sound(s.file));
        if (s.kind == Kind::Voice || s.kind == Kind::Effect) {
            // With a median of -16 dB, levels from -20 to -12 dB pass.
            EXPECT_NEAR(level, median, 4.0);
        } else {
            // Loops and music play under what the child does: a little quieter, never louder.
            EXPECT_LE(level, median + 1.0);
            // With the same median of -16 dB, a loop may lie between -26 and -15 dB.
            EXPECT_GE(level, median - 10.0);
        }
    }
}

// The night tune plays over the day music, which goes on at night: it must stay a bed under
// it, not a second tune as loud.
TEST_F(Sounds, NightTuneSitsUnderTheDayMusic) {
    const Decoded& day = sound("CAR MUSIC_NEw.mp3");
    const Decoded& night = sound("Night_Music.mp3");
    ASSERT_TRUE(day.ok && night.ok);
    // Together with the loop limits above this also bounds the day music: the night tune may be at
    // most 10 dB below the voice median, so the day music can be at most 6 dB below it.
    EXPECT_LE(gatedRmsDb(night), gatedRmsDb(day) - 4.0);
}

// A looped sound comes round from its last sample to its first. The step there must be no
// bigger than the sound's own large steps: a click is a step many times that.
TEST_F(Sounds, LoopsRunOnWithoutAClick) {
    for (const SoundCase& s : kSounds) {
        if (!loops(s.kind)) continue;
        SCOPED_TRACE(s.file);
        const Decoded& d = sound(s.file);
        ASSERT_TRUE(d.ok);
        size_t n = d.frames();
        std::vector<float> steps;
        steps.reserve(n);
        // Writing the limit as f + 1 < n avoids n - 1, which would wrap round for an empty sound.
        for (size_t f = 0; f + 1 < n; ++f) steps.push_back(std::fabs(d.frame(f + 1) - d.frame(f)));
        // The 99.9th percentile of the steps, not the largest, so a stray click inside the loop
        // cannot raise the limit for the seam. A loop of 44100 frames has 44099 steps and k is
        // 44054, which leaves 44 steps above it.
        size_t k = steps.size() * 999 / 1000;
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
        float seam = std::fabs(d.frame(0) - d.frame(n - 1));
        // The floor keeps very smooth loops from failing over tiny differences: the limit never
        // drops below 0.00025.
        EXPECT_LE(seam, 2.5f * std::max(steps[k], 1e-4f)) << "step at the seam " << seam;
    }
}

// A continuous loop (engine, rotor, textures, music) keeps its level all the way round: a fade
// at either end would dip audibly on every turn. (Rhythmic loops may start on a strike.)
TEST_F(Sounds, ContinuousLoopsDoNotFadeAtTheirEnds) {
    const char* continuous[] = {"CAR MUSIC_NEw.mp3", "CAR_Wheel_Sound_2.mp3", "Car_helicopter.mp3", "pencil drag.mp3",
                                "Ph1_color brush.mp3", "ph1_Eraser drag erase.mp3", "Sticker_Sound_14.mp3",
                                "Car_ambulance siren tap.mp3", "Car_Ambulance 2.mp3"};
    for (const char* file : continuous) {
        SCOPED_TRACE(file);
        const Decoded& d = sound(file);
        ASSERT_TRUE(d.ok);
        // 4410 frames at 44100 Hz.
        size_t window = static_cast<size_t>(d.rate / 10);  // 100 ms
        double overall = gatedRmsDb(d);
        // 12 dB down is about a quarter of the amplitude, so ordinary unevenness passes and a fade
        // to silence does not.
        EXPECT_GT(windowRmsDb(d, 0, window), overall - 12.0);
        // The subtraction needs a sound at least one window long; the table asks for 0.5 s or more
        // from each file listed here.
        EXPECT_GT(windowRmsDb(d, d.frames() - window, window), overall - 12.0);
    }
}

// A one-shot starts promptly and ends in silence rather than being cut off mid-sound.
TEST_F(Sounds, OneShotsStartPromptlyAndEndInSilence) {
    for (const SoundCase& s : kSounds) {
        if (loops(s.kind)) continue;
        SCOPED_TRACE(s.file);
        const Decoded& d = sound(s.file);
        ASSERT_TRUE(d.ok);
        size_t n = d.frames();
        // Counts the frames before the sound first reaches 0.01, which is -40 dBFS. At 44100 Hz
        // the limit of 0.12 s is 5292 frames.
        size_t first = 0;
        while (first < n && std::fabs(d.frame(first)) < 0.01f) ++first;
        EXPECT_LT(static_cast<double>(first) / static_cast<double>(d.rate), 0.12) << "late start";
        EXPECT_LT(std::fabs(d.frame(n - 1)), 0.01f) << "cut off at the end";
    }
}

}  // namespace
