// Every text the sounds speak, rendered once before the sounds are made. Loading the festival
// voice costs more than speaking a line, so the texts are spoken in a few festival processes
// (run side by side) rather than one process a line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace audiogen {

class VoiceBank {
public:
    // Speaks `texts` into `dir` with up to `processes` festival runs at once. False (and
    // `error` set) when festival fails.
    bool render(const std::vector<std::string>& texts, const std::string& dir, unsigned processes, std::string& error);

    // The WAVE file of a rendered text (festival's own rate), or nullptr.
    const std::string* find(std::string_view text) const;

private:
    std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace audiogen
