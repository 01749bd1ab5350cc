// The part of a saved car's album picture the gallery shows, kept as a small thumbnail.
//
// An album picture is a whole 1024 x 768 screen, transparent but for the car. The gallery
// shows only the part that is not fully transparent (with a pixel of margin), so a page of
// six frames does not draw six screenfuls. Finding that part means decoding and scanning the
// whole picture; the thumbnail keeps the part's pixels and place, made the first time the car
// is shown, in `picture-cache/<album name>.thumb` beside the picture. It is used only while
// it names the size and CRC-32 of the album picture it was made from, so a car saved anew
// gets a new one.
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Image;
class Texture;
}

struct AlbumPart {
    engine::Texture* texture = nullptr;  // autoreleased; null when the part is empty
    engine::Rect part;                   // in the whole picture, pixels, origin top left
    engine::Size whole;                  // the whole picture's size in pixels
};

// The visible part of the album picture at `albumPath`, from its thumbnail, or from the
// picture itself (writing the thumbnail for next time). False when the picture cannot be
// read or decoded (the engine has logged why).
bool Load_Album_Part(const std::string& albumPath, AlbumPart& out);

// Writes the thumbnail of an album picture just saved as the PNG bytes `png` of `picture`, so
// even the first gallery visit reads no album picture whole.
void Keep_Album_Thumbnail(const std::string& albumPath, const engine::Image& picture, const std::string& png);

// Where the thumbnail of the album picture at `albumPath` is kept.
std::string Album_Thumbnail_Path(const std::string& albumPath);
