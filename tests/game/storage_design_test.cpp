// The design scene and the saved cars: a new design takes a slot and opens an empty document,
// a confirmed design comes back whole when the gallery opens it again, and a reopened car with
// a missing or broken document opens as an empty design.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/design/Phase_1.h"
#include "Classes/shell/Globals.h"
#include "Classes/storage/CarDesignBoard.h"
#include "Classes/storage/CarSave.h"
#include "Classes/storage/CarSlots.h"
#include "GameFixture.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Takes the design scene through its whole cycle: start it, put stickers and tyres on it, save as
// a player would, start it again for the same slot and compare what came back. The slot in use
// passes between the scene and the tests through globals such as Current_Car and Previous_Car_On
// and through the key-value store, so these are set before open(). Each open() builds a new scene
// and points design at it.
class DesignSlots : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // With a button scale other than 1 the x and y scales of a tyre differ, so a value saved
        // or restored on the wrong axis shows.
        Btn_Scale_Y = 1.25f;
        Initialise_Slots_On_First_Launch();
    }

    Phase_1* open() {
        engine::Scene* scene = Phase_1::scene();
        design = static_cast<Phase_1*>(scene->getChildren().front());
        engine::Director::shared().runWithScene(scene);
        frames(2);
        return design;
    }

    // A sticker put on the car as a drop leaves it: on the board with its tag and in the table.
    void putSticker(const std::string& picture, engine::Vec2 at, float scale, float rotation) {
        engine::Sprite* sticker = engine::Sprite::create(picture);
        sticker->setPosition(at);
        sticker->setScale(scale);
        sticker->setRotation(rotation);
        // Tags count up from 1000 in a fresh design, so the first sticker put here is 1000 and the
        // second 1001.
        int tag = design->Next_Sticker_Tag++;
        design->addChild(sticker, kBoardStickerDepth, tag);
        *std::find(design->Sticker_Slots.begin(), design->Sticker_Slots.end(), 0) = tag;
    }

    // What the YES button saves.
    bool confirm() {
        // Previous_Car is null for a new design and the sprite of the saved picture for a reopened
        // one.
        return Save_Confirmed_Design({design, design->Previous_Car, design->Canvas, &design->Car_Document,
                                      design->Next_Sticker_Tag, design->Left_Tyre, design->Right_Tyre,
                                      &design->Sticker_Slots});
    }

    Phase_1* design = nullptr;
};

TEST_F(DesignSlots, EachNewDesignTakesTheNextFreeSlotAndOpensAnEmptyDocument) {
    Previous_Car_On = false;
    open();
    EXPECT_EQ(Current_Car, 0);
    EXPECT_EQ(xml_filename, "Dorsk_Car_0");
    EXPECT_EQ(png_filename_Car, "Dorsk_Car_Photo_Car_0");
    EXPECT_EQ(png_filename_Album, "Dorsk_Car_Photo_Album_0");
    EXPECT_TRUE(engine::KeyValueStore::shared().getBool("Dorsk_Car_0"));
    ASSERT_TRUE(design->Car_Document.isOpen());
    EXPECT_NE(design->Car_Document.text().find("<bodydef version=\"1.0\"/>"), std::string::npos);
    EXPECT_EQ(design->Previous_Car, nullptr);

    // Nothing was confirmed in between: opening a new design already takes the slot, so the next
    // one gets 1.
    open();
    EXPECT_EQ(Current_Car, 1);
}

