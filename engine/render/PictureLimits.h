// The largest picture the game takes. Nothing it shows is wider or higher than 2048 pixels; a
// file that claims more (a broken or hostile header) would take gigabytes and seconds to
// decode, so it is refused from its header, before any pixel is read.
#pragma once

#include <string_view>

namespace engine {

constexpr int kMaxPictureSide = 4096;  // pixels

// The width and height a PNG's header (its first chunk) declares; false when the bytes do
// not start with a PNG signature and header chunk.
bool pngHeaderSize(std::string_view png, long& width, long& height);

// True when a picture of that many pixels may be decoded; else one log line naming it.
bool pictureSizeAllowed(long width, long height, std::string_view name);

}  // namespace engine
