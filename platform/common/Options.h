// Command-line options of the tavrolux executable.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool help = false;
    bool verbose = false;   // log lines also on stderr
    std::string script;     // headless: the automation script; empty runs the built-in demo
    std::string trace;      // headless: JSON-lines trace file
    std::string dataDir;    // writable folder; empty: the XDG default
    std::string assets;     // asset root; empty: assets/ beside the executable
    std::string lang;       // two-letter device language; empty: from the locale
    std::string shotDir;    // folder for relative shot and dump paths; empty: working folder
    int windowWidth = 1024;  // pixels
    int windowHeight = 768;
    bool windowGiven = false;
    // Options the game reads itself (name without the dashes, value), in the order given.
    std::vector<std::pair<std::string, std::string>> gameOptions;
};

// Parses argv. False with `error` set on a bad or unknown option.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
std::string usage(const std::string& program);

// The device language: --lang when given, else the first set of LC_ALL, LC_MESSAGES, LANG;
// "en" when none names a language.
std::string deviceLanguageFromEnvironment(const std::string& given);

// Folder of the running executable, ending in '/'.
std::string executableFolder();

// The asset root when --assets is not given: "assets/" beside the executable (a build tree),
// else "../share/tavrolux/" from it (an installed game, wherever it was installed), else the
// data folder of the prefix it was built for. Empty when none of them is a folder.
std::string findAssetRoot(const std::string& executableFolder, const std::string& builtForDataFolder);

}  // namespace platform
