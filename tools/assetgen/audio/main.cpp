// Makes every sound of the game into the asset root:
//   assetgen_audio <asset root> <scratch folder>
// Each sound is rendered by the external tools in a scratch folder of its own, shaped here
// (edges, loop seam, loudness) and encoded as MP3 at 44.1 kHz. Sounds are made in parallel,
// one per hardware thread.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/Shaping.h"
#include "audio/Sounds.h"
#include "audio/Tools.h"
#include "audio/VoiceBank.h"

namespace fs = std::filesystem;
using namespace audiogen;

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Loudness of the gated RMS, dBFS. Voices and effects sit together; music sits under them, and
// the night tune (a bed) under the music.
double targetRmsDb(Role role) {
    switch (role) {
        case Role::Voice: return -17.0;
        case Role::Effect: return -17.0;
        case Role::Loop: return -19.0;
        case Role::Music: return -20.0;
        case Role::Bed: return -26.0;
    }
    return -20.0;
}
bool looped(Role role) { return role == Role::Loop || role == Role::Music || role == Role::Bed; }

// Peak before encoding; MP3 overshoots a little, and the files must stay at or below -1 dBFS.
constexpr double kPeakLimitDb = -2.0;
// A loop whose seam step is at most this share of the sound's ordinary large steps is smooth.
constexpr double kMaxSeamRatio = 2.0;

bool finish(const Recipe& r, Audio a, const std::string& scratch, const std::string& out, std::string& why) {
    if (!looped(r.role)) fadeEdges(a, 0.002, 0.01);
    normalise(a, targetRmsDb(r.role), kPeakLimitDb);
    if (a.frames() == 0 || gatedRms(a) <= 0.0) {
        why = "came out silent";
        return false;
    }
    if (a.seconds() > r.maxSeconds) {
        why = "is " + std::to_string(a.seconds()) + " s, longer than " + std::to_string(r.maxSeconds) + " s";
        return false;
    }
    if (looped(r.role) && seamRatio(a) > kMaxSeamRatio) {
        why = "clicks at the loop seam (" + std::to_string(seamRatio(a)) + ")";
        return false;
    }
    std::string wav = scratch + "/final.wav";
    if (!writeWav16(wav, a)) {
        why = "cannot write " + wav;
        return false;
    }
    std::string kbps = r.role == Role::Music || r.role == Role::Bed ? "128" : (a.channels == 1 ? "96" : "128");
    std::vector<std::string> argv = {"lame", "--quiet", "--noreplaygain", "-b", kbps};
    if (a.channels == 1) argv.insert(argv.end(), {"-m", "m"});
    argv.insert(argv.end(), {wav, out});
    if (!runTool(argv, scratch + "/tools.log")) {
        why = "lame failed (see " + scratch + "/tools.log)";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <asset root> <scratch folder>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const fs::path scratchRoot = fs::path(argv[2]);
    std::error_code ec;
    fs::remove_all(scratchRoot, ec);
    fs::create_directories(scratchRoot, ec);
    fs::create_directories(root, ec);
    if (!fs::exists(kSoundFont)) {
        std::fprintf(stderr, "assetgen audio: the soundfont %s is missing (package fluid-soundfont-gm)\n", kSoundFont);
        return 1;
    }

    unsigned n = std::max(1u, std::thread::hardware_concurrency());
    VoiceBank voices;
    std::string why;
    // A few festival processes: each loads the voice once, then speaks its share of the lines.
    if (!voices.render(spokenTexts(), (scratchRoot / "voices").string(), std::min(n, 3u), why)) {
        std::fprintf(stderr, "assetgen audio: %s\n", why.c_str());
        return 1;
    }

    const std::vector<Recipe> sounds = allSounds();
    std::atomic<size_t> next{0};
    std::mutex logMutex;
    std::vector<std::string> failures;
    auto worker = [&] {
        for (size_t i = next++; i < sounds.size(); i = next++) {
            const Recipe& r = sounds[i];
            std::string scratch = (scratchRoot / ("s" + std::to_string(i))).string();
            Studio studio(scratch, {kSoundFont, &voices});
            Audio a = r.make(studio);
            std::string why;
            bool ok = studio.ok() ? finish(r, std::move(a), scratch, (fs::path(root) / r.file).string(), why)
                                  : (why = studio.error(), false);
            if (!ok) {
                std::lock_guard<std::mutex> lock(logMutex);
                failures.push_back(r.file + ": " + why);
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();

    std::sort(failures.begin(), failures.end());
    for (const std::string& f : failures) std::fprintf(stderr, "assetgen audio: %s\n", f.c_str());
    if (failures.empty()) fs::remove_all(scratchRoot, ec);
    return failures.empty() ? 0 : 1;
}
