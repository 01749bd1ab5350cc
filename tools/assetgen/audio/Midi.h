// A Standard MIDI File (format 1) built note by note. Time is counted in beats (quarter notes);
// the file stores 480 ticks per beat. Channel 9 (counted from 0) is the General MIDI drum kit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiogen {

class MidiSong {
public:
    explicit MidiSong(double beatsPerMinute);

    // Selects a General MIDI program (0..127) for `channel` from beat `at` on.
    void program(int channel, int program, double at = 0.0);
    // A controller change (7 volume, 10 pan, 11 expression, 91 reverb send, 93 chorus send).
    void controller(int channel, int number, int value, double at = 0.0);
    // One note: `key` 0..127 (60 = middle C), `velocity` 1..127.
    void note(int channel, double at, double length, int key, int velocity);
    // Keeps the file running until `beat`, so a renderer lets the last notes ring out.
    void endAt(double beat);
    // Drops the notes that start at or after `beat` and ends the file there.
    void cutAfter(double beat);

    double secondsPerBeat() const { return 60.0 / bpm_; }
    // The bytes of the file.
    std::string bytes() const;
    bool save(const std::string& path) const;

private:
    struct Event {
        uint32_t tick;
        int order;  // note-offs before note-ons at the same tick, so repeated notes retrigger
        std::vector<uint8_t> data;
    };
    struct Note {
        int channel, key, velocity;
        uint32_t on, off;
    };
    uint32_t ticks(double beats) const;

    double bpm_;
    std::vector<Event> events_;  // programs and controllers
    std::vector<Note> notes_;
    uint32_t end_ = 0;
};

}  // namespace audiogen
