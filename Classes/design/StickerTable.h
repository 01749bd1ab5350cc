// What every sticker and light is: its pictures, its animation while held and its sound.
// Stickers are numbered 1..24, lights 25..33; both are "stickers" to the code.
#pragma once

#include <string>
#include <vector>

constexpr int kStickerCount = 24;
constexpr int kLightCount = 9;
constexpr int kFirstLight = 25;
constexpr int kMaxStickers = 30;
// Every animation shows each frame this long, seconds.
constexpr float kStickerFrameSeconds = 0.1f;

// The picture a sticker is made from on the board (and in the levels).
std::string StickerPicture(int number);
// Frames of its held animation, 0 when it does not animate.
int StickerFrameCount(int number);
// The frame pictures "Ph1_Panel_Sticker_<n>_<k>.png", k = 1..count.
std::vector<std::string> StickerFrames(int number);
// The sound that loops while it is held; empty for none.
std::string StickerSound(int number);
// The number read back from a sprite name "Ph1_Panel_Sticker_<n>[...]": the digit after the
// 18-character prefix and, when it is a digit too, the one after it. 0 when there is none.
int StickerNumberFromName(const std::string& spriteName);
