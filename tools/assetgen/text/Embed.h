// Pictures carried inside particle files: PNG bytes, gzip-compressed, as base64 text (the form
// particle-design tools write under "textureImageData").
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

namespace textgen {

// The PNG bytes of a surface (cairo's encoder: the same pixels give the same bytes).
std::string pngBytes(cairo_surface_t* surface);

// gzip member with no name and a zero time stamp, so the bytes repeat.
std::string gzipBytes(std::string_view data);

std::string base64(std::string_view data);

}  // namespace textgen
