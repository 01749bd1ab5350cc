// Deleting saved cars from the gallery: delete mode, the delete popup, what a deletion leaves
// in the store and the writable folder, the page after the rebuild, the last car, and damaged
// slots that must neither crash the gallery nor stop a car from being opened or deleted.
#include <string>
#include <vector>

#include "gallery_fixture.h"

namespace {

// Drives the gallery by taps and checks that a deletion agrees in three places: the order and slot
// flags in the store, the files in the writable folder, and the cards on screen. The usual path is
// to save cars, open the gallery, call askToDelete with a card and then confirmDelete. Unless the
// last car went, that puts a new gallery in place of the old one, so `screen` must be set again
// from shownGallery() before further use. Cards run from the newest car to the oldest, so a card's
// number is in general not its slot's.
class GalleryDelete : public GalleryFixture {
protected:
    // Reads the name of the normal image, which is cast to Sprite unchecked, so the button must be
    // built from sprites.
    static std::string toggleLook(const SaveCar_Screen* gallery) {
        return static_cast<engine::Sprite*>(gallery->DeleteMode_Item->getNormalImage())->getSpriteName();
    }
    // One hidden button is enough for false, and so is a gallery without cars. A false result
    // therefore means "not all shown", not "all hidden".
    static bool deleteButtonsShown(const SaveCar_Screen* gallery) {
        for (int i = 0; i < gallery->carCount; ++i) {
            if (!gallery->deleteMenus[i]->isVisible()) return false;
        }
        return gallery->carCount > 0;
    }
    // YES in the open delete popup, then the frame in which the new gallery is built.
    void confirmDelete() {
        tapNode(popupButton("Confirm_Right.png"));
        frames(1);
    }
};

TEST_F(GalleryDelete, DeleteModeShowsTheDeleteButtonsAndPicturesOpenNothing) {
    saveCars({3, 5});
    open();
    EXPECT_EQ(toggleLook(screen), "Setting_remove.png");
    EXPECT_FALSE(deleteButtonsShown(screen));

    tapNode(screen->DeleteMode_Item);
    EXPECT_TRUE(Close_On);
    EXPECT_EQ(timesPlayed("other button.mp3"), 1);
    EXPECT_EQ(toggleLook(screen), "Setting_close.png");
    EXPECT_EQ(static_cast<engine::Sprite*>(screen->DeleteMode_Item->getSelectedImage())->getSpriteName(), "Setting_close.png");
    EXPECT_TRUE(deleteButtonsShown(screen));
    wait(0.3);
    EXPECT_FLOAT_EQ(screen->DeleteMode_Item->getScaleY(), 1.25f);

    tapNode(screen->frameItems[0]);
    // Longer than the 1.1 s other tests allow for a change of screen, so a car that opened late
    // would show up here.
    wait(1.2);
    EXPECT_FALSE(Previous_Car_On) << "in delete mode a picture opens nothing";
    EXPECT_EQ(shownClass(), "SaveCar_Screen");
    EXPECT_EQ(screen->popupState, SaveCar_Screen::kNoPopup);

    // Off again: the buttons hide and a tap where one was asks nothing.
    tapNode(screen->DeleteMode_Item);
    EXPECT_FALSE(Close_On);
    EXPECT_EQ(toggleLook(screen), "Setting_remove.png");
    EXPECT_FALSE(deleteButtonsShown(screen));
    wait(0.3);
    // The hidden button keeps its place, so this tap lands where it was. The id stays at -1, which
    // stands for no car asked about.
    tapNode(screen->deleteItems[1]);
    EXPECT_EQ(screen->popupState, SaveCar_Screen::kNoPopup);
    EXPECT_EQ(screen->deleteCarId, -1);
    EXPECT_EQ(screen->DeletePopup->getPosition(), engine::Vec2(10000, 10000));
}

TEST_F(GalleryDelete, YesGivesUpTheSlotRemovesItsFilesAndRebuildsTheGalleryStillInDeleteMode) {
    saveCars({0, 1, 2});
    open();
    askToDelete(1);  // card 1 is the middle car, slot 1
    EXPECT_EQ(screen->popupState, SaveCar_Screen::kDeletePopup);
    // deleteCarId is the slot and deleteIndex the card. They are equal here only because the
    // middle of three is the same from both ends: cards 0, 1, 2 show slots 2, 1, 0.
    EXPECT_EQ(screen->deleteCarId, 1);
    EXPECT_EQ(screen->deleteIndex, 1);
    EXPECT_EQ(screen->DeletePopup->getPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(screen->DeletePopup->getScaleX(), 1.0f);
    engine::Label* message = messageOf(screen->DeletePopup);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "Are you sure you want to delete?");
    EXPECT_FLOAT_EQ(message->getFontSize(), 55);
    EXPECT_EQ(message->getColor(), engine::Color3B::black());
    ASSERT_NE(popupButton("Confirm_Right.png"), nullptr);
    EXPECT_EQ(centre(popupButton("Confirm_Right.png")), engine::Vec2(312, 184));
    EXPECT_EQ(centre(popupButton("Confirm_Wrong.png")), engine::Vec2(712, 184));

    // Kept only to compare addresses later. The old gallery may be gone by then, so it must not be
    // read through this pointer.
    SaveCar_Screen* before = screen;
    sound_->clear();
    confirmDelete();
    EXPECT_EQ(timesPlayed("other button.mp3"), 1);

    restartStore();  // all of it was flushed
    EXPECT_EQ(storedOrder(), (std::vector<int>{0, 2})) << "the gap is closed";
    // Positions 0, 1, 2 held slots 0, 1, 2. Slot 2 moved down to position 1, and position 2 must
    // hold a written -1: the default of 0 would give away a missing key.
    EXPECT_EQ(store().getInt(Stack_Key(2), 0), -1);
    EXPECT_FALSE(store().getBool(Slot_Key(1)));
    EXPECT_TRUE(store().getBool(Slot_Key(0)) && store().getBool(Slot_Key(2)));
    // The store keeps the names of the slot's three files after the files themselves are gone.
    EXPECT_EQ(store().getString("Delete1"), "Dorsk_Car_Photo_Album_1.png");
    EXPECT_EQ(store().getString("Delete2"), "Dorsk_Car_1.xml");
    EXPECT_EQ(store().getString("Delete3"), "Dorsk_Car_Photo_Car_1.png");
    EXPECT_EQ(slotFiles(1), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(slotFiles(0), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(slotFiles(2), (std::vector<bool>{true, true, true}));

    // A new gallery, at once and without a fade, with the two cars left.
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    SaveCar_Screen* after = shownGallery();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    screen = after;
    ASSERT_EQ(screen->carCount, 2);
    EXPECT_EQ(screen->carIds[0], 2);
    EXPECT_EQ(screen->carIds[1], 0);
    EXPECT_TRUE(Close_On);
    EXPECT_TRUE(deleteButtonsShown(screen));
    EXPECT_EQ(toggleLook(screen), "Setting_close.png");
    EXPECT_EQ(screen->popupState, SaveCar_Screen::kNoPopup);
    EXPECT_EQ(saveCar_scrollLayer, screen->scrollLayer);

    // The freed slot is the next new design's.
    Previous_Car_On = false;
    ASSERT_TRUE(Choose_Save_Slot());
    EXPECT_EQ(Current_Car, 1);
}

TEST_F(GalleryDelete, NoOrTheBackKeyClosesThePopupAndKeepsTheCar) {
    saveCars({0, 1, 2});
    open();
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "NO");
        // In the second round delete mode is already on, because closing the popup leaves it on.
        askToDelete(0);
        ASSERT_EQ(screen->popupState, SaveCar_Screen::kDeletePopup);

        // Taps around the message reach nothing behind the popup.
        tap({512, 620});
        // Either button would show if it answered: one leaves the gallery, the other ends delete
        // mode, which is checked below.
        tapNode(screen->Home_Item);
        tapNode(screen->DeleteMode_Item);
        EXPECT_EQ(screen->popupState, SaveCar_Screen::kDeletePopup);
        EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 1);

        sound_->clear();
        if (byBackKey) {
            back();
        } else {
            tapNode(popupButton("Confirm_Wrong.png"));
            EXPECT_EQ(timesPlayed("other button.mp3"), 1);
        }
        EXPECT_EQ(screen->popupState, SaveCar_Screen::kNoPopup);
        EXPECT_EQ(screen->DeletePopup->getPosition(), engine::Vec2(10000, 10000));
        EXPECT_TRUE(Close_On) << "still in delete mode";
        EXPECT_TRUE(deleteButtonsShown(screen));
        EXPECT_EQ(storedOrder(), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(slotFiles(2), (std::vector<bool>{true, true, true}));
        wait(1.2);
        // The same object, so closing the popup neither rebuilt the gallery nor left it.
        EXPECT_EQ(shownGallery(), screen);
    }
}

TEST_F(GalleryDelete, TheRebuiltGalleryShowsThePageTheChildWasOnWhileItStillExists) {
    struct Case {
        int cars, page, card;  // deleting `card`, shown on `page`
        int pageAfter;
    };
    // Pages hold six cards. 13 cars less card 12 leave 12, which fill two pages, so page 3 falls
    // back to 2. 20 less one leave 19, which still need page 4.
    for (const Case& c : {Case{7, 2, 6, 1},  // the only car on page 2: that page is gone
                          Case{8, 2, 7, 2}, Case{7, 1, 0, 1}, Case{13, 2, 6, 2}, Case{13, 3, 12, 2},
                          Case{20, 4, 19, 4}}) {
        SCOPED_TRACE(testing::Message() << c.cars << " cars, card " << c.card);
        engine::Director::shared().end();
        // The rounds share one store, so the cars of the round before are taken off the order
        // first; -1 marks an empty position.
        for (int k = 0; k < kSlotCount; ++k) store().setInt(Stack_Key(k), -1);
        saveCarCount(c.cars);
        // Both globals outlive a gallery: the last round left delete mode on and its own page
        // remembered.
        Close_On = false;
        Saved_Page_Position = 1;
        open();
        screen->scrollLayer->GoToPage(c.page);
        wait(0.5);
        askToDelete(c.card);
        // Read before the deletion, as `screen` is replaced by it.
        int deleted = screen->carIds[c.card];
        confirmDelete();

        screen = shownGallery();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->carCount, c.cars - 1);
        wait(0.5);
        EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), c.pageAfter);
        // Each page is 1024 points wide, so page 4 puts the layer at -3072.
        EXPECT_FLOAT_EQ(screen->scrollLayer->getPositionX(), -1024.0f * static_cast<float>(c.pageAfter - 1));
        EXPECT_EQ(Saved_Page_Position, c.pageAfter);
        for (int i = 0; i < screen->carCount; ++i) EXPECT_NE(screen->carIds[i], deleted);
    }
}

