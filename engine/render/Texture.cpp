#include "engine/render/Texture.h"

#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/PictureCache.h"
#include "engine/render/PictureLimits.h"
#include "engine/render/Raster.h"

namespace engine {

namespace {

// Cairo reads PNG through a callback; this one walks a string in memory.
struct PngReader {
    const std::string* data;
    size_t offset;
};

cairo_status_t readPngChunk(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (r->offset + length > r->data->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data->data() + r->offset, length);
    r->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// `refused` is set (and the reason logged) when the picture is too large to decode.
cairo_surface_t* decodePng(const std::string& data, const std::string& name, bool& refused) {
    long width = 0, height = 0;
    if (!pngHeaderSize(data, width, height)) return nullptr;
    if (!pictureSizeAllowed(width, height, name)) {
        refused = true;
        return nullptr;
    }
    PngReader reader{&data, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readPngChunk, &reader);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void onJpegError(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(e->jump, 1);
}

// Decodes straight into the ARGB32 surface. Kept free of objects with destructors, because
// libjpeg reports errors by longjmp.
cairo_surface_t* decodeJpeg(const unsigned char* bytes, size_t size, const char* name, bool& refused) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    error.manager.output_message = [](j_common_ptr) {};
    cairo_surface_t* volatile surface = nullptr;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface) cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!pictureSizeAllowed(static_cast<long>(info.image_width), static_cast<long>(info.image_height), name)) {
        refused = true;
        longjmp(error.jump, 1);
    }
#ifdef JCS_EXTENSIONS
    // ARGB32 is stored B, G, R, A in memory on little-endian machines.
    info.out_color_space = JCS_EXT_BGRA;
#else
    info.out_color_space = JCS_RGB;
#endif
    jpeg_start_decompress(&info);
    int w = static_cast<int>(info.output_width);
    int h = static_cast<int>(info.output_height);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) longjmp(error.jump, 1);
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
#ifndef JCS_EXTENSIONS
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
#endif
    while (info.output_scanline < info.output_height) {
        unsigned char* line = pixels + static_cast<size_t>(info.output_scanline) * stride;
#ifdef JCS_EXTENSIONS
        JSAMPROW rows[1] = {line};
        jpeg_read_scanlines(&info, rows, 1);
#else
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        auto* out = reinterpret_cast<uint32_t*>(line);
        for (int x = 0; x < w; ++x) {
            out[x] = 0xff000000u | (uint32_t(row[x * 3]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) |
                     row[x * 3 + 2];
        }
#endif
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Returns an ARGB32 surface with the pixels of `s`, taking over the caller's reference.
cairo_surface_t* toArgb32(cairo_surface_t* s) {
    if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32) return s;
    int w = cairo_image_surface_get_width(s);
    int h = cairo_image_surface_get_height(s);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return out;
}

bool isPng(const std::string& d) { return d.size() >= 8 && std::memcmp(d.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool isJpeg(const std::string& d) {
    return d.size() >= 3 && static_cast<unsigned char>(d[0]) == 0xff &&
           static_cast<unsigned char>(d[1]) == 0xd8 && static_cast<unsigned char>(d[2]) == 0xff;
}

uint32_t multiplyPixel(uint32_t p, uint32_t tr, uint32_t tg, uint32_t tb) {
    // Exact rounding of c * t / 255, so white (255) times the tint gives the tint itself.
    auto mul = [](uint32_t c, uint32_t t) {
        uint32_t v = c * t + 128;
        return (v + (v >> 8)) >> 8;
    };
    uint32_t a = p >> 24;
    uint32_t r = mul((p >> 16) & 0xff, tr);
    uint32_t g = mul((p >> 8) & 0xff, tg);
    uint32_t b = mul(p & 0xff, tb);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

namespace {

// The turn of each axis and its length, of a texel -> device linear map.
struct AxisTurns {
    double angleU, angleV, lengthU, lengthV;
};
AxisTurns axisTurns(double a, double b, double c, double d) {
    return {std::atan2(b, a), std::atan2(d, c), std::hypot(a, b), std::hypot(c, d)};
}
double angleApart(double x, double y) {
    double d = std::fabs(x - y);
    return std::min(d, 2 * 3.14159265358979323846 - d);
}
// Within `turn` radians on both axes, and stretched less than a thousandth.
bool closeTurns(const AxisTurns& p, const AxisTurns& q, double turn) {
    return angleApart(p.angleU, q.angleU) <= turn && angleApart(p.angleV, q.angleV) <= turn &&
           std::fabs(p.lengthU - q.lengthU) <= 1e-3 * std::max(p.lengthU, q.lengthU) &&
           std::fabs(p.lengthV - q.lengthV) <= 1e-3 * std::max(p.lengthV, q.lengthV);
}
// Half a visible step: a copy is used up to a quarter of a degree from the turn it was made
// at, so a picture turning slowly is drawn again about every half degree.
constexpr double kQuarterDegree = 0.25 * 3.14159265358979323846 / 180;

}  // namespace

// Derived copies of one texture. A tinted copy is small and used every frame by every sprite
// of that colour (colour panels show 35 tints of one picture), so many are kept; scaled
// copies are larger and only pay off for scales that stay put.
struct Texture::Copies {
    struct Tinted {
        unsigned generation;
        Color3B tint;
        cairo_surface_t* surface;
        unsigned long lastUse;
    };
    struct Scaled {
        unsigned generation;
        Color3B tint;
        Rect source;
        int width;
        int height;
        cairo_surface_t* surface;
        unsigned long lastUse;
    };
    static constexpr size_t kMaxTinted = 64;
    // A full-screen picture tinted in many colours must not hold dozens of frames' worth.
    static constexpr size_t kMaxTintedBytes = 16u << 20;
    // An atlas shows many of its parts shrunk at once (the main screen's character: a dozen
    // limbs, each at one or two sizes as it breathes), so scaled copies are counted by the
    // dozen, within the pixels of eight full frames a texture.
    static constexpr size_t kMaxScaled = 32;
    static constexpr long kMaxScaledPixels = 8L * 1024 * 768;
    // A copy used within this many requests is still in use; when all are, no copy is
    // evicted and the new one is not made (an atlas with many scaled regions would
    // otherwise remake copies every frame).
    static constexpr unsigned long kInUseTicks = 32;

    std::vector<Tinted> tinted;
    std::vector<Scaled> scaled;
    struct Turned {
        unsigned generation;
        TurnedCopy copy;
        unsigned long lastUse;
    };
    // A few turned copies a sub-rectangle: a picture shown at one angle (a turned button, a
    // popup board on its side) or turning slowly (a sun disc) keeps one or two. The parts of
    // one atlas turning each their own way (the character's limbs) keep their own, within
    // four of the largest turned copies the renderer makes (1.6 Mpx) a texture.
    static constexpr size_t kMaxTurnedEach = 4;
    static constexpr size_t kMaxTurned = 32;
    static constexpr long kMaxTurnedPixels = 4L * 1600000;
    std::vector<Turned> turned;
    struct TurnRequest {
        Color3B tint;
        Rect source;
        double a, b, c, d;
    };
    std::vector<TurnRequest> lastTurns;  // the last request of each sub-rectangle, few
    // Scaled copies asked for once but not made yet (their surface is null); a second
    // request makes the copy. Few, so a scale animation only churns this short list.
    std::vector<Scaled> pending;
    static constexpr size_t kMaxPending = 16;
    unsigned long clock = 0;
    // The occupancy map of one generation, made at its kOccupancyAfter-th request.
    static constexpr int kOccupancyAfter = 3;
    unsigned occupancyGeneration = 0;
    int occupancyRequests = 0;
    std::unique_ptr<raster::Occupancy> occupancy;

    // The kept copies of pixel generation `generation` for these, or null.
    Scaled* findScaled(unsigned generation, Color3B tint, const Rect& source, int width, int height);
    Turned* findTurned(unsigned generation, Color3B tint, const Rect& source, const AxisTurns& want);

    ~Copies() {
        for (auto& t : tinted) cairo_surface_destroy(t.surface);
        for (auto& s : scaled) cairo_surface_destroy(s.surface);
        for (auto& t : turned) cairo_surface_destroy(t.copy.surface);
    }
};

Texture::Texture(cairo_surface_t* surface) : surface_(surface) {
    static std::atomic<uint64_t> lastSerial{0};
    serial_ = ++lastSerial;
    width_ = cairo_image_surface_get_width(surface);
    height_ = cairo_image_surface_get_height(surface);
}

Texture::~Texture() {
    copies_.reset();
    cairo_surface_destroy(surface_);
}

namespace {

bool readWhole(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

Texture* Texture::createFromFile(const std::string& path) {
    std::string data;
    if (!readWhole(path, data)) {
        log("Texture: cannot open picture file '%s'", path.c_str());
        return nullptr;
    }
    // The build's derived copy, when it was made from exactly these bytes.
    std::string copy;
    picturecache::Decoded fast;
    if (readWhole(picturecache::pathFor(path), copy) && picturecache::decode(copy, data, fast)) {
        auto* t = new Texture(fast.surface);
        t->opaque_ = fast.opaque;
        t->white_ = fast.white;
        t->autorelease();
        return t;
    }
    return createFromData(data, path);
}

cairo_surface_t* Texture::decodeSurface(const std::string& data, const std::string& name) {
    cairo_surface_t* s = nullptr;
    bool refused = false;
    if (isPng(data)) {
        s = decodePng(data, name, refused);
    } else if (isJpeg(data)) {
        s = decodeJpeg(reinterpret_cast<const unsigned char*>(data.data()), data.size(), name.c_str(), refused);
    } else {
        log("Texture: '%s' is neither PNG nor JPEG", name.c_str());
        return nullptr;
    }
    if (!s) {
        if (!refused) log("Texture: cannot decode picture file '%s'", name.c_str());
        return nullptr;
    }
    return toArgb32(s);
}

Texture* Texture::createFromData(const std::string& data, const std::string& name) {
    cairo_surface_t* s = decodeSurface(data, name);
    if (!s) return nullptr;
    auto* t = new Texture(s);
    t->analysePixels();
    t->autorelease();
    return t;
}

Texture* Texture::createWithSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        log("Texture: no usable surface");
        return nullptr;
    }
    cairo_surface_flush(surface);
    auto* t = new Texture(toArgb32(cairo_surface_reference(surface)));
    t->analysePixels();
    t->autorelease();
    return t;
}

Texture* Texture::createEmpty(int width, int height) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
    auto* t = new Texture(s);
    t->autorelease();
    return t;
}

void Texture::analyse(cairo_surface_t* surface, bool& opaque, bool& white) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    opaque = true;
    white = true;
    for (int y = 0; y < height && (opaque || white); ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            opaque = opaque && a == 255;
            white = white && ((p >> 16) & 0xff) == a && ((p >> 8) & 0xff) == a && (p & 0xff) == a;
        }
    }
}

void Texture::analysePixels() { analyse(surface_, opaque_, white_); }

cairo_surface_t* Texture::tintedSurface(Color3B tint) const {
    if (tint == Color3B::white()) return surface_;
    if (!copies_) copies_ = std::make_unique<Copies>();
    Copies& c = *copies_;
    ++c.clock;
    for (auto& t : c.tinted) {
        if (t.tint == tint && t.generation == generation_) {
            t.lastUse = c.clock;
            return t.surface;
        }
    }
    cairo_surface_flush(surface_);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    const unsigned char* src = cairo_image_surface_get_data(surface_);
    unsigned char* dst = cairo_image_surface_get_data(out);
    int srcStride = cairo_image_surface_get_stride(surface_);
    int dstStride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < height_; ++y) {
        auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * srcStride);
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * dstStride);
        for (int x = 0; x < width_; ++x) d[x] = multiplyPixel(s[x], tint.r, tint.g, tint.b);
    }
    cairo_surface_mark_dirty(out);

    // Stale copies (older generations) go first, then the least recently used.
    std::erase_if(c.tinted, [&](const Copies::Tinted& t) {
        if (t.generation == generation_) return false;
        cairo_surface_destroy(t.surface);
        return true;
    });
    size_t bytes = static_cast<size_t>(width_) * height_ * 4;
    while (!c.tinted.empty() &&
           (c.tinted.size() >= Copies::kMaxTinted || (c.tinted.size() + 1) * bytes > Copies::kMaxTintedBytes)) {
        auto oldest = std::min_element(c.tinted.begin(), c.tinted.end(),
                                       [](auto& a, auto& b) { return a.lastUse < b.lastUse; });
        cairo_surface_destroy(oldest->surface);
        c.tinted.erase(oldest);
    }
    c.tinted.push_back({generation_, tint, out, c.clock});
    return out;
}

