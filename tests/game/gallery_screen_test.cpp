// The saved cars gallery: its cards newest first on up to four pages, the arrows, opening a car
// in the design scene, the help popup, the home button, the back key and the way in from the
// main screen.
#include <string>
#include <vector>

#include "Classes/screens/Main_Screen.h"
#include "gallery_fixture.h"

namespace {

using Gallery = GalleryFixture;

// SetUp has written the slot keys but no car, so this is the gallery's lower bound. The test also
// fixes the resting state that later tests move away from: arrows hidden, popups parked, scroll
// layer at x 0.
TEST_F(Gallery, AnEmptyGalleryHasOnePageNoFramesAndNoArrows) {
    // Set to true beforehand, so the false read after open() must come from opening the gallery
    // and not from a leftover value.
    isMainScreen = true;
    open();

    EXPECT_FALSE(isMainScreen);
    EXPECT_EQ(host_->argumentsOf("sendScreen"), (std::vector<std::string>{"Tavrolux_SaveCar_Screen"}));
    EXPECT_EQ(host_->countOf("mainScreenFalse"), 1);
    EXPECT_EQ(host_->countOf("hideMore"), 1);
    EXPECT_EQ(host_->countOf("multitouchoff"), 1);

    EXPECT_EQ(screen->carCount, 0);
    // No cars still give one page. Pages[0] therefore exists and can be asked for its children
    // below.
    EXPECT_EQ(screen->pageTotal, 1);
    EXPECT_EQ(screen->scrollLayer->getPageCount(), 1);
    EXPECT_EQ(saveCar_scrollLayer, screen->scrollLayer);
    EXPECT_EQ(screen->scrollLayer->getLocalZOrder(), 3);
    EXPECT_TRUE(screen->Pages[0]->getChildren().empty());
    EXPECT_FALSE(screen->Next_Menu->isVisible());
    EXPECT_FALSE(screen->Prev_Menu->isVisible());
    // A closed popup is not removed. It is parked at (10000, 10000), far outside the 1024 x 768
    // screen, and opening it moves it back to (0, 0).
    EXPECT_EQ(screen->DeletePopup->getPosition(), engine::Vec2(10000, 10000));
    EXPECT_EQ(screen->InstructionPopup->getPosition(), engine::Vec2(10000, 10000));

    // The buttons where the child looks for them, at button scale.
    struct Button {
        engine::MenuItemImage* item;
        engine::Vec2 at;
        std::string picture;
        float scaleX;
    };
    for (const Button& b : {Button{screen->Home_Item, {70, 710}, "sb_home.png", 1.0f},
                            Button{screen->Help_Item, {954, 708}, "Help_btn.png", 0.62f},
                            Button{screen->DeleteMode_Item, {854, 710}, "Setting_remove.png", 1.0f},
                            Button{screen->Next_Item, {973, 396}, "carselection_next.png", 1.0f},
                            Button{screen->Prev_Item, {51, 396}, "carselection_priview.png", 1.0f}}) {
        SCOPED_TRACE(b.picture);
        EXPECT_EQ(centre(b.item), b.at);
        EXPECT_EQ(static_cast<engine::Sprite*>(b.item->getNormalImage())->getSpriteName(), b.picture);
        EXPECT_FLOAT_EQ(b.item->getScaleX(), b.scaleX);
        // Height carries the extra factor Btn_Scale_Y, which SetUp puts at 1.25. The help button,
        // drawn at 0.62, comes to 0.62 x 1.25 = 0.775.
        EXPECT_FLOAT_EQ(b.item->getScaleY(), 1.25f * b.scaleX);
    }

    // Swipes and taps on an empty gallery lead nowhere.
    tap({512, 400});
    engine::Director::shared().handleTouchesBegin({view(0, 800, 400)});
    // The finger goes from x 800 to 300, a drag to the left that would ask for the next page if
    // there were one.
    for (int x = 780; x >= 300; x -= 40) move(static_cast<float>(x), 400);
    up(300, 400);
    // Leaves time for a page slide to finish. Without the wait, position 0 could also mean a slide
    // that had barely begun.
    wait(0.5);
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 1);
    EXPECT_FLOAT_EQ(screen->scrollLayer->getPositionX(), 0);
    EXPECT_EQ(shownClass(), "SaveCar_Screen");
}

