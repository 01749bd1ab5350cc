// The pictures of a saved car: the car picture cut from the design board at confirmation and
// the album picture of the level's car, with the slot steps around them.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>

#include "Classes/shell/Globals.h"
#include "Classes/storage/CarDesignBoard.h"
#include "Classes/storage/CarDocument.h"
#include "Classes/storage/CarSave.h"
#include "Classes/storage/CarSlots.h"
#include "GameFixture.h"
#include "saved_cars_on_disk.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

// The pixel checks compare colours exactly, alpha included. The three paints are opaque, so a
// blended or half-transparent result fails as well as a wrong hue, and kClear is what an
// uncaptured place must hold.
constexpr engine::Color4B kRed{220, 30, 30, 255};
constexpr engine::Color4B kBlue{30, 60, 220, 255};
constexpr engine::Color4B kGreen{30, 200, 60, 255};
constexpr engine::Color4B kClear{0, 0, 0, 0};

// A sprite of one colour, w x h points.
engine::Sprite* Solid(int w, int h, engine::Color4B colour) {
    engine::Image* image = engine::Image::create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image->setPixel(x, y, colour);
    }
    return engine::Sprite::createWithTexture(image->makeTexture());
}

// Several callers use the result without a null check, so they call this only after an assertion
// that the file was written.
engine::Image* Load(const std::filesystem::path& path) { return engine::Image::createFromFile(path.string()); }

// A design board with the previous car picture (blue), the canvas with a red dab and a green
// sticker standing on the car where nothing was painted.
class Confirm : public GameFixture {
protected:
    // The base fixture has to be up before the slots are initialised. The board has no parent to
    // hold it, so it is retained here and released in TearDown, which drops it before the base
    // fixture is taken down.
    void SetUp() override {
        GameFixture::SetUp();
        Initialise_Slots_On_First_Launch();
        board = engine::Layer::create();
        board->retain();
        // Centred on (508, 412), 726 x 468 points cover x 145 to 871 and y 178 to 646 on the
        // board. The canvas below gets the same size and place, so paint and previous car line up
        // point for point.
        previousCar = Solid(726, 468, kBlue);
        previousCar->setPosition(508, 412);
        board->addChild(previousCar, 2);
        canvas = engine::RenderTexture::create(726, 468);
        canvas->setPosition(508, 412);
        board->addChild(canvas, 3);
        // Canvas pixels map from its own points: (100, 100) is board (245, 278).
        engine::Sprite* dab = Solid(20, 20, kRed);
        // The dab is centred on the canvas point, so it covers 90 to 110 both ways, which is x 235
        // to 255 and y 268 to 288 on the board. The paint check samples its middle.
        dab->setPosition(100, 100);
        // Between begin and end the visit draws into the canvas and not on the screen. The dab
        // itself is not added to the board, so the canvas is the one place the red comes from.
        canvas->begin();
        canvas->visit(dab);
        canvas->end();
        // The sticker covers x 580 to 620 and y 480 to 520, well inside the previous car. If the
        // capture took it in, the picture would be green there instead of blue.
        board->addChild(Solid(40, 40, kGreen), kBoardStickerDepth, 1000);
        board->getChildByTag(1000)->setPosition(600, 500);
        left = engine::Sprite::create("Ph1_Tyre_Move_1.png");
        left->setPosition(kLeftTyreRestX, 179);
        board->addChild(left, 25);
        right = engine::Sprite::create("Ph1_Tyre_Move_1.png");
        right->setPosition(kRightTyreRestX, 179);
        board->addChild(right, 25);
        // The slot table refers to the sticker by its tag on the board, so this value and the tag
        // given to addChild above must stay equal.
        slots[0] = 1000;
    }
    void TearDown() override {
        board->release();
        GameFixture::TearDown();
    }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }
    // Built afresh on each call, so it carries the previousCar of that moment. It holds pointers
    // to the fixture's document and slots, which must outlive the save.
    DesignToSave design() { return {board, previousCar, canvas, &document, 1001, left, right, &slots}; }

    // The car picture's pixel under a board point.
    static engine::Color4B carPixel(const engine::Image* car, float x, float y) {
        // Board y runs up from the bottom and image y runs down from the top of a 768 high screen,
        // so y is flipped before the corner of the cut is taken off. Board (300, 300) is capture
        // pixel (300, 468), and a half point such as 178.5 gives 589.5, cut to row 589. The point
        // must lie inside the cut, as no range is checked here.
        return car->pixel(static_cast<int>(x) - kCarPictureX, static_cast<int>(768 - y) - kCarPictureY);
    }

    engine::Layer* board = nullptr;
    engine::Sprite* previousCar = nullptr;
    engine::RenderTexture* canvas = nullptr;
    engine::Sprite* left = nullptr;
    engine::Sprite* right = nullptr;
    CarDocument document;
    StickerSlotTable slots{};
};