cairo_surface_t* Texture::scaledSurface(Color3B tint, const Rect& source, int width, int height) const {
    if (width <= 0 || height <= 0) return nullptr;
    if (!copies_) copies_ = std::make_unique<Copies>();
    Copies& c = *copies_;
    ++c.clock;
    auto same = [&](const Copies::Scaled& s) {
        return s.generation == generation_ && s.tint == tint && s.source == source &&
               s.width == width && s.height == height;
    };
    if (Copies::Scaled* kept = c.findScaled(generation_, tint, source, width, height)) {
        kept->lastUse = c.clock;
        return kept->surface;
    }
    auto asked = std::find_if(c.pending.begin(), c.pending.end(), same);
    if (asked == c.pending.end()) {
        if (c.pending.size() >= Copies::kMaxPending) c.pending.erase(c.pending.begin());
        c.pending.push_back({generation_, tint, source, width, height, nullptr, c.clock});
        return nullptr;
    }
    c.pending.erase(asked);
    std::erase_if(c.scaled, [&](const Copies::Scaled& s) {
        if (s.generation == generation_) return false;
        cairo_surface_destroy(s.surface);
        return true;
    });
    auto pixels = [](const Copies::Scaled& s) { return static_cast<long>(s.width) * s.height; };
    long kept = 0;
    for (const auto& s : c.scaled) kept += pixels(s);
    const long wanted = static_cast<long>(width) * height;
    while (!c.scaled.empty() &&
           (c.scaled.size() >= Copies::kMaxScaled || kept + wanted > Copies::kMaxScaledPixels)) {
        auto oldest = std::min_element(c.scaled.begin(), c.scaled.end(),
                                       [](auto& a, auto& b) { return a.lastUse < b.lastUse; });
        if (c.clock - oldest->lastUse < Copies::kInUseTicks) return nullptr;
        kept -= pixels(*oldest);
        cairo_surface_destroy(oldest->surface);
        c.scaled.erase(oldest);
    }

    cairo_surface_t* from = tintedSurface(tint);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, width / source.size.width, height / source.size.height);
    cairo_translate(cr, -source.origin.x, -source.origin.y);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_t* p = cairo_get_source(cr);
    // Made once, so the better (and for shrinking, box-averaging) filter is affordable here.
    cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, source.origin.x, source.origin.y, source.size.width, source.size.height);
    cairo_fill(cr);
    cairo_destroy(cr);

    c.scaled.push_back({generation_, tint, source, width, height, out, c.clock});
    return out;
}

