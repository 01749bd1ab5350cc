/*
 * Turns the stickers and tyres on a board into document records, and such records back into
 * sprites. Saving runs through Fill_Design_Document, which reads the sprites as they stand, and
 * then closeXML; loading runs through ReadCarDocument and then Restore_Design. The tag ties both
 * ways together: it is the child's tag on the board, a leaf of the sticker's record and an entry
 * of the slot table.
 */
#include "Classes/storage/CarDesignBoard.h"

#include <algorithm>

#include "Classes/shell/Globals.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace {

void Add_Tyre_Record(CarDocument& doc, const engine::Sprite* tyre, float offset) {
    doc.Add_Tyre(tyre->getSpriteName(), DocumentReal(offset), DocumentReal(tyre->getPositionY()),
                 DocumentReal(tyre->getScaleX()), DocumentReal(tyre->getScaleY()));
}

// Tags the board gives stickers. Anything else in a document is damage: a huge tag would make
// every touch search up to it.
bool IsStickerTag(int tag) { return tag >= kFirstStickerTag && tag < kStickerTagLimit; }

// The name is set with the texture because Fill_Design_Document later writes the name. When the
// picture does not load, the tyre keeps its look, name and size.
void Restore_Tyre(engine::Sprite* tyre, const TyreRecord& record) {
    if (tyre == nullptr || record.fileName.empty()) return;
    engine::Texture* look = engine::TextureCache::shared().addImage(record.fileName);
    if (look == nullptr) return;
    tyre->setTexture(look);
    tyre->setSpriteName(record.fileName);
    // A damaged size would leave a tyre nobody can see or hold, and a wheel of no size.
    if (record.scaleX > 0) tyre->setScale(record.scaleX, record.scaleX * Btn_Scale_Y);
}

}  // namespace

bool Write_Design_Document(CarDocument& doc, engine::Node* board, int nextStickerTag, engine::Sprite* leftTyre,
                           engine::Sprite* rightTyre, const StickerSlotTable& slots, const std::string& fileName) {
    // closeXML releases the document even when the write fails, so a repeated call fills a fresh
    // one. Calling Fill_Design_Document twice on one open document would append the records a
    // second time.
    Fill_Design_Document(doc, board, nextStickerTag, leftTyre, rightTyre, slots, fileName);
    return doc.closeXML(fileName);
}

void Fill_Design_Document(CarDocument& doc, engine::Node* board, int nextStickerTag, engine::Sprite* leftTyre,
                          engine::Sprite* rightTyre, const StickerSlotTable& slots, const std::string& fileName) {
    if (!doc.isOpen()) {
        engine::log("Car document %s was not made at the start; making it now", fileName.c_str());
        doc.makeXML(fileName);
    }
    for (int tag = kFirstStickerTag; tag < nextStickerTag; ++tag) {
        // Tags may have gaps: a null child stays null through the cast, and a child that is no
        // sprite is passed over too.
        auto* sticker = dynamic_cast<engine::Sprite*>(board->getChildByTag(tag));
        if (sticker == nullptr) continue;
        doc.Add_Animation("1", sticker->getSpriteName(), DocumentReal(sticker->getPositionX()),
                          DocumentReal(sticker->getPositionY()), DocumentReal(sticker->getScaleX()),
                          DocumentReal(sticker->getScaleY()), DocumentReal(sticker->getRotation()), DocumentInt(tag));
    }
    // With the left tyre at 275 and the right one at 760 the offsets are 20 and 30, so the left
    // record gets 30 and the right one 20.
    float leftOffset = kLeftTyreRestX - leftTyre->getPositionX();
    float rightOffset = rightTyre->getPositionX() - kRightTyreRestX;
    Add_Tyre_Record(doc, leftTyre, rightOffset);
    Add_Tyre_Record(doc, rightTyre, leftOffset);
    doc.Add_Sticker_Tag(slots);
}

void Restore_Design(const CarDesign& design, const DesignBoardState& state) {
    int largestTag = 0;
    for (const StickerRecord& record : design.stickers) {
        if (record.kind == 2 || record.fileName.empty()) continue;
        if (!IsStickerTag(record.tag)) {
            engine::log("Car document: sticker %s has the tag %d, which no sticker can have; skipped",
                        record.fileName.c_str(), record.tag);
            continue;
        }
        engine::Sprite* sticker = engine::Sprite::create(record.fileName);
        if (sticker->getTexture() == nullptr) continue;
        sticker->setScale(record.scaleX, record.scaleY);
        sticker->setRotation(record.rotation);
        sticker->setPosition(record.x, record.y);
        state.board->addChild(sticker, kBoardStickerDepth, record.tag);
        largestTag = std::max(largestTag, record.tag);
    }

    for (size_t i = 0; i < design.tyres.size(); ++i) {
        Restore_Tyre(i == 0 ? state.leftTyre : state.rightTyre, design.tyres[i]);
    }

    StickerSlotTable& slots = *state.slots;
    if (design.hasSlotTable) {
        // A damaged entry becomes 0, a free slot. Without a table in the document the slots keep
        // what they held, and still count towards the largest tag below.
        for (size_t k = 0; k < slots.size(); ++k) slots[k] = IsStickerTag(design.slots[k]) ? design.slots[k] : 0;
    }
    // A sticker whose tag is missing from the table (a document not written by this game)
    // still counts, so a new sticker never takes a tag already on the board.
    largestTag = std::max(largestTag, *std::max_element(slots.begin(), slots.end()));
    // Stickers tagged 1000 and 1004 give 1005; with no tag at all the counter stays as it was.
    if (largestTag > 0) *state.nextStickerTag = largestTag + 1;
    // Slots 1000, 1004, 0 make 1004 the current sticker. Slot 0 is tested first because no slot
    // stands before it.
    auto freeSlot = std::find(slots.begin(), slots.end(), 0);
    if (freeSlot == slots.begin()) {
        *state.currentStickerTag = 0;
    } else if (freeSlot != slots.end()) {
        *state.currentStickerTag = *(freeSlot - 1);
    }
}

bool Restore_Design_From(const std::string& fileName, const DesignBoardState& state) {
    std::optional<CarDesign> design = ReadCarDocument(fileName);
    if (!design) return false;
    Restore_Design(*design, state);
    return true;
}