TEST_F(Confirm, TheCarPictureIsThePaintOverThePreviousCarCutFromTheBoardCapture) {
    Set_Current_Car(3);
    // The four values are the low and high x, then the low and high y. The save turns them into a
    // size: 700 - 200 = 500 wide and 480 - 250 = 230 high, as checked below.
    rect_car_orgnl[0] = 200;
    rect_car_orgnl[1] = 700;
    rect_car_orgnl[2] = 250;
    rect_car_orgnl[3] = 480;
    ASSERT_TRUE(Save_Car_Pictures(board, previousCar, canvas));
    // Whatever the save hides or moves for the capture, the board has to be showing again
    // afterwards.
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(rect_car[0], 500);
    EXPECT_EQ(rect_car[1], 230);

    engine::Image* capture = Load(dataDir_ / kDesignCaptureFile);
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->width(), 1024);
    EXPECT_EQ(capture->height(), 768);
    engine::Image* car = Load(dataDir_ / "Dorsk_Car_Photo_Car_3.png");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->width(), kCarPictureWidth);
    EXPECT_EQ(car->height(), kCarPictureHeight);

    struct Case {
        const char* what;
        engine::Vec2 board;
        engine::Color4B colour;
    };
    // The points sit on the boundaries where a shift would show. The car board ends at x 871, so
    // 870.5 is still blue, while 873.5 is past it yet inside the cut and must stay transparent. A
    // cut one pixel too far to either side would upset the corner or edge cases.
    const Case cases[] = {
        {"paint", {245, 278}, kRed},
        {"previous car under the paint", {300, 300}, kBlue},
        {"under the sticker, which is not part of the picture", {600, 500}, kBlue},
        {"lower-left corner of the cut", {147.5f, 178.5f}, kBlue},
        {"top of the cut, right edge of the car board", {870.5f, 641.5f}, kBlue},
        {"right of the car board, inside the cut", {873.5f, 641.5f}, kClear},
    };
    for (const Case& c : cases) {
        // The first check fixes the colour. The second reads the same point from the capture
        // without the cut's offset, so it ties the two files to each other.
        EXPECT_EQ(carPixel(car, c.board.x, c.board.y), c.colour) << c.what;
        // The cut is the capture's own pixels.
        EXPECT_EQ(carPixel(car, c.board.x, c.board.y),
                  capture->pixel(static_cast<int>(c.board.x), static_cast<int>(768 - c.board.y)))
            << c.what;
    }
    // Outside the car board nothing is captured.
    EXPECT_EQ(capture->pixel(50, 50), kClear);
}

TEST_F(Confirm, AViewShrunkForABannerGivesTheSameCarPicture) {
    Set_Current_Car(2);
    ASSERT_TRUE(Save_Car_Pictures(board, previousCar, canvas));
    // The bytes are copied out now because the second save writes to the same file name. Comparing
    // afterwards would otherwise set the new picture against itself.
    const std::vector<uint8_t> full = Load(dataDir_ / "Dorsk_Car_Photo_Car_2.png")->data();

    // As the screens scale themselves when the host asks for 84 %.
    board->setAnchorPoint({0.5f, 1.0f});
    board->setScaleY(0.84f);
    ASSERT_TRUE(Save_Car_Pictures(board, previousCar, canvas));
    EXPECT_TRUE(Load(dataDir_ / "Dorsk_Car_Photo_Car_2.png")->data() == full);
    // The save may undo the scale for the capture, but the board must come out with the scale the
    // screen gave it.
    EXPECT_FLOAT_EQ(board->getScaleY(), 0.84f);
}