TEST_F(DesignSlots, AConfirmedDesignComesBackWholeWhenItIsOpenedAgain) {
    Previous_Car_On = false;
    open();
    ASSERT_EQ(Current_Car, 0);
    EXPECT_FALSE(design->GO_Shown) << "a new car waits for its first stroke";
    putSticker("Ph1_Panel_Sticker_9.png", {320, 420}, 1.5f, 20);
    putSticker("Ph1_Panel_Sticker_25_1.png", {600, 500}, 0.5f, -10);
    // The texture and its name are set separately, and the name is what the reopened tyre is
    // compared by, so both have to change together.
    design->Left_Tyre->setTexture(engine::TextureCache::shared().addImage("Ph1_Tyre_Move_6.png"));
    design->Left_Tyre->setSpriteName("Ph1_Tyre_Move_6.png");
    design->Left_Tyre->setScale(1.1f, 1.1f * Btn_Scale_Y);
    rect_car_orgnl[0] = 300;
    rect_car_orgnl[1] = 620;
    rect_car_orgnl[2] = 400;
    rect_car_orgnl[3] = 520;
    ASSERT_TRUE(confirm());
    Level_Start_Save(design->Left_Tyre, nullptr, nullptr);
    EXPECT_EQ(Saved_Car_Order(), std::vector<int>{0});

    // Has to come before open(): it makes the scene load slot 0, where a new design would take
    // slot 1.
    ASSERT_TRUE(Open_Saved_Car(0));
    open();
    EXPECT_EQ(Current_Car, 0);
    EXPECT_TRUE(engine::KeyValueStore::shared().getBool("Dorsk_Car_0"));
    EXPECT_FALSE(engine::KeyValueStore::shared().getBool("Dorsk_Car_1"));  // no slot taken

    ASSERT_NE(design->Previous_Car, nullptr);
    EXPECT_EQ(design->Previous_Car->getPosition(), kPreviousCarPosition);
    // It already has its paint: GO shows from the start, with no new stroke needed.
    EXPECT_TRUE(design->GO_Shown);
    wait(1.1);
    EXPECT_GE(design->GO_Item->getScaleX(), 0.5f) << "grown to its pulsing size";
    EXPECT_EQ(design->Previous_Car->getContentSize(), (engine::Size{727, 464}));
    auto* light = static_cast<engine::Sprite*>(design->getChildByTag(1001));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getSpriteName(), "Ph1_Panel_Sticker_25_1.png");
    EXPECT_EQ(light->getPosition(), (engine::Vec2{600, 500}));
    EXPECT_FLOAT_EQ(light->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(light->getRotation(), -10);
    ASSERT_NE(design->getChildByTag(1000), nullptr);
    EXPECT_EQ(design->Left_Tyre->getSpriteName(), "Ph1_Tyre_Move_6.png");
    // 1.1 * 1.25 = 1.375: the height carries the button scale on top of the tyre's own size.
    EXPECT_FLOAT_EQ(design->Left_Tyre->getScaleY(), 1.1f * 1.25f);
    EXPECT_EQ(design->Right_Tyre->getSpriteName(), "Ph1_Tyre_Move_1.png");
    EXPECT_EQ(design->Sticker_Slots[0], 1000);
    EXPECT_EQ(design->Sticker_Slots[1], 1001);
    // One past the highest restored tag, 1001, so a new sticker cannot share a tag with a restored
    // one.
    EXPECT_EQ(design->Next_Sticker_Tag, 1002);
    EXPECT_EQ(design->Current_Sticker_Tag, 1001);
    // The canvas starts empty: the old paint is only in the picture under it.
    engine::Image* canvas = design->Canvas->newImage();
    // All bytes zero includes alpha, so the canvas is fully transparent and does not cover the old
    // picture.
    EXPECT_TRUE(std::all_of(canvas->data().begin(), canvas->data().end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(DesignSlots, AReopenedCarWithoutAReadableDocumentOpensEmpty) {
    // An ofstream makes no folders: without this the broken file might not be written, and slot 5
    // would only repeat the case of slot 4.
    std::filesystem::create_directories(dataDir_);
    std::ofstream(dataDir_ / "Dorsk_Car_5.xml") << "<plist><bodydef><Animations>";
    for (int slot : {4, 5}) {  // 4 has no document at all
        std::vector<std::string> lines;
        int sink = engine::addLogSink([&](std::string_view line) {
            // Starting a scene may log other things, so only lines about the car document are
            // kept.
            if (line.find("Car document") != std::string_view::npos) lines.emplace_back(line);
        });
        ASSERT_TRUE(Open_Saved_Car(slot));
        open();
        // The sink writes into lines by reference and has to go before lines does at the end of
        // the pass.
        engine::removeLogSink(sink);
        EXPECT_EQ(lines.size(), 1u) << slot;
        EXPECT_EQ(design->Next_Sticker_Tag, 1000);
        EXPECT_EQ(design->getChildByTag(1000), nullptr);
        EXPECT_EQ(design->Left_Tyre->getSpriteName(), "Ph1_Tyre_Move_1.png");
        // A failed restore still leaves an open document for the design to be written into.
        EXPECT_TRUE(design->Car_Document.isOpen());
    }
}

}  // namespace
