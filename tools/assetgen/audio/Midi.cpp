/*
 * Collects notes, program changes and controllers in whatever order they are added, and turns them
 * into file bytes when bytes() or save() is called. Positions in beats become whole ticks on
 * entry. Notes are held apart from the other events so that cutAfter() can still drop or shorten
 * them; bytes() then splits each into an on and an off event and sorts everything by time.
 */
#include "audio/Midi.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace audiogen {

namespace {

constexpr int kTicksPerBeat = 480;

// Seven bits a byte, highest group first, with the top bit set on all but the last: 480 becomes 83
// 60 in hex. Five bytes are enough for 32 bits.
void putVarLen(std::string& s, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7f;
    while (v >>= 7) buf[n++] = static_cast<uint8_t>((v & 0x7f) | 0x80);
    while (n > 0) s.push_back(static_cast<char>(buf[--n]));
}

void putBig32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

uint8_t clamp7(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 127)); }

}  // namespace

MidiSong::MidiSong(double beatsPerMinute) : bpm_(beatsPerMinute) {}

uint32_t MidiSong::ticks(double beats) const {
    return static_cast<uint32_t>(std::lround(std::max(0.0, beats) * kTicksPerBeat));
}

void MidiSong::program(int channel, int program, double at) {
    events_.push_back({ticks(at), 0, {static_cast<uint8_t>(0xc0 | (channel & 15)), clamp7(program)}});
}

void MidiSong::controller(int channel, int number, int value, double at) {
    events_.push_back({ticks(at), 0, {static_cast<uint8_t>(0xb0 | (channel & 15)), clamp7(number), clamp7(value)}});
}

void MidiSong::note(int channel, double at, double length, int key, int velocity) {
    uint32_t on = ticks(at);
    // At least one tick long, so the off never lands on or before its own on.
    uint32_t off = std::max(on + 1, ticks(at + length));
    // Velocity is raised to 1 because MIDI reads a note-on with velocity 0 as a note-off.
    notes_.push_back({channel & 15, clamp7(key), clamp7(std::max(1, velocity)), on, off});
    end_ = std::max(end_, off);
}

void MidiSong::endAt(double beat) { end_ = std::max(end_, ticks(beat)); }

void MidiSong::cutAfter(double beat) {
    uint32_t cut = ticks(beat);
    std::erase_if(notes_, [cut](const Note& n) { return n.on >= cut; });
    // Set outright, so this can also move the end later; notes or endAt() calls made afterwards
    // can extend it again. Programs and controllers are kept.
    end_ = cut;
    for (Note& n : notes_) n.off = std::min(n.off, cut);
}

std::string MidiSong::bytes() const {
    // Track 0: tempo. Track 1: every channel's events.
    std::string tempo;
    tempo += '\0';
    // Tempo is stored as microseconds per beat in three bytes: 132 beats a minute gives 454545, or
    // 06 ef 91.
    uint32_t usPerBeat = static_cast<uint32_t>(std::lround(60000000.0 / bpm_));
    tempo += "\xff\x51\x03";
    tempo.push_back(static_cast<char>((usPerBeat >> 16) & 0xff));
    tempo.push_back(static_cast<char>((usPerBeat >> 8) & 0xff));
    tempo.push_back(static_cast<char>(usPerBeat & 0xff));
    putVarLen(tempo, end_);
    // The length is passed because the zero byte would otherwise end the literal early.
    tempo += std::string("\xff\x2f\x00", 3);

    std::vector<Event> sorted = events_;
    for (const Note& n : notes_) {
        sorted.push_back({n.on, 2, {static_cast<uint8_t>(0x90 | n.channel), static_cast<uint8_t>(n.key), static_cast<uint8_t>(n.velocity)}});
        sorted.push_back({n.off, 1, {static_cast<uint8_t>(0x80 | n.channel), static_cast<uint8_t>(n.key), 0}});
    }
    // Stable, so programs and controllers on the same tick keep the order they were added in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string track;
    uint32_t now = 0;
    for (const Event& e : sorted) {
        // Times are stored as the gap from the previous event, which the sort keeps from going
        // negative.
        putVarLen(track, e.tick - now);
        now = e.tick;
        track.append(reinterpret_cast<const char*>(e.data.data()), e.data.size());
    }
    putVarLen(track, end_ > now ? end_ - now : 0);
    track += std::string("\xff\x2f\x00", 3);

    std::string s = "MThd";
    putBig32(s, 6);
    s += std::string("\x00\x01\x00\x02", 4);
    s.push_back(static_cast<char>(kTicksPerBeat >> 8));
    s.push_back(static_cast<char>(kTicksPerBeat & 0xff));
    for (const std::string* t : {&tempo, &track}) {
        s += "MTrk";
        putBig32(s, static_cast<uint32_t>(t->size()));
        s += *t;
    }
    return s;
}

bool MidiSong::save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    std::string b = bytes();
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

}  // namespace audiogen
