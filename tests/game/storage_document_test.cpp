// The car design document: what is written when a design is confirmed, how it reads back, and
// the board it puts back when a saved car is reopened.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "Classes/shell/Globals.h"
#include "Classes/storage/CarDesignBoard.h"
#include "Classes/storage/CarDocument.h"
#include "GameFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

// Follows a car design from number texts through XML and back onto a board of sprites. CarDocument
// takes records between makeXML and closeXML, ParseCarDocument turns the text into a CarDesign
// with its values already limited, and Restore_Design applies that to the sprites, the slot table
// and the tag counters. The parser tests work on strings alone, while the board tests also write
// and read files in the fixture's data folder. The helper here reads such a file whole, in binary
// so that line ends stay as they are, and gives an empty string when it cannot be opened.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Log lines written while a test looks.
class LogLines {
public:
    // The sink holds this, so the object must stay where it was built and not be copied. lines is
    // declared before handle_ and so exists by the time the sink can be called.
    LogLines() : handle_(engine::addLogSink([this](std::string_view line) { lines.emplace_back(line); })) {}
    // The body runs before the members are destroyed, so no line can arrive in a dead vector.
    ~LogLines() { engine::removeLogSink(handle_); }
    size_t count(const std::string& part) const {
        size_t n = 0;
        // Adds 1 for each line that holds the part, however often it appears in that line.
        for (const auto& line : lines) n += line.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    int handle_;
};

TEST(CarDocumentNumbers, WrittenInFixedNotationAndReadByTheirLeadingNumber) {
    EXPECT_EQ(DocumentReal(512), "512.000000");
    EXPECT_EQ(DocumentReal(-0.5), "-0.500000");
    EXPECT_EQ(DocumentReal(1.0 / 3.0), "0.333333");
    EXPECT_EQ(DocumentInt(1002), "1002");

    struct Case {
        const char* text;
        double real;
        int integer;
    };
    // The longest leading number counts and the rest is dropped; integers are cut towards zero, so
    // -7.25 gives -7. A value out of range gives 0: 99999999999 fits a double but not an int.
    // 1e400 is too big for a double and gives 0, yet as an integer it is read up to the e and
    // gives 1.
    const Case cases[] = {
        {"512.000000", 512, 512}, {"  -7.25", -7.25, -7}, {"+3", 3, 3},     {"12.5abc", 12.5, 12},
        {"", 0, 0},               {"abc", 0, 0},          {"nan", 0, 0},     {"1e400", 0, 1},
        {"99999999999", 99999999999.0, 0},                 {"1000.9", 1000.9, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(DocumentReadReal(c.text), c.real) << '"' << c.text << '"';
        EXPECT_EQ(DocumentReadInt(c.text), c.integer) << '"' << c.text << '"';
    }
}

TEST(CarDocumentText, ReadableFormWithDeclarationRecordsAndThirtySlots) {
    CarDocument doc;
    doc.makeXML("Dorsk_Car_3.xml");
    // Every value is passed as text already formatted by the caller, in the order kind, picture,
    // x, y, scale x, scale y, rotation, tag. The parser later goes by this order, not by the
    // element names.
    doc.Add_Animation("1", "Ph1_Panel_Sticker_9.png", "300.000000", "400.500000", "1.500000", "1.500000",
                      "-15.000000", "1000");
    doc.Add_Tyre("Ph1_Tyre_Move_4.png", "12.000000", "179.000000", "1.200000", "1.500000");
    // The braces set all slots to 0, the mark of a free slot; slot 0 is then the one taken.
    StickerSlotTable slots{};
    slots[0] = 1000;
    doc.Add_Sticker_Tag(slots);

    std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n"
        "    <bodydef version=\"1.0\">\n"
        "        <Animations Name=\"Animations\">\n"
        "            <FileType>1</FileType>\n"
        "            <FileName>Ph1_Panel_Sticker_9.png</FileName>\n"
        "            <PositionX>300.000000</PositionX>\n"
        "            <PositionY>400.500000</PositionY>\n"
        "            <ScaleX>1.500000</ScaleX>\n"
        "            <ScaleY>1.500000</ScaleY>\n"
        "            <Rotation>-15.000000</Rotation>\n"
        "            <Tag>1000</Tag>\n"
        "        </Animations>\n"
        "        <Tyres Name=\"Tyres\">\n"
        "            <FileName>Ph1_Tyre_Move_4.png</FileName>\n"
        "            <PositionX>12.000000</PositionX>\n"
        "            <PositionY>179.000000</PositionY>\n"
        "            <ScaleX>1.200000</ScaleX>\n"
        "            <ScaleY>1.500000</ScaleY>\n"
        "        </Tyres>\n"
        "        <StickerTag Name=\"StickerTag\">\n";
    // Free slots are written too, as 0, so an entry's position in the list is its slot number.
    for (int k = 0; k < 30; ++k) {
        std::string tag = "Tag" + std::to_string(k);
        expected += "            <" + tag + ">" + (k == 0 ? "1000" : "0") + "</" + tag + ">\n";
    }
    expected += "        </StickerTag>\n    </bodydef>\n</plist>\n";
    EXPECT_EQ(doc.text(), expected);
}

class CarDocumentFile : public GameFixture {};

TEST_F(CarDocumentFile, WithoutAnOpenDocumentNothingIsAddedOrWritten) {
    CarDocument doc;
    LogLines log;
    doc.Add_Tyre("Ph1_Tyre_Move_1.png", "0", "0", "1", "1");
    EXPECT_FALSE(doc.closeXML("Dorsk_Car_0.xml"));
    // One line from the refused record and one from the refused close.
    EXPECT_EQ(log.count("without an open document"), 2u);

    // closeXML releases the document: a second one writes nothing over the first.
    doc.makeXML("x.xml");
    // The path lies in a folder the test never makes, and the document is released all the same. A
    // caller cannot try again with it and has to build a new one.
    doc.closeXML("missing-folder/x.xml");
    EXPECT_FALSE(doc.isOpen());
    EXPECT_TRUE(doc.text().empty());
}

TEST(CarDocumentParse, ChildrenAreTakenByPositionAndBrokenDocumentsGiveNothing) {
    auto parse = [](const std::string& body, const char* root = "plist") {
        return ParseCarDocument("<?xml version=\"1.0\"?><" + std::string(root) + "><bodydef>" + body +
                                "</bodydef></" + root + ">");
    };

    // Any root name; records of other names between them are passed over.
    auto design = parse(
        "<Animations><a>1</a><b>Ph1_Panel_Sticker_9.png</b><c>10</c><d>20</d><e>2</e><f>3</f><g>45</g><h>1004</h>"
        "<extra>9</extra></Animations>"
        "<Other/>"
        "<Animations><FileType>1</FileType><FileName>Ph1_Panel_Sticker_2.png</FileName><PositionX>77</PositionX>"
        "</Animations>"
        "<Animations><FileName>Ph1_Panel_Sticker_9.png</FileName><FileType>1</FileType></Animations>",
        "anything");
    ASSERT_TRUE(design);
    // The three Animations records are kept and Other is passed over. The ninth child of the first
    // record is ignored, because a record is read up to its eighth.
    ASSERT_EQ(design->stickers.size(), 3u);
    const StickerRecord& full = design->stickers[0];
    EXPECT_EQ(full.kind, 1);
    EXPECT_EQ(full.fileName, "Ph1_Panel_Sticker_9.png");
    EXPECT_EQ(full.x, 10);
    EXPECT_EQ(full.y, 20);
    EXPECT_EQ(full.scaleX, 2);
    EXPECT_EQ(full.scaleY, 3);
    EXPECT_EQ(full.rotation, 45);
    EXPECT_EQ(full.tag, 1004);
    // Only three children: placed at (x, 0) with scale 0 and tag 0.
    const StickerRecord& shortRecord = design->stickers[1];
    EXPECT_EQ(shortRecord.x, 77);
    EXPECT_EQ(shortRecord.y, 0);
    EXPECT_EQ(shortRecord.scaleX, 0);
    EXPECT_EQ(shortRecord.tag, 0);
    // Children in another order are read wrongly, not rejected.
    EXPECT_EQ(design->stickers[2].kind, 0);
    // The first child is taken as the kind, and a picture name has no leading number, so it reads
    // 0; the second child, 1, becomes the file name.
    EXPECT_EQ(design->stickers[2].fileName, "1");
    EXPECT_FALSE(design->hasSlotTable);

    std::string tags;
    // Two values more than the table has slots: the first thirty are kept, so the last slot holds
    // 2000 + 29 = 2029.
    for (int k = 0; k < 32; ++k) tags += "<T>" + std::to_string(2000 + k) + "</T>";
    auto table = parse("<StickerTag>" + tags + "</StickerTag>");
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->hasSlotTable);
    EXPECT_EQ(table->slots.front(), 2000);
    EXPECT_EQ(table->slots.back(), 2029);

    // Besides text that is not well-formed XML, a document is refused when its root has no
    // bodydef, even if the XML itself is sound.
    const char* broken[] = {"", "not xml", "<plist><bodydef></plist>", "<plist/>", "<plist><other/></plist>",
                            "<?xml version=\"1.0\"?>"};
    for (const char* text : broken) EXPECT_FALSE(ParseCarDocument(text)) << text;
}

// A record of the document with the given texts, by position.
std::string Record(const char* name, const std::vector<std::string>& texts) {
    std::string out = "<" + std::string(name) + ">";
    // All children get the same name, since only their position counts. The texts go in unescaped
    // and so must not contain a less-than sign or an ampersand.
    for (const std::string& text : texts) out += "<v>" + text + "</v>";
    return out + "</" + name + ">";
}

std::string Document(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist><bodydef>" + body + "</bodydef></plist>";
}

TEST(CarDocumentParse, ValuesFromADamagedDocumentStayFiniteAndOnTheBoard) {
    struct Case {
        std::vector<std::string> texts;  // x, y, scale x, scale y, rotation
        float x, y, scaleX, scaleY, rotation;
    };
    // x is limited to 0..1024, y to 0..768 and a scale to -3..3. A rotation keeps its sign and the
    // remainder of 360: 450 gives 90, -720.5 gives -0.5. Values that are not finite become 0. The
    // remainder of 1e300 is taken as a double, because as a float it would already be infinite.
    const Case cases[] = {
        {{"1e38", "-1e38", "1e30", "-1e30", "1e300"}, 1024, 0, 3, -3, static_cast<float>(std::fmod(1e300, 360.0))},
        {{"-5", "800", "0.5", "1.5", "450"}, 0, 768, 0.5f, 1.5f, 90},
        {{"512.5", "384", "1", "1", "-30"}, 512.5f, 384, 1, 1, -30},
        {{"inf", "nan", "1e400", "-inf", "-720.5"}, 0, 0, 0, 0, -0.5f},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts = {"1", "Ph1_Panel_Sticker_5.png"};
        texts.insert(texts.end(), c.texts.begin(), c.texts.end());
        // Kind and picture come first and the tag last, so the five texts of the case fall on x,
        // y, both scales and the rotation.
        texts.push_back("1000");
        std::optional<CarDesign> design = ParseCarDocument(Document(Record("Animations", texts)));
        ASSERT_TRUE(design);
        const StickerRecord& s = design->stickers.at(0);
        SCOPED_TRACE(c.texts[0]);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.scaleX, c.scaleX);
        EXPECT_EQ(s.scaleY, c.scaleY);
        EXPECT_FLOAT_EQ(s.rotation, c.rotation);
        EXPECT_LT(std::abs(s.rotation), 360);
    }
    // Tyres alike; their offsets stay within the longest slide.
    std::optional<CarDesign> tyres = ParseCarDocument(Document(
        Record("Tyres", {"Ph1_Tyre_Move_2.png", "1e9", "1e9", "1e9", "1"}) +
        Record("Tyres", {"Ph1_Tyre_Move_3.png", "-1e9", "-5", "0.9", "1"})));
    ASSERT_TRUE(tyres);
    // A tyre's x is an offset from its rest place and is limited on both sides of 0, while its y
    // is a height on the board and ends at 768.
    EXPECT_EQ(tyres->tyres.at(0).x, kMaxTyreOffset);
    EXPECT_EQ(tyres->tyres.at(0).y, 768);
    EXPECT_EQ(tyres->tyres.at(0).scaleX, kMaxRecordScale);
    EXPECT_EQ(tyres->tyres.at(1).x, -kMaxTyreOffset);
    EXPECT_FLOAT_EQ(tyres->tyres.at(1).scaleX, 0.9f);
}

