#include "audio/Sounds.h"

#include <cmath>
#include <string>

#include "audio/Music.h"
#include "audio/Shaping.h"

namespace audiogen {

namespace {

// Voice lines: the words of the file name, with the punctuation the speaker needs. "Hmmm"
// is spelled long so the voice hums it instead of reading out the letters.
const struct {
    const char* file;
    const char* text;
    double lock;  // seconds the game waits before another prompt may start
} kLines[] = {
    {"LET'S DRAW NICE CAR.mp3", "Let's draw nice car!", 3.0},
    {"LET'S DESIGN A WONDERFUL CAR.mp3", "Let's design a wonderful car!", 3.0},
    {"LET'S MAKE A NICE CAR .mp3", "Let's make a nice car!", 3.0},
    {"YOU CAN COLOR YOUR CAR .mp3", "You can color your car!", 2.0},
    {"TIME TO COLOR YOUR CAR .mp3", "Time to color your car!", 2.0},
    {"AW THAT'S CUTE .mp3", "Aw, that's cute!", 3.0},
    {"BEAUTIFUL.mp3", "Beautiful!", 3.0},
    {"HMM GOOD WORK.mp3", "Hmmm, good work!", 3.0},
    {"HMM IT'S FUN.mp3", "Hmmm, it's fun!", 3.0},
    {"LOVELY .mp3", "Lovely!", 3.0},
    {"NICE COLOR .mp3", "Nice color!", 3.0},
    {"GREAT COLOR COMBINATION.mp3", "Great color combination!", 3.0},
    {"VERY CREATIVE.mp3", "Very creative!", 3.0},
    {"THAT'S PERFECT .mp3", "That's perfect!", 3.0},
    {"WOW GOOD CHOICE .mp3", "Wow, good choice!", 3.0},
    {"WOW THAT'S LOVELY.mp3", "Wow, that's lovely!", 3.0},
    {"SUPER COOL.mp3", "Super cool!", 3.0},
    // No lock at the level start; kept as short as the design prompts.
    {"LET'S START THE LONG DRIVE .mp3", "Let's start the long drive!", 3.0},
    {"LET'S GO ON A DRIVE .mp3", "Let's go on a drive!", 3.0},
};

// Everything else the voice says: the title, cheering children and the sticker animals.
constexpr const char* kTitleText = "Tavro lux!";  // spelled apart so it is said TAV-ro-lux
constexpr const char* kCheers[] = {"Yay!", "Hooray!", "Woo hoo!", "Yippee!"};
constexpr const char* kWoof = "Woof! Woof!";
constexpr const char* kMeow = "Meow!";
constexpr const char* kQuack = "Quack! Quack!";
constexpr const char* kRibbit = "Ribbit! Ribbit!";
constexpr const char* kRoar = "Roar!";

// --- Building blocks ------------------------------------------------------------------------

// Layers of one sound: (material, start time, gain), summed into one mono sound.
struct Layer {
    Audio audio;
    double at;
    float gain;
};

Audio mixLayers(const std::vector<Layer>& layers, int channels = 1) {
    Audio out = silence(0.0, channels);
    for (const Layer& l : layers) mixInto(out, l.audio, l.at, l.gain);
    return out;
}

Audio joined(const std::vector<Audio>& parts) {
    Audio out = silence(0.0, parts.empty() ? 1 : parts[0].channels);
    for (const Audio& p : parts) mixInto(out, p, out.seconds(), 1.0f);
    return out;
}

// Runs effects over a sound that repeats exactly every `pattern.seconds()`, so the filters'
// memory is the same at both ends: three copies go through, the middle one is kept.
Audio loopThroughEffects(Studio& st, const Audio& pattern, std::string_view effects) {
    Audio three = joined({pattern, pattern, pattern});
    Audio done = st.process(three, effects);
    return cut(done, pattern.seconds(), pattern.seconds());
}

// A loop played through the synthesiser: one pass and then `runOn` seconds more of the next.
// Those extra seconds hold the start as it sounds when the loop comes round (with the end's
// notes and reverb still ringing), so they replace the plain start, fading over to it once the
// ringing has died away.
Audio loopedPiece(Studio& st, MidiSong song, double loopSeconds, double runOn, double gain, int channels) {
    song.cutAfter((loopSeconds + runOn) / song.secondsPerBeat());
    Audio all = withChannels(st.play(song, gain), channels);
    mixInto(all, silence(loopSeconds + runOn, channels), 0.0, 0.0f);
    Audio loop = cut(all, 0.0, loopSeconds);
    size_t over = static_cast<size_t>(std::lround(runOn * kRate));
    size_t fadeStart = over / 2;
    size_t offset = static_cast<size_t>(std::lround(loopSeconds * kRate));
    for (size_t f = 0; f < over && f < loop.frames(); ++f) {
        double w = f < fadeStart ? 1.0 : 0.5 + 0.5 * std::cos(3.14159265358979 * static_cast<double>(f - fadeStart) / static_cast<double>(over - fadeStart));
        for (int c = 0; c < channels; ++c) {
            float& v = loop.at(f, c);
            v = static_cast<float>(v + w * (all.at(offset + f, c) - v));
        }
    }
    return loop;
}

// A continuous texture rendered longer than its loop and folded, for noise-like material.
constexpr double kFold = 0.35;

Audio foldedTexture(Studio& st, double loopSeconds, const std::vector<std::pair<std::string, float>>& parts) {
    std::vector<Layer> layers;
    std::string len = std::to_string(loopSeconds + kFold);
    for (const auto& [args, gain] : parts) {
        std::string a = "synth " + len + " " + args;
        layers.push_back({st.synth(a), 0.0, gain});
    }
    Audio mix = mixLayers(layers);
    foldLoop(mix, loopSeconds);
    return mix;
}

// --- Voices ---------------------------------------------------------------------------------

// Brightened presence, at the voice's own pitch, spoken a little slower (by the voice bank): warm
// and clear. Any pitch raise costs words a child has to catch: tools/voicecheck/measure.py
// counts them (a 220-cent shift with reverb kept 10 of the prompts' 62 words, where the plain
// voice keeps 54; even a 50-cent raise through playback speed lost four).
constexpr std::string_view kVoiceShape = "equalizer 3200 1.2q +3";

Audio voice(Studio& st, std::string_view text, double lockSeconds) {
    Audio v = st.process(st.speak(text), kVoiceShape);
    trimQuiet(v, -42.0, 0.02);
    // Leave a little air under the lock; say it a bit quicker when it would not fit.
    double fit = lockSeconds - 0.2;
    if (v.seconds() > fit) {
        v = st.process(v, "tempo -s " + std::to_string(v.seconds() / fit + 0.02));
        trimQuiet(v, -42.0, 0.02);
    }
    fadeEdges(v, 0.005, 0.03);
    return v;
}

Recipe line(std::string file, std::string text, double lock) {
    return {std::move(file), Role::Voice, lock, [text, lock](Studio& st) { return voice(st, text, lock); }};
}

// --- Effects --------------------------------------------------------------------------------

Audio buttonPop(Studio& st) {
    return mixLayers({{st.synth("synth 0.09 sine 1100:380 fade h 0.002 0.09 0.07"), 0.0, 1.0f},
                      {st.synth("synth 0.012 whitenoise highpass 3000 fade 0 0.012 0.01"), 0.0, 0.25f}});
}

Audio carToot(Studio& st) {
    Audio beep = mixLayers({{st.synth("synth 0.1 square 494"), 0.0, 0.5f}, {st.synth("synth 0.1 square 622"), 0.0, 0.5f}});
    beep = st.process(beep, "lowpass 2400 fade h 0.004 0.1 0.03");
    return mixLayers({{beep, 0.0, 1.0f}, {beep, 0.14, 1.0f}});
}

Audio whoosh(Studio& st) {
    Audio air = st.synth("synth 0.28 pinknoise highpass 350 lowpass 4500 fade h 0.12 0.28 0.15");
    Audio swish = st.synth("synth 0.28 sine 300:900 fade h 0.1 0.28 0.16");
    return mixLayers({{air, 0.0, 1.0f}, {swish, 0.0, 0.12f}});
}

Audio sparkle(Studio& st) {
    Audio run = withChannels(st.play(sparkleRun(), 0.7), 1);
    run = cut(run, 0.0, 1.1);
    fadeEdges(run, 0.0, 0.35);
    return mixLayers({{st.synth("synth 0.06 sine 700:220 fade h 0.002 0.06 0.05"), 0.0, 0.6f}, {run, 0.01, 1.0f}});
}

Audio stickPop(Studio& st) {
    return mixLayers({{st.synth("synth 0.12 sine 420:160 fade h 0.003 0.12 0.09"), 0.0, 1.0f},
                      {st.synth("synth 0.05 pinknoise lowpass 1500 fade h 0.002 0.05 0.04"), 0.0, 0.3f}});
}

Audio lightClick(Studio& st) {
    return mixLayers({{st.synth("synth 0.045 sine 2600:1800 fade h 0.001 0.045 0.04"), 0.0, 1.0f},
                      {st.synth("synth 0.01 whitenoise highpass 4000 fade 0 0.01 0.009"), 0.0, 0.3f}});
}

Audio poof(Studio& st) {
    return mixLayers({{st.synth("synth 0.4 pinknoise lowpass 1200 fade p 0.01 0.4 0.36"), 0.0, 1.0f},
                      {st.synth("synth 0.25 sine 300:90 fade h 0.005 0.25 0.2"), 0.0, 0.5f}});
}

Audio tyreThump(Studio& st) {
    return mixLayers({{st.synth("synth 0.18 sine 150:55 fade h 0.002 0.18 0.15"), 0.0, 1.0f},
                      {st.synth("synth 0.02 brownnoise lowpass 1200 fade 0 0.02 0.018"), 0.0, 0.5f},
                      {st.synth("synth 0.05 sine 900:700 fade h 0.002 0.05 0.045"), 0.0, 0.15f}});
}

Audio horn(Studio& st) {
    Audio tone = mixLayers({{st.synth("synth 0.45 sawtooth 370"), 0.0, 0.5f}, {st.synth("synth 0.45 sawtooth 466"), 0.0, 0.5f}});
    return st.process(tone, "lowpass 1800 overdrive 6 fade h 0.01 0.45 0.06");
}

Audio boing(Studio& st) {
    Audio spring = st.synth("synth 0.6 triangle 170:640 tremolo 15 45 fade q 0.004 0.6 0.3");
    Audio air = st.synth("synth 0.35 pinknoise highpass 800 lowpass 5000 fade h 0.1 0.35 0.2");
    return mixLayers({{spring, 0.0, 1.0f}, {air, 0.0, 0.15f}});
}

Audio lifter(Studio& st, bool up) {
    std::string sweep = up ? "95:135" : "135:92";
    Audio motor = st.synth("synth 0.72 sawtooth " + sweep + " lowpass 900 tremolo 28 30 fade h 0.04 0.72 0.08");
    Audio hiss = st.synth("synth 0.72 brownnoise lowpass 500 fade h 0.05 0.72 0.1");
    Audio clunk = st.synth("synth 0.1 sine 130:60 fade h 0.002 0.1 0.08");
    return mixLayers({{motor, 0.0, 0.8f}, {hiss, 0.0, 0.4f}, {clunk, 0.68, 0.9f}});
}

// Hi-lo two-tone siren: every tone holds whole cycles, so the parts join without a step.
Audio twoToneSiren(Studio& st) {
    Audio hi = st.synth("synth 0.5 square 960");
    Audio lo = st.synth("synth 0.5 square 770");
    return loopThroughEffects(st, joined({hi, lo, hi, lo}), "lowpass 2600 highpass 300");
}

// Rising and falling wail; each sweep runs (600 + 1400) / 2 * 1.5 = 1500 whole cycles.
Audio wail(Studio& st) {
    Audio up = st.synth("synth 1.5 sawtooth 600:1400");
    Audio down = st.synth("synth 1.5 sawtooth 1400:600");
    return loopThroughEffects(st, joined({up, down}), "lowpass 2200 highpass 250 overdrive 3");
}

// Blade slaps 13 times a second: a chopped mid-range rush over a low thump, so it reads on
// small speakers too.
Audio rotor(Studio& st) {
    return foldedTexture(st, 2.0, {{"pinknoise highpass 250 lowpass 2200 tremolo 13 98", 1.0f},
                                   {"brownnoise lowpass 500 tremolo 13 90", 0.6f},
                                   {"sawtooth 26 lowpass 400 tremolo 13 80", 0.3f},
                                   {"sine 1750 tremolo 3 30", 0.05f}});
}

// A little engine purring at 62 Hz with its firing flutter, and tyre hiss.
Audio engineLoop(Studio& st) {
    return foldedTexture(st, 2.0, {{"sawtooth 62 lowpass 1400 tremolo 21 45", 1.0f},
                                   {"sawtooth 93 lowpass 900", 0.3f},
                                   {"square 31 lowpass 260", 0.35f},
                                   {"pinknoise highpass 400 lowpass 2500 tremolo 7 30", 0.25f}});
}

// Graphite on paper: not a hiss but a grainy scratch, a thousand and more tiny catches a second of the lead on
// the paper's tooth, densest mid-stroke. Five strokes in the 2 s loop (0.4 s each, so the loop
// holds whole strokes); the grains ring in the 2-5 kHz band where a pencil scratches, over a
// faint soft rub.
Audio pencil(Studio& st) {
    constexpr double kLoop = 2.0, kStroke = 0.4;
    const double len = kLoop + kFold;
    Random rnd(31);
    Audio grains = silence(len);
    auto stroke = [&](double t) {
        double s = std::sin(3.14159265358979 * t / kStroke);
        return s * s;  // 0 at the turn of the hand, 1 mid-stroke
    };
    for (size_t f = 0; f < grains.frames(); ++f) {
        double t = static_cast<double>(f) / kRate;
        // About 1500 catches a second mid-stroke, most faint and a few sharp.
        if (rnd.uniform() < 0.035 * (0.15 + stroke(t))) {
            double u = rnd.uniform();
            grains.at(f, 0) = static_cast<float>((rnd.uniform() < 0.5 ? -1.0 : 1.0) * (0.15 + 0.85 * u * u * u));
        }
    }
    grains = st.process(grains, "highpass 1800 bandpass 3400 2400 lowpass 6500 equalizer 4500 1q +4");
    Audio rub = st.synth("synth " + std::to_string(len) + " pinknoise highpass 700 lowpass 2800");
    Audio both = silence(len);
    for (size_t f = 0; f < both.frames() && f < grains.frames() && f < rub.frames(); ++f) {
        double e = 0.25 + 0.75 * stroke(static_cast<double>(f) / kRate);
        both.at(f, 0) = static_cast<float>(e * (grains.at(f, 0) + 0.12 * rub.at(f, 0)));
    }
    foldLoop(both, kLoop);
    return both;
}

Audio brush(Studio& st) {
    return foldedTexture(st, 2.0, {{"pinknoise highpass 300 lowpass 2600 tremolo 2.5 75", 1.0f}});
}

Audio eraser(Studio& st) {
    return foldedTexture(st, 2.0, {{"brownnoise highpass 160 lowpass 1800 tremolo 5 85", 1.0f},
                                   {"pinknoise highpass 1500 lowpass 4000 tremolo 5 90", 0.25f}});
}

// --- Sticker sounds -------------------------------------------------------------------------
// Each sounds like the animal or thing its sticker shows: 9 dog, 11 cat, 14 bee, 18 duck,
// 19 bell, 20 frog, 23 bird, 24 lion.

// Layers placed round a loop of `loopSeconds`: what runs past the end comes in at the start.
Audio aroundLoop(const std::vector<Layer>& layers, double loopSeconds) {
    Audio all = mixLayers(layers);
    mixInto(all, silence(loopSeconds), 0.0, 0.0f);
    Audio loop = cut(all, 0.0, loopSeconds);
    if (all.seconds() > loopSeconds) mixInto(loop, cut(all, loopSeconds, all.seconds() - loopSeconds), 0.0, 1.0f);
    return cut(loop, 0.0, loopSeconds);
}

// An animal noise as a child says it, in a little cartoon voice.
Audio animalCall(Studio& st, std::string_view text, std::string_view shape, const std::vector<double>& times, double loopSeconds) {
    Audio call = st.process(st.speak(text), shape);
    trimQuiet(call, -40.0, 0.01);
    fadeEdges(call, 0.005, 0.02);
    std::vector<Layer> l;
    for (double t : times) l.push_back({call, t, 1.0f});
    return aroundLoop(l, loopSeconds);
}

Audio puppy(Studio& st) { return animalCall(st, kWoof, "pitch 350 overdrive 5 lowpass 3800", {0.1}, 2.5); }
Audio kitten(Studio& st) { return animalCall(st, kMeow, "pitch 650 tempo 0.85 equalizer 2500 1q +3", {0.1, 1.35}, 2.5); }
Audio duck(Studio& st) { return animalCall(st, kQuack, "pitch 500 overdrive 12 bandpass 1400 900", {0.1}, 2.2); }
Audio frog(Studio& st) { return animalCall(st, kRibbit, "pitch -250 tremolo 32 55", {0.1}, 2.5); }

Audio lion(Studio& st) {
    Audio voiceRoar = st.process(st.speak(kRoar), "pitch -500 tempo 0.7 overdrive 14 lowpass 2600 reverb 35");
    trimQuiet(voiceRoar, -40.0, 0.01);
    Audio growl = st.synth("synth 1.1 brownnoise lowpass 650 tremolo 27 60 fade h 0.12 1.1 0.55");
    Audio throat = st.synth("synth 1.1 sawtooth 118:82 lowpass 900 tremolo 27 50 fade h 0.1 1.1 0.6");
    return aroundLoop({{voiceRoar, 0.1, 1.0f}, {growl, 0.08, 0.6f}, {throat, 0.08, 0.35f}}, 2.5);
}

Audio birdSong(Studio& st) {
    Audio up = st.synth("synth 0.07 sine 2400:4200 fade h 0.005 0.07 0.03");
    Audio down = st.synth("synth 0.11 sine 4100:2600 fade h 0.005 0.11 0.05");
    std::vector<Layer> l;
    for (double t : {0.05, 0.16, 0.27}) l.push_back({up, t, 1.0f});
    l.push_back({down, 0.42, 0.9f});
    for (int k = 0; k < 6; ++k) l.push_back({up, 1.05 + 0.075 * k, 0.7f});
    l.push_back({down, 1.6, 0.8f});
    return aroundLoop(l, 2.0);
}

Audio beeBuzz(Studio& st) {
    return foldedTexture(st, 2.0, {{"sawtooth 190 lowpass 1500 tremolo 23 35", 0.6f}, {"sawtooth 197 lowpass 1200", 0.5f}});
}

double stickerLoopSeconds() { return kStickerLoopBeats * 60.0 / kStickerLoopBpm; }

// --- Celebration ----------------------------------------------------------------------------

// A mono sound placed in a stereo field: `pan` -1 (left) .. 1 (right), equal power.
Audio panned(const Audio& mono, double pan) {
    Audio out = silence(mono.seconds(), 2);
    double a = (pan + 1.0) * 0.25 * 3.14159265358979;
    float l = static_cast<float>(std::cos(a)), r = static_cast<float>(std::sin(a));
    for (size_t f = 0; f < mono.frames() && f < out.frames(); ++f) {
        out.at(f, 0) = l * mono.at(f, 0);
        out.at(f, 1) = r * mono.at(f, 0);
    }
    return out;
}

// Stereo layers round a loop: what runs past the end comes in at the start.
Audio wrapStereo(Audio all, double loopSeconds) {
    mixInto(all, silence(loopSeconds, 2), 0.0, 0.0f);
    Audio loop = cut(all, 0.0, loopSeconds);
    if (all.seconds() > loopSeconds) mixInto(loop, cut(all, loopSeconds, all.seconds() - loopSeconds), 0.0, 1.0f);
    return cut(loop, 0.0, loopSeconds);
}

// A class of children cheering at the finish, with fireworks: many speakers (flite's four
// voices and the voice bank's) made child-sized by faster playback, which raises pitch and
// formants together as a smaller throat does, each shout at its own place left to right. The
// shouts come in three swells over applause and an open "aah" of the crowd, so the 12 s loop
// does not repeat one pattern. The fireworks whistle up before they bang and crackle.
Audio cheerAndFireworks(Studio& st) {
    constexpr double kLoop = 12.0;
    Random rnd(624);
    // Shouts: every cheer in every voice, raised to a child's range (the men's voices further).
    struct Speaker { const char* voice; double lo, hi; };
    const Speaker speakers[] = {{"awb", 1.75, 2.0}, {"rms", 1.8, 2.05}, {"kal", 1.7, 1.95}, {"slt", 1.3, 1.5}, {nullptr, 1.3, 1.5}};
    std::vector<Audio> shouts;
    for (const Speaker& sp : speakers) {
        for (const char* text : kCheers) {
            Audio said = sp.voice ? st.speakAs(sp.voice, text) : st.speak(text);
            double speed = rnd.range(sp.lo, sp.hi);
            Audio kid = st.process(said, "speed " + std::to_string(speed) + " highpass 180 equalizer 3000 1q +3");
            trimQuiet(kid, -40.0, 0.01);
            fadeEdges(kid, 0.004, 0.03);
            shouts.push_back(std::move(kid));
        }
    }
    Audio crowd = silence(kLoop + 1.5, 2);
    const double swells[] = {0.3, 4.4, 8.2};  // where each wave of shouting starts
    for (double start : swells) {
        for (int k = 0; k < 16; ++k) {
            const Audio& shout = shouts[static_cast<size_t>(rnd.range(0.0, static_cast<double>(shouts.size())))];
            double at = start + 2.6 * std::pow(rnd.uniform(), 1.3);
            mixInto(crowd, panned(shout, rnd.range(-0.85, 0.85)), at, static_cast<float>(rnd.range(0.35, 0.75)));
        }
    }
    // A few shouts between the swells, so it never falls silent.
    for (int k = 0; k < 8; ++k) {
        const Audio& shout = shouts[static_cast<size_t>(rnd.range(0.0, static_cast<double>(shouts.size())))];
        mixInto(crowd, panned(shout, rnd.range(-0.9, 0.9)), rnd.range(0.0, kLoop), static_cast<float>(rnd.range(0.2, 0.4)));
    }
    // The crowd's open vowel: noise through the formants of "aah", in both ears a little apart.
    for (int c = 0; c < 2; ++c) {
        Audio aah = foldedTexture(st, kLoop, {{"pinknoise bandpass 900 300 bandpass 900 400 tremolo " + std::to_string(2.2 + 0.7 * c) + " 60", 1.0f},
                                              {"pinknoise bandpass 1500 400 tremolo " + std::to_string(3.1 + 0.5 * c) + " 60", 0.6f}});
        mixInto(crowd, panned(aah, c ? 0.6 : -0.6), 0.0, 0.16f);
    }
    // Applause: short bright claps, a few dozen a second, scattered across the field.
    Audio clap = st.synth("synth 0.014 pinknoise bandpass 1600 1400 fade 0 0.014 0.012");
    for (int k = 0; k < static_cast<int>(26 * kLoop); ++k)
        mixInto(crowd, panned(clap, rnd.range(-1.0, 1.0)), rnd.range(0.0, kLoop + 0.5), static_cast<float>(rnd.range(0.08, 0.22)));

    // Fireworks: a whistle rising into a bang, then crackles.
    Audio whistle = st.synth("synth 0.55 sine 900:2600 fade h 0.05 0.55 0.1");
    Audio bang = st.synth("synth 0.9 brownnoise lowpass 900 fade p 0.003 0.9 0.85");
    Audio thump = st.synth("synth 0.35 sine 95:38 fade h 0.003 0.35 0.3");
    Audio crackle = st.synth("synth 0.006 whitenoise highpass 2500 fade 0 0.006 0.005");
    for (double t : {1.2, 3.6, 5.4, 7.9, 9.6, 11.1}) {
        double pan = rnd.range(-0.7, 0.7);
        mixInto(crowd, panned(whistle, pan), t - 0.55, 0.12f);
        mixInto(crowd, panned(bang, pan), t, 0.7f);
        mixInto(crowd, panned(thump, pan), t, 0.5f);
        for (int c = 0; c < 30; ++c)
            mixInto(crowd, panned(crackle, pan + rnd.range(-0.3, 0.3)), t + 0.12 + rnd.range(0.0, 0.8), static_cast<float>(rnd.range(0.15, 0.5)));
    }
    return wrapStereo(std::move(crowd), kLoop);
}

Audio title(Studio& st) {
    Audio name = voice(st, kTitleText, 1.7);
    Audio chime = withChannels(st.play(titleChime(), 0.6), 1);
    chime = cut(chime, 0.0, 1.6);
    fadeEdges(chime, 0.0, 0.5);
    Audio both = mixLayers({{chime, 0.0, 0.3f}, {name, 0.08, 1.0f}});
    fadeEdges(both, 0.0, 0.05);
    return cut(both, 0.0, 1.7);
}

Audio oneShotFromSynth(Studio& st, const MidiSong& song, double length, double fadeOut) {
    Audio a = withChannels(st.play(song, 0.7), 1);
    a = cut(a, 0.0, length);
    fadeEdges(a, 0.0, fadeOut);
    return a;
}

}  // namespace

std::vector<Recipe> allSounds() {
    using R = Role;
    std::vector<Recipe> s = {
        {"CAR MUSIC_NEw.mp3", R::Music, 62.0,
         [](Studio& st) { return loopedPiece(st, carMusic(2), carMusicLoopSeconds(), 4.0, 0.5, 2); }},
        {"Night_Music.mp3", R::Bed, 59.0,
         [](Studio& st) { return loopedPiece(st, nightMusic(2), nightMusicLoopSeconds(), 6.0, 0.5, 2); }},
        {"kids cheer & firework sound.mp3", R::Loop, 12.5, cheerAndFireworks},
        {"tavrolux.mp3", R::Voice, 1.75, title},
        {"other button.mp3", R::Effect, 0.3, buttonPop},
        {"right pannel tap button.mp3", R::Effect, 0.4,
         [](Studio& st) { return oneShotFromSynth(st, panelTap(), 0.35, 0.12); }},
        {"play button.mp3", R::Effect, 0.5,
         [](Studio& st) { return oneShotFromSynth(st, playJingle(), 0.48, 0.14); }},
        {"car tap button.mp3", R::Effect, 0.35, carToot},
        {"scroll.mp3", R::Effect, 0.3, whoosh},
        {"PARTICLE 1.mp3", R::Effect, 1.2, sparkle},
        {"pencil drag.mp3", R::Loop, 2.1, pencil},
        {"Ph1_color brush.mp3", R::Loop, 2.1, brush},
        {"ph1_Eraser drag erase.mp3", R::Loop, 2.1, eraser},
        {"put button.mp3", R::Effect, 0.3, stickPop},
        {"lights put tap.mp3", R::Effect, 0.2, lightClick},
        {"Delete_tap.mp3", R::Effect, 0.5, poof},
        {"tyre put tap.mp3", R::Effect, 0.3, tyreThump},
        {"Sticker_Sound_9.mp3", R::Loop, 2.6, puppy},
        {"Sticker_Sound_11.mp3", R::Loop, 2.6, kitten},
        {"Sticker_Sound_14.mp3", R::Loop, 2.1, beeBuzz},
        {"Sticker_Sound_18.mp3", R::Loop, 2.3, duck},
        {"Sticker_Sound_19.mp3", R::Loop, 4.1,
         [](Studio& st) { return loopedPiece(st, bellLoop(2), stickerLoopSeconds(), 2.0, 0.6, 1); }},
        {"Sticker_Sound_20.mp3", R::Loop, 2.6, frog},
        {"Sticker_Sound_23.mp3", R::Loop, 2.1, birdSong},
        {"Sticker_Sound_24.mp3", R::Loop, 2.6, lion},
        {"Car_ambulance siren tap.mp3", R::Loop, 2.1, twoToneSiren},
        {"Car_Ambulance 2.mp3", R::Loop, 3.1, wail},
        {"Car_helicopter.mp3", R::Loop, 2.1, rotor},
        {"Car_Horn.mp3", R::Effect, 0.6, horn},
        {"CAR_Wheel_Sound_2.mp3", R::Loop, 2.1, engineLoop},
        {"race_car jump.mp3", R::Effect, 1.0, boing},
        {"car lifter down.mp3", R::Effect, 1.0, [](Studio& st) { return lifter(st, false); }},
        {"car lifter Up.mp3", R::Effect, 1.0, [](Studio& st) { return lifter(st, true); }},
    };
    for (const auto& l : kLines) s.push_back(line(l.file, l.text, l.lock));
    return s;
}

std::vector<std::string> spokenTexts() {
    std::vector<std::string> t = {kTitleText, kWoof, kMeow, kQuack, kRibbit, kRoar};
    t.insert(t.end(), std::begin(kCheers), std::end(kCheers));
    for (const auto& l : kLines) t.push_back(l.text);
    return t;
}

}  // namespace audiogen
