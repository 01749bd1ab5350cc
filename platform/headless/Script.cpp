/*
 * Turns script text into a list of checked commands, or stops at the first bad line with a
 * message. A line loses its comment, its first word is looked up in a table, and the table row
 * says how many numbers and what kind of text to take from the rest. Numbers pass a range check
 * before any text is read; host, key, pad and lang then get handling of their own. Whatever is
 * still left on the line at the end is an error.
 */
#include "platform/headless/Script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/host/Device.h"

namespace platform {

namespace {

struct Shape {
    CommandKind kind;
    int numbers;     // numeric arguments
    bool text;       // one word or the rest of the line follows the numbers
    bool restOfLine; // the text is the rest of the line (file names with blanks)
};

// The transparent std::less<> lets parseScript look up a string_view without first building a
// string.
const std::map<std::string, Shape, std::less<>>& shapes() {
    static const std::map<std::string, Shape, std::less<>> table = {
        {"window", {CommandKind::Window, 2, false, false}},
        {"lang", {CommandKind::Lang, 0, true, false}},
        {"wait", {CommandKind::Wait, 1, false, false}},
        {"frames", {CommandKind::Frames, 1, false, false}},
        {"down", {CommandKind::Down, 3, false, false}},
        {"move", {CommandKind::Move, 3, false, false}},
        {"up", {CommandKind::Up, 3, false, false}},
        {"tap", {CommandKind::Tap, 2, false, false}},
        {"drag", {CommandKind::Drag, 5, false, false}},
        {"back", {CommandKind::Back, 0, false, false}},
        {"background", {CommandKind::Background, 0, false, false}},
        {"foreground", {CommandKind::Foreground, 0, false, false}},
        {"host", {CommandKind::Host, 0, true, false}},
        {"shot", {CommandKind::Shot, 0, true, true}},
        {"dump", {CommandKind::Dump, 0, true, true}},
        {"expect-scene", {CommandKind::ExpectScene, 0, true, false}},
        {"key", {CommandKind::Key, 0, true, true}},
        {"pad", {CommandKind::Pad, 0, true, true}},
        {"focus-lost", {CommandKind::FocusLost, 0, false, false}},
    };
    return table;
}

// Returns a narrower view of the same characters, so the text behind it must outlive the result.
// The casts matter: std::isspace is undefined for a negative char, which UTF-8 bytes can be.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Takes the next blank-separated word off the front of `rest`.
std::string_view nextWord(std::string_view& rest) {
    // Leading blanks go first, so an empty word can only mean that nothing is left on the line.
    rest = trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// The whole word must be a number: "12px" stops early at 'p' and is refused. std::from_chars takes
// no leading plus, so it is removed here, and it does accept "inf" and "nan", which isfinite turns
// away. Use `out` only when the result is true.
bool toNumber(std::string_view word, double& out) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return !word.empty() && ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

bool isWhole(double v) { return v == std::floor(v); }

// Checks the ranges the numbers must lie in; an empty string when they are fine.
std::string checkNumbers(CommandKind kind, const std::vector<double>& n) {
    // Indexes `n` without looking at its size, so it may only run once all the numbers of the
    // command's shape have been read.
    switch (kind) {
        case CommandKind::Window:
            if (!isWhole(n[0]) || !isWhole(n[1]) || n[0] < 1 || n[1] < 1 || n[0] > 16384 || n[1] > 16384)
                return "window needs two whole pixel sizes from 1 to 16384";
            break;
        case CommandKind::Wait:
            // A day of 86400 s is 5184000 frames at 60 a second, the same ceiling the frames
            // command has.
            if (n[0] < 0 || n[0] > 86400) return "wait needs seconds from 0 to 86400";
            break;
        case CommandKind::Frames:
            if (!isWhole(n[0]) || n[0] < 0 || n[0] > 5184000) return "frames needs a whole count from 0";
            break;
        case CommandKind::Down:
        case CommandKind::Move:
        case CommandKind::Up:
            if (!isWhole(n[0]) || n[0] < 0 || n[0] > 1000) return "the touch id must be a whole number from 0 to 1000";
            break;
        case CommandKind::Drag:
            // The fifth number is the duration; the four coordinates before it are not limited.
            if (n[4] < 0 || n[4] > 3600) return "drag needs seconds from 0 to 3600";
            break;
        default:
            break;
    }
    return {};
}

}  // namespace

// Halves round away from zero: 0.01 s is 0.6 of a frame and gives 1, while 0.008 s is 0.48 and
// gives 0.
int framesForSeconds(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }

// After a failure `commands` still holds the lines parsed before the bad one, so check the result
// before using it. `error` is left alone on success.
bool parseScript(std::string_view text, std::vector<Command>& commands, std::string& error) {
    commands.clear();
    std::istringstream lines{std::string(text)};
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        // Counted before empty and comment lines are skipped, so the number matches the line in
        // the file.
        ++lineNumber;
        std::string_view line(raw);
        // The cut is made at the first '#' wherever it stands, so a file name cannot contain one.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;

        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why + " (" + std::string(line) + ")";
            return false;
        };
        // `rest` and `name` are views into `raw`, which the next getline overwrites; whatever a
        // command keeps is copied into its own strings.
        std::string_view rest = line;
        std::string_view name = nextWord(rest);
        auto found = shapes().find(name);
        if (found == shapes().end()) return fail("unknown command '" + std::string(name) + "'");
        const Shape& shape = found->second;