TEST(CarDocumentParse, AtMostThirtyStickersAndTheFirstAndLastTyreAreRead) {
    std::string body;
    for (int n = 0; n < 10000; ++n) {
        body += Record("Animations", {"1", "Ph1_Panel_Sticker_5.png", std::to_string(n % 1000), "300", "1", "1", "0",
                                      std::to_string(1000 + n)});
    }
    // The picture number is n % 9 + 1: the first record, n = 1, names picture 2, and the last, n =
    // 500, names picture 6 because 500 = 55 * 9 + 5.
    for (int n = 1; n <= 500; ++n) body += Record("Tyres", {"Ph1_Tyre_Move_" + std::to_string(n % 9 + 1) + ".png", "1", "179", "1", "1"});
    LogLines log;
    std::optional<CarDesign> design = ParseCarDocument(Document(body), "Dorsk_Car_4.xml");
    ASSERT_TRUE(design);
    ASSERT_EQ(design->stickers.size(), static_cast<size_t>(kStickerSlotCount));
    // The first thirty are kept in document order, so the last has tag 1000 + 29.
    EXPECT_EQ(design->stickers.back().tag, 1029);
    EXPECT_EQ(log.count("Dorsk_Car_4.xml holds 10000 stickers"), 1u);
    // The surplus stickers share a single line that gives their total, and the surplus tyres are
    // dropped without one.
    EXPECT_EQ(log.lines.size(), 1u);
    // The readers give the first record to the left tyre and every later one to the right:
    // the last one is what the right tyre ends with.
    ASSERT_EQ(design->tyres.size(), 2u);
    EXPECT_EQ(design->tyres[0].fileName, "Ph1_Tyre_Move_2.png");
    EXPECT_EQ(design->tyres[1].fileName, "Ph1_Tyre_Move_6.png");
}

