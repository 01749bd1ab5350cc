/*
 * Reads, writes and chooses the place of the desktop window from one run to the next. Stored
 * values are checked on loading, then weighed against the command line and the displays present
 * now. In the chosen place, `known` tells whether x and y may be used; width, height and
 * fullScreen count either way.
 */
#include "platform/common/WindowPlace.h"

#include <algorithm>

namespace platform {

namespace {

constexpr const char* kX = "Desktop_Window_X";
constexpr const char* kY = "Desktop_Window_Y";
constexpr const char* kWidth = "Desktop_Window_Width";
constexpr const char* kHeight = "Desktop_Window_Height";
constexpr const char* kFullScreen = "Desktop_Window_FullScreen";
constexpr int kLargest = 16384;

}  // namespace

WindowPlace loadWindowPlace(engine::KeyValueStore& store) {
    WindowPlace place;
    if (!store.contains(kWidth) || !store.contains(kHeight)) return place;
    int w = store.getInt(kWidth), h = store.getInt(kHeight);
    // A size outside 1 to 16384 rejects the whole record, position and full screen included. A
    // small one such as 200 x 100 passes and is raised to 320 x 240 below.
    if (w <= 0 || h <= 0 || w > kLargest || h > kLargest) return place;
    place.known = true;
    place.width = std::max(w, kSmallestWindowWidth);
    place.height = std::max(h, kSmallestWindowHeight);
    place.x = std::clamp(store.getInt(kX), -kLargest, kLargest);
    place.y = std::clamp(store.getInt(kY), -kLargest, kLargest);
    place.fullScreen = store.getBool(kFullScreen);
    return place;
}

bool saveWindowPlace(engine::KeyValueStore& store, const WindowPlace& place) {
    store.setInt(kX, place.x);
    store.setInt(kY, place.y);
    store.setInt(kWidth, place.width);
    store.setInt(kHeight, place.height);
    store.setBool(kFullScreen, place.fullScreen);
    return store.flush();
}

WindowPlace chooseWindowPlace(const WindowPlace& remembered, int givenWidth, int givenHeight, bool sizeGiven,
                              bool fullScreenGiven, const DisplayArea* displays, int displayCount, int visible) {
    WindowPlace place = remembered;
    if (sizeGiven || !remembered.known) {
        place.width = givenWidth;
        place.height = givenHeight;
    }
    if (fullScreenGiven) place.fullScreen = true;
    if (!remembered.known || sizeGiven) {
        place.known = false;  // centred
        return place;
    }
    // The title strip: the top `visible` pixels of the window, at least `visible` wide.
    bool onScreen = false;
    for (int i = 0; i < displayCount && !onScreen; ++i) {
        const DisplayArea& d = displays[i];
        int left = std::max(place.x, d.x), right = std::min(place.x + place.width, d.x + d.width);
        int top = std::max(place.y, d.y), bottom = std::min(place.y + visible, d.y + d.height);
        // With `visible` 64, an 800-wide window at x = 1900 on a 1920-wide display at 0 shows 20
        // pixels across and is centred instead; at x = 1800 it shows 120 and stays. Downwards 16
        // pixels are enough. With no displays the loop never runs, so the window is centred.
        onScreen = right - left >= visible && bottom - top >= std::min(visible, 16);
    }
    place.known = onScreen;
    return place;
}

}  // namespace platform
