#include "Classes/shell/VoiceLines.h"

#include <array>

namespace {

// Spoken lines whose names do not follow the capitals: the game's title, said on the main screen.
constexpr std::array<const char*, 1> kOtherSpokenLines{"tavrolux.mp3"};

}  // namespace

bool IsVoiceLine(const std::string& soundName) {
    for (const char* name : kOtherSpokenLines) {
        if (soundName == name) return true;
    }
    std::string stem = soundName.substr(0, soundName.rfind('.'));
    bool letters = false;
    for (char c : stem) {
        if (c >= 'A' && c <= 'Z') letters = true;
        else if (c != ' ' && c != '\'') return false;
    }
    return letters;
}
