/*
 * Keeps, next to each album picture, a small file with just its visible part, so that the whole
 * picture need not be decoded each time. Load_Album_Part tries that file first; when it is
 * missing, damaged or made from other bytes, it decodes the picture, cuts the part out and writes
 * the file anew. Keep_Album_Thumbnail writes the same format ahead of time from pixels already in
 * memory. The size and CRC of the picture's bytes tie the two files together, so a changed picture
 * makes its old thumbnail void without anyone deleting it.
 */
#include "Classes/storage/AlbumThumbnail.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Texture.h"

namespace {

// "TVTH", then little-endian u32: version, source size (low, high), source CRC-32, part
// left, top, width, height, whole width, height; then the part's picture copy (PictureCache.h)
// when the part is not empty.
constexpr char kMagic[4] = {'T', 'V', 'T', 'H'};
// Read_Thumbnail refuses any other number and the file is then made anew, so raise it whenever the
// layout changes.
constexpr uint32_t kVersion = 1;
constexpr size_t kFields = 10;
// 4 bytes of magic and ten 4-byte fields, 44 bytes in all.
constexpr size_t kHeaderSize = 4 + 4 * kFields;

// Writes the lowest byte first whatever the machine's own order: 0x0102 becomes 02 01 00 00.
void Put(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
uint32_t Get(const char* p) {
    uint32_t v = 0;
    // The step through unsigned char matters where char is signed: a byte 0xff would otherwise
    // spread ones over the higher bits.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// The bounding box of the pixels that are not fully transparent, grown by a pixel; empty
// (width 0) when there are none.
engine::Rect Visible_Part(cairo_surface_t* surface) {
    // Cairo may still hold pending drawing; the pixels may be read directly only after a flush.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    // The limits start inside out, so the first visible pixel sets all four, and right stays -1
    // when there is none.
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        // Rows lie stride bytes apart, which can be more than w * 4. Each pixel is one 32-bit
        // value with alpha in its top byte.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        int x = 0;
        while (x < w && (row[x] >> 24) == 0) ++x;
        if (x == w) continue;
        // Needs no lower bound: the pixel at x is known to be visible, so the scan stops there at
        // the latest.
        int last = w - 1;
        while ((row[last] >> 24) == 0) --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return {};
    // Visible columns 10 to 19 of a 100 wide picture become 9 to 20, a width of 12; at the
    // picture's edge the extra pixel is left out.
    left = std::max(0, left - 1);
    top = std::max(0, top - 1);
    right = std::min(w - 1, right + 1);
    bottom = std::min(h - 1, bottom + 1);
    return engine::Rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
                        static_cast<float>(bottom - top + 1));
}

// The thumbnail's part, when it was made from exactly `source`.
bool Read_Thumbnail(const std::string& thumb, const std::string& source, AlbumPart& out) {
    if (thumb.size() < kHeaderSize || std::memcmp(thumb.data(), kMagic, 4) != 0) return false;
    uint32_t f[kFields];
    for (size_t i = 0; i < kFields; ++i) f[i] = Get(thumb.data() + 4 + 4 * i);
    uint64_t size = f[1] | (static_cast<uint64_t>(f[2]) << 32);
    // The CRC has to run over the whole source, so it comes last, after the cheap comparisons have
    // passed.
    if (f[0] != kVersion || size != source.size() || f[3] != engine::picturecache::sourceCrc(source)) return false;
    uint32_t left = f[4], top = f[5], w = f[6], h = f[7], wholeW = f[8], wholeH = f[9];
    if (wholeW > engine::picturecache::kMaxSide || wholeH > engine::picturecache::kMaxSide || left + w > wholeW ||
        top + h > wholeH) {
        return false;
    }
    // From here on `out` is being filled although a later check may still fail; its content counts
    // only when the result is true.
    out.part = engine::Rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(w),
                            static_cast<float>(h));
    out.whole = engine::Size(static_cast<float>(wholeW), static_cast<float>(wholeH));
    out.texture = nullptr;
    // An empty part is a valid answer with a null texture, provided nothing follows the header.
    if (w == 0 || h == 0) return thumb.size() == kHeaderSize;
    engine::picturecache::Decoded decoded;
    if (!engine::picturecache::decode(std::string_view(thumb).substr(kHeaderSize), source, decoded)) return false;
    // The decoded picture must have the size the header promises, or the part would not match its
    // pixels.
    bool sized = cairo_image_surface_get_width(decoded.surface) == static_cast<int>(w) &&
                 cairo_image_surface_get_height(decoded.surface) == static_cast<int>(h);
    if (sized) out.texture = engine::Texture::createWithSurface(decoded.surface);
    // The surface that decode handed over is released here whether or not a texture was made from
    // it.
    cairo_surface_destroy(decoded.surface);
    return out.texture != nullptr;
}

// Written to a temporary file and renamed, as every file of the writable folder; a thumbnail
// that cannot be written only costs the next visit a decode, so it is not reported as a
// file of the game's.
void Write_Thumbnail(const std::string& path, const std::string& data) {
    std::error_code error;
    // An error here is not looked at, since a missing folder makes fopen fail just below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::string temporary = path + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    bool ok = f && std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail to reach the disk only now.
    if (f) ok = std::fclose(f) == 0 && ok;
    // The final name appears only once the data is complete, so a broken write never leaves half a
    // thumbnail under it.
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        engine::log("Gallery: could not keep the thumbnail %s", path.c_str());
    }
}

