// One picture the front generator writes: its file name, pixel size and how to draw it on a
// fresh transparent canvas of that size. Each screen adds its list.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen::front {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::function<void(cairo_t*)> draw;  // image coordinates: origin top left, y down, 1 px = 1 point
    std::string sheet;                   // the contact sheet that shows it
};

using PictureList = std::vector<Picture>;

void addSplashPictures(PictureList& out);
void addMainScreenPictures(PictureList& out);    // landscape, car group, trees, clouds, buttons
void addLanguagePictures(PictureList& out);      // flags, language buttons, popup box and close
void addSettingsPictures(PictureList& out);      // settings panel of the main screen
void addCarSelectionPictures(PictureList& out);  // background, page arrows, home and language
void addGalleryPictures(PictureList& out);       // frame, buttons, message board
void addPopupPictures(PictureList& out);         // veils, yes / no, level button
void addLoadingPictures(PictureList& out);       // GO button, loading screen and its cars
void addLevelPictures(PictureList& out);         // level controls, help arrow, pause and complete popups

}  // namespace assetgen::front
