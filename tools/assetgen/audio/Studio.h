// The work bench of one sound: renders material with the external tools into the sound's own
// scratch folder and reads it back. The first failure is kept in error(); later calls return
// silence, so a recipe reads straight through and the caller checks once.
#pragma once

#include <string>
#include <string_view>

#include "audio/Midi.h"
#include "audio/VoiceBank.h"
#include "audio/Wave.h"

namespace audiogen {

struct ToolPaths {
    std::string soundFont;            // General MIDI soundfont for fluidsynth
    const VoiceBank* voices = nullptr;  // the spoken texts, rendered beforehand
};

class Studio {
public:
    Studio(std::string scratchDir, ToolPaths paths);

    // sox's synth (and any effects after it) from nothing: `args` starts with "synth".
    Audio synth(std::string_view args, int channels = 1);
    // Runs sox effects over `in`.
    Audio process(const Audio& in, std::string_view effects);
    // The text spoken by the festival HTS voice, at kRate, mono, before any shaping. The text
    // must be one of the voice bank's.
    Audio speak(std::string_view text);
    // The text spoken by one of flite's built-in voices ("awb", "rms", "kal", "slt"), at kRate,
    // mono: more speakers than the voice bank's one, for a crowd.
    Audio speakAs(std::string_view fliteVoice, std::string_view text);
    // The song played through fluidsynth, stereo at kRate.
    Audio play(const MidiSong& song, double gain = 0.6);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::string logPath() const { return dir_ + "/tools.log"; }

private:
    std::string nextPath(std::string_view extension);
    Audio load(const std::string& path, int channels);
    bool run(const std::vector<std::string>& argv);

    std::string dir_;
    ToolPaths paths_;
    int counter_ = 0;
    std::string error_;
};

}  // namespace audiogen
