// Automation scripts: one command a line, '#' starts a comment. Points are logical (1024 x 768,
// origin lower left); the runner converts them to view pixels of the current window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class CommandKind {
    Window,       // window W H
    Lang,         // lang CODE
    Wait,         // wait SECONDS
    Frames,       // frames N
    Down,         // down ID X Y
    Move,         // move ID X Y
    Up,           // up ID X Y
    Tap,          // tap X Y
    Drag,         // drag X1 Y1 X2 Y2 SECONDS
    Back,         // back
    Background,   // background
    Foreground,   // foreground
    Host,         // host NAME [ARG]
    Shot,         // shot FILE
    Dump,         // dump FILE
    ExpectScene,  // expect-scene CLASS
    Key,          // key NAME down|up         (SDL key name; may hold blanks: "Keypad Enter")
    Pad,          // pad BUTTON down|up, or pad AXIS VALUE (SDL game-controller names)
    FocusLost,    // focus-lost
};

struct Command {
    CommandKind kind;
    int line = 0;                // 1-based line in the script
    std::vector<double> numbers; // the numeric arguments, in order
    std::string text;            // lang code, host name, file name or class name
    std::string argument;        // host argument (may hold blanks); "down" or "up" of key and pad;
                                 // empty when none (a pad axis has its value in numbers)
};

// False with `error` ("line N: ...") on the first line that is not a valid command.
bool parseScript(std::string_view text, std::vector<Command>& commands, std::string& error);

// Frames the virtual clock runs for `seconds` (60 a second, rounded to the nearest frame).
int framesForSeconds(double seconds);

}  // namespace platform