TEST_F(Gallery, CardsShowTheNewestCarFirstWithItsAlbumPictureInTheFrame) {
    saveCars({4, 9, 2});  // oldest first
    open();

    ASSERT_EQ(screen->carCount, 3);
    // The saved order 4, 9, 2 read backwards, because the last car saved becomes card 0.
    const int newestFirst[] = {2, 9, 4};
    const engine::Vec2 slots[] = {{212, 550}, {512, 550}, {812, 550}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(screen->carIds[i], newestFirst[i]);
        engine::MenuItemImage* frame = screen->frameItems[i];
        // The tag holds the card's index and not its slot: card 0 has tag 10000 although it shows
        // slot 2. Delete buttons count from 20000 in the same way, so the two ranges do not meet.
        EXPECT_EQ(frame->getTag(), 10000 + i);
        EXPECT_EQ(static_cast<engine::Sprite*>(frame->getNormalImage())->getSpriteName(), "CarPhoto_frame.png");
        EXPECT_EQ(screen->frameMenus[i]->getParent(), screen->Pages[0]);
        EXPECT_EQ(centre(frame), slots[i]);

        engine::Size size = frame->getContentSize();
        engine::Sprite* album = screen->albumPictures[i];
        EXPECT_EQ(album->getParent(), frame);
        // The album sprite is named by the picture's full path in the writable folder, which tells
        // the slot, while the frame around it has a plain picture name.
        EXPECT_EQ(album->getSpriteName(), albumPath(newestFirst[i]));
        // The album stands centred at (width / 2, height / 1.4) in the frame, so its car shows
        // in the frame's photo window.
        EXPECT_EQ(shownColour(carBodyOnCard(i)), colourOf(newestFirst[i]));
        // The car is shown at 0.88 about its own centre, so it keeps a margin in the window.
        engine::Rect car = album->boundingBox();
        // The car reaches from the wheels' bottom, 286 - 26 = 260, to the roof at 421. Its middle
        // is 340.5, which is 43.5 below the picture's centre at 384, and half its height is 80.5.
        // At 0.88 the car should thus reach about 70.8 points up and down from that middle.
        const float carMiddle = size.height / 1.4f - 384 + (260 + 421) / 2.0f, halfHeight = (421 - 260) / 2.0f;
        // The body runs from x 407 to 617, so its middle is 512, the middle of the picture, and no
        // sideways shift is expected.
        EXPECT_NEAR(car.midX(), size.width * 0.5f, 1.0f);
        EXPECT_NEAR(car.minY(), carMiddle - 0.88f * halfHeight, 2.0f) << "the wheels' bottom";
        EXPECT_NEAR(car.maxY(), carMiddle + 0.88f * halfHeight, 2.0f) << "the roof";
        EXPECT_FLOAT_EQ(album->getScaleX(), 0.88f);

        EXPECT_EQ(screen->deleteItems[i]->getTag(), 20000 + i);
        EXPECT_FALSE(screen->deleteMenus[i]->isVisible()) << "no delete buttons outside delete mode";
        // The delete menus are built and placed along with the cards, and delete mode merely has
        // to show them.
        EXPECT_EQ(screen->deleteMenus[i]->getPosition(), engine::Vec2(size.width * 0.5f, size.height / 15));
    }
    // Entries past the last card stay null, so code that walks the card arrays has to stop at
    // carCount.
    EXPECT_EQ(screen->frameItems[3], nullptr);
}

