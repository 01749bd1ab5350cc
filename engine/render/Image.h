// A picture as plain straight (not premultiplied) RGBA bytes, rows from the top, as image
// files hold them: pixel access, cropping and PNG saving with alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Texture;

class Image : public Ref {
public:
    // A transparent image of width x height pixels (0 x 0 allowed). Autoreleased.
    static Image* create(int width, int height);
    // The texture's pixels, un-premultiplied. Autoreleased; nullptr for a null texture.
    static Image* createWithTexture(const Texture* texture);
    // Loads a PNG or JPEG; nullptr and one log line naming the file when it cannot.
    static Image* createFromFile(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    // width * height * 4 bytes: R, G, B, A per pixel, rows from the top.
    const std::vector<uint8_t>& data() const { return rgba_; }
    std::vector<uint8_t>& data() { return rgba_; }

    // Image coordinates: origin top left. Outside the image: transparent black / ignored.
    Color4B pixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);

    // The rectangle (image coordinates, origin top left) as a new image of exactly its size;
    // parts outside this image are transparent. Autoreleased.
    Image* crop(int x, int y, int width, int height) const;

    // PNG, 8-bit RGBA with alpha (or RGB without it), written atomically: a temporary file
    // in the same folder renamed over `path`. False, with a log line, when it fails; an
    // older file at `path` is then kept.
    bool saveToFile(const std::string& path, bool withAlpha = true) const;
    std::string encodePng(bool withAlpha = true) const;

    // A texture of these pixels (premultiplied). Autoreleased.
    Texture* makeTexture() const;

protected:
    Image(int width, int height);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace engine
