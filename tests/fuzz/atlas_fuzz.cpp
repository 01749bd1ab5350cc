// Texture atlas text of the skeleton: read, and every region looked up by its name.
#include "engine/skeleton/Atlas.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<engine::Atlas> atlas = engine::parseAtlas(fuzzsupport::bytes(data, size), error);
    if (!atlas) return 0;
    for (const engine::AtlasRegion& region : atlas->regions) {
        if (atlas->findRegion(region.name) == nullptr) std::abort();
        if (region.page < 0 || region.page >= static_cast<int>(atlas->pages.size())) std::abort();
    }
    return 0;
}