TEST_F(Gallery, SixCarsToAPageOnUpToFourPages) {
    struct Case {
        int cars, pages;
    };
    // The counts lie on both sides of each page limit: 6 cars still fit one page and the 7th
    // starts the second, likewise at 12 and 13, and at 18 and 19. The last case is the full
    // gallery, 20 cars, with two cards on page 4.
    for (const Case& c : {Case{1, 1}, Case{6, 1}, Case{7, 2}, Case{12, 2}, Case{13, 3}, Case{18, 3}, Case{19, 4},
                          Case{20, 4}}) {
        SCOPED_TRACE(c.cars);
        // open() starts a new scene with runWithScene, so the director's run from the case before
        // is ended first.
        engine::Director::shared().end();
        Initialise_Slots_On_First_Launch();
        // -1 marks a free place in the order. Clearing the places here and then filling the first
        // ones leaves exactly this case's cars in the stored order.
        for (int k = 0; k < kSlotCount; ++k) store().setInt(Stack_Key(k), -1);
        saveCarCount(c.cars);
        // This global outlives a gallery, so it is put back to page 1 to keep the cases
        // independent.
        Saved_Page_Position = 1;
        open();
        EXPECT_EQ(screen->pageTotal, c.pages);
        EXPECT_EQ(screen->scrollLayer->getPageCount(), c.pages);
        for (int i = 0; i < c.cars; ++i) {
            // Integer division gives the page: cards 0 to 5 go to Pages[0] and card 6 to Pages[1].
            // With 13 cars, card 12 is on Pages[2] and shows slot 13 - 1 - 12 = 0.
            EXPECT_EQ(screen->frameMenus[i]->getParent(), screen->Pages[i / 6]) << "card " << i;
            // The newest car is card 0; the oldest, slot 0, is the last card.
            EXPECT_EQ(screen->carIds[i], c.cars - 1 - i);
        }
    }
}

TEST_F(Gallery, SevenCarsShowTheSixNewestOnPageOneAndTheArrowsFollowThePage) {
    // Seven is the smallest count with a second page. With just two pages, one turn takes the
    // gallery from its first page to its last, so both arrows must swap.
    saveCarCount(7);
    open();
    EXPECT_EQ(screen->frameMenus[6]->getParent(), screen->Pages[1]);
    EXPECT_EQ(screen->carIds[6], 0) << "the oldest car is alone on page 2";
    EXPECT_TRUE(screen->Next_Menu->isVisible());
    EXPECT_FALSE(screen->Prev_Menu->isVisible());

    tapNode(screen->Next_Item);
    // Page number, saved position and arrows change with the tap itself, before any time passes.
    // The slide comes later, which is why the layer's position is read after the wait.
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 2);
    EXPECT_EQ(Saved_Page_Position, 2);
    EXPECT_EQ(timesPlayed("other button.mp3"), 1);
    EXPECT_FALSE(screen->Next_Menu->isVisible());
    EXPECT_TRUE(screen->Prev_Menu->isVisible());

    // The arrows and the layer rest for 0.4 s after a turn.
    EXPECT_FALSE(screen->Prev_Menu->isEnabled());
    EXPECT_FALSE(screen->isTouchEnabled());
    // Prev is already visible but disabled here, so this tap lands on a real button and must still
    // be ignored.
    engine::Vec2 previous = centre(screen->Prev_Item);
    tap(previous);
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 2);
    wait(0.4);
    EXPECT_TRUE(screen->Prev_Menu->isEnabled());
    EXPECT_TRUE(screen->isTouchEnabled());
    // Page 2 is shown by moving the layer one screen width, 1024 points, to the left.
    EXPECT_FLOAT_EQ(screen->scrollLayer->getPositionX(), -1024);
    EXPECT_FLOAT_EQ(screen->Next_Item->getScaleY(), 1.25f) << "the arrow is back at button scale";

    // A swipe to the right between the cards brings page 1 back.
    engine::Director::shared().handleTouchesBegin({view(0, 300, 400)});
    for (int x = 340; x <= 700; x += 40) move(static_cast<float>(x), 400);
    up(700, 400);
    wait(0.5);
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 1);
    EXPECT_EQ(Saved_Page_Position, 1);
    EXPECT_TRUE(screen->Next_Menu->isVisible());
    EXPECT_FALSE(screen->Prev_Menu->isVisible());
}

