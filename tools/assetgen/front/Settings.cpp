// The settings panel of the main screen: the gear that fans out the sound switch and the share
// button. The two sound pictures swap on one item, so they share one size.
#include "front/Buttons.h"
#include "front/Picture.h"

namespace assetgen::front {

using namespace palette;

void addSettingsPictures(PictureList& out) {
    const std::string sheet = "buttons";
    constexpr int kSize = 90;
    out.push_back(discButton("sb_setting.png", kSize, kOrange, iconGear, sheet, 0.7));
    out.push_back(discButton("sb_sound-on.png", kSize, kBlue, [](cairo_t* cr, double x, double y, double s, double lw) {
        iconSpeaker(cr, x, y, s, lw, true);
    }, sheet, 0.68));
    out.push_back(discButton("sb_sound-off.png", kSize, kGrey, [](cairo_t* cr, double x, double y, double s, double lw) {
        iconSpeaker(cr, x, y, s, lw, false);
    }, sheet, 0.68));
    out.push_back(discButton("sb_share.png", kSize, kGreen, iconShare, sheet, 0.66));
}

}  // namespace assetgen::front
