/*
 * Turns key, button and stick names into engine key presses and releases, back presses and
 * full-screen switches. A name is looked up in a table; game keys go to hold, which tells the
 * driver only when a key's set of sources stops or starts being empty, and other meanings go to
 * hostAction, which acts once per press. Sources are strings such as "key:left" or "pad0:dpleft",
 * so releaseWhere can pick out what one controller holds. A release has to arrive with the same
 * name and pad number as its press.
 */
#include "platform/common/KeyInput.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform {

using engine::Key;
using Kind = KeyMeaning::Kind;

namespace {

struct Entry {
    // lookUp lowers only the name it is asked for, so an entry with a capital letter would never
    // match.
    std::string_view name;  // lower case
    KeyMeaning meaning;
};

constexpr KeyMeaning game(Key key) { return {Kind::GameKey, key}; }

const std::vector<Entry>& keyTable() {
    static const std::vector<Entry> table = {
        {"left", game(Key::Left)},         {"right", game(Key::Right)},       {"up", game(Key::Up)},
        {"down", game(Key::Down)},         {"space", game(Key::Space)},       {"return", game(Key::Enter)},
        {"keypad enter", game(Key::Enter)}, {"a", game(Key::A)},               {"d", game(Key::D)},
        {"h", game(Key::H)},               {"n", game(Key::N)},               {"p", game(Key::P)},
        {"w", game(Key::W)},               {"pause", game(Key::Pause)},       {"f12", game(Key::F12)},
        {"pageup", game(Key::PageUp)},     {"pagedown", game(Key::PageDown)}, {"escape", {Kind::Back}},
        {"backspace", {Kind::Back}},       {"ac back", {Kind::Back}},         {"f11", {Kind::FullScreen}},
    };
    return table;
}

const std::vector<Entry>& padTable() {
    static const std::vector<Entry> table = {
        {"a", game(Key::Space)},           {"b", {Kind::Back}},                  {"x", game(Key::H)},
        {"y", game(Key::N)},               {"start", game(Key::P)},              {"leftshoulder", game(Key::PageUp)},
        {"rightshoulder", game(Key::PageDown)}, {"dpleft", game(Key::Left)},     {"dpright", game(Key::Right)},
        {"dpup", game(Key::Up)},           {"dpdown", game(Key::Down)},
    };
    return table;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which a plain char can have for bytes above
    // 127; hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<KeyMeaning> lookUp(const std::vector<Entry>& table, std::string_view name) {
    std::string wanted = lower(name);
    for (const Entry& e : table) {
        if (e.name == wanted) return e.meaning;
    }
    return std::nullopt;
}

// The colon closes the number, so the prefix "pad1:" that padRemoved matches does not also match
// "pad10:a".
std::string padSource(int pad) { return "pad" + std::to_string(pad) + ":"; }

}  // namespace

std::optional<KeyMeaning> meaningOfKeyName(std::string_view sdlKeyName) { return lookUp(keyTable(), sdlKeyName); }

std::optional<KeyMeaning> meaningOfPadButton(std::string_view sdlButtonName) {
    return lookUp(padTable(), sdlButtonName);
}

KeyInput::KeyInput(EngineDriver& driver, std::function<void()> fullScreen)
    : driver_(driver), fullScreen_(std::move(fullScreen)) {}

bool KeyInput::isHeld(Key key) const {
    auto it = holders_.find(key);
    // hold leaves an empty set in the map after the last release, so finding the key is not
    // enough.
    return it != holders_.end() && !it->second.empty();
}

void KeyInput::hold(Key key, const std::string& source, bool down) {
    std::set<std::string>& sources = holders_[key];
    if (down) {
        bool first = sources.empty();
        if (!sources.insert(source).second) return;  // a repeat
        if (first) driver_.keyDown(key);
    } else {
        // A release without a known press, such as one arriving after focusLost has already let
        // the key go, must not send a second keyUp.
        if (sources.erase(source) == 0) return;
        if (sources.empty()) driver_.keyUp(key);
    }
}

namespace {

// Applies a meaning that is not a game key: acts on the press only, once until released.
bool hostAction(const KeyMeaning& meaning, const std::string& source, bool down, std::set<std::string>& held,
                EngineDriver& driver, const std::function<void()>& fullScreen) {
    // The release only forgets the source, which lets the next press act again.
    if (!down) {
        held.erase(source);
        return true;
    }
    if (!held.insert(source).second) return true;
    if (meaning.kind == Kind::Back) driver.backKey();
    else if (fullScreen) fullScreen();
    return true;
}

}  // namespace

bool KeyInput::key(std::string_view sdlKeyName, bool down) {
    std::optional<KeyMeaning> meaning = meaningOfKeyName(sdlKeyName);
    if (!meaning) return false;
    // The lowered name goes into the source, so "Left" going down and "left" coming up are the
    // same key.
    std::string source = "key:" + lower(sdlKeyName);
    if (meaning->kind != Kind::GameKey) return hostAction(*meaning, source, down, downSources_, driver_, fullScreen_);
    hold(meaning->key, source, down);
    return true;
}

bool KeyInput::padButton(int pad, std::string_view sdlButtonName, bool down) {
    std::optional<KeyMeaning> meaning = meaningOfPadButton(sdlButtonName);
    if (!meaning) return false;
    std::string source = padSource(pad) + lower(sdlButtonName);
    if (meaning->kind != Kind::GameKey) return hostAction(*meaning, source, down, downSources_, driver_, fullScreen_);
    hold(meaning->key, source, down);
    return true;
}

bool KeyInput::padAxis(int pad, std::string_view sdlAxisName, double value) {
    if (lower(sdlAxisName) != "leftx") return false;
    std::string left = padSource(pad) + "leftx-", right = padSource(pad) + "leftx+";
    auto held = [this](Key key, const std::string& source) {
        auto it = holders_.find(key);
        return it != holders_.end() && it->second.count(source) != 0;
    };
    bool leftHeld = held(Key::Left, left), rightHeld = held(Key::Right, right);
    // Release first, so a stick thrown from one side to the other never holds both.
    if (leftHeld && value > -kStickRelease) hold(Key::Left, left, false);
    if (rightHeld && value < kStickRelease) hold(Key::Right, right, false);
    // Between the two thresholds nothing changes: 0.6 presses Right, 0.4 keeps it held, 0.2
    // releases it. A stick thrown straight from 0.6 to -0.6 releases Right above and then presses
    // Left here.
    if (value <= -kStickPress) hold(Key::Left, left, true);
    if (value >= kStickPress) hold(Key::Right, right, true);
    return true;
}

void KeyInput::releaseWhere(const std::function<bool(const std::string& source)>& match) {
    for (auto& [key, sources] : holders_) {
        // hold erases from the set being walked, which would invalidate the loop's iterator, so
        // the matching names are copied out first.
        std::vector<std::string> going;
        for (const std::string& s : sources) {
            if (match(s)) going.push_back(s);
        }
        for (const std::string& s : going) hold(key, s, false);
    }
    // These sources need no driver call, only forgetting. One left behind would make the next
    // press of that key look like a repeat and be ignored.
    for (auto it = downSources_.begin(); it != downSources_.end();) {
        it = match(*it) ? downSources_.erase(it) : std::next(it);
    }
}

void KeyInput::padRemoved(int pad) {
    std::string prefix = padSource(pad);
    releaseWhere([&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
}

void KeyInput::focusLost() {
    releaseWhere([](const std::string&) { return true; });
    driver_.focusLost();
}

}  // namespace platform
