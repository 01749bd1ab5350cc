#include "engine/render/PictureCache.h"

#include <lz4.h>
#include <lz4hc.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <optional>

#include "engine/data/FileUtils.h"
#include "engine/render/PictureLimits.h"

namespace engine::picturecache {

namespace {

constexpr char kMagic[4] = {'T', 'V', 'P', 'X'};
constexpr uint32_t kVersion = 1;
// Magic, four 32-bit fields, the 64-bit source size, the source CRC and the payload size: 36
// bytes, summed by hand because the fields are written one by one without struct padding.
constexpr size_t kHeaderSize = 4 + 4 * 4 + 8 + 4 + 4;
constexpr uint32_t kOpaque = 1, kWhite = 2;

struct Header {
    uint32_t version = 0, width = 0, height = 0, flags = 0;
    uint64_t sourceSize = 0;
    uint32_t sourceCrc = 0, payloadSize = 0;
};

// Writes the low byte first on every machine: a 32-bit 258 becomes 2, 1, 0, 0.
template <class T>
void put(std::string& out, T v) {
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

template <class T>
T get(const char* p) {
    T v = 0;
    // Going through unsigned char keeps bytes of 0x80 and up from being sign-extended over the
    // higher bits.
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// The payload must fill the rest of the copy exactly, so a truncated copy or one with trailing
// bytes is refused. The product of the sides is taken in 64 bits to avoid overflow. On false, h
// may be partly filled.
bool readHeader(std::string_view copy, Header& h) {
    if (copy.size() < kHeaderSize || std::memcmp(copy.data(), kMagic, 4) != 0) return false;
    const char* p = copy.data() + 4;
    h.version = get<uint32_t>(p);
    h.width = get<uint32_t>(p + 4);
    h.height = get<uint32_t>(p + 8);
    h.flags = get<uint32_t>(p + 12);
    h.sourceSize = get<uint64_t>(p + 16);
    h.sourceCrc = get<uint32_t>(p + 24);
    h.payloadSize = get<uint32_t>(p + 28);
    return h.version == kVersion && h.width > 0 && h.height > 0 && h.width <= kMaxSide && h.height <= kMaxSide &&
           static_cast<unsigned long long>(h.width) * h.height <= kMaxPixels &&
           h.payloadSize == copy.size() - kHeaderSize;
}

// A JPEG's frame header: the first start-of-frame marker (FFC0..FFCF, but FFC4, FFC8 and FFCC,
// which are tables) after the segments before it; its body holds the precision, then the
// height and width, big-endian.
bool jpegHeaderSize(std::string_view jpeg, long& width, long& height) {
    auto byte = [&jpeg](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(jpeg[i])); };
    if (jpeg.size() < 4 || byte(0) != 0xff || byte(1) != 0xd8) return false;
    size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (byte(at) != 0xff) return false;
        unsigned marker = byte(at + 1);
        if (marker == 0xff) {  // fill byte before a marker
            ++at;
            continue;
        }
        // Markers without a length: TEM and the restart markers; the end of the picture or the
        // start of the scan data before any frame marker means there is none.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return false;
        size_t length = byte(at + 2) << 8 | byte(at + 3);
        if (length < 2) return false;
        bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 7 || at + 9 > jpeg.size()) return false;
            height = static_cast<long>(byte(at + 5) << 8 | byte(at + 6));
            width = static_cast<long>(byte(at + 7) << 8 | byte(at + 8));
            return true;
        }
        at += 2 + length;
    }
    return false;
}

bool sameSource(const Header& h, std::string_view source) {
    // The size is compared first, so a source of another length is rejected without computing its
    // CRC.
    return h.sourceSize == source.size() && h.sourceCrc == sourceCrc(source);
}

}  // namespace

std::string pathFor(const std::string& picturePath) {
    std::filesystem::path p(picturePath);
    // "art/star.png" gives "art/picture-cache/star.png.px". Keeping the old extension separates it
    // from the copy of "star.jpg".
    return (p.parent_path() / "picture-cache" / p.filename()).string() + ".px";
}

unsigned sourceCrc(std::string_view source) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt: large files go in pieces.
    for (size_t at = 0; at < source.size();) {
        size_t n = std::min<size_t>(source.size() - at, 1u << 30);
        // Passing the running value back in makes the result equal to one CRC over the whole
        // source; an empty source gives 0.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(source.data() + at), static_cast<uInt>(n));
        at += n;
    }
    return static_cast<unsigned>(crc);
}

