// Every sound of the game: its file name, what it is for, and how it is made.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audio/Studio.h"

namespace audiogen {

// How loud a sound ends up and how it is checked once made.
enum class Role {
    Voice,   // spoken line, one-shot, no longer than its lock
    Effect,  // one-shot effect
    Loop,    // effect played looped: seamless
    Music,   // looped music, stereo
    Bed,     // looped music played under the music: quieter, stereo
};

struct Recipe {
    std::string file;     // name in the asset root
    Role role;
    double maxSeconds;    // upper bound of the finished length
    std::function<Audio(Studio&)> make;
};

std::vector<Recipe> allSounds();

// Every text the sounds speak (the voice bank renders them before the sounds are made).
std::vector<std::string> spokenTexts();

}  // namespace audiogen
