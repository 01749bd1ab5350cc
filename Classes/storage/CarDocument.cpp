/*
 * Builds the design document as a tinyxml2 tree and reads such a document back into plain, bounded
 * values. On the writing side makeXML creates the tree, the Add_ methods append records under
 * bodydef_, and takeText or closeXML ends it. On the reading side ReadCarDocument loads the file
 * and ParseCarDocument collects the records by element name. The two sides meet in the order of
 * the leaves: what an Add_ method appends nth is what the parser takes as child n, so both must
 * change together.
 */
#include "Classes/storage/CarDocument.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace {

// Where a leading number starts: after blanks and a '+' (from_chars takes '-' itself).
std::string_view NumberStart(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    // Only one '+' goes: "+12" reads as 12, while "++12" still starts with a sign from_chars
    // refuses and reads as 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

// GetText gives null for an element without text; as an empty string it reads as 0 or as no name.
const char* TextOf(const tinyxml2::XMLElement* element) {
    const char* text = element->GetText();
    return text != nullptr ? text : "";
}

// Visits `first` and every later sibling element named `name`.
template <typename Visit>
void ForEachRecord(const tinyxml2::XMLElement* bodydef, const char* name, Visit visit) {
    // The step to the next sibling takes elements of other names too, so the name is compared
    // again and records of different kinds may be mixed.
    for (const tinyxml2::XMLElement* e = bodydef->FirstChildElement(name); e != nullptr; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Name(), name) == 0) visit(e);
    }
}

// The children of a record, by position: children[i] is null past the last one.
std::vector<const tinyxml2::XMLElement*> Children(const tinyxml2::XMLElement* record, size_t wanted) {
    // Sized in advance, so a short record can be indexed up to wanted - 1; its absent children
    // read as empty text.
    std::vector<const tinyxml2::XMLElement*> out(wanted, nullptr);
    size_t i = 0;
    for (const tinyxml2::XMLElement* c = record->FirstChildElement(); c != nullptr && i < wanted;
         c = c->NextSiblingElement()) {
        out[i++] = c;
    }
    return out;
}

// The view points into the XML document's memory and must not outlive it.
std::string_view Text(const tinyxml2::XMLElement* element) { return element != nullptr ? TextOf(element) : ""; }

// The first clamp, in double, keeps the cast within float's range, where a larger value would be
// undefined. A place of "5000" on the board's width ends as 1024.
float Real(const tinyxml2::XMLElement* element, float low, float high) {
    return std::clamp(static_cast<float>(std::clamp(DocumentReadReal(Text(element)), -1e9, 1e9)), low, high);
}

// The same angle, within -360 .. 360 degrees.
float Rotation(const tinyxml2::XMLElement* element) {
    // fmod keeps the sign of the angle: 725 becomes 5 and -400 becomes -40.
    return static_cast<float>(std::fmod(DocumentReadReal(Text(element)), 360.0));
}

std::string PictureName(const tinyxml2::XMLElement* element, const std::string& document) {
    std::string_view name = Text(element);
    if (name.empty() || Is_Asset_Name(name)) return std::string(name);
    std::string shown(name.substr(0, 80));
    engine::log("Car document %s names the picture \"%s\", which is no picture of the game; refused", document.c_str(),
                shown.c_str());
    return {};
}

}  // namespace

std::string DocumentReal(double value) {
    char buffer[64];
    // to_chars ignores the locale, so the point is never a comma. Any float fits the buffer; a
    // double too long for it fails and is written as zero.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return "0.000000";
    return std::string(buffer, result.ptr);
}

std::string DocumentInt(int value) { return std::to_string(value); }

double DocumentReadReal(std::string_view text) {
    text = NumberStart(text);
    double value = 0;
    // Reading stops at the first character that cannot belong to the number, so "12.5px" gives
    // 12.5.
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A corrupt document must not put a sticker at infinity or NaN.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

int DocumentReadInt(std::string_view text) {
    text = NumberStart(text);
    int value = 0;
    // "12.7" gives 12. A number too large for int is an error and gives 0, which as a tag is no
    // sticker.
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

bool Is_Asset_Name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '.') return false;
    // Bytes above 0x7f fail whether char is signed or not: they are either negative or greater
    // than 0x7e.
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return c >= 0x20 && c <= 0x7e && c != '/' && c != '\\'; });
}

