#include "audio/Music.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace audiogen {

namespace {

// General MIDI programs (counted from 0) and drum keys.
enum Program {
    kCelesta = 8, kGlockenspiel = 9, kMusicBox = 10, kVibraphone = 11, kMarimba = 12, kXylophone = 13,
    kNylonGuitar = 24, kAcousticBass = 32, kHarp = 46, kSlowStrings = 49, kOcarina = 79, kWarmPad = 89,
    kTinkleBell = 112,
};
enum Drum { kKick = 36, kClap = 39, kHatClosed = 42, kTambourine = 54 };
constexpr int kDrums = 9;

struct Note {
    int key;  // -1 for a rest
    double beats;
};

// "c5/1 e5/.5 r/.5 f#5/2": note name, octave (c4 = 60) and length in beats.
std::vector<Note> phrase(std::string_view text) {
    std::vector<Note> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view token = text.substr(i, end - i);
        i = end;
        size_t slash = token.find('/');
        std::string_view pitch = token.substr(0, slash);
        double beats = std::stod(std::string(token.substr(slash + 1)));
        if (pitch == "r") {
            out.push_back({-1, beats});
            continue;
        }
        static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
        int key = kSemitone[pitch[0] - 'a'];
        size_t p = 1;
        if (p < pitch.size() && pitch[p] == '#') { ++key; ++p; }
        else if (p < pitch.size() && pitch[p] == 'b' && p + 1 < pitch.size() && std::isdigit(static_cast<unsigned char>(pitch[p + 1]))) { --key; ++p; }
        int octave = std::stoi(std::string(pitch.substr(p)));
        out.push_back({key + 12 * (octave + 1), beats});
    }
    return out;
}

// Lays a phrase down from `at`; returns the beat after it. `legato` is the share of each
// length the note sounds.
double melody(MidiSong& s, int channel, double at, std::string_view text, int velocity, double legato = 0.92) {
    for (const Note& n : phrase(text)) {
        if (n.key >= 0) s.note(channel, at, n.beats * legato, n.key, velocity);
        at += n.beats;
    }
    return at;
}

struct Chord {
    int root;                // bass key
    std::vector<int> tones;  // keys of the chord, mid register
};

// Chord by name in the keys we use: "C", "G7", "Am", ...
Chord chord(std::string_view name) {
    struct Entry { std::string_view name; int root; std::vector<int> tones; };
    static const std::vector<Entry> kTable = {
        {"C", 48, {60, 64, 67}}, {"G", 43, {59, 62, 67}}, {"G7", 43, {59, 62, 65, 67}}, {"Am", 45, {60, 64, 69}},
        {"F", 41, {60, 65, 69}}, {"Em", 40, {59, 64, 67}}, {"Dm", 38, {62, 65, 69}}, {"Bb", 46, {62, 65, 70}},
        {"C7", 48, {58, 64, 67}},
    };
    for (const Entry& e : kTable)
        if (e.name == name) return {e.root, e.tones};
    return {48, {60, 64, 67}};
}

std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t j = text.find(' ', i);
        if (j == std::string_view::npos) j = text.size();
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// --- The main tune ------------------------------------------------------------------------

constexpr double kCarBpm = 132.0;
constexpr int kCarBars = 32;

// Melody and chords of each 8-bar section, one chord a bar.
constexpr std::string_view kCarMelodyA =
    "e5/.5 g5/.5 c6/1 b5/.5 g5/.5 e5/1 "
    "d5/.5 g5/.5 b5/1 a5/.5 g5/.5 d5/1 "
    "c5/.5 e5/.5 a5/1 g5/.5 e5/.5 c5/1 "
    "f5/1 a5/.5 g5/.5 f5/.5 e5/.5 d5/1 "
    "e5/.5 g5/.5 c6/.5 e6/.5 d6/1 c6/1 "
    "a5/.5 c6/.5 f5/1 a5/.5 g5/.5 f5/1 "
    "g5/.5 a5/.5 b5/.5 d6/.5 c6/.5 b5/.5 a5/1 ";
constexpr std::string_view kCarEndA1 = "c6/2 g5/1 r/1";
constexpr std::string_view kCarEndA2 = "c6/1 g5/.5 e5/.5 c5/2";
constexpr std::string_view kCarEndLoop = "g5/.5 a5/.5 b5/.5 c6/.5 d6/2";
constexpr std::string_view kCarMelodyB =
    "a5/1.5 g5/.5 f5/1 a5/1 "
    "b5/1.5 a5/.5 g5/1 b5/1 "
    "g5/.5 a5/.5 b5/1 e6/1 d6/1 "
    "c6/1.5 b5/.5 a5/2 "
    "f5/.5 a5/.5 d6/1 c6/.5 a5/.5 f5/1 "
    "g5/.5 b5/.5 d6/1 c6/.5 b5/.5 g5/1 "
    "e6/1 d6/.5 c6/.5 g5/1 e5/1 "
    "f5/.5 g5/.5 a5/.5 b5/.5 d6/2";
