// The pictures of a saved car: the car picture taken from the design board when the design is
// confirmed, and the album picture taken from the level's car when a level starts. Every file
// is written atomically: a failed save keeps the older file whole.
#pragma once

#include <array>
#include <initializer_list>
#include <string>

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

// The save of a confirmed design, in the order the level relies on: the two pictures, then
// the design document (xml_filename + ".xml"). The oldest car the design replaces is given up
// once the new car picture is written over it; when that write fails, the old car stays
// listed and whole and nothing else is written. True when the car picture and the document
// were both written.
bool Save_Confirmed_Design(const DesignToSave& design);

// The album picture of the current car at a level start: a transparent 1024 x 768 picture of
// the nodes (null ones are skipped), each drawn as the level shows it, saved as
// png_filename_Album + ".png".
bool Save_Album_Picture(std::initializer_list<engine::Node*> nodes);

// The slot steps of a level start: the album picture of the car and its two wheels, then
// List_Current_Car.
void Level_Start_Save(engine::Node* carSprite, engine::Node* frontWheelSprite, engine::Node* rearWheelSprite);