TEST(CarDocumentParse, PicturesAreAssetNamesNeverPaths) {
    struct Case {
        const char* name;
        bool kept;
    };
    // A name is refused for a slash or backslash anywhere, a leading dot or a control character.
    // An underscore or a dot further in is fine.
    const Case cases[] = {
        {"Ph1_Panel_Sticker_5.png", true}, {"Ph1_Panel_Sticker_25_1.png", true}, {"Ph1_Tyre_Move_3.png", true},
        {"/etc/passwd", false},            {"../../x", false},                   {"..", false},
        {"sub/Ph1_Panel_Sticker_5.png", false}, {"a\\b.png", false},           {".hidden.png", false},
        {"tab\there.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Is_Asset_Name(c.name), c.kept);
        LogLines log;
        std::optional<CarDesign> design = ParseCarDocument(
            Document(Record("Animations", {"1", c.name, "300", "300", "1", "1", "0", "1000"}) +
                     Record("Tyres", {c.name, "0", "179", "1", "1"})),
            "Dorsk_Car_1.xml");
        ASSERT_TRUE(design);
        // The record stays in the list with an empty name. This matters for tyres, where the place
        // in the list decides which tyre a record belongs to.
        EXPECT_EQ(design->stickers.at(0).fileName, c.kept ? c.name : "");
        EXPECT_EQ(design->tyres.at(0).fileName, c.kept ? c.name : "");
        // The sticker and the tyre carry the same name, so a refused one is logged twice.
        EXPECT_EQ(log.count("no picture of the game"), c.kept ? 0u : 2u);
    }
}

// A design board as the design scene holds it: stickers at depth 20, two tyres.
class DesignBoard : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Btn_Scale_Y = 1.25f;
        board = engine::Layer::create();
        // The board is in no scene that would hold it, so the test keeps its own reference and
        // gives it back in TearDown.
        board->retain();
        // Needs the board in place, as tyre() adds the sprite to it. From then on the board owns
        // the tyres, and left and right are good only as long as it lives.
        left = tyre(kLeftTyreRestX);
        right = tyre(kRightTyreRestX);
    }
    void TearDown() override {
        // The board and its sprites go first, while what the base fixture set up is still there.
        board->release();
        GameFixture::TearDown();
    }
    engine::Sprite* tyre(float x) {
        engine::Sprite* sprite = engine::Sprite::create("Ph1_Tyre_Move_1.png");
        sprite->setPosition(x, 179);
        sprite->setScale(1, Btn_Scale_Y);
        board->addChild(sprite, 25);
        return sprite;
    }
    engine::Sprite* sticker(const std::string& picture, int tag, engine::Vec2 at) {
        engine::Sprite* sprite = engine::Sprite::create(picture);
        sprite->setPosition(at);
        board->addChild(sprite, kBoardStickerDepth, tag);
        return sprite;
    }
    // Built afresh for each call, so it follows board, left and right when a test replaces them.
    // The slots and both tags are passed by address, and restoring writes its results straight
    // into the fixture.
    DesignBoardState state() { return {board, left, right, &slots, &nextTag, &currentTag}; }

    engine::Layer* board = nullptr;
    engine::Sprite* left = nullptr;
    engine::Sprite* right = nullptr;
    StickerSlotTable slots{};
    int nextTag = 1000;
    int currentTag = 0;
};