constexpr std::string_view kCarChordsA = "C G Am F C F G C";
constexpr std::string_view kCarChordsALoop = "C G Am F C F G G7";
constexpr std::string_view kCarChordsB = "F G Em Am Dm G C G7";

void carBackingBar(MidiSong& s, double at, const Chord& c, bool busy) {
    // Bass: root on 1, fifth on 3, a pickup on the "and" of 4.
    s.note(2, at, 0.9, c.root, 92);
    s.note(2, at + 2, 0.9, c.root + 7, 84);
    s.note(2, at + 3.5, 0.45, c.root + 12, 70);
    // Guitar: off-beat strums.
    for (int beat = 0; beat < 4; ++beat) {
        double t = at + beat + 0.5;
        for (size_t k = 0; k < c.tones.size(); ++k) s.note(1, t + 0.012 * static_cast<double>(k), 0.4, c.tones[k], 62);
    }
    // Drums: kick on 1 and 3, clap on 2 and 4, hats on eighths, tambourine in the busy sections.
    s.note(kDrums, at, 0.25, kKick, 100);
    s.note(kDrums, at + 2, 0.25, kKick, 94);
    s.note(kDrums, at + 2.5, 0.25, kKick, 60);
    s.note(kDrums, at + 1, 0.25, kClap, 60);
    s.note(kDrums, at + 3, 0.25, kClap, 64);
    for (int e = 0; e < 8; ++e) s.note(kDrums, at + 0.5 * e, 0.2, kHatClosed, e % 2 ? 30 : 40);
    if (busy) {
        s.note(kDrums, at + 1, 0.25, kTambourine, 58);
        s.note(kDrums, at + 3, 0.25, kTambourine, 62);
    }
}

void carPass(MidiSong& s, double start) {
    double bar = 4.0;
    struct Section {
        std::string_view melody, ending, chords;
        int lead;
        bool busy, sparkle;
    };
    const Section sections[4] = {
        {kCarMelodyA, kCarEndA1, kCarChordsA, 0, false, false},
        {kCarMelodyA, kCarEndA2, kCarChordsA, 0, true, true},
        {kCarMelodyB, "", kCarChordsB, 3, true, false},
        {kCarMelodyA, kCarEndLoop, kCarChordsALoop, 0, true, true},
    };
    for (int i = 0; i < 4; ++i) {
        const Section& sec = sections[i];
        double at = start + i * 8 * bar;
        double end = melody(s, sec.lead, at, sec.melody, sec.lead == 3 ? 84 : 100, sec.lead == 3 ? 0.96 : 0.85);
        if (!sec.ending.empty()) melody(s, sec.lead, end, sec.ending, 100, 0.85);
        if (sec.sparkle) {
            // The glockenspiel doubles the tune an octave up, softly.
            double t = melody(s, 4, at, sec.melody, 44, 0.5);
            melody(s, 4, t, sec.ending, 44, 0.5);
        }
        std::vector<std::string_view> names = split(sec.chords);
        for (size_t b = 0; b < names.size(); ++b) carBackingBar(s, at + static_cast<double>(b) * bar, chord(names[b]), sec.busy);
    }
}

// --- The night tune -----------------------------------------------------------------------
// It plays over the day tune, which goes on at night at its own place in its loop, so it must
// sound right against every chord of the day tune (C, G, G7, Am, F, Em, Dm) at any moment. It
// uses only G, D and A: none of the three lies a semitone from a note of C major, so no chord of
// the day tune rubs against it; they only colour it (sus and add-9 sounds). Half the day tune's
// tempo and the same loop length keep the two from drifting into a second rhythm. Alone it is a
// quiet open lullaby.

constexpr double kNightBpm = kCarBpm / 2.0;
constexpr int kNightBars = 16;
constexpr std::string_view kNightMelody =
    "a5/3 g5/1 d5/4 g5/3 a5/1 d6/4 "
    "a5/3 d6/1 g6/4 a6/2 g6/2 d6/4 "
    "g5/3 a5/1 d6/4 a5/2 g5/2 d5/4 "
    "g5/3 a5/1 g5/2 d5/2 g5/8";