        Command command{shape.kind, lineNumber, {}, {}, {}};
        for (int i = 0; i < shape.numbers; ++i) {
            double v = 0;
            std::string_view word = nextWord(rest);
            if (word.empty()) return fail(std::string(name) + " needs " + std::to_string(shape.numbers) + " numbers");
            if (!toNumber(word, v)) return fail("'" + std::string(word) + "' is not a number");
            command.numbers.push_back(v);
        }
        if (std::string why = checkNumbers(shape.kind, command.numbers); !why.empty()) return fail(why);
        if (shape.text) {
            // Emptying `rest` marks the line as used up for the leftover check below.
            if (shape.restOfLine) command.text = std::string(trim(rest)), rest = {};
            else command.text = std::string(nextWord(rest));
            if (command.text.empty()) return fail(std::string(name) + " needs a name");
        }
        // The argument is optional and may hold blanks: "host open a b" gives the text "open" and
        // the argument "a b".
        if (shape.kind == CommandKind::Host) command.argument = std::string(trim(rest)), rest = {};
        if (shape.kind == CommandKind::Key || shape.kind == CommandKind::Pad) {
            // The last word says what happens; the words before it name the key.
            std::string_view all = command.text;
            // For "key Keypad Enter down" the last blank splits the text into "Keypad Enter" and
            // "down". The text is already trimmed, so a word always follows that blank.
            std::size_t blank = all.find_last_of(" \t");
            if (blank == std::string_view::npos) return fail(std::string(name) + " needs a name and down or up");
            // A copy: `all` views the text that is replaced on the next line.
            std::string what(all.substr(blank + 1));
            command.text = std::string(trim(all.substr(0, blank)));
            double value = 0;
            if (what == "down" || what == "up") {
                command.argument = what;
            } else if (shape.kind == CommandKind::Pad && toNumber(what, value) && value >= -1 && value <= 1) {
                // An axis line such as "pad leftx 0.5" leaves the argument empty; that is how it
                // differs from a button line.
                command.numbers.push_back(value);
            } else {
                return fail(shape.kind == CommandKind::Pad ? "pad needs down, up or an axis value from -1 to 1"
                                                          : "key needs down or up");
            }
        }
        // Only the language derived from the text is measured; the command keeps the text as
        // written.
        if (shape.kind == CommandKind::Lang && engine::languageOfLocale(command.text).size() != 2)
            return fail("lang needs a two-letter language code");
        // Catches surplus words, as in "tap 10 20 30".
        if (!trim(rest).empty()) return fail("too many arguments");
        commands.push_back(std::move(command));
    }
    return true;
}

}  // namespace platform