// The thumbnail of the part `part` of a picture of size `whole` made from the file bytes
// `source`; `cut` holds the part's pixels (null for an empty part).
std::string Thumbnail_Bytes(const std::string& source, const engine::Rect& part, engine::Size whole, cairo_surface_t* cut) {
    std::string thumb(kMagic, 4);
    Put(thumb, kVersion);
    Put(thumb, static_cast<uint32_t>(source.size()));
    // Widened before the shift, as shifting a 32-bit size_t by 32 would be undefined.
    Put(thumb, static_cast<uint32_t>(static_cast<uint64_t>(source.size()) >> 32));
    Put(thumb, engine::picturecache::sourceCrc(source));
    // All six are whole pixel counts held as floats, so the cast loses nothing; their order must
    // match f[4] to f[9] in Read_Thumbnail.
    for (float v : {part.origin.x, part.origin.y, part.size.width, part.size.height, whole.width, whole.height}) {
        Put(thumb, static_cast<uint32_t>(v));
    }
    if (cut) {
        bool opaque = false, white = false;
        // Finds the two flags that encode takes along with the pixels.
        engine::Texture::analyse(cut, opaque, white);
        thumb += engine::picturecache::encode(cut, opaque, white, source);
    }
    return thumb;
}

}  // namespace

// `png` must be the very bytes stored at `albumPath`: Load_Album_Part compares size and CRC with
// that file and would otherwise discard this thumbnail.
void Keep_Album_Thumbnail(const std::string& albumPath, const engine::Image& picture, const std::string& png) {
    // The part on the straight pixels' alpha, as Visible_Part finds it on premultiplied ones.
    const int w = picture.width(), h = picture.height();
    const uint8_t* rgba = picture.data().data();
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            // Pixels are four bytes in the order R, G, B, A, so the alpha is at offset 3.
            if (row[x * 4 + 3] == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = y;
        }
    }
    engine::Rect part;
    if (right >= 0) {
        left = std::max(0, left - 1), top = std::max(0, top - 1);
        right = std::min(w - 1, right + 1), bottom = std::min(h - 1, bottom + 1);
        part = engine::Rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
                            static_cast<float>(bottom - top + 1));
    }
    cairo_surface_t* cut = nullptr;
    // A fully transparent picture has no part to cut; its thumbnail is the header alone.
    if (part.size.width > 0) {
        engine::Texture* texture = picture.crop(left, top, right - left + 1, bottom - top + 1)->makeTexture();
        // Takes a reference of its own, so the pixels stay valid apart from the texture until the
        // destroy at the end.
        cut = cairo_surface_reference(texture->surface());
    }
    engine::Size whole(static_cast<float>(w), static_cast<float>(h));
    Write_Thumbnail(Album_Thumbnail_Path(albumPath), Thumbnail_Bytes(png, part, whole, cut));
    if (cut) cairo_surface_destroy(cut);
}

std::string Album_Thumbnail_Path(const std::string& albumPath) {
    std::filesystem::path p(albumPath);
    // "album/a.png" gives "album/picture-cache/a.png.thumb"; the old extension stays, so a.png and
    // a.jpg do not share a thumbnail.
    return (p.parent_path() / "picture-cache" / p.filename()).string() + ".thumb";
}

// False means the picture itself could not be read or decoded; a failed thumbnail write does not
// count. True can still come with a null texture, when nothing in the picture is visible.
bool Load_Album_Part(const std::string& albumPath, AlbumPart& out) {
    std::optional<std::string> source = engine::FileUtils::shared().readFile(albumPath);
    if (!source) return false;
    std::string thumbPath = Album_Thumbnail_Path(albumPath);
    if (std::optional<std::string> thumb = engine::FileUtils::shared().readFile(thumbPath)) {
        if (Read_Thumbnail(*thumb, *source, out)) return true;
    }
    // No usable thumbnail, so the whole picture is decoded after all.
    engine::Texture* whole = engine::Texture::createFromData(*source, albumPath);
    if (whole == nullptr) return false;
    engine::Rect part = Visible_Part(whole->surface());
    out.part = part;
    out.whole = whole->contentSize();
    out.texture = nullptr;

    cairo_surface_t* cut = nullptr;
    if (part.size.width > 0) {
        cut = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(part.size.width),
                                         static_cast<int>(part.size.height));
        cairo_t* cr = cairo_create(cut);
        // SOURCE copies the pixels with their alpha as they are, instead of blending them onto the
        // new surface.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // The negative offset brings the part's corner to the origin: a part starting at (9, 4) is
        // drawn from (-9, -4).
        cairo_set_source_surface(cr, whole->surface(), -part.origin.x, -part.origin.y);
        cairo_paint(cr);
        cairo_destroy(cr);
        out.texture = engine::Texture::createWithSurface(cut);
    }
    std::string thumb = Thumbnail_Bytes(*source, part, out.whole, cut);
    if (cut) cairo_surface_destroy(cut);
    Write_Thumbnail(thumbPath, thumb);
    return true;
}
