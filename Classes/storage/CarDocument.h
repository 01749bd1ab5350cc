// The car design document "Dorsk_Car_<slot>.xml": what was placed on top of the painted body
// (every sticker and light, the two tyres, the design scene's sticker slot table). The paint
// itself lives in the car picture beside it.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <plist version="1.0">
//       <bodydef version="1.0">
//           <Animations Name="Animations"> FileType FileName PositionX PositionY ScaleX ScaleY
//                                          Rotation Tag </Animations>        (0 or more)
//           <Tyres Name="Tyres"> FileName PositionX PositionY ScaleX ScaleY </Tyres>  (left, right)
//           <StickerTag Name="StickerTag"> Tag0 .. Tag29 </StickerTag>
//       </bodydef>
//   </plist>
//
// Leaves hold text only: reals in fixed notation with six decimals ("512.000000"), integers in
// plain decimal, whatever the process locale. Readers take the children of a record by
// position, not by name, and read a text by its leading number (none reads as 0).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

constexpr int kStickerSlotCount = 30;
using StickerSlotTable = std::array<int, kStickerSlotCount>;

// What a read document may hold. The board has room for kStickerSlotCount stickers; further
// records are dropped. Places are board points (1024 x 768); scales and tyre offsets bound
// the largest the design scene makes with room to spare (stickers grow to 1.5, tyres slide
// at most 64 points); rotations are brought into -360 .. 360 degrees. A game document is far
// below kMaxDocumentBytes; a larger file is not read at all.
constexpr float kBoardWidth = 1024;
constexpr float kBoardHeight = 768;
constexpr float kMaxRecordScale = 3;
constexpr float kMaxTyreOffset = 64;
constexpr std::size_t kMaxDocumentBytes = 16 * 1024 * 1024;

// A picture name a document may give a sticker or tyre: an asset name, never a path
// ('/' or '\\' anywhere, a leading '.', or anything but printable ASCII).
bool Is_Asset_Name(std::string_view name);

// One "Animations" record: a sticker or light on the car. Board points, degrees clockwise.
struct StickerRecord {
    int kind = 0;  // 1 when written; readers skip kind 2
    std::string fileName;
    float x = 0, y = 0;
    float scaleX = 0, scaleY = 0;
    float rotation = 0;
    int tag = 0;
};

// One "Tyres" record; the first is the left tyre, the second the right one.
struct TyreRecord {
    std::string fileName;
    float x = 0;  // a tyre offset in points (see Write_Design_Document)
    float y = 0;
    float scaleX = 0, scaleY = 0;
};

// A document as read back.
struct CarDesign {
    std::vector<StickerRecord> stickers;
    std::vector<TyreRecord> tyres;
    StickerSlotTable slots{};
    bool hasSlotTable = false;
};

// "%f" and "%d" as the document writes them, independent of the locale.
std::string DocumentReal(double value);
std::string DocumentInt(int value);

// The text's leading number, as the readers take it: blanks and a sign allowed in front,
// anything after the number ignored, 0 when there is none.
double DocumentReadReal(std::string_view text);
int DocumentReadInt(std::string_view text);

// The document in `text`; nothing when it is not XML or has no root element or no "bodydef"
// inside the root (whatever the root's name). Values are kept within the bounds above; a
// picture name that is not an asset name is emptied (so the record is skipped), with a log
// line naming `name`, as are dropped records.
std::optional<CarDesign> ParseCarDocument(std::string_view text, const std::string& name = "");

// The document `fileName` ("Dorsk_Car_3.xml") in the writable folder. Nothing, and one log
// line saying why, when it is missing, unreadable or broken.
std::optional<CarDesign> ReadCarDocument(const std::string& fileName);

// The document being made by the design scene: created empty when the scene starts, filled
// and written once when the design is confirmed.
class CarDocument {
public:
    CarDocument();
    ~CarDocument();
    CarDocument(const CarDocument&) = delete;
    CarDocument& operator=(const CarDocument&) = delete;

    // A new empty document (declaration, "plist", "bodydef"), replacing any open one. The
    // name is where closeXML will write; it is not used otherwise.
    void makeXML(const std::string& fileName);
    bool isOpen() const { return doc_ != nullptr; }

    // Records appended at the end of "bodydef"; every value is text. Nothing (one log line)
    // when no document is open.
    void Add_Animation(const std::string& kind, const std::string& fileName, const std::string& x,
                       const std::string& y, const std::string& scaleX, const std::string& scaleY,
                       const std::string& rotation, const std::string& tag);
    void Add_Tyre(const std::string& fileName, const std::string& x, const std::string& y,
                  const std::string& scaleX, const std::string& scaleY);
    void Add_Sticker_Tag(const StickerSlotTable& slots);

    // The open document in its readable form (each element on its own line, children indented
    // by four spaces); empty when none is open.
    std::string text() const;

    // The open document's text, as closeXML would write it, and the document released; for a
    // caller that writes the file itself. Empty when none is open.
    std::string takeText();

    // Writes the document atomically to the writable folder under `fileName` and releases it.
    // False (one log line) when nothing is open or the write fails; an older file of that name
    // is then kept whole. The document is released either way.
    bool closeXML(const std::string& fileName);

private:
    bool require(const char* what) const;
    tinyxml2::XMLElement* appendRecord(const char* name);
    void appendLeaf(tinyxml2::XMLElement* record, const char* name, const std::string& value);

    std::unique_ptr<tinyxml2::XMLDocument> doc_;
    tinyxml2::XMLElement* bodydef_ = nullptr;
};