std::optional<CarDesign> ParseCarDocument(std::string_view text, const std::string& name) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return std::nullopt;
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (root == nullptr) return std::nullopt;
    const tinyxml2::XMLElement* bodydef = root->FirstChildElement("bodydef");
    if (bodydef == nullptr) return std::nullopt;

    CarDesign design;
    size_t dropped = 0;
    ForEachRecord(bodydef, "Animations", [&](const tinyxml2::XMLElement* record) {
        // Records count towards the limit whatever their kind or name, even those Restore_Design
        // will skip. With 33 records, 30 are kept and 3 dropped.
        if (design.stickers.size() >= static_cast<size_t>(kStickerSlotCount)) {
            ++dropped;
            return;
        }
        // The indices below follow the order of the leaves in Add_Animation.
        auto c = Children(record, 8);
        StickerRecord s;
        s.kind = DocumentReadInt(Text(c[0]));
        s.fileName = PictureName(c[1], name);
        s.x = Real(c[2], 0, kBoardWidth);
        s.y = Real(c[3], 0, kBoardHeight);
        s.scaleX = Real(c[4], -kMaxRecordScale, kMaxRecordScale);
        s.scaleY = Real(c[5], -kMaxRecordScale, kMaxRecordScale);
        s.rotation = Rotation(c[6]);
        // The tag is not checked here; Restore_Design refuses one outside the sticker range.
        s.tag = DocumentReadInt(Text(c[7]));
        design.stickers.push_back(std::move(s));
    });
    if (dropped > 0) {
        engine::log("Car document %s holds %zu stickers; the board takes %d, the rest are dropped", name.c_str(),
                    dropped + design.stickers.size(), kStickerSlotCount);
    }
    // Readers use the first record and the last one (every later record is the right tyre):
    // only those two are kept.
    size_t tyreRecords = 0;
    ForEachRecord(bodydef, "Tyres", [&](const tinyxml2::XMLElement* record) {
        auto c = Children(record, 5);
        TyreRecord t;
        t.fileName = PictureName(c[0], name);
        t.x = Real(c[1], -kMaxTyreOffset, kMaxTyreOffset);
        t.y = Real(c[2], 0, kBoardHeight);
        t.scaleX = Real(c[3], -kMaxRecordScale, kMaxRecordScale);
        t.scaleY = Real(c[4], -kMaxRecordScale, kMaxRecordScale);
        // At the third record the count becomes 3, the second record is removed and the third
        // takes its place, so the list never exceeds two.
        if (++tyreRecords > 2) design.tyres.pop_back();
        design.tyres.push_back(std::move(t));
    });
    // Every "StickerTag" fills the table from slot 0 again; a later one overwrites.
    ForEachRecord(bodydef, "StickerTag", [&](const tinyxml2::XMLElement* record) {
        // Set even for a record without children, whose table of zeros then frees every slot on
        // restoring.
        design.hasSlotTable = true;
        size_t slot = 0;
        for (const tinyxml2::XMLElement* c = record->FirstChildElement(); c != nullptr && slot < design.slots.size();
             c = c->NextSiblingElement()) {
            design.slots[slot++] = DocumentReadInt(TextOf(c));
        }
    });
    return design;
}

std::optional<CarDesign> ReadCarDocument(const std::string& fileName) {
    std::string path = engine::FileUtils::shared().writablePath() + fileName;
    std::optional<std::string> text = engine::FileUtils::shared().readFile(path, kMaxDocumentBytes);
    if (!text) {
        engine::log("Car document %s cannot be read; the design starts empty", fileName.c_str());
        return std::nullopt;
    }
    std::optional<CarDesign> design = ParseCarDocument(*text, fileName);
    if (!design) engine::log("Car document %s is broken; the design starts empty", fileName.c_str());
    return design;
}

// Defined here, where XMLDocument is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CarDocument::CarDocument() = default;
CarDocument::~CarDocument() = default;

