// One picture the design generator writes: its file name, pixel size and how to draw it on a
// fresh transparent canvas of that size. Each family of pictures adds its list.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen::design {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::function<void(cairo_t*)> draw;
    std::string sheet;  // which contact sheet shows it
};

using PictureList = std::vector<Picture>;

void addBoardPictures(PictureList& out);    // background, boards
void addPatternPictures(PictureList& out);  // overlays, hint tabs, car selection cards
void addToolPictures(PictureList& out);     // top bar, pencils, brushes, sizes, settings bar
void addStickerPictures(PictureList& out);  // stickers and lights with every frame
void addTyrePictures(PictureList& out);     // tyre looks, panel items, hint

}  // namespace assetgen::design