TEST_F(GalleryDelete, DeletingTheLastCarLeavesForTheMainScreenWithDeleteModeOff) {
    saveCars({6});
    open();
    askToDelete(0);
    sound_->clear();
    // Tapped directly and not through confirmDelete, because no new gallery follows when no car is
    // left.
    tapNode(popupButton("Confirm_Right.png"));
    EXPECT_FALSE(Close_On);
    EXPECT_TRUE(storedOrder().empty());
    EXPECT_FALSE(store().getBool(Slot_Key(6)));

    // A second YES while the screen waits deletes nothing more.
    store().setString("Delete1", "");
    // Delete1 was emptied just before, so a second deletion would betray itself by writing a file
    // name there again. The sound count staying at 1 shows that the tap was not even answered.
    tapNode(popupButton("Confirm_Right.png"));
    EXPECT_EQ(timesPlayed("other button.mp3"), 1);
    EXPECT_EQ(store().getString("Delete1"), "");
    EXPECT_EQ(shownClass(), "SaveCar_Screen");

    frames(4);  // 0.1 s after YES
    EXPECT_TRUE(engine::Director::shared().isInTransition());
    // Outlasts the fade, after which the main screen stands alone.
    wait(1.1);
    EXPECT_EQ(shownClass(), "Main_Screen");
}

