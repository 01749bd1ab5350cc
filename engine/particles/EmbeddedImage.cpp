/*
 * Turns the text of an embedded picture into a cairo surface in three steps: base64 to bytes,
 * inflation if the bytes look compressed, then PNG decoding. Each step reports failure through an
 * empty result, and decodeEmbeddedImage() stops at the first one. Both the inflated size and the
 * picture's dimensions are limited, because a short text can describe a huge picture.
 */
#include "engine/particles/EmbeddedImage.h"

#include <zlib.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/PictureLimits.h"

namespace engine {

namespace {

// The 6-bit value of a base64 symbol, 0 to 63, or -1 for a character outside the alphabet. '='
// also gives -1, so decodeBase64() handles padding before it asks.
int base64Value(char ch) {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    if (ch == '+') return 62;
    if (ch == '/') return 63;
    return -1;
}

bool isSpace(char ch) { return ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t'; }

bool looksCompressed(std::string_view d) {
    if (d.size() >= 2 && static_cast<unsigned char>(d[0]) == 0x1f && static_cast<unsigned char>(d[1]) == 0x8b)
        return true;  // gzip
    if (d.size() >= 2) {
        unsigned cmf = static_cast<unsigned char>(d[0]);
        unsigned flg = static_cast<unsigned char>(d[1]);
        // The low four bits of the first byte must be 8 (deflate), and the two bytes read as a
        // big-endian number must divide by 31. For 0x78 0x9c that is 30876 = 31 * 996. A PNG
        // starts with 0x89, whose low bits are 9, so it is never taken for zlib data.
        return (cmf & 0x0f) == 8 && (cmf * 256 + flg) % 31 == 0;  // zlib header check
    }
    return false;
}

// A few bytes compressed can inflate to gigabytes. The largest picture the game takes, stored
// without compression, is below this.
constexpr size_t kMaxInflatedBytes = (static_cast<size_t>(kMaxPictureSide) * kMaxPictureSide * 4) * 5 / 4;

struct PngReader {
    std::string_view data;
    size_t offset = 0;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // `offset` never passes the end, so the subtraction cannot wrap. A request is filled
    // completely or refused, which makes a truncated PNG fail.
    if (reader->data.size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<std::string> decodeBase64(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    int symbols = 0;
    int padding = 0;
    for (char ch : text) {
        if (isSpace(ch)) continue;
        if (ch == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        if (padding > 0) return std::nullopt;  // data after padding
        int value = base64Value(ch);
        if (value < 0) return std::nullopt;
        ++symbols;
        // Each symbol adds six bits at the bottom, and a byte leaves as soon as eight are waiting.
        // For "TWFu", T (19) and W (22) give 1238 in 12 bits; shifting right by 4 yields 77, 'M',
        // and four bits wait for the next symbol. Older bits fall off the top of the unsigned
        // buffer harmlessly.
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    // Padding is optional but must complete a group of four if present: "TQ" and "TQ==" both give
    // "M", while "TQ=" fails. One symbol left over holds six bits, too few for a byte. Empty text
    // passes and gives an empty string.
    if (padding > 2 || (padding > 0 && symbols % 4 != 0) || symbols % 4 == 1) return std::nullopt;
    return out;
}

std::optional<std::string> inflateIfCompressed(std::string_view data) {
    if (!looksCompressed(data)) return std::string(data);
    z_stream stream{};
    // 15 + 32: a 32 KiB window, gzip or zlib header detected by zlib itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
    // zlib declares its input pointer non-const by default; inflate() only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - stream.avail_out);
        // Checked after each chunk, so the output passes the limit by at most one chunk before the
        // loop ends.
        if (out.size() > kMaxInflatedBytes) {
            log("Embedded picture inflates to more than %zu bytes; not used", kMaxInflatedBytes);
            status = Z_DATA_ERROR;
            break;
        }
        // Input is used up and zlib had room to write more, yet the end marker has not come.
        // Status stays Z_OK, which the check after the loop rejects.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;  // truncated
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

cairo_surface_t* surfaceFromPngBytes(std::string_view png) {
    long width = 0, height = 0;
    // The size comes from the header, so an oversized picture is refused before cairo allocates
    // its pixels.
    if (!pngHeaderSize(png, width, height) || !pictureSizeAllowed(width, height, "(embedded picture)")) return nullptr;
    PngReader reader{png};
    cairo_surface_t* loaded = cairo_image_surface_create_from_png_stream(readPng, &reader);
    // cairo reports failure through a surface in an error state, not a null pointer, and that
    // surface must be destroyed too.
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return nullptr;
    }
    if (cairo_image_surface_get_format(loaded) == CAIRO_FORMAT_ARGB32) return loaded;
    // Pictures without alpha (RGB24, A8) become ARGB32, the only format textures take.
    int w = cairo_image_surface_get_width(loaded);
    int h = cairo_image_surface_get_height(loaded);
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, loaded, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(loaded);
    return argb;
}

cairo_surface_t* decodeEmbeddedImage(std::string_view base64Text) {
    auto raw = decodeBase64(base64Text);
    if (!raw) return nullptr;
    auto png = inflateIfCompressed(*raw);
    if (!png) return nullptr;
    return surfaceFromPngBytes(*png);
}

}  // namespace engine
