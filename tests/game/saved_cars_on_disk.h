// Saved cars written straight into a data folder, every file marked with the number of the
// car it belongs to, and the reading of those marks back: so a test can tell whether a slot
// holds one whole car, which one, or a mix of two.
//
// A marked car m has a document with one sticker at x = 100 + m, and a car picture and an
// album picture filled with MarkColour(m). Any other whole file is a car the game saved
// itself (kGameCar).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "Classes/storage/CarDocument.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace savedcars {

constexpr int kGameCar = -1;

inline engine::Color4B MarkColour(int mark) {
    return {static_cast<uint8_t>(7 + 11 * mark), 201, static_cast<uint8_t>(250 - 3 * mark), 255};
}

inline std::string DocumentName(int slot) { return "Dorsk_Car_" + std::to_string(slot) + ".xml"; }
inline std::string CarPictureName(int slot) { return "Dorsk_Car_Photo_Car_" + std::to_string(slot) + ".png"; }
inline std::string AlbumName(int slot) { return "Dorsk_Car_Photo_Album_" + std::to_string(slot) + ".png"; }

inline std::string MarkedDocument(int mark) {
    CarDocument doc;
    doc.makeXML("x.xml");
    doc.Add_Animation("1", "Ph1_Panel_Sticker_1.png", DocumentReal(100 + mark), "400.000000", "1.000000", "1.000000",
                      "0.000000", "1000");
    doc.Add_Tyre("Ph1_Tyre_Move_1.png", "0.000000", "179.000000", "1.000000", "1.250000");
    doc.Add_Tyre("Ph1_Tyre_Move_1.png", "0.000000", "179.000000", "1.000000", "1.250000");
    StickerSlotTable slots{};
    slots[0] = 1000;
    doc.Add_Sticker_Tag(slots);
    return doc.takeText();
}

inline std::string MarkedPicture(int mark, int width, int height) {
    engine::Image* image = engine::Image::create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image->setPixel(x, y, MarkColour(mark));
    }
    return image->encodePng();
}

// Writes the three files of car `mark` into `slot` of `folder` (ending in '/'). The pictures
// are small: only their marks matter here.
inline void WriteMarkedCar(const std::string& folder, int slot, int mark) {
    engine::FileUtils& files = engine::FileUtils::shared();
    files.writeFileAtomically(folder + DocumentName(slot), MarkedDocument(mark));
    files.writeFileAtomically(folder + CarPictureName(slot), MarkedPicture(mark, 72, 46));
    files.writeFileAtomically(folder + AlbumName(slot), MarkedPicture(mark, 102, 76));
}

// Gives the slot's three files the modification time `seconds` (after 2020).
inline void SetCarTime(const std::string& folder, int slot, int seconds) {
    for (const std::string& name : {DocumentName(slot), CarPictureName(slot), AlbumName(slot)}) {
        struct timespec times[2] = {{1600000000 + seconds, 0}, {1600000000 + seconds, 0}};
        ::utimensat(AT_FDCWD, (folder + name).c_str(), times, 0);
    }
}

// The mark of a whole document (kGameCar for one the game wrote); nothing when it is missing
// or broken.
inline std::optional<int> DocumentMark(const std::string& path) {
    std::optional<std::string> text = engine::FileUtils::shared().readFile(path);
    if (!text) return std::nullopt;
    std::optional<CarDesign> design = ParseCarDocument(*text);
    if (!design) return std::nullopt;
    if (design->stickers.size() == 1 && design->stickers[0].fileName == "Ph1_Panel_Sticker_1.png" &&
        design->stickers[0].y == 400) {
        return static_cast<int>(design->stickers[0].x) - 100;
    }
    return kGameCar;
}

// The mark of a picture that decodes (kGameCar when it is no marked picture); nothing when it
// is missing or does not decode.
inline std::optional<int> PictureMark(const std::string& path) {
    std::optional<std::string> bytes = engine::FileUtils::shared().readFile(path);
    if (!bytes) return std::nullopt;
    engine::Texture* texture = engine::Texture::createFromData(*bytes, path);
    if (texture == nullptr) return std::nullopt;
    engine::Image* image = engine::Image::createWithTexture(texture);
    if (image == nullptr || image->width() == 0) return std::nullopt;
    for (int mark = 0; mark < 20; ++mark) {
        if (image->pixel(0, 0) == MarkColour(mark) && image->pixel(image->width() - 1, image->height() - 1) == MarkColour(mark))
            return mark;
    }
    return kGameCar;
}

// One slot as found on the disk.
struct SlotFiles {
    std::optional<int> document, carPicture, album;

    bool whole() const { return document && carPicture && album; }
    // Whole, and all three files belong to the same car.
    bool oneCar() const { return whole() && *document == *carPicture && *carPicture == *album; }
};

inline SlotFiles ReadSlot(const std::string& folder, int slot) {
    return {DocumentMark(folder + DocumentName(slot)), PictureMark(folder + CarPictureName(slot)),
            PictureMark(folder + AlbumName(slot))};
}

}  // namespace savedcars