TEST_F(DesignBoard, ConfirmedDesignWritesEachStickerOnceInTagOrderAndReopensAsIt) {
    sticker("Ph1_Panel_Sticker_9.png", 1000, {300, 400});
    engine::Sprite* removed = sticker("Ph1_Panel_Sticker_2.png", 1001, {350, 400});
    engine::Sprite* light = sticker("Ph1_Panel_Sticker_25_1.png", 1002, {500, 450});
    light->setScale(1.5f, 0.5f);
    light->setRotation(-30);
    // Tag 1001 is now a gap below the next tag, 1003, and has to give no record.
    board->removeChild(removed);
    slots[0] = 1000;
    slots[1] = 1002;
    // Both offsets count as positive when a tyre moves outwards, away from the other: the left one
    // rests at 295 and 295 - 250 = 45, the right one at 730 and 760 - 730 = 30.
    left->setPosition(250, 179);  // 45 points towards the back
    right->setPosition(760, 179);  // 30 points towards the front
    left->setTexture(engine::TextureCache::shared().addImage("Ph1_Tyre_Move_4.png"));
    left->setSpriteName("Ph1_Tyre_Move_4.png");
    left->setScale(1.2f, 1.2f * Btn_Scale_Y);

    CarDocument doc;
    doc.makeXML("Dorsk_Car_5.xml");
    // 1003 is the next free tag, one past the highest in use. The writer also closes the document,
    // which is why it is no longer open afterwards.
    ASSERT_TRUE(Write_Design_Document(doc, board, 1003, left, right, slots, "Dorsk_Car_5.xml"));
    EXPECT_FALSE(doc.isOpen());

    std::optional<CarDesign> saved = ParseCarDocument(ReadAll(dataDir_ / "Dorsk_Car_5.xml"));
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->stickers.size(), 2u);
    EXPECT_EQ(saved->stickers[0].tag, 1000);
    EXPECT_EQ(saved->stickers[1].tag, 1002);
    EXPECT_EQ(saved->stickers[1].fileName, "Ph1_Panel_Sticker_25_1.png");
    EXPECT_EQ(saved->stickers[1].scaleX, 1.5f);
    EXPECT_EQ(saved->stickers[1].rotation, -30);
    ASSERT_EQ(saved->tyres.size(), 2u);
    // A record mixes the two tyres: the first has the left tyre's picture and scale but the right
    // tyre's offset.
    EXPECT_EQ(saved->tyres[0].fileName, "Ph1_Tyre_Move_4.png");
    // The level takes the first record's x as the front (right) offset, the second's as the rear.
    EXPECT_EQ(saved->tyres[0].x, 30);
    EXPECT_EQ(saved->tyres[1].x, 45);
    EXPECT_FLOAT_EQ(saved->tyres[0].scaleX, 1.2f);

    // Reopened on a fresh board.
    board->release();
    board = engine::Layer::create();
    board->retain();
    // The old tyres went with the old board, so both pointers have to be set again before state()
    // is called.
    left = tyre(kLeftTyreRestX);
    right = tyre(kRightTyreRestX);
    // Cleared so that the slots checked below can only come from the file. nextTag still has its
    // starting value of 1000 for the same reason.
    slots.fill(0);
    ASSERT_TRUE(Restore_Design_From("Dorsk_Car_5.xml", state()));

    auto* again = static_cast<engine::Sprite*>(board->getChildByTag(1002));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getSpriteName(), "Ph1_Panel_Sticker_25_1.png");
    EXPECT_EQ(again->getPosition(), engine::Vec2(500, 450));
    EXPECT_EQ(again->getScaleY(), 0.5f);
    EXPECT_EQ(again->getLocalZOrder(), kBoardStickerDepth);
    EXPECT_EQ(again->getNumberOfRunningActions(), 0u);  // restored stickers stand still
    EXPECT_NE(board->getChildByTag(1000), nullptr);
    EXPECT_EQ(board->getChildByTag(1001), nullptr);
    EXPECT_EQ(left->getSpriteName(), "Ph1_Tyre_Move_4.png");
    EXPECT_FLOAT_EQ(left->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(left->getScaleY(), 1.2f * 1.25f);
    EXPECT_EQ(left->getPositionX(), kLeftTyreRestX);  // places are the design scene's
    EXPECT_EQ(right->getSpriteName(), "Ph1_Tyre_Move_1.png");
    EXPECT_EQ(slots[0], 1000);
    EXPECT_EQ(slots[1], 1002);
    // The highest tag found is 1002, and the gap at 1001 is not filled again.
    EXPECT_EQ(nextTag, 1003);
    EXPECT_EQ(currentTag, 1002);
}

