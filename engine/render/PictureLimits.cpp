/*
 * Reads the declared size straight out of a PNG's first 24 bytes and checks a size against the
 * side limit, so an oversized picture can be turned away before decoding.
 */
#include "engine/render/PictureLimits.h"

#include <cstring>
#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Bytes pass through unsigned char so that 0x80 and above do not sign-extend. Where long has 32
// bits, a top bit that is set gives a negative size, which pictureSizeAllowed refuses.
long bigEndian32(const char* p) {
    auto byte = [p](int i) { return static_cast<unsigned long>(static_cast<unsigned char>(p[i])); };
    return static_cast<long>(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
}

}  // namespace

bool pngHeaderSize(std::string_view png, long& width, long& height) {
    // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
    if (png.size() < 24 || std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8) != 0 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return false;
    width = bigEndian32(png.data() + 16);
    height = bigEndian32(png.data() + 20);
    return true;
}

bool pictureSizeAllowed(long width, long height, std::string_view name) {
    if (width >= 0 && height >= 0 && width <= kMaxPictureSide && height <= kMaxPictureSide) return true;
    log("Picture '%s' claims %ld x %ld pixels, more than %d on a side; not loaded", std::string(name).c_str(),
        width, height, kMaxPictureSide);
    return false;
}

}  // namespace engine
