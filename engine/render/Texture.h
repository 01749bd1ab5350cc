// A picture in memory: a premultiplied ARGB32 cairo image surface, one pixel per point.
#pragma once

#include <cairo.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Texture : public Ref {
public:
    // Loads a PNG or JPEG. Returns nullptr (and logs one line naming the file) when the file
    // is missing or unreadable. The returned texture is autoreleased.
    static Texture* createFromFile(const std::string& path);
    // Takes one reference to `surface` (must be CAIRO_FORMAT_ARGB32). Autoreleased.
    static Texture* createWithSurface(cairo_surface_t* surface);

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    cairo_surface_t* surface() const { return surface_; }

    // Bumped whenever the pixels change (render textures), so caches derived from the
    // pixels (tinted or pre-scaled copies) know they are stale.
    unsigned generation() const { return generation_; }
    void markDirty() { ++generation_; }

protected:
    explicit Texture(cairo_surface_t* surface);
    ~Texture() override;

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    unsigned generation_ = 0;
};

}  // namespace engine