TEST_F(Confirm, AReopenedCarSavedAgainKeepsItsOldPaintInPlace) {
    Set_Current_Car(6);
    std::string path = (dataDir_ / "Dorsk_Car_Photo_Car_6.png").string();
    engine::Image* first = engine::Image::create(kCarPictureWidth, kCarPictureHeight);
    for (int y = 0; y < first->height(); ++y) {
        for (int x = 0; x < first->width(); ++x) {
            // Each step changes the shade, by 7 across and by 3 down (mod 256), so a picture
            // shifted by one pixel cannot match. Pixel (10, 20) gets 70 + 60 = 130, green 125 and
            // blue 10, and its right neighbour gets 137.
            auto shade = static_cast<uint8_t>((x * 7 + y * 3) % 256);
            first->setPixel(x, y, {shade, static_cast<uint8_t>(255 - shade), static_cast<uint8_t>(x % 256), 255});
        }
    }
    ASSERT_TRUE(first->saveToFile(path));
    // Read back from the disk, so both sides of the later comparison have been through the same
    // file format.
    const std::vector<uint8_t> original = Load(path)->data();

    // Reopened and confirmed twice without new paint.
    for (int round = 0; round < 2; ++round) {
        // The picture just saved becomes the previous car of the next round. It has to go back
        // exactly where it was cut from, and the second round shows an error that builds up from
        // save to save.
        board->removeChild(previousCar);
        previousCar = engine::Sprite::create(path);
        previousCar->setPosition(kPreviousCarPosition);
        board->addChild(previousCar, 2);
        // The fixture's red dab would otherwise be painted over the old picture, and the bytes
        // would differ.
        canvas->clear(0, 0, 0, 0);
        ASSERT_TRUE(Save_Car_Pictures(board, previousCar, canvas));
        EXPECT_TRUE(Load(path)->data() == original) << "round " << round;
    }
}

TEST_F(Confirm, AnOlderPictureInTheTextureCacheIsNotShownAfterTheSave) {
    Set_Current_Car(3);
    std::string path = (dataDir_ / "Dorsk_Car_Photo_Car_3.png").string();
    engine::Image* older = engine::Image::create(727, 464);
    ASSERT_TRUE(older->saveToFile(path));
    // Loading the path puts the unpainted older picture into the cache. The save must replace that
    // entry too, or the same path would go on giving the old pixels.
    ASSERT_NE(engine::TextureCache::shared().addImage(path), nullptr);

    ASSERT_TRUE(Save_Car_Pictures(board, previousCar, canvas));
    engine::Image* shown = engine::Image::createWithTexture(engine::TextureCache::shared().addImage(path));
    ASSERT_NE(shown, nullptr);
    // Board (300, 300) lies on the previous car and away from the dab, so the fresh picture is
    // opaque there.
    EXPECT_EQ(carPixel(shown, 300, 300).a, 255);
}

