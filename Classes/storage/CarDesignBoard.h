// The design board and its document: the records written from what stands on the board when
// a design is confirmed, and the board put back from a saved document when a car is reopened.
#pragma once

#include <string>

#include "Classes/storage/CarDocument.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Where the design scene puts the two tyres before any slide, board x.
constexpr float kLeftTyreRestX = 295;
constexpr float kRightTyreRestX = 730;
// Depth of stickers and lights on the board.
constexpr int kBoardStickerDepth = 20;
constexpr int kFirstStickerTag = 1000;
// No design comes near it: each new sticker of a session takes the next tag.
constexpr int kStickerTagLimit = 100000;

// Fills `doc` from the board and writes it as `fileName` (closeXML). One "Animations" record
// per child tagged 1000 .. nextStickerTag - 1 that exists, in tag order; the left then the
// right tyre; the slot table. A document that is not open is made first.
//
// The tyre records carry the tyre offsets crossed, as the level reads them: the first
// (left) record's PositionX is the right tyre's offset (x - 730), the second (right) record's
// is the left tyre's offset (295 - x). Both are taken from the tyres where they stand.
bool Write_Design_Document(CarDocument& doc, engine::Node* board, int nextStickerTag, engine::Sprite* leftTyre,
                           engine::Sprite* rightTyre, const StickerSlotTable& slots, const std::string& fileName);

// The records of Write_Design_Document appended to `doc` (made first when not open), without
// writing it.
void Fill_Design_Document(CarDocument& doc, engine::Node* board, int nextStickerTag, engine::Sprite* leftTyre,
                          engine::Sprite* rightTyre, const StickerSlotTable& slots, const std::string& fileName);

// What a reopened design takes back from its document.
struct DesignBoardState {
    engine::Node* board = nullptr;
    engine::Sprite* leftTyre = nullptr;
    engine::Sprite* rightTyre = nullptr;
    StickerSlotTable* slots = nullptr;
    int* nextStickerTag = nullptr;
    int* currentStickerTag = nullptr;
};

// Puts the design back on the board: stickers and lights standing still at depth 20 with
// their tags (records of kind 2, without a file name, whose picture does not load or whose tag
// lies outside 1000 .. 99999 are skipped); the first tyre record gives the left tyre its look and size, later ones the
// right tyre (places are kept; y scale is x scale times Btn_Scale_Y; a size that is not
// positive is not taken); the slot table.
// Next_Sticker_Tag becomes one past the largest tag in use, when there is one; the current
// sticker is the one in the slot before the first free slot (0 when slot 0 is free, unchanged
// when none is free).
void Restore_Design(const CarDesign& design, const DesignBoardState& state);

// Restore_Design from the document `fileName` in the writable folder. A missing or broken
// document restores nothing (one log line) and returns false.
bool Restore_Design_From(const std::string& fileName, const DesignBoardState& state);