void CarDocument::makeXML(const std::string& fileName) {
    // Replacing the document frees its elements, so the old bodydef_ dangles until it is set again
    // below.
    doc_ = std::make_unique<tinyxml2::XMLDocument>();
    doc_->InsertEndChild(doc_->NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    tinyxml2::XMLElement* plist = doc_->NewElement("plist");
    plist->SetAttribute("version", "1.0");
    doc_->InsertEndChild(plist);
    bodydef_ = doc_->NewElement("bodydef");
    bodydef_->SetAttribute("version", "1.0");
    plist->InsertEndChild(bodydef_);
}

// Goes first in each Add_ method and in closeXML, because appendRecord and appendLeaf use the
// pointers unchecked.
bool CarDocument::require(const char* what) const {
    if (doc_ != nullptr) return true;
    engine::log("Car document: %s without an open document", what);
    return false;
}

tinyxml2::XMLElement* CarDocument::appendRecord(const char* name) {
    tinyxml2::XMLElement* record = doc_->NewElement(name);
    record->SetAttribute("Name", name);
    bodydef_->InsertEndChild(record);
    return record;
}

// The document owns the leaf, and tinyxml2 escapes characters such as '&' when it prints the text.
void CarDocument::appendLeaf(tinyxml2::XMLElement* record, const char* name, const std::string& value) {
    tinyxml2::XMLElement* leaf = doc_->NewElement(name);
    leaf->SetText(value.c_str());
    record->InsertEndChild(leaf);
}

void CarDocument::Add_Animation(const std::string& kind, const std::string& fileName, const std::string& x,
                                const std::string& y, const std::string& scaleX, const std::string& scaleY,
                                const std::string& rotation, const std::string& tag) {
    if (!require("Add_Animation")) return;
    tinyxml2::XMLElement* record = appendRecord("Animations");
    appendLeaf(record, "FileType", kind);
    appendLeaf(record, "FileName", fileName);
    appendLeaf(record, "PositionX", x);
    appendLeaf(record, "PositionY", y);
    appendLeaf(record, "ScaleX", scaleX);
    appendLeaf(record, "ScaleY", scaleY);
    appendLeaf(record, "Rotation", rotation);
    appendLeaf(record, "Tag", tag);
}

void CarDocument::Add_Tyre(const std::string& fileName, const std::string& x, const std::string& y,
                           const std::string& scaleX, const std::string& scaleY) {
    if (!require("Add_Tyre")) return;
    tinyxml2::XMLElement* record = appendRecord("Tyres");
    appendLeaf(record, "FileName", fileName);
    appendLeaf(record, "PositionX", x);
    appendLeaf(record, "PositionY", y);
    appendLeaf(record, "ScaleX", scaleX);
    appendLeaf(record, "ScaleY", scaleY);
}

void CarDocument::Add_Sticker_Tag(const StickerSlotTable& slots) {
    if (!require("Add_Sticker_Tag")) return;
    tinyxml2::XMLElement* record = appendRecord("StickerTag");
    // Free slots are written as 0 rather than left out, since a reader finds a slot by its
    // position.
    for (size_t k = 0; k < slots.size(); ++k) {
        appendLeaf(record, ("Tag" + std::to_string(k)).c_str(), DocumentInt(slots[k]));
    }
}

std::string CarDocument::text() const {
    if (doc_ == nullptr) return {};
    tinyxml2::XMLPrinter printer(nullptr, /*compact=*/false);
    doc_->Print(&printer);
    // CStrSize counts the closing null character, which is taken off; the test keeps a size of 0
    // from wrapping round.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

std::string CarDocument::takeText() {
    std::string contents = text();
    doc_.reset();
    // The element went with the document, so the pointer is cleared along with it.
    bodydef_ = nullptr;
    return contents;
}

bool CarDocument::closeXML(const std::string& fileName) {
    // Without this return, takeText would give an empty text and the write would replace an older
    // file with it.
    if (!require("closeXML")) return false;
    // The text is taken before the write, so after a failure the caller must make and fill a new
    // document to try again.
    std::string contents = takeText();
    std::string path = engine::FileUtils::shared().writablePath() + fileName;
    // An empty name is tested first, as the path would then be the folder itself.
    if (fileName.empty() || !engine::FileUtils::shared().writeFileAtomically(path, contents)) {
        engine::log("Car document %s was not saved; the older one is kept", fileName.c_str());
        return false;
    }
    return true;
}