// Follows one slot through both halves of a replacement. At confirmation the old car leaves the
// list and its files are overwritten; at the level start the slot is listed again, now as the
// newest.
TEST_F(Confirm, ReplacingTheOldestCarWritesItsFilesAndListsItNewestAtTheLevelStart) {
    std::vector<int> order;
    for (int k = 0; k < kSlotCount; ++k) {
        store().setBool(Slot_Key(k), true);
        // With twenty slots this gives 4, 5, ... 19, 0, ... 3, so age and slot number differ and
        // choosing slot 0 by default would be noticed.
        order.push_back((k + 4) % kSlotCount);  // slot 4 is the oldest
        store().setInt(Stack_Key(k), order.back());
    }
    Previous_Car_On = false;
    ASSERT_TRUE(Choose_Save_Slot());
    ASSERT_EQ(Current_Car, 4);
    // This has to follow Choose_Save_Slot, because xml_filename is empty until a slot has been
    // chosen.
    document.makeXML(xml_filename + ".xml");
    rect_car_orgnl[0] = 200;
    rect_car_orgnl[1] = 300;
    rect_car_orgnl[2] = 250;
    rect_car_orgnl[3] = 300;

    ASSERT_TRUE(Save_Confirmed_Design(design()));
    // Between confirmation and level start the slot belongs to no listed car: its flag is off, the
    // order holds the other nineteen, and Delete2 names the document given up.
    EXPECT_EQ(store().getString("Delete2"), "Dorsk_Car_4.xml");
    EXPECT_FALSE(store().getBool(Slot_Key(4)));
    EXPECT_EQ(Saved_Car_Order(), std::vector<int>(order.begin() + 1, order.end()));
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / "Dorsk_Car_Photo_Car_4.png"));
    // Reading the document back from the disk proves that the sticker's place, both tyres and the
    // slot table came from the board and reached the file.
    std::optional<CarDesign> saved = ReadCarDocument("Dorsk_Car_4.xml");
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->stickers.size(), 1u);
    EXPECT_EQ(saved->stickers[0].x, 600);
    EXPECT_EQ(saved->tyres.size(), 2u);
    EXPECT_EQ(saved->slots[0], 1000);

    // The level's car: body with a sticker on it, and two wheels.
    engine::Sprite* carSprite = Solid(200, 100, kBlue);
    carSprite->setPosition(400, 300);
    engine::Sprite* onCar = Solid(20, 20, kGreen);
    onCar->setPosition(100, 50);
    carSprite->addChild(onCar, 20);
    engine::Sprite* front = Solid(40, 40, kRed);
    front->setPosition(480, 230);
    engine::Sprite* rear = Solid(40, 40, kRed);
    rear->setPosition(320, 230);
    Replay_On = false;
    Level_Start_Save(carSprite, front, rear);

    engine::Image* album = Load(dataDir_ / "Dorsk_Car_Photo_Album_4.png");
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->width(), 1024);
    // The rows are flipped as in carPixel. (350, 320) is on the body but outside the sticker's 390
    // to 410, and the wheels are sampled at their centres.
    EXPECT_EQ(album->pixel(400, 768 - 300), kGreen);
    EXPECT_EQ(album->pixel(350, 768 - 320), kBlue);
    EXPECT_EQ(album->pixel(480, 768 - 230), kRed);
    EXPECT_EQ(album->pixel(320, 768 - 230), kRed);
    EXPECT_EQ(album->pixel(50, 50), kClear);
    EXPECT_TRUE(store().getBool(Slot_Key(4)));
    std::vector<int> listed(order.begin() + 1, order.end());
    listed.push_back(4);
    EXPECT_EQ(Saved_Car_Order(), listed);
}

TEST_F(Confirm, WhenTheNewCarPictureCannotBeWrittenTheOldestCarStaysListedAndWhole) {
    for (int k = 0; k < kSlotCount; ++k) {
        store().setBool(Slot_Key(k), true);
        store().setInt(Stack_Key(k), k);
    }
    std::string oldDocument = "<plist><bodydef/></plist>";
    // A short text that no real save would produce, so any overwriting of the old document shows
    // in the comparison at the end.
    ASSERT_TRUE(engine::FileUtils::shared().writeFileAtomically((dataDir_ / "Dorsk_Car_0.xml").string(), oldDocument));
    Previous_Car_On = false;
    ASSERT_TRUE(Choose_Save_Slot());
    ASSERT_EQ(Current_Car, 0);
    document.makeXML("Dorsk_Car_0.xml");
    // A folder in the way: the picture cannot be written (as on a full disk).
    std::filesystem::create_directory(dataDir_ / "Dorsk_Car_Photo_Car_0.png");

    EXPECT_FALSE(Save_Confirmed_Design(design()));
    // A failed save must leave no half step behind: the order, the slot's flag, Delete2 and the
    // old document are all as they were before the attempt.
    EXPECT_EQ(Saved_Car_Order().size(), 20u);
    EXPECT_EQ(Saved_Car_Order().front(), 0);
    EXPECT_TRUE(store().getBool(Slot_Key(0)));
    EXPECT_TRUE(store().getString("Delete2").empty());
    EXPECT_EQ(*engine::FileUtils::shared().readFile((dataDir_ / "Dorsk_Car_0.xml").string()), oldDocument);
    List_Current_Car();  // the level start that follows
    // Slot 0 still holds the old car, so listing the current car must not move it to the newest
    // place.
    EXPECT_EQ(Saved_Car_Order().front(), 0);
}

