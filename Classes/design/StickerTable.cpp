/*
 * Answers questions about a sticker number from one constant table, and builds or parses picture
 * names by a shared naming pattern. Frame lists take their length from the table, so a count there
 * must match the numbered pictures that exist.
 */
#include "Classes/design/StickerTable.h"

#include <array>
#include <cctype>

namespace {

struct StickerInfo {
    int frames;
    // Must not be null, since StickerSound builds a std::string from it; silence is "".
    const char* sound;
};

// Index = sticker number; entry 0 unused.
constexpr std::array<StickerInfo, 34> kStickers{{
    {0, ""},
    {0, ""}, {19, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""},
    {10, "Sticker_Sound_9.mp3"}, {8, ""}, {9, "Sticker_Sound_11.mp3"}, {10, ""}, {0, ""},
    {8, "Sticker_Sound_14.mp3"}, {0, ""}, {0, ""}, {8, ""}, {8, "Sticker_Sound_18.mp3"},
    {0, "Sticker_Sound_19.mp3"}, {10, "Sticker_Sound_20.mp3"}, {0, ""}, {0, ""},
    {8, "Sticker_Sound_23.mp3"}, {8, "Sticker_Sound_24.mp3"},
    // Lights.
    {2, ""}, {2, ""}, {2, ""}, {2, ""}, {2, ""}, {2, ""},
    {2, "Car_ambulance siren tap.mp3"}, {11, "Car_Ambulance 2.mp3"}, {4, "Car_helicopter.mp3"},
}};

constexpr std::size_t kPrefixLength = 18;  // "Ph1_Panel_Sticker_"

// Tested before the cast to size_t, so a negative number never becomes a huge index.
bool Known(int number) { return number >= 1 && number < static_cast<int>(kStickers.size()); }

}  // namespace

std::string StickerPicture(int number) {
    std::string base = "Ph1_Panel_Sticker_" + std::to_string(number);
    // Lights have no plain picture name and start on frame 1: 24 gives "..._24.png", 25 gives
    // "..._25_1.png".
    return number >= kFirstLight ? base + "_1.png" : base + ".png";
}

int StickerFrameCount(int number) { return Known(number) ? kStickers[static_cast<size_t>(number)].frames : 0; }

std::vector<std::string> StickerFrames(int number) {
    std::vector<std::string> frames;
    for (int k = 1; k <= StickerFrameCount(number); ++k) {
        frames.push_back("Ph1_Panel_Sticker_" + std::to_string(number) + "_" + std::to_string(k) + ".png");
    }
    return frames;
}

std::string StickerSound(int number) { return Known(number) ? kStickers[static_cast<size_t>(number)].sound : ""; }

int StickerNumberFromName(const std::string& spriteName) {
    auto digit = [&](std::size_t i) {
        // The bounds test lets short names yield 0, and the cast keeps isdigit defined for
        // negative chars.
        return i < spriteName.size() && std::isdigit(static_cast<unsigned char>(spriteName[i]));
    };
    if (!digit(kPrefixLength)) return 0;
    int number = spriteName[kPrefixLength] - '0';
    // "..._25_1.png" gives 2, then 2 * 10 + 5 = 25; "..._9.png" stays 9.
    if (digit(kPrefixLength + 1)) number = number * 10 + (spriteName[kPrefixLength + 1] - '0');
    return number;
}