TEST_F(DesignBoard, NextAndCurrentStickerFollowTheSlotTable) {
    struct Case {
        const char* name;
        std::vector<int> table;   // slots from 0; the rest free
        std::vector<int> stickers;  // tags of the sticker records
        int next, current;
    };
    std::vector<int> full;
    for (int k = 0; k < 30; ++k) full.push_back(1000 + k);
    // The next tag is one past the highest valid tag in the table or the records, and at least
    // 1000. The current tag works out as the one in the slot before the first free slot: 0 when
    // slot 0 is free, unchanged when no slot is. In the fourth case the record 1009 raises the
    // next tag to 1010, but the current one stays 1000.
    const Case cases[] = {
        {"no stickers", {}, {}, 1000, 0},
        {"two stickers", {1000, 1004}, {1000, 1004}, 1005, 1004},
        {"all slots taken", full, {}, 1030, -5},
        {"a sticker missing from the table", {1000}, {1000, 1009}, 1010, 1000},
        {"damaged tags are dropped", {2000000000, 1001}, {-3, 1001, 2147483647}, 1002, 0},
    };
    for (const Case& c : cases) {
        CarDesign design;
        design.hasSlotTable = true;
        for (size_t k = 0; k < c.table.size(); ++k) design.slots[k] = c.table[k];
        for (int tag : c.stickers) design.stickers.push_back({1, "Ph1_Panel_Sticker_9.png", 300, 300, 1, 1, 0, tag});
        slots.fill(0);
        nextTag = 1000;
        // No restore gives -5, so finding it afterwards proves that the current tag was left
        // alone.
        currentTag = -5;
        Restore_Design(design, state());
        EXPECT_EQ(nextTag, c.next) << c.name;
        EXPECT_EQ(currentTag, c.current) << c.name;
    }
    // The damaged case: the huge slot value is freed, the tag 1001 moves nowhere.
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[1], 1001);
    // One past this tag would overflow an int. The record is dropped before it can count, which
    // keeps the next tag at 1002.
    EXPECT_EQ(board->getChildByTag(2147483647), nullptr);
}