// Twenty marked cars on the disk, listed oldest first in `order`.
class ConfirmOverCars : public Confirm {
protected:
    // Each car's files carry its slot number as their mark, so files from two different cars in
    // one slot can be told apart. The order must name all the slots, since the flags are set for
    // all of them.
    void listMarkedCars(const std::vector<int>& order) {
        for (int k = 0; k < kSlotCount; ++k) {
            savedcars::WriteMarkedCar(folder(), k, k);
            store().setBool(Slot_Key(k), true);
        }
        Write_Saved_Car_Order(order);
    }
    // File names are appended directly, so the path has to end with a separator.
    std::string folder() const { return engine::FileUtils::shared().writablePath(); }

    // The level's car of the new design: a body and two wheels.
    void startLevel() {
        engine::Sprite* car = Solid(200, 100, kBlue);
        car->setPosition(400, 300);
        engine::Sprite* front = Solid(40, 40, kRed);
        front->setPosition(480, 230);
        Level_Start_Save(car, front, nullptr);
    }

    // Every car the store on the disk lists, read from the disk: the slot and its mark.
    std::map<int, savedcars::SlotFiles> listedOnDisk() {
        // A second store opened on the same file sees what has reached the disk, not what the
        // shared store still holds in memory. Absent keys read as -1 and are dropped by Is_Slot,
        // and a slot listed twice falls together in the map, so a size of 20 also means twenty
        // different cars.
        engine::KeyValueStore onDisk(folder() + engine::KeyValueStore::kFileName);
        std::map<int, savedcars::SlotFiles> cars;
        for (int i = 0; i < kSlotCount; ++i) {
            int slot = onDisk.getInt(Stack_Key(i), -1);
            if (Is_Slot(slot)) cars[slot] = savedcars::ReadSlot(folder(), slot);
        }
        return cars;
    }

    std::map<std::string, std::string> slotBytes(int slot) {
        std::map<std::string, std::string> bytes;
        for (const std::string& name :
             {savedcars::DocumentName(slot), savedcars::CarPictureName(slot), savedcars::AlbumName(slot)}) {
            // An absent file gets a text of its own, so a file that appears or disappears changes
            // the comparison just like altered bytes.
            bytes[name] = engine::FileUtils::shared().readFile(folder() + name).value_or("missing");
        }
        return bytes;
    }
};

TEST_F(ConfirmOverCars, AtEveryFileWriteOfAReplacementTheListedCarsAreWholeAndNeverAMix) {
    std::vector<int> order;
    for (int i = 0; i < kSlotCount; ++i) order.push_back((i + 9) % kSlotCount);
    listMarkedCars(order);
    Previous_Car_On = false;
    Replay_On = false;
    ASSERT_TRUE(Choose_Save_Slot());
    ASSERT_EQ(Current_Car, 9);
    document.makeXML(xml_filename + ".xml");

    // What a process killed right after each write would leave.
    std::vector<std::string> writes;
    // The listener looks at the disk after each reported write, from the confirmation through to
    // the level start. It captures the local list by reference, so it must be removed before the
    // test ends.
    int handle = engine::FileUtils::shared().addWriteListener([&](const engine::FileEvent& event) {
        writes.push_back(event.name);
        for (const auto& [slot, files] : listedOnDisk()) {
            // An unlisted slot may hold a mix for a while; the rule is that a listed one may not.
            // In the message -9 stands for a file without a readable mark.
            EXPECT_TRUE(files.oneCar()) << "after writing " << event.name << ", listed slot " << slot << " is "
                                        << files.document.value_or(-9) << "/" << files.carPicture.value_or(-9) << "/"
                                        << files.album.value_or(-9);
        }
    });
    ASSERT_TRUE(Save_Confirmed_Design(design()));
    startLevel();
    engine::FileUtils::shared().removeWriteListener(handle);

    // Shows that the listener really saw the picture being written; without any events the checks
    // inside it would pass unnoticed.
    EXPECT_NE(std::find(writes.begin(), writes.end(), "Dorsk_Car_Photo_Car_9.png"), writes.end());
    std::map<int, savedcars::SlotFiles> listed = listedOnDisk();
    ASSERT_EQ(listed.size(), 20u);
    EXPECT_EQ(*listed[9].document, savedcars::kGameCar);
    EXPECT_TRUE(listed[9].oneCar());
    EXPECT_EQ(Saved_Car_Order().back(), 9);
}