TEST_F(Gallery, ATappedPictureOpensItsCarInTheDesignScene) {
    saveCars({4, 9, 2});
    Previous_Car_On = false;
    ScalePixels = 85;  // the host keeps a strip at the bottom for its banner
    open();
    // ScalePixels is a percentage, so 85 gives a height scale of 0.85. With the anchor at the top
    // edge, the screen shrinks upwards and leaves 0.15 x 768, about 115 points, free at the
    // bottom.
    EXPECT_FLOAT_EQ(screen->getScaleY(), 0.85f);
    EXPECT_EQ(screen->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));

    // Card 1 is slot 9, the middle one of the three. tapNode goes through world coordinates, so it
    // hits the card although the screen is squeezed.
    tapNode(screen->frameItems[1]);
    EXPECT_EQ(timesPlayed("other button.mp3"), 1);
    EXPECT_TRUE(Previous_Car_On);
    EXPECT_EQ(Current_Car, 9);
    EXPECT_EQ(xml_filename, "Dorsk_Car_9");
    EXPECT_EQ(png_filename_Car, "Dorsk_Car_Photo_Car_9");
    EXPECT_EQ(png_filename_Album, "Dorsk_Car_Photo_Album_9");
    EXPECT_FALSE(Close_On);
    EXPECT_EQ(storedOrder(), (std::vector<int>{4, 9, 2})) << "an opened car keeps its place";

    // The gallery fades out; a second tap meanwhile opens nothing else.
    wait(0.1);
    // Card 0 is slot 2, so Current_Car would change from 9 if this tap got through.
    tapNode(screen->frameItems[0]);
    EXPECT_EQ(Current_Car, 9);
    wait(1.0);
    // An assertion that ends the test, because the loop below looks for the picture among this
    // layer's children.
    ASSERT_EQ(shownClass(), "Phase_1");
    // The design scene shows the opened car's picture on its board.
    bool showsCar = false;
    for (engine::Node* child : shownLayer()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        showsCar = showsCar || (sprite != nullptr && sprite->getSpriteName() == (dataDir_ / "Dorsk_Car_Photo_Car_9.png").string());
    }
    EXPECT_TRUE(showsCar);
}

TEST_F(Gallery, TheHelpPopupBouncesInAndATapOrTheBackKeyClosesIt) {
    saveCarCount(2);
    open();
    // Both rounds use the same open gallery, so the second one also shows that a closed popup can
    // be opened again.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "tap");
        // Without clearing, the second round would count the first round's button sound too and
        // find two.
        sound_->clear();
        tapNode(screen->Help_Item);
        EXPECT_EQ(timesPlayed("other button.mp3"), 1);
        EXPECT_EQ(screen->popupState, SaveCar_Screen::kHelpPopup);
        EXPECT_EQ(screen->InstructionPopup->getPosition(), engine::Vec2(0, 0));
        // Read before any time passes, while the bounce is still at its start. After 0.3 s the
        // scale must have settled at 1.
        EXPECT_GT(screen->InstructionPopup->getScaleX(), 1.0f) << "it shows up large";
        wait(0.3);
        EXPECT_FLOAT_EQ(screen->InstructionPopup->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(screen->Help_Item->getScaleX(), 0.62f);
        EXPECT_FLOAT_EQ(screen->Help_Item->getScaleY(), 0.775f);

        engine::Label* message = messageOf(screen->InstructionPopup);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getString(), "It saves up to 20 pictures. Then newer picture will replace the oldest one!");
        EXPECT_EQ(message->getColor(), engine::Color3B::black());
        EXPECT_EQ(message->getPosition(), engine::Vec2(512, 384));

        if (byBackKey) {
            back();
        } else {
            tapNode(screen->frameItems[0]);  // the popup covers the pictures
        }
        EXPECT_EQ(screen->popupState, SaveCar_Screen::kNoPopup);
        EXPECT_EQ(screen->InstructionPopup->getPosition(), engine::Vec2(10000, 10000));
        EXPECT_FALSE(Previous_Car_On) << "the tap went to the popup, not to the picture";
        // Opening a car takes about this long to reach the design scene, so a tap that had leaked
        // through to the picture would show by now.
        wait(1.2);
        EXPECT_EQ(shownClass(), "SaveCar_Screen");
    }
}

