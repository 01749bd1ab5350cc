// The pictures of a saved car: the car picture taken from the design board when the design is
// confirmed, and the album picture taken from the level's car when a level starts. Every file
// is written atomically: a failed save keeps the older file whole.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/storage/CarDocument.h"
#include "engine/base/Types.h"

namespace engine {
class Image;
class Node;
class Sprite;
}  // namespace engine

// The design board's capture, "Image_Save_Car.png", and the part of it that is the car
// picture: image pixels (origin top left) x 147 .. 873, y 126 .. 589, which are board points
// x 147 .. 874, y 178 .. 642.
constexpr const char* kDesignCaptureFile = "Image_Save_Car.png";
constexpr int kCarPictureX = 147;
constexpr int kCarPictureY = 126;
constexpr int kCarPictureWidth = 727;
constexpr int kCarPictureHeight = 464;

// Where a reopened car's picture stands on the board (its centre; the anchor is the centre):
// its lower-left corner at (147, 178), exactly where it was cut from, so a reopened and saved
// again car keeps every pixel of its old paint in place.
constexpr engine::Vec2 kPreviousCarPosition{kCarPictureX + kCarPictureWidth / 2.0f,
                                            768 - kCarPictureY - kCarPictureHeight / 2.0f};

// rect_car (width, height) from rect_car_orgnl (min x, max x, min y, max y).
void Make_Rect_Car();

// The 1024 x 768 capture of the board: the previous car picture (null when the design was not
// reopened) and the canvas over it, each as the board shows them, nothing else, in board points
// whatever scale the host gives the view. The board is hidden while it is taken. Autoreleased.
engine::Image* Capture_Design_Board(engine::Node* board, engine::Node* previousCar, engine::Node* canvas);

// The picture steps of the confirmation, without writing the car picture: rect_car; the
// texture cache emptied; the board captured and saved as "Image_Save_Car.png"; the store
// flushed. Returns the car picture cut from the capture (autoreleased), or null (one log
// line) when no slot is chosen.
engine::Image* Take_Car_Picture(engine::Node* board, engine::Node* previousCar, engine::Node* canvas);

// The picture steps of the confirmation: rect_car; the texture cache emptied (so no screen
// shows an older copy of a file written here); the board captured and saved as
// "Image_Save_Car.png"; its car part saved as png_filename_Car + ".png"; the store flushed.
// The car picture is cut from the capture in memory, so it never depends on reading back
// "Image_Save_Car.png". False (one log line) when the car picture could not be written.
bool Save_Car_Pictures(engine::Node* board, engine::Node* previousCar, engine::Node* canvas);

// Everything the design board holds that the save needs.
struct DesignToSave {
    engine::Node* board = nullptr;
    engine::Node* previousCar = nullptr;  // the reopened car's picture, or null
    engine::Node* canvas = nullptr;
    CarDocument* document = nullptr;
    int nextStickerTag = 1000;
    engine::Sprite* leftTyre = nullptr;
    engine::Sprite* rightTyre = nullptr;
    const StickerSlotTable* slots = nullptr;
};

// New files of a car written under temporary names beside their final ones, to be renamed
// into place together once all are on the disk (FileUtils::commitTemporaryFiles: a save killed
// part-way through the renames is finished at the next start). What is not put in place is
// removed.
class StagedCarFiles {
public:
    StagedCarFiles() = default;
    StagedCarFiles(const StagedCarFiles&) = delete;
    StagedCarFiles& operator=(const StagedCarFiles&) = delete;
    ~StagedCarFiles();

    // Writes `bytes` beside `path`, flushed. False (one log line) when it cannot.
    bool add(const std::string& path, std::string_view bytes);
    // Renames every file over its final name, in the order added. False at the first that
    // fails; the later ones are removed and the earlier ones stay in place.
    bool putInPlace();
    size_t placedCount() const { return placed_; }

private:
    void discard();
    struct File {
        std::string temporary;
        std::string path;
    };
    std::vector<File> files_;
    size_t next_ = 0;    // the first file neither renamed nor removed
    size_t placed_ = 0;  // files renamed into place
};

// The save of a confirmed design: the design capture ("Image_Save_Car.png"), then the car's
// files, so that at every moment the slot is wholly the old car or wholly the new one:
//  1. the car picture (png_filename_Car + ".png") and the design document (xml_filename +
//     ".xml") written under temporary names;
//  2. the oldest car, when the design replaces it, given up in the store (flushed);
//  3. both files renamed over the old ones, as one step.
// When a step fails nothing of the old car is lost: it stays listed and whole (or is listed
// again when the renames fail), and false is returned. True when both files are in place.
bool Save_Confirmed_Design(const DesignToSave& design);

// The album picture of the current car at a level start: a transparent 1024 x 768 picture of
// the nodes (null ones are skipped), each drawn as the level shows it, saved as
// png_filename_Album + ".png".
bool Save_Album_Picture(std::initializer_list<engine::Node*> nodes);

// The slot steps of a level start: the album picture of the car and its two wheels, then
// List_Current_Car. The album picture is in place before the car is listed. When it cannot be
// written for a car not listed yet, an older album picture of its slot (a given-up car's) is
// removed rather than shown for it.
void Level_Start_Save(engine::Node* carSprite, engine::Node* frontWheelSprite, engine::Node* rearWheelSprite);
