// Automation scripts as the headless runner takes them: parsed, and every wait and drag turned
// into frames.
#include "platform/headless/Script.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<platform::Command> commands;
    std::string error;
    if (!platform::parseScript(fuzzsupport::bytes(data, size), commands, error)) return 0;
    for (const platform::Command& c : commands) {
        if (c.kind == platform::CommandKind::Wait) (void)platform::framesForSeconds(c.numbers[0]);
        if (c.kind == platform::CommandKind::Drag) (void)platform::framesForSeconds(c.numbers[4]);
    }
    return 0;
}