TEST_F(DesignBoard, SkippedRecordsLeaveTheBoardAsItWas) {
    CarDesign design;
    design.stickers = {
        {2, "Ph1_Panel_Sticker_9.png", 300, 300, 1, 1, 0, 1000},   // kind 2
        {1, "", 300, 300, 1, 1, 0, 1001},                          // no picture named
        {1, "No_Such_Sticker.png", 300, 300, 1, 1, 0, 1002},       // picture missing
    };
    // The first record is for the left tyre, and its scale of 3 is dropped along with the missing
    // picture. The other two are for the right one: the second changes its picture, and the third,
    // without a name, leaves that picture in place.
    design.tyres = {{"No_Such_Tyre.png", 0, 0, 3, 3}, {"Ph1_Tyre_Move_2.png", 0, 0, 0, 0}, {"", 0, 0, 3, 3}};
    size_t children = board->getChildrenCount();
    Restore_Design(design, state());
    EXPECT_EQ(board->getChildrenCount(), children);
    EXPECT_EQ(left->getSpriteName(), "Ph1_Tyre_Move_1.png");
    EXPECT_EQ(left->getScaleX(), 1);
    EXPECT_EQ(right->getSpriteName(), "Ph1_Tyre_Move_2.png");  // the look, not the size 0
    EXPECT_EQ(right->getScaleX(), 1);
}