const Texture::TurnedCopy* Texture::turnedCopy(Color3B tint, const Rect& source, double a, double b, double c,
                                               double d, bool* slowTurn, double* turnedBy, double* turnedByV) const {
    if (!copies_) copies_ = std::make_unique<Copies>();
    Copies& k = *copies_;
    ++k.clock;
    AxisTurns want = axisTurns(a, b, c, d);
    std::erase_if(k.turned, [&](const Copies::Turned& t) {
        if (t.generation == generation_) return false;
        cairo_surface_destroy(t.copy.surface);
        return true;
    });
    Copies::Turned* kept = k.findTurned(generation_, tint, source, want);
    if (kept != nullptr) kept->lastUse = k.clock;
    auto last = std::find_if(k.lastTurns.begin(), k.lastTurns.end(),
                             [&](const Copies::TurnRequest& r) { return r.tint == tint && r.source == source; });
    AxisTurns was = last != k.lastTurns.end() ? axisTurns(last->a, last->b, last->c, last->d) : want;
    bool slow = last != k.lastTurns.end() && closeTurns(want, was, 2 * kQuarterDegree);
    if (!slow) was = want;
    if (turnedBy) *turnedBy = std::remainder(want.angleU - was.angleU, 2 * 3.14159265358979323846);
    if (turnedByV) *turnedByV = std::remainder(want.angleV - was.angleV, 2 * 3.14159265358979323846);
    if (last == k.lastTurns.end()) {
        if (k.lastTurns.size() >= Copies::kMaxPending) k.lastTurns.erase(k.lastTurns.begin());
        k.lastTurns.push_back({tint, source, a, b, c, d});
    } else {
        *last = {tint, source, a, b, c, d};
    }
    if (slowTurn) *slowTurn = slow;
    return kept != nullptr ? &kept->copy : nullptr;
}