TEST_F(GalleryDelete, ACarWithoutAUsablePictureHasAnEmptyFrameThatStillOpensAndDeletes) {
    saveCars({2, 8, 11});
    // Slot 8 loses its picture file and slot 11 gets one that cannot be decoded, while slot 2
    // stays whole for comparison.
    std::filesystem::remove(dataDir_ / albumName(8));
    writeFile(albumName(11), "not a picture");
    // Damaged order positions: a number that is no slot and a slot listed twice.
    store().setInt(Stack_Key(3), 57);
    store().setInt(Stack_Key(4), 2);
    open();

    ASSERT_EQ(screen->carCount, 3) << "one card for every listed slot";
    EXPECT_EQ(screen->carIds[0], 11);
    EXPECT_EQ(screen->carIds[1], 8);
    // Slot 2 now stands at positions 0 and 4. Its coming last shows that the first listing counts,
    // since position 4 would have made it the newest card.
    EXPECT_EQ(screen->carIds[2], 2);
    for (int card : {0, 1}) {
        SCOPED_TRACE(card);
        // The picture node exists even without a picture, with size zero, so code that reaches for
        // it finds a node and not null.
        EXPECT_EQ(screen->albumPictures[card]->getContentSize(), engine::Size(0, 0));
        EXPECT_EQ(static_cast<engine::Sprite*>(screen->frameItems[card]->getNormalImage())->getSpriteName(), "CarPhoto_frame.png");
    }
    EXPECT_EQ(shownColour(carBodyOnCard(2)), colourOf(2));
    EXPECT_TRUE(logged(albumName(8)));
    frames(2);  // drawn without trouble

    // Card 1 is slot 8, the one whose picture file is already missing, so the deletion has to cope
    // with a file that is not there.
    askToDelete(1);
    confirmDelete();
    screen = shownGallery();
    ASSERT_NE(screen, nullptr);
    // Neither 57 nor the second 2 appears in the order read back.
    EXPECT_EQ(storedOrder(), (std::vector<int>{2, 11}));
    EXPECT_EQ(slotFiles(8), (std::vector<bool>{false, false, false}));

    // The rebuilt gallery came up in delete mode, where pictures open nothing, so the mode is
    // switched off before the tap on card 0, slot 11 with the unreadable picture.
    tapNode(screen->DeleteMode_Item);
    tapNode(screen->frameItems[0]);
    EXPECT_TRUE(Previous_Car_On);
    EXPECT_EQ(Current_Car, 11);
    wait(1.1);
    EXPECT_EQ(shownClass(), "Phase_1");
}

}  // namespace
