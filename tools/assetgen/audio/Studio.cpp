/*
 * Turns synth arguments, banked lines and MIDI songs into audio by running command-line tools and
 * reading back the WAVE file they leave. A step takes fresh numbered paths from one counter, gives
 * its command to run(), then passes the result through load(), which checks the rate and fits the
 * channel count. All steps share error_: once it is set no further tool starts, and process()
 * hands back its input where the others give a tenth of a second of silence.
 */
#include "audio/Studio.h"

#include <filesystem>

#include "audio/Shaping.h"
#include "audio/Tools.h"

namespace audiogen {

namespace {

// sox writes 32-bit float so nothing is dithered or clipped between steps.
const std::vector<std::string> kSoxFloatOut = {"-e", "floating-point", "-b", "32"};

}  // namespace

Studio::Studio(std::string scratchDir, ToolPaths paths) : dir_(std::move(scratchDir)), paths_(std::move(paths)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
}

// The counter moves on even when the step then fails, so names do not repeat within one Studio:
// part0.wav, part1.wav. Two Studios must not share a folder, since both start at 0.
std::string Studio::nextPath(std::string_view extension) {
    return dir_ + "/part" + std::to_string(counter_++) + std::string(extension);
}

bool Studio::run(const std::vector<std::string>& argv) {
    if (!ok()) return false;
    if (runTool(argv, logPath())) return true;
    error_ = argv[0] + " failed (see " + logPath() + ")";
    return false;
}

Audio Studio::load(const std::string& path, int channels) {
    Audio a;
    std::string why;
    // Checked before reading, so that a missing file cannot replace the first error with a later
    // one.
    if (!ok()) return silence(0.1, channels);
    if (!readWav(path, a, why)) {
        error_ = why;
        return silence(0.1, channels);
    }
    // Nothing is resampled here. An input to process() at 22050 comes back at 22050 and is
    // refused, unless its effects change the rate.
    if (a.rate != kRate) {
        error_ = path + " is not at the working rate";
        return silence(0.1, channels);
    }
    return withChannels(a, channels);
}

Audio Studio::synth(std::string_view args, int channels) {
    std::string out = nextPath(".wav");
    // sox reads by position: -n is the empty input, the options before `out` describe the output,
    // and the words after it are effects. -R makes sox's random numbers repeat, so noise is the
    // same on each run.
    std::vector<std::string> argv = {"sox", "-R", "-n", "-r", std::to_string(kRate), "-c", std::to_string(channels)};
    argv.insert(argv.end(), kSoxFloatOut.begin(), kSoxFloatOut.end());
    argv.push_back(out);
    for (std::string& w : words(args)) argv.push_back(std::move(w));
    if (!run(argv)) return silence(0.1, channels);
    return load(out, channels);
}

Audio Studio::process(const Audio& in, std::string_view effects) {
    std::string src = nextPath(".wav");
    std::string out = nextPath(".wav");
    if (!ok()) return in;
    // 16-bit is plenty for material on its way to MP3; the rounding is exact, not dithered.
    if (!writeWav16(src, in)) {
        error_ = "cannot write " + src;
        return in;
    }
    std::vector<std::string> argv = {"sox", "-R", "-D", src};
    argv.insert(argv.end(), kSoxFloatOut.begin(), kSoxFloatOut.end());
    argv.push_back(out);
    for (std::string& w : words(effects)) argv.push_back(std::move(w));
    if (!run(argv)) return in;
    // An effect that changes the number of channels is undone here: the caller gets back as many
    // as it passed in.
    return load(out, in.channels);
}

Audio Studio::speak(std::string_view text) {
    // A Studio without a bank ends in the same error as a text the bank does not hold.
    const std::string* raw = paths_.voices ? paths_.voices->find(text) : nullptr;
    if (!ok()) return silence(0.1);
    if (!raw) {
        error_ = "\"" + std::string(text) + "\" is not in the voice bank";
        return silence(0.1);
    }
    std::string out = nextPath(".wav");
    std::vector<std::string> argv = {"sox", "-R", "-D", *raw};
    argv.insert(argv.end(), kSoxFloatOut.begin(), kSoxFloatOut.end());
    // "remix -" mixes all channels down to one before the change from the file's own rate to
    // kRate.
    argv.insert(argv.end(), {out, "remix", "-", "rate", "-v", std::to_string(kRate)});
    if (!run(argv)) return silence(0.1);
    return load(out, 1);
}

Audio Studio::speakAs(std::string_view fliteVoice, std::string_view text) {
    std::string raw = nextPath(".wav");
    std::string out = nextPath(".wav");
    if (!ok()) return silence(0.1);
    if (!run({"flite", "-voice", std::string(fliteVoice), "-t", std::string(text), "-o", raw})) return silence(0.1);
    std::vector<std::string> argv = {"sox", "-R", "-D", raw};
    argv.insert(argv.end(), kSoxFloatOut.begin(), kSoxFloatOut.end());
    argv.insert(argv.end(), {out, "remix", "-", "rate", "-v", std::to_string(kRate)});
    if (!run(argv)) return silence(0.1);
    return load(out, 1);
}

Audio Studio::play(const MidiSong& song, double gain) {
    std::string mid = nextPath(".mid");
    std::string out = nextPath(".wav");
    if (!ok()) return silence(0.1, 2);
    if (!song.save(mid)) {
        error_ = "cannot write " + mid;
        return silence(0.1, 2);
    }
    // -n and -i leave out MIDI input and the interactive shell, so fluidsynth ends after rendering
    // to the file named by -F. The gain is passed with six decimals: 0.6 becomes "0.600000".
    if (!run({"fluidsynth", "-n", "-i", "-q", "-r", std::to_string(kRate), "-g", std::to_string(gain),
              "-o", "synth.cpu-cores=1", "-T", "wav", "-O", "float", "-F", out, paths_.soundFont, mid}))
        return silence(0.1, 2);
    return load(out, 2);
}

}  // namespace audiogen