Texture::Copies::Turned* Texture::Copies::findTurned(unsigned generation, Color3B tint, const Rect& source,
                                                     const AxisTurns& want) {
    for (auto& t : turned) {
        if (t.generation == generation && t.copy.tint == tint && t.copy.source == source &&
            closeTurns(want, axisTurns(t.copy.a, t.copy.b, t.copy.c, t.copy.d), kQuarterDegree)) {
            return &t;
        }
    }
    return nullptr;
}

Texture::Copies::Scaled* Texture::Copies::findScaled(unsigned generation, Color3B tint, const Rect& source, int width,
                                                     int height) {
    for (auto& s : scaled) {
        if (s.generation == generation && s.tint == tint && s.source == source && s.width == width &&
            s.height == height) {
            return &s;
        }
    }
    return nullptr;
}

const Texture::TurnedCopy* Texture::findTurnedCopy(Color3B tint, const Rect& source, double a, double b, double c,
                                                   double d) const {
    Copies::Turned* kept = copies_ ? copies_->findTurned(generation_, tint, source, axisTurns(a, b, c, d)) : nullptr;
    return kept != nullptr ? &kept->copy : nullptr;
}

cairo_surface_t* Texture::findScaledSurface(Color3B tint, const Rect& source, int width, int height) const {
    Copies::Scaled* kept = copies_ ? copies_->findScaled(generation_, tint, source, width, height) : nullptr;
    return kept != nullptr ? kept->surface : nullptr;
}

