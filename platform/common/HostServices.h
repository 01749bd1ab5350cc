// What the desktop host does for the game's host methods, without any window code: the
// analytics log, the shared picture copied to the pictures folder. Kept apart from SDL so it
// can be tested headless.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace platform {

// The user's pictures folder, ending in '/': $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line
// of the user-dirs file ($XDG_CONFIG_HOME or ~/.config, "user-dirs.dirs"), else ~/Pictures/.
// Only "$HOME" is expanded in the file; nothing in it is run.
std::string picturesFolder();

// Analytics stay on this machine: one line "<UTC time> <method> <argument>" appended to
// "analytics.log" in `writableFolder`. False when the file cannot be written.
bool appendAnalytics(const std::string& writableFolder, const std::string& method, const std::string& argument,
                     std::time_t when);

// Copies `writableFolder` + `name` to `destinationFolder` as "Tavrolux_YYYY-MM-DD_HH-MM-SS.png"
// (local time; "-2", "-3", ... when that name is taken). Returns the new file's path, or
// nullopt (with a log line) when the picture is missing or cannot be copied.
std::optional<std::string> sharePicture(const std::string& writableFolder, const std::string& name,
                                        const std::string& destinationFolder, std::time_t when);

}  // namespace platform