// Two open voicings, two bars each: G3 D4 A4 over G2, and D3 A3 G4 over D2.
constexpr int kNightPads[2][4] = {{43, 55, 62, 69}, {38, 50, 57, 67}};

void nightPass(MidiSong& s, double start) {
    melody(s, 0, start, kNightMelody, 64, 0.98);
    for (int b = 0; b < kNightBars; b += 2) {
        double at = start + 4.0 * b;
        const int* v = kNightPads[(b / 2) % 2];
        for (int k = 1; k < 4; ++k) s.note(1, at, 7.9, v[k], 40);  // soft pad
        s.note(2, at, 7.5, v[0], 44);  // low harp
        // Harp: slow broken chord, one note a beat, an octave up.
        for (int e = 0; e < 8; ++e) s.note(3, at + e, 1.0, v[1 + e % 3] + 12, e % 4 == 0 ? 36 : 28);
    }
}

}  // namespace

MidiSong carMusic(int passes) {
    MidiSong s(kCarBpm);
    s.program(0, kXylophone);
    s.program(1, kNylonGuitar);
    s.program(2, kAcousticBass);
    s.program(3, kOcarina);
    s.program(4, kGlockenspiel);
    // The tune leads; guitar and drums sit under it.
    s.controller(1, 7, 84);
    s.controller(kDrums, 7, 90);
    s.controller(1, 10, 40);
    s.controller(4, 10, 90);
    s.controller(3, 10, 70);
    for (int ch : {0, 1, 2, 3, 4}) s.controller(ch, 91, 40);
    double passBeats = kCarBars * 4.0;
    for (int p = 0; p < passes; ++p) carPass(s, p * passBeats);
    s.endAt(passes * passBeats + 4.0);
    return s;
}

double carMusicLoopSeconds() { return kCarBars * 4.0 * 60.0 / kCarBpm; }

MidiSong nightMusic(int passes) {
    MidiSong s(kNightBpm);
    s.program(0, kMusicBox);
    s.program(1, kWarmPad);
    s.program(2, kHarp);
    s.program(3, kHarp);
    s.controller(1, 7, 70);
    s.controller(3, 10, 84);
    for (int ch : {0, 1, 2, 3}) s.controller(ch, 91, 80);
    double passBeats = kNightBars * 4.0;
    for (int p = 0; p < passes; ++p) nightPass(s, p * passBeats);
    s.endAt(passes * passBeats + 4.0);
    return s;
}

double nightMusicLoopSeconds() { return kNightBars * 4.0 * 60.0 / kNightBpm; }

MidiSong playJingle() {
    MidiSong s(240.0);
    s.program(0, kGlockenspiel);
    s.program(1, kVibraphone);
    melody(s, 0, 0, "c6/.25 e6/.25 g6/.25 c7/1", 110, 1.0);
    s.note(1, 0.75, 1.0, 72, 70);
    s.note(1, 0.75, 1.0, 76, 70);
    s.endAt(2.0);
    return s;
}

MidiSong panelTap() {
    MidiSong s(120.0);
    s.program(0, kMarimba);
    s.note(0, 0, 0.3, 79, 90);
    s.endAt(0.6);
    return s;
}

MidiSong sparkleRun() {
    MidiSong s(240.0);
    s.program(0, kCelesta);
    s.program(1, kGlockenspiel);
    melody(s, 0, 0, "c6/.25 e6/.25 g6/.25 a6/.25 c7/.25 e7/.5", 96, 1.0);
    melody(s, 1, 0.125, "g6/.5 c7/.5 e7/.75", 70, 1.0);
    s.endAt(3.0);
    return s;
}

MidiSong titleChime() {
    MidiSong s(180.0);
    s.program(0, kGlockenspiel);
    s.program(1, kCelesta);
    melody(s, 0, 0, "g5/.5 c6/.5 e6/.5 g6/2", 80, 1.0);
    melody(s, 1, 1.5, "c7/2", 60, 1.0);
    s.endAt(5.0);
    return s;
}

MidiSong bellLoop(int passes) {
    MidiSong s(kStickerLoopBpm);
    s.program(0, kTinkleBell);
    s.program(1, kGlockenspiel);
    for (int p = 0; p < passes; ++p) {
        double at = p * kStickerLoopBeats;
        for (int k = 0; k < 16; ++k) s.note(0, at + 0.5 * k, 0.45, k % 2 ? 84 : 88, k % 4 == 0 ? 100 : 76);
        melody(s, 1, at, "e6/2 c6/2 d6/2 g5/2", 60, 0.9);
    }
    s.endAt(passes * kStickerLoopBeats + 3.0);
    return s;
}

}  // namespace audiogen
