/*
 * Reads the command line into Options and works out what depends on the machine: the device
 * language, the executable's folder and the asset root. parseOptions stops at the first bad
 * argument with a message in error, and the options before it stay applied. findAssetRoot joins
 * its candidates by plain concatenation, so it needs the trailing slash that executableFolder
 * supplies. The fallbacks here return a usable value or an empty string rather than reporting an
 * error.
 */
#include "platform/common/Options.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "engine/host/Device.h"

namespace platform {

namespace {

// Splits at the first x: "1024x768" gives 1024 and 768. In "10x20x30" the height text is "20x30",
// which fails because the number must reach the end of its text. The width may already be
// overwritten when the height is refused.
bool parseSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto number = [](std::string_view s, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out > 0 && out <= 16384;
    };
    std::string_view all(text);
    return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    // Index 0 is the program name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i on to the value, so the loop's own step then goes past it. The next argument is
        // taken whatever it looks like: "--script --trace" makes "--trace" the script name.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (arg == "--headless") options.headless = true;
        else if (arg == "--fullscreen") options.fullscreen = true;
        else if (arg == "--help" || arg == "-h") options.help = true;
        else if (arg == "--verbose" || arg == "-v") options.verbose = true;
        else if (arg == "--script") { if (!value(options.script)) return false; }
        else if (arg == "--trace") { if (!value(options.trace)) return false; }
        else if (arg == "--data-dir") { if (!value(options.dataDir)) return false; }
        else if (arg == "--assets") { if (!value(options.assets)) return false; }
        else if (arg == "--shot-dir") { if (!value(options.shotDir)) return false; }
        else if (arg == "--lang") {
            if (!value(options.lang)) return false;
            // Only checked here; options.lang keeps the text as typed, and
            // deviceLanguageFromEnvironment reduces it to a code.
            if (engine::languageOfLocale(options.lang).empty()) {
                error = "--lang needs a two-letter language code, not '" + options.lang + "'";
                return false;
            }
        } else if (arg == "--pattern") {
            std::string pattern;
            if (!value(pattern)) return false;
            options.gameOptions.emplace_back("pattern", pattern);
        } else if (arg == "--seed") {
            std::string seed;
            if (!value(seed)) return false;
            // The checks run in this order so that std::stoull sees one to ten digits and cannot
            // throw. 9999999999 passes the length test and fits in 64 bits, but is above the limit
            // and refused.
            if (seed.empty() || seed.size() > 10 || seed.find_first_not_of("0123456789") != std::string::npos ||
                std::stoull(seed) > 0xFFFFFFFFull) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + seed + "'";
                return false;
            }
            options.gameOptions.emplace_back("seed", seed);
        } else if (arg == "--window") {
            std::string size;
            if (!value(size)) return false;
            if (!parseSize(size, options.windowWidth, options.windowHeight)) {
                error = "--window needs WIDTHxHEIGHT in pixels, not '" + size + "'";
                return false;
            }
            // Tells a size the user asked for from the default, even when both are 1024x768.
            options.windowGiven = true;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

// The text is fixed, so a new option in parseOptions or a changed default has to be entered here
// as well.
std::string usage(const std::string& program) {
    return "Usage: " + program + R"( [options]

  --headless          no window and no sound device; runs a script (or a short demo)
  --script FILE       headless: the automation script to play
  --trace FILE        headless: write every observable event as JSON lines
  --shot-dir DIR      headless: folder for relative shot and dump file names
  --data-dir DIR      writable folder (default $XDG_DATA_HOME/tavrolux or ~/.local/share/tavrolux)
  --assets DIR        asset root (default: assets/ beside the executable, or the
                      installed share/tavrolux/)
  --lang xx           device language (default: from LC_ALL, LC_MESSAGES or LANG;
                      headless: en, so scripts play the same everywhere)
  --window WxH        window size in pixels (default 1024x768)
  --fullscreen        desktop: fill the screen (F11 switches while running)
  --seed N            seed every random draw of the game, so a script replays exactly
  --pattern N         start in the design scene with colouring pattern N (for development)
  --verbose           log lines also on the terminal (they always go to tavrolux.log
                      in the data folder)
  --help              this text
)";
}

std::string deviceLanguageFromEnvironment(const std::string& given) {
    if (!given.empty()) return engine::languageOfLocale(given);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            // The first variable that is set decides. If its value yields no code the answer is
            // "en", and the later variables are not consulted.
            std::string code = engine::languageOfLocale(value);
            return code.empty() ? "en" : code;
        }
    }
    return "en";
}

std::string executableFolder() {
    char buffer[4096];
    // readlink does not add a terminating null, so the path is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    std::string path(buffer, static_cast<std::size_t>(n));
    // Keeps the last slash: "/opt/game/bin/tavrolux" gives "/opt/game/bin/".
    return path.substr(0, path.find_last_of('/') + 1);
}

std::string findAssetRoot(const std::string& executableFolder, const std::string& builtForDataFolder) {
    std::error_code error;
    for (const std::string& candidate :
         {executableFolder + "assets/", executableFolder + "../share/tavrolux/", builtForDataFolder}) {
        if (candidate.empty() || !std::filesystem::is_directory(candidate, error)) continue;
        // Resolves the ".." of the installed candidate, so "/opt/bin/../share/tavrolux/" becomes a
        // path under "/opt/share". If that fails the candidate is used as it stands, and either
        // way the result ends in a slash.
        std::string root = std::filesystem::weakly_canonical(candidate, error).string();
        if (error || root.empty()) root = candidate;
        return root.back() == '/' ? root : root + "/";
    }
    return {};
}

}  // namespace platform