TEST_F(ConfirmOverCars, OnAFullDiskTheOldCarsFilesStayWholeAndListed) {
    // The replaced oldest car, and a listed car reopened and saved again in place; a limit
    // on the file size cuts the writes at different places.
    struct Case {
        const char* what;
        bool reopened;
        rlim_t limit;
    };
    // The limits are in bytes and hold for each file by itself, so a larger limit lets the save
    // get further before a write fails.
    const Case cases[] = {
        {"replacing the oldest, nothing fits", false, 16},   {"replacing the oldest, the store fits", false, 3000},
        {"replacing the oldest, the document fits", false, 6000},
        {"reopened car, nothing fits", true, 16},             {"reopened car, the store fits", true, 3000},
        {"reopened car, the document fits", true, 6000},
    };
    std::vector<int> order;
    for (int i = 0; i < kSlotCount; ++i) order.push_back(i);
    listMarkedCars(order);
    // Slot 0 is both the oldest car and the one reopened, so a single snapshot serves both kinds
    // of case.
    const int slot = 0;
    const std::map<std::string, std::string> before = slotBytes(slot);
    const size_t filesBefore = static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator(dataDir_), std::filesystem::directory_iterator()));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs in a child process. Its size limit, store and globals vanish with it, so
        // the next case starts from the same memory in the parent, and the disk is checked from
        // outside, as after a real exit.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            // Both the soft and the hard limit are lowered. With SIGXFSZ ignored, a write past the
            // limit returns an error instead of ending the process, which lets the save report its
            // failure.
            struct rlimit limit {c.limit, c.limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            if (c.reopened) {
                Open_Saved_Car(slot);
            } else {
                Previous_Car_On = false;
                Choose_Save_Slot();
            }
            document.makeXML(xml_filename + ".xml");
            // Test failures recorded in the child do not reach the parent, so the result travels
            // in the exit code: 0 when the save reported failure, 1 when it claimed success.
            // Leaving through _exit skips the fixture's TearDown and the exit handlers, which
            // belong to the parent.
            bool saved = Save_Confirmed_Design(design());
            if (saved) startLevel();
            ::_exit(saved ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal fails here, so a crash is not taken for a reported failure.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must report that it failed";
        EXPECT_TRUE(slotBytes(slot) == before) << "the old car's files must be left byte for byte";
        std::map<int, savedcars::SlotFiles> listed = listedOnDisk();
        EXPECT_EQ(listed.size(), 20u);
        EXPECT_TRUE(listed[slot].oneCar());
        EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dataDir_),
                                                    std::filesystem::directory_iterator())),
                  filesBefore)
            << "no temporary file may be left behind";
    }
}

TEST_F(ConfirmOverCars, AnAlbumPictureThatCannotBeWrittenNeverShowsTheGivenUpCar) {
    std::vector<int> order;
    for (int i = 0; i < kSlotCount; ++i) order.push_back(i);
    listMarkedCars(order);
    Previous_Car_On = false;
    Replay_On = false;
    ASSERT_TRUE(Choose_Save_Slot());
    document.makeXML(xml_filename + ".xml");
    ASSERT_TRUE(Save_Confirmed_Design(design()));
    std::filesystem::remove(dataDir_ / savedcars::AlbumName(0));
    // The confirmation has already succeeded, so just the album write at the level start meets the
    // folder.
    std::filesystem::create_directory(dataDir_ / savedcars::AlbumName(0));  // cannot be replaced
    startLevel();
    // The new car is listed even without its album picture, but that picture must not carry mark
    // 0, which belongs to the car given up.
    EXPECT_EQ(Saved_Car_Order().back(), 0);
    EXPECT_NE(savedcars::PictureMark((dataDir_ / savedcars::AlbumName(0)).string()), std::optional<int>(0));
}

TEST_F(Confirm, WithoutAChosenSlotNothingIsWritten) {
    // The empty name is the precondition of this test. File names built from it would be just the
    // extensions, so both saves must refuse and leave no such file.
    ASSERT_TRUE(xml_filename.empty());
    document.makeXML(".xml");
    EXPECT_FALSE(Save_Confirmed_Design(design()));
    EXPECT_FALSE(Save_Album_Picture({board}));
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / ".png"));
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / ".xml"));
}

}  // namespace