const OpaqueSpans* Texture::opaqueSpans() const {
    if (spansGeneration_ != generation_) {
        spans_.reset();
        spansAsked_ = false;
        spansGeneration_ = generation_;
    }
    if (!spans_) {
        if (opaque_) {
            spans_ = std::make_unique<OpaqueSpans>(OpaqueSpans::whole(width_, height_));
        } else if (!spansAsked_) {
            spansAsked_ = true;
            return nullptr;
        } else {
            spans_ = std::make_unique<OpaqueSpans>(OpaqueSpans::scan(surface_));
        }
    }
    return spans_.get();
}

const raster::Occupancy* Texture::occupancy() const {
    if (!copies_) copies_ = std::make_unique<Copies>();
    Copies& k = *copies_;
    if (k.occupancyGeneration != generation_) {
        k.occupancy.reset();
        k.occupancyGeneration = generation_;
        k.occupancyRequests = 0;
    }
    if (!k.occupancy && ++k.occupancyRequests >= Copies::kOccupancyAfter) {
        cairo_surface_flush(surface_);
        k.occupancy = std::make_unique<raster::Occupancy>(
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_)),
            cairo_image_surface_get_stride(surface_) / 4, width_, height_);
    }
    return k.occupancy.get();
}

void Texture::dropCopies(bool onlyTurned) const {
    if (!onlyTurned || !copies_) {
        copies_.reset();
        return;
    }
    for (auto& t : copies_->turned) cairo_surface_destroy(t.copy.surface);
    copies_->turned.clear();
    copies_->lastTurns.clear();
}

void Texture::keepTurnedCopy(const TurnedCopy& copy) const {
    if (!copies_) copies_ = std::make_unique<Copies>();
    Copies& k = *copies_;
    auto pixels = [](const Copies::Turned& t) {
        return static_cast<long>(cairo_image_surface_get_width(t.copy.surface)) *
               cairo_image_surface_get_height(t.copy.surface);
    };
    auto sameSource = [&](const Copies::Turned& t) { return t.copy.tint == copy.tint && t.copy.source == copy.source; };
    // Drops the least recently used copy of those `among` picks; returns its pixels.
    auto dropOldest = [&](auto among) -> long {
        auto oldest = k.turned.end();
        for (auto t = k.turned.begin(); t != k.turned.end(); ++t) {
            if (among(*t) && (oldest == k.turned.end() || t->lastUse < oldest->lastUse)) oldest = t;
        }
        if (oldest == k.turned.end()) return 0;
        long dropped = pixels(*oldest);
        cairo_surface_destroy(oldest->copy.surface);
        k.turned.erase(oldest);
        return dropped;
    };
    if (static_cast<size_t>(std::count_if(k.turned.begin(), k.turned.end(), sameSource)) >= Copies::kMaxTurnedEach) {
        dropOldest(sameSource);
    }
    const long wanted = static_cast<long>(cairo_image_surface_get_width(copy.surface)) *
                        cairo_image_surface_get_height(copy.surface);
    long kept = 0;
    for (const auto& t : k.turned) kept += pixels(t);
    while (!k.turned.empty() && (k.turned.size() >= Copies::kMaxTurned || kept + wanted > Copies::kMaxTurnedPixels)) {
        kept -= dropOldest([](const Copies::Turned&) { return true; });
    }
    k.turned.push_back({generation_, copy, k.clock});
}

}  // namespace engine
