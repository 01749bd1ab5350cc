// The gallery's thumbnails: the first visit keeps the visible part of every album picture
// beside it, later visits show the cars from them at the same place, and a thumbnail that no
// longer belongs to its album picture (the car saved anew, a damaged file) is never shown.
#include <fstream>
#include <iterator>
#include <string>

#include "Classes/storage/AlbumThumbnail.h"
#include "engine/render/Image.h"
#include "gallery_fixture.h"

namespace {

class GalleryThumbnails : public GalleryFixture {
protected:
    std::string thumbOf(int slot) const { return Album_Thumbnail_Path(albumPath(slot)); }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void reopen() {
        engine::Director::shared().end();
        engine::TextureCache::shared().removeAllTextures();
        engine::Director::shared().startAnimation();
        open();
    }
};

TEST_F(GalleryThumbnails, TheFirstVisitKeepsThumbnailsAndLaterVisitsShowTheSameCars) {
    saveCars({4, 9, 2});
    for (int slot : {4, 9, 2}) EXPECT_FALSE(std::filesystem::exists(thumbOf(slot)));
    open();
    engine::Rect firstBoxes[3];
    for (int i = 0; i < 3; ++i) firstBoxes[i] = screen->albumPictures[i]->boundingBox();
    for (int slot : {4, 9, 2}) EXPECT_TRUE(std::filesystem::exists(thumbOf(slot))) << slot;

    // From the thumbnails now: every card shows its own car, at the same place and size.
    std::string before = read(thumbOf(9));
    reopen();
    EXPECT_EQ(read(thumbOf(9)), before) << "a matching thumbnail is kept as it is";
    const int newestFirst[] = {2, 9, 4};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Sprite* album = screen->albumPictures[i];
        EXPECT_EQ(album->getSpriteName(), albumPath(newestFirst[i]));
        EXPECT_EQ(album->boundingBox(), firstBoxes[i]);
        EXPECT_EQ(shownColour(carBodyOnCard(i)), colourOf(newestFirst[i]));
        // Only the car's part of the 1024 x 768 picture is held.
        EXPECT_LT(album->getTexture()->pixelsWide(), 300);
    }
}

TEST_F(GalleryThumbnails, AThumbnailOfAnotherPictureOrDamagedIsNeverShown) {
    saveCars({4, 9});
    open();
    const std::string thumbOf9 = read(thumbOf(9));
    struct Case {
        const char* what;
        std::string thumb;
    } cases[] = {
        {"the thumbnail of another car", read(thumbOf(4))},
        {"cut short", thumbOf9.substr(0, thumbOf9.size() / 2)},
        {"empty", ""},
        {"not a thumbnail", std::string(200, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(thumbOf(9), std::ios::binary | std::ios::trunc);
            out << c.thumb;
        }
        reopen();
        // Card 0 is slot 9, the newest: it shows its own colour, and its thumbnail is made
        // again from its album picture.
        EXPECT_EQ(screen->carIds[0], 9);
        EXPECT_EQ(shownColour(carBodyOnCard(0)), colourOf(9));
        EXPECT_EQ(read(thumbOf(9)), thumbOf9);
    }
}

TEST_F(GalleryThumbnails, AClearAlbumPictureShowsNothingAndADeletedCarTakesItsThumbnail) {
    saveCars({4, 9});
    // Slot 9's picture saved without a car: nothing to show, the card still there.
    cairo_surface_t* clear = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_surface_write_to_png(clear, albumPath(9).c_str());
    cairo_surface_destroy(clear);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        visit == 0 ? open() : reopen();
        EXPECT_EQ(screen->albumPictures[0]->getContentSize(), engine::Size(0, 0));
        EXPECT_EQ(screen->albumPictures[0]->getSpriteName(), albumPath(9));
    }
    askToDelete(1);  // slot 4
    tapNode(popupButton("Confirm_Right.png"));
    wait(1.0);
    EXPECT_FALSE(std::filesystem::exists(thumbOf(4)));
    EXPECT_TRUE(std::filesystem::exists(thumbOf(9)));
}

// A car's album picture saved at the level's start gets its thumbnail at once, the same one
// the gallery would make from the picture file.
TEST_F(GalleryThumbnails, TheThumbnailMadeAtTheSaveIsTheOneTheGalleryWouldMake) {
    saveCars({6});
    engine::Image* picture = engine::Image::create(1024, 768);
    for (int y = 300; y < 420; ++y) {
        for (int x = 400 + y % 7; x < 620; ++x) {
            picture->setPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, static_cast<uint8_t>(x * 3)});
        }
    }
    const std::string png = picture->encodePng();
    writeFile(albumName(6), png);
    Keep_Album_Thumbnail(albumPath(6), *picture, png);
    const std::string atSave = read(thumbOf(6));
    ASSERT_FALSE(atSave.empty());
    std::filesystem::remove(thumbOf(6));
    open();
    EXPECT_EQ(read(thumbOf(6)), atSave);
    reopen();
    EXPECT_EQ(read(thumbOf(6)), atSave);
    EXPECT_EQ(screen->albumPictures[0]->getContentSize(), engine::Size(222, 122));
}

}  // namespace
