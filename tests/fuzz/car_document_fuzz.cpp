// Car design documents as the gallery and the design scene reopen them: whatever the file
// holds, what is read stays on the board, finite, at most one record a sticker slot, and names
// asset pictures only.
#include <cmath>
#include <cstdlib>

#include "Classes/storage/CarDocument.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::folder();
    std::optional<CarDesign> design = ParseCarDocument(fuzzsupport::bytes(data, size), "Dorsk_Car_0.xml");
    if (!design) return 0;
    check(design->stickers.size() <= static_cast<size_t>(kStickerSlotCount));
    for (const StickerRecord& s : design->stickers) {
        check(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.scaleX) && std::isfinite(s.scaleY) &&
              std::isfinite(s.rotation));
        check(s.fileName.empty() || Is_Asset_Name(s.fileName));
    }
    for (const TyreRecord& t : design->tyres) {
        check(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.scaleX) && std::isfinite(t.scaleY));
        check(t.fileName.empty() || Is_Asset_Name(t.fileName));
    }
    return 0;
}
