// How long a sound file plays, read from the file itself (MP3 frame headers, or a WAV header),
// so every host agrees on it without decoding: the sound engine needs it to know when a voice
// line has ended.
#pragma once

#include <string>

namespace engine {

// Seconds; 0 when the file cannot be read or is neither MP3 nor WAV.
double soundLengthSeconds(const std::string& path);

}  // namespace engine
