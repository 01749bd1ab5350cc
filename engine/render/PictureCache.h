// The derived copy of a picture file that the game reads instead of decoding PNG or JPEG.
//
// Inflating and unfiltering a PNG costs several times what the same pixels cost to copy. The
// asset build therefore writes, for every picture of the asset root, a copy in its
// `picture-cache/` folder: the premultiplied ARGB32 rows exactly as the picture's own decoder
// gives them, compressed with LZ4, together with what the renderer would otherwise scan the
// pixels for (opaque, white). The picture files stay the assets; a copy is used only while it
// names the size and CRC-32 of the file beside it, so a changed, missing or damaged copy means
// the picture file is decoded as before.
//
// File layout (little-endian): "TVPX", u32 version, u32 width, u32 height, u32 flags (bit 0
// opaque, bit 1 white), u64 source size, u32 source CRC-32, u32 payload size, payload (LZ4
// block of height * width * 4 bytes).
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

#include "engine/render/PictureLimits.h"

namespace engine::picturecache {

// Largest side and pixel count a copy may declare, those of the largest picture the game takes;
// larger ones are refused before any memory is set aside for them.
constexpr unsigned kMaxSide = kMaxPictureSide;
constexpr unsigned long long kMaxPixels = static_cast<unsigned long long>(kMaxSide) * kMaxSide;

// Where the copy of the picture file at `picturePath` lives: `<folder>/picture-cache/<name>.px`.
std::string pathFor(const std::string& picturePath);

// The CRC-32 of a picture file's bytes, as a copy records it.
unsigned sourceCrc(std::string_view source);

// The copy of `surface` (ARGB32) made from the picture file bytes `source`.
std::string encode(cairo_surface_t* surface, bool opaque, bool white, std::string_view source);

struct Decoded {
    cairo_surface_t* surface = nullptr;  // the caller's reference
    bool opaque = false;
    bool white = false;
};

// The pixels of a copy, when it is well formed and was made from exactly `source` (its size
// and CRC-32). Else false, and nothing to free.
bool decode(std::string_view copy, std::string_view source, Decoded& out);

// Whether `copy` was made from `source`, reading only its header.
bool matches(std::string_view copy, std::string_view source);

// The width and height in pixels the picture file at `path` declares, read from its header
// without decoding: a PNG's IHDR chunk (the first 24 bytes), a JPEG's frame marker (within its
// first 64 KB). False for a missing, unreadable or unknown file and for a size the decoder
// would refuse (larger than kMaxSide, or empty).
bool headerSize(const std::string& path, int& width, int& height);
// The same for the first bytes of a picture file held in memory.
bool headerSize(std::string_view start, int& width, int& height);

}  // namespace engine::picturecache