TEST_F(Gallery, TheHelpTextIsReadWholeOnTheBoardInEveryLanguage) {
    // The text keeps its size where it fits inside the board's stitched border (456 x 316
    // points of room) and is set smaller where a translation would run over it; it is never
    // cut. Every language is checked against the border itself in the text fit test.
    struct Case {
        int language;
        bool fullSize;
    };
    for (const Case& c : {Case{10, true}, Case{2, false}, Case{4, false}}) {
        SCOPED_TRACE(c.language);
        engine::Director::shared().end();
        // The flag makes the stored language count instead of the device's. Both keys are written
        // before open(), as the popup's label is made with the screen.
        store().setBool("IsLocalAppLanguage", true);
        store().setInt("MyMultiLanguageID", c.language);
        open();
        engine::Label* message = messageOf(screen->InstructionPopup);
        ASSERT_NE(message, nullptr);
        // The width is fixed at 456 in each case, so a longer translation can only grow in height,
        // and the font size has to give way.
        EXPECT_FLOAT_EQ(message->getContentSize().width, 456);
        EXPECT_LE(message->inkBox().size.height, 316);
        EXPECT_GT(message->getContentSize().height, 120) << "several lines";
        if (c.fullSize) {
            EXPECT_FLOAT_EQ(message->getFontSize(), 50);
        } else {
            EXPECT_LE(message->getFontSize(), 50);
            EXPECT_GT(message->getFontSize(), 36);
        }
    }
}

TEST_F(Gallery, HomeAndTheBackKeyLeaveForTheMainScreenWithDeleteModeOff) {
    for (bool home : {true, false}) {
        SCOPED_TRACE(home ? "home" : "back key");
        engine::Director::shared().end();
        saveCarCount(2);
        open();
        tapNode(screen->DeleteMode_Item);
        // Makes sure delete mode really was on, otherwise the later check that leaving turns it
        // off would prove nothing.
        ASSERT_TRUE(Close_On);
        wait(0.3);
        sound_->clear();
        if (home) {
            tapNode(screen->Home_Item);
            EXPECT_EQ(timesPlayed("other button.mp3"), 1);
            // The two waits stand on either side of the 0.2 s delay: at 0.1 s nothing has changed
            // yet, and at 0.25 s the fade is under way.
            wait(0.1);
            EXPECT_EQ(shownClass(), "SaveCar_Screen") << "home waits 0.2 s";
            EXPECT_TRUE(Close_On);
            wait(0.15);
        } else {
            back();
            frames(1);  // the replace takes effect at the start of the next frame
            bool stoppedEffects = false;
            // Stopping is not a played effect, so it is looked for in the full record of sound
            // calls.
            for (const auto& call : sound_->calls()) stoppedEffects = stoppedEffects || call.op == "stop-all";
            EXPECT_TRUE(stoppedEffects);
        }
        EXPECT_FALSE(Close_On);
        EXPECT_TRUE(engine::Director::shared().isInTransition()) << "through the fade";
        wait(1.1);
        EXPECT_EQ(shownClass(), "Main_Screen");
        EXPECT_EQ(Saved_Page_Position, 1);
    }
}

TEST_F(Gallery, TheMainScreensCarLibraryButtonOpensTheGalleryOnPageOne) {
    saveCarCount(8);
    Saved_Page_Position = 2;  // left there by an earlier visit
    engine::Scene* scene = Main_Screen::scene();
    auto* main = static_cast<Main_Screen*>(scene->getChildren().front());
    engine::Director::shared().runWithScene(scene);
    wait(1.5);
    engine::Rect button = main->Gallery_Btn->boundingBox();
    // The button's box is in the main screen's own coordinates, so its middle is converted to the
    // screen before the tap.
    tap(main->convertToWorldSpace({button.midX(), button.midY()}));
    wait(1.5);
    SaveCar_Screen* gallery = shownGallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->carCount, 8);
    // Eight cars make two pages, so page 2 would have been a valid place to open. Page 1 shows
    // that the old position was dropped.
    EXPECT_EQ(gallery->scrollLayer->getCurrentScreen(), 1);
    EXPECT_FLOAT_EQ(gallery->scrollLayer->getPositionX(), 0);
}

}  // namespace