TEST_F(DesignBoard, MissingOrBrokenDocumentRestoresNothingWithOneLogLine) {
    // The text stops in the middle of a closing tag, as a file cut short would. The other file of
    // the cases is never made.
    std::ofstream(dataDir_ / "Dorsk_Car_2.xml") << "<plist><bodydef><Animations><FileType>1</Fil";
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {{"Dorsk_Car_1.xml", "cannot be read"}, {"Dorsk_Car_2.xml", "is broken"}};
    for (const Case& c : cases) {
        size_t children = board->getChildrenCount();
        LogLines log;
        EXPECT_FALSE(Restore_Design_From(c.file, state()));
        EXPECT_EQ(log.count(c.says), 1u) << c.file;
        // The total is checked as well, so no second line with other words can slip in.
        EXPECT_EQ(log.lines.size(), 1u) << c.file;
        EXPECT_EQ(board->getChildrenCount(), children);
        EXPECT_EQ(nextTag, 1000);
    }
}

TEST_F(DesignBoard, AReopenedDocumentThatIsAFifoOrNamesFilesOnDiskRestoresNoneOfThem) {
    // A FIFO where the document should be: nothing restored, and the game does not wait.
    ASSERT_EQ(::mkfifo((dataDir_ / "Dorsk_Car_3.xml").c_str(), 0644), 0);
    // Opening a FIFO for reading normally waits until something opens it for writing. Restoring on
    // another thread lets the test give up after a time instead of hanging with it.
    auto restore = std::async(std::launch::async, [&] { return Restore_Design_From("Dorsk_Car_3.xml", state()); });
    if (restore.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        // Opening the writing end frees a reader stuck in its open. With O_NONBLOCK this call
        // fails at once when there is no reader, so it cannot get stuck itself.
        int fd = ::open((dataDir_ / "Dorsk_Car_3.xml").c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        // The task uses the fixture's board and slots and must end before the test does. The
        // future's destructor would wait for it in any case.
        restore.wait();
        FAIL() << "reopening the car waited on a FIFO";
    }
    EXPECT_FALSE(restore.get());

    // A document naming files outside the assets, between real stickers.
    std::filesystem::path outside = dataDir_ / "outside.png";
    // A real picture that would load if its path were followed, so a sticker missing from the
    // board is down to its name and not to an unreadable file.
    std::filesystem::copy_file(std::string(TAVROLUX_ASSET_ROOT) + "/Ph1_Panel_Sticker_5.png", outside);
    std::ofstream(dataDir_ / "Dorsk_Car_4.xml")
        << Document(Record("Animations", {"1", outside.string(), "300", "300", "1", "1", "0", "1000"}) +
                    Record("Animations", {"1", "../" + outside.filename().string(), "300", "300", "1", "1", "0", "1001"}) +
                    Record("Animations", {"1", "Ph1_Panel_Sticker_5.png", "300", "300", "1", "1", "0", "1002"}) +
                    Record("Tyres", {outside.string(), "0", "179", "1.1", "1"}));
    LogLines log;
    ASSERT_TRUE(Restore_Design_From("Dorsk_Car_4.xml", state()));
    EXPECT_EQ(board->getChildByTag(1000), nullptr);
    EXPECT_EQ(board->getChildByTag(1001), nullptr);
    EXPECT_NE(board->getChildByTag(1002), nullptr);
    EXPECT_EQ(left->getSpriteName(), "Ph1_Tyre_Move_1.png");
    // Two stickers and one tyre name a path. The real sticker between them is restored, so one
    // refused record does not stop the rest.
    EXPECT_EQ(log.count("no picture of the game"), 3u);
}

TEST_F(DesignBoard, AFailedWriteIsLoggedAndLeavesNoPartOfItBehind) {
    // A folder in the way of the temporary file's rename makes the write fail.
    std::filesystem::create_directory(dataDir_ / "Dorsk_Car_9.xml");
    sticker("Ph1_Panel_Sticker_9.png", 1000, {300, 400});
    CarDocument doc;
    doc.makeXML("Dorsk_Car_9.xml");
    LogLines log;
    EXPECT_FALSE(Write_Design_Document(doc, board, 1001, left, right, slots, "Dorsk_Car_9.xml"));
    EXPECT_EQ(log.count("was not saved"), 1u);
    // The folder in the way is neither removed nor replaced.
    EXPECT_TRUE(std::filesystem::is_directory(dataDir_ / "Dorsk_Car_9.xml"));
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) {
        // The temporary file is known by the dot its name starts with; nothing else in this folder
        // should have one.
        EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left: " << entry.path();
    }
}

}  // namespace
