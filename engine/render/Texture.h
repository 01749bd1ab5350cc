// A picture in memory: a premultiplied ARGB32 cairo image surface, one pixel per point.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/OpaqueSpans.h"

namespace engine {

namespace raster {
class Occupancy;
}

class Texture : public Ref {
public:
    // Loads a PNG or JPEG, from the asset build's derived copy when one was made from this very
    // file (PictureCache.h). Returns nullptr (and logs one line naming the file) when the file
    // is missing or unreadable. The returned texture is autoreleased.
    static Texture* createFromFile(const std::string& path);
    // Decodes a PNG or JPEG held in memory; `name` only appears in the log line of a failure.
    static Texture* createFromData(const std::string& data, const std::string& name);
    // The pixels of a PNG or JPEG held in memory as a new ARGB32 surface (the caller's
    // reference), nullptr and one log line when they cannot be decoded. Touches no shared
    // state, so tools may call it from several threads.
    static cairo_surface_t* decodeSurface(const std::string& data, const std::string& name);
    // The texture adds its own reference to `surface`; the caller keeps (and still has to
    // destroy) its own. Any cairo image format is accepted: non-ARGB32 surfaces are copied
    // into a new ARGB32 surface. Autoreleased; nullptr for a null or failed surface.
    static Texture* createWithSurface(cairo_surface_t* surface);
    // A fully transparent texture of the given size in pixels (at least 1 x 1). Autoreleased.
    static Texture* createEmpty(int width, int height);

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    cairo_surface_t* surface() const { return surface_; }

    // A number no other texture of this run has had: a new picture at a freed one's address
    // is not taken for it.
    uint64_t serial() const { return serial_; }

    // Bumped whenever the pixels change (render textures), so caches derived from the
    // pixels (tinted or pre-scaled copies) know they are stale.
    unsigned generation() const { return generation_; }
    void markDirty() {
        ++generation_;
        opaque_ = false;
        white_ = false;
    }

    // Every pixel has alpha 255: drawing it unblended at opacity 1 is a plain copy.
    // Known for loaded pictures; false once the pixels were changed (markDirty).
    bool isOpaque() const { return opaque_; }
    // Every pixel is white or a premultiplied shade of transparent white (r = g = b = a):
    // a tint then equals painting the tint colour through the picture's alpha.
    bool isWhite() const { return white_; }
    // Scans the pixels again to restore isOpaque / isWhite after a change.
    void analysePixels();
    // What analysePixels finds, for any ARGB32 surface.
    static void analyse(cairo_surface_t* surface, bool& opaque, bool& white);

    // Copies kept for the renderer, valid for the current generation. Tinted: the whole
    // picture with every colour channel multiplied by `tint` / 255. Scaled: the pixel
    // rectangle `source` (top-left origin) of the tinted picture resampled to
    // width x height pixels; nullptr until the same copy has been asked for twice in a row,
    // so a scale that changes every frame (an animation) never fills the cache.
    cairo_surface_t* tintedSurface(Color3B tint) const;
    cairo_surface_t* scaledSurface(Color3B tint, const Rect& source, int width, int height) const;

    // A turned copy: the sub-rectangle `source` of the tinted picture under the linear map
    // (a, b, c, d) (texel -> device pixel), drawn so that the map's translation `fraction`
    // (0..1 in x and y) and the whole-pixel offset (ox, oy) of the copy's pixel (0, 0) put
    // every texel where the map puts it.
    struct TurnedCopy {
        Color3B tint;
        Rect source;
        double a, b, c, d;
        double fx, fy;
        int ox, oy;
        cairo_surface_t* surface;  // owned by the texture
    };
    // The turned copy whose map is within a visible step of (a, b, c, d): both axes turned
    // less than about a quarter of a degree and stretched less than a thousandth apart.
    // nullptr when there is none. `slowTurn` tells whether the previous request for a turn of
    // this sub-rectangle was within one step of this one (a picture turning slowly or at
    // rest, for which a copy pays off), and `turnedBy` (`turnedByV`) how far its u (v) axis
    // has turned since, in radians (a picture turned whole turns both, one swaying sideways
    // only its upright); every call records this request for the next.
    const TurnedCopy* turnedCopy(Color3B tint, const Rect& source, double a, double b, double c, double d,
                                 bool* slowTurn, double* turnedBy = nullptr, double* turnedByV = nullptr) const;
    // The copies above as they stand, for a renderer planning a frame: nothing is made,
    // requested or counted as used. nullptr when there is none.
    cairo_surface_t* findScaledSurface(Color3B tint, const Rect& source, int width, int height) const;
    const TurnedCopy* findTurnedCopy(Color3B tint, const Rect& source, double a, double b, double c,
                                     double d) const;
    // Keeps `copy` (taking over its surface), dropping the least recently used when full.
    void keepTurnedCopy(const TurnedCopy& copy) const;
    // Where the picture is wholly clear or opaque (raster::Occupancy), for the loop that
    // resamples turned pictures; nullptr for the first two requests of each generation, so a
    // picture turned once or twice before its turned copy takes over is never scanned.
    const raster::Occupancy* occupancy() const;

    // Forgets every derived copy (tinted, scaled, turned), or only the turned ones: the next
    // draws start afresh.
    void dropCopies(bool onlyTurned = false) const;

    // The opaque runs of the picture's rows (a tint leaves them as they are), for the current
    // generation. nullptr the first time they are asked for in a generation: a picture whose
    // pixels change every frame (a painting board) is never scanned.
    const OpaqueSpans* opaqueSpans() const;

protected:
    explicit Texture(cairo_surface_t* surface);
    ~Texture() override;

private:
    struct Copies;

    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    unsigned generation_ = 0;
    uint64_t serial_ = 0;
    bool opaque_ = false;
    bool white_ = false;
    mutable std::unique_ptr<Copies> copies_;
    mutable std::unique_ptr<OpaqueSpans> spans_;
    mutable unsigned spansGeneration_ = 0;
    mutable bool spansAsked_ = false;
};

}  // namespace engine
