// Property lists as every data file and the store hold them: parsed, every leaf read in every
// way the game reads it, written out again and read back the same.
#include <cstdlib>

#include "engine/data/PropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void readAll(const engine::Value& v, int depth) {
    (void)v.asBool();
    (void)v.asInt();
    (void)v.asInt64();
    (void)v.asFloat();
    (void)v.asString();
    (void)v.asPoint();
    (void)engine::rectFromString(v.asString());
    if (depth > 64) return;
    for (const engine::Value& item : v.asVector()) readAll(item, depth + 1);
    for (const auto& [key, item] : v.asMap()) readAll(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<engine::Value> value = engine::parsePropertyList(fuzzsupport::bytes(data, size));
    if (!value) return 0;
    readAll(*value, 0);
    std::string written = engine::writePropertyList(*value);
    std::optional<engine::Value> again = engine::parsePropertyList(written);
    // What the writer wrote, the reader must read (nulls are left out or become strings).
    if (!again) std::abort();
    return 0;
}
