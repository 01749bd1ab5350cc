// Pictures carried inside particle files: base64 text of a PNG, usually gzip or zlib compressed.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Decodes base64, skipping white space (files wrap long lines). Empty on a character outside
// the alphabet or a broken length.
std::optional<std::string> decodeBase64(std::string_view text);

// Inflates gzip or zlib data; data that is neither (a plain PNG) comes back unchanged.
// Empty when the compressed stream is broken.
std::optional<std::string> inflateIfCompressed(std::string_view data);

// PNG bytes to a new ARGB32 surface (the caller owns it), or nullptr when they are no PNG.
cairo_surface_t* surfaceFromPngBytes(std::string_view png);

// The whole chain, from the text of an embedded image to a surface; nullptr on any failure.
cairo_surface_t* decodeEmbeddedImage(std::string_view base64Text);

}  // namespace engine