std::string encode(cairo_surface_t* surface, bool opaque, bool white, std::string_view source) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows packed tightly (cairo pads ARGB32 rows to nothing, but say so rather than rely on it).
    std::string raw(static_cast<size_t>(w) * h * 4, '\0');
    for (int y = 0; y < h; ++y) {
        std::memcpy(&raw[static_cast<size_t>(y) * w * 4], data + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(w) * 4);
    }
    std::string packed(static_cast<size_t>(LZ4_compressBound(static_cast<int>(raw.size()))), '\0');
    // The high-compression packer costs time once, at build time; unpacking is as fast.
    int n = LZ4_compress_HC(raw.data(), packed.data(), static_cast<int>(raw.size()), static_cast<int>(packed.size()),
                            LZ4HC_CLEVEL_DEFAULT);
    packed.resize(n > 0 ? static_cast<size_t>(n) : 0);

    std::string out(kMagic, 4);
    put<uint32_t>(out, kVersion);
    put<uint32_t>(out, static_cast<uint32_t>(w));
    put<uint32_t>(out, static_cast<uint32_t>(h));
    // The two flags are stored as the caller passed them, without looking at the pixels.
    put<uint32_t>(out, (opaque ? kOpaque : 0) | (white ? kWhite : 0));
    put<uint64_t>(out, source.size());
    put<uint32_t>(out, sourceCrc(source));
    put<uint32_t>(out, static_cast<uint32_t>(packed.size()));
    out += packed;
    return out;
}

bool matches(std::string_view copy, std::string_view source) {
    Header h;
    return readHeader(copy, h) && sameSource(h, source);
}

bool decode(std::string_view copy, std::string_view source, Decoded& out) {
    Header h;
    if (!readHeader(copy, h) || !sameSource(h, source)) return false;
    int w = static_cast<int>(h.width), ht = static_cast<int>(h.height);
    // The unpacked rows are used in place, so cairo's stride has to equal the tight one written by
    // encode.
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) != w * 4) return false;
    // Unpacked straight into memory of our own: a cairo surface would be cleared first, and
    // clearing a picture costs about what unpacking it does.
    const int size = w * ht * 4;
    auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    if (!pixels) return false;
    int n = LZ4_decompress_safe(copy.data() + kHeaderSize, reinterpret_cast<char*>(pixels),
                                static_cast<int>(h.payloadSize), size);
    // LZ4 returns a negative number for malformed data, and a short result would leave pixels
    // unset, so just the exact size is accepted.
    if (n != size) {
        std::free(pixels);
        return false;
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, ht, w * 4);
    // Cairo identifies user data by the key's address, hence a static. Once attached, the buffer
    // is freed along with the surface.
    static cairo_user_data_key_t ownedPixels;
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &ownedPixels, pixels, std::free) != CAIRO_STATUS_SUCCESS) {
        // The free callback is not attached on this path, so the buffer is released by hand, after
        // the surface that points into it.
        cairo_surface_destroy(s);
        std::free(pixels);
        return false;
    }
    // out is written on success alone, and the caller receives the surface's reference and must
    // destroy it.
    out.surface = s;
    out.opaque = (h.flags & kOpaque) != 0;
    out.white = (h.flags & kWhite) != 0;
    return true;
}

bool headerSize(std::string_view start, int& width, int& height) {
    long w = 0, h = 0;
    if (!pngHeaderSize(start, w, h) && !jpegHeaderSize(start, w, h)) return false;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool headerSize(const std::string& path, int& width, int& height) {
    FileUtils& files = FileUtils::shared();
    std::optional<std::string> start = files.readFileStart(path, 24);
    if (!start) return false;
    if (headerSize(std::string_view(*start), width, height)) return true;
    // A JPEG's frame marker comes after its tables and any EXIF block, mostly within the first
    // few KB; 64 KB is the longest segment there can be.
    if (start->size() < 2 || (*start)[0] != '\xff') return false;
    start = files.readFileStart(path, 64 * 1024 + 16);
    return start && headerSize(std::string_view(*start), width, height);
}

}  // namespace engine::picturecache
