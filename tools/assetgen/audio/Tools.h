// Running the external sound tools (sox, festival, fluidsynth, lame). Arguments go to the program
// as a list, never through a shell, so no text can change what runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace audiogen {

// Runs `argv` (argv[0] looked up on PATH) with standard output and error appended to `logPath`.
// True when it exits with status 0.
bool runTool(const std::vector<std::string>& argv, const std::string& logPath);

// Splits a fixed argument text on spaces: "fade q 0.01 0.3" -> {"fade", "q", "0.01", "0.3"}.
std::vector<std::string> words(std::string_view text);

}  // namespace audiogen
