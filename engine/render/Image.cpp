/*
 * Turns cairo's premultiplied ARGB32 pixels into straight RGBA bytes and back, and writes those
 * bytes as a PNG built by hand around zlib. Loading goes through a Texture, whose surface is then
 * un-premultiplied; makeTexture is the way back. Saving runs from saveToFile through encodePng,
 * which filters the rows, packs them and wraps the result in chunks. Pixel access here relies on
 * rgba_ holding exactly width_ * height_ * 4 bytes, so a caller that resizes it through data()
 * breaks the indexing.
 */
#include "engine/render/Image.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Most significant byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
void putBigEndian(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// The length counts the body alone, while the checksum covers type and body but not the length. An
// empty body still makes a chunk of 12 bytes.
void putChunk(std::string& out, const char type[4], const std::string& body) {
    putBigEndian(out, static_cast<uint32_t>(body.size()));
    std::string typed(type, 4);
    typed += body;
    out += typed;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    putBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

// Negative sizes become 0. The buffer is sized from the clamped members, which works because they
// are declared before rgba_ and so are set first.
Image::Image(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      rgba_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Image* Image::create(int width, int height) {
    auto* image = new Image(width, height);
    image->autorelease();
    return image;
}

Image* Image::createWithTexture(const Texture* texture) {
    if (!texture) return nullptr;
    // Drawing cairo still holds back must reach the surface's memory before it is read directly.
    cairo_surface_t* s = texture->surface();
    cairo_surface_flush(s);
    Image* image = create(texture->pixelsWide(), texture->pixelsHigh());
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // c * 255 / a, rounded, as c * reciprocal[a] >> 16: a division per pixel is the slow part
    // of a full-screen capture.
    static const auto reciprocal = [] {
        std::array<uint32_t, 256> r{};
        // For a = 128 this is 130560, so c = 64 gives (64 * 130560 + 32768) >> 16 = 128, which is
        // 127.5 rounded. The largest product, 255 * r[1] plus the rounding half, still fits in 32
        // bits. r[0] stays 0 and is not used, as clear pixels are skipped.
        for (uint32_t a = 1; a < 256; ++a) r[a] = (255u * 65536u + a / 2) / a;
        return r;
    }();
    uint8_t* out = image->rgba_.data();
    for (int y = 0; y < image->height_; ++y) {
        // Rows are found by the stride, which may be larger than width * 4.
        auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        // `out` moves on in the loop header, so a skipped clear pixel still takes up its four
        // bytes.
        for (int x = 0; x < image->width_; ++x, out += 4) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0) continue;  // stays transparent black
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (a < 255) {
                uint32_t k = reciprocal[a];
                // A channel larger than its alpha would come out above 255; the limit keeps the
                // narrowing to a byte from wrapping it.
                r = std::min<uint32_t>(255, (r * k + 32768) >> 16);
                g = std::min<uint32_t>(255, (g * k + 32768) >> 16);
                b = std::min<uint32_t>(255, (b * k + 32768) >> 16);
            }
            out[0] = static_cast<uint8_t>(r);
            out[1] = static_cast<uint8_t>(g);
            out[2] = static_cast<uint8_t>(b);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

Image* Image::createFromFile(const std::string& path) {
    Texture* texture = Texture::createFromFile(path);
    return texture ? createWithTexture(texture) : nullptr;
}

Color4B Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Image* Image::crop(int x, int y, int width, int height) const {
    Image* out = create(width, height);
    for (int row = 0; row < out->height_; ++row) {
        int sy = y + row;
        if (sy < 0 || sy >= height_) continue;
        // The columns of the new image that this one can fill. With x = -3, a crop 10 wide and an
        // image 5 wide, x0 is 3 and x1 is 8: source columns 0 to 4 land in columns 3 to 7. The
        // rest keeps the zeros it was created with.
        int x0 = std::max(0, -x);
        int x1 = std::min(out->width_, width_ - x);
        if (x1 <= x0) continue;
        std::memcpy(&out->rgba_[(static_cast<size_t>(row) * out->width_ + x0) * 4],
                    &rgba_[(static_cast<size_t>(sy) * width_ + x + x0) * 4], static_cast<size_t>(x1 - x0) * 4);
    }
    return out;
}

std::string Image::encodePng(bool withAlpha) const {
    const int channels = withAlpha ? 4 : 3;
    // Every row gets the "Sub" filter: each byte minus the same channel of the pixel on its
    // left, which shrinks flat areas without the cost of choosing filters.
    size_t rowBytes = static_cast<size_t>(width_) * channels;
    // One byte more a row, for the filter type that PNG puts before the row's pixels.
    std::string raw((rowBytes + 1) * height_, '\0');
    for (int y = 0; y < height_; ++y) {
        auto* out = reinterpret_cast<uint8_t*>(&raw[(rowBytes + 1) * y]);
        *out++ = 1;
        const uint8_t* in = &rgba_[static_cast<size_t>(y) * width_ * 4];
        if (withAlpha) {
            // The row is the picture's own bytes: one pass, a byte at a time, that the compiler
            // turns into wide subtractions.
            size_t first = std::min<size_t>(4, rowBytes);
            // The first pixel has no left neighbour and is stored as it is. Later differences wrap
            // modulo 256, as a decoder expects: 10 after 250 is stored as 16.
            std::memcpy(out, in, first);
            for (size_t i = first; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(in[i] - in[i - 4]);
            continue;
        }
        // Starts again at zero on each row, since the filter does not reach back into the row
        // above.
        uint8_t left[3] = {0, 0, 0};
        for (int x = 0; x < width_; ++x, in += 4) {
            for (int c = 0; c < 3; ++c) {
                *out++ = static_cast<uint8_t>(in[c] - left[c]);
                left[c] = in[c];
            }
        }
    }
    // compressBound gives the worst case; compress2 then sets packedSize to the bytes it wrote,
    // and the string is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), Z_BEST_SPEED);
    packed.resize(packedSize);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width_));
    putBigEndian(header, static_cast<uint32_t>(height_));
    header.push_back(8);                         // bits per channel
    header.push_back(withAlpha ? 6 : 2);         // RGBA or RGB
    // The explicit length matters: read as a C string, these zeros would append nothing.
    header.append("\0\0\0", 3);                  // deflate, adaptive filters, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    return png;
}

bool Image::saveToFile(const std::string& path, bool withAlpha) const {
    if (width_ <= 0 || height_ <= 0) {
        log("Image: not saving the empty image to '%s'", path.c_str());
        return false;
    }
    return FileUtils::shared().writeFileAtomically(path, encodePng(withAlpha));
}

Texture* Image::makeTexture() const {
    // An empty image gives a texture of at least one pixel a side, left transparent.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width_), std::max(1, height_));
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        const uint8_t* in = &rgba_[static_cast<size_t>(y) * width_ * 4];
        for (int x = 0; x < width_; ++x, in += 4) {
            uint32_t a = in[3];
            // Rounds to nearest: 200 at alpha 200 is 40127 / 255 = 157. The result cannot exceed
            // the alpha, which premultiplied pixels require.
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
        }
    }
    // Tells cairo the pixels were written behind its back, so it drops anything it cached of them.
    cairo_surface_mark_dirty(s);
    Texture* t = Texture::createWithSurface(s);
    // Gives up the reference this method got by creating the surface.
    cairo_surface_destroy(s);
    return t;
}

}  // namespace engine
