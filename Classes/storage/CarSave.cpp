#include "Classes/storage/CarSave.h"

#include "Classes/storage/AlbumThumbnail.h"

#include <cstdio>

#include "Classes/shell/Globals.h"
#include "Classes/storage/CarDesignBoard.h"
#include "Classes/storage/CarSlots.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

std::string Writable(const std::string& name) { return engine::FileUtils::shared().writablePath() + name; }

// A full-screen render texture of the nodes as they appear in the world.
engine::Image* Capture(std::initializer_list<engine::Node*> nodes) {
    engine::RenderTexture* texture = engine::RenderTexture::create(kScreenWidth, kScreenHeight);
    texture->setPosition(kScreenWidth / 2.0f, kScreenHeight / 2.0f);
    texture->begin();
    for (engine::Node* node : nodes) {
        if (node != nullptr) texture->visit(node);
    }
    texture->end();
    return texture->newImage();
}

}  // namespace

void Make_Rect_Car() {
    rect_car[0] = rect_car_orgnl[1] - rect_car_orgnl[0];
    rect_car[1] = rect_car_orgnl[3] - rect_car_orgnl[2];
}

engine::Image* Capture_Design_Board(engine::Node* board, engine::Node* previousCar, engine::Node* canvas) {
    // Taken in the board's own points: a view the host has shrunk for a banner (scale y below
    // 1) must not squeeze the car picture or move it out of the cut.
    bool shown = board->isVisible();
    float scaleX = board->getScaleX();
    float scaleY = board->getScaleY();
    board->setVisible(false);
    board->setScale(1, 1);
    engine::Image* image = Capture({previousCar, canvas});
    board->setScale(scaleX, scaleY);
    board->setVisible(shown);
    return image;
}

engine::Image* Take_Car_Picture(engine::Node* board, engine::Node* previousCar, engine::Node* canvas) {
    Make_Rect_Car();
    engine::TextureCache::shared().removeAllTextures();

    engine::Image* capture = Capture_Design_Board(board, previousCar, canvas);
    capture->saveToFile(Writable(kDesignCaptureFile));
    engine::KeyValueStore::shared().flush();

    if (png_filename_Car.empty()) {
        engine::log("No slot is chosen; the car picture is not saved");
        return nullptr;
    }
    return capture->crop(kCarPictureX, kCarPictureY, kCarPictureWidth, kCarPictureHeight);
}

bool Save_Car_Pictures(engine::Node* board, engine::Node* previousCar, engine::Node* canvas) {
    engine::Image* car = Take_Car_Picture(board, previousCar, canvas);
    if (car == nullptr) return false;
    if (!car->saveToFile(Writable(png_filename_Car + ".png"))) {
        engine::log("Car picture %s.png was not saved; the older one is kept", png_filename_Car.c_str());
        return false;
    }
    return true;
}

bool StagedCarFiles::add(const std::string& path, std::string_view bytes) {
    std::optional<std::string> temporary = engine::FileUtils::shared().writeTemporaryFile(path, bytes);
    if (!temporary) return false;
    files_.push_back({*temporary, path});
    return true;
}

bool StagedCarFiles::putInPlace() {
    std::vector<engine::FileUtils::Rename> renames;
    for (size_t i = next_; i < files_.size(); ++i) renames.push_back({files_[i].temporary, files_[i].path});
    // Files not put in place have been removed by the commit.
    placed_ += engine::FileUtils::shared().commitTemporaryFiles(renames);
    next_ = files_.size();
    return placed_ == files_.size();
}

void StagedCarFiles::discard() {
    for (; next_ < files_.size(); ++next_) engine::FileUtils::shared().discardTemporaryFile(files_[next_].temporary);
}

StagedCarFiles::~StagedCarFiles() { discard(); }

bool Save_Confirmed_Design(const DesignToSave& design) {
    engine::Image* car = Take_Car_Picture(design.board, design.previousCar, design.canvas);
    if (car == nullptr || xml_filename.empty()) {
        if (car != nullptr) engine::log("No slot is chosen; the car document is not saved");
        Keep_Replaced_Car();
        return false;
    }
    Fill_Design_Document(*design.document, design.board, design.nextStickerTag, design.leftTyre, design.rightTyre,
                         *design.slots, xml_filename + ".xml");
    std::string document = design.document->takeText();

    // 1. The new car's files, whole on the disk beside the old ones; on a full disk the old
    //    car stays listed and whole.
    StagedCarFiles files;
    if (!files.add(Writable(png_filename_Car + ".png"), car->encodePng()) ||
        !files.add(Writable(xml_filename + ".xml"), document)) {
        engine::log("Car %d was not saved; the older files are kept", Current_Car);
        Keep_Replaced_Car();
        return false;
    }
    // 2. The oldest car, when this design replaces it, leaves the store before any of its
    //    files is touched: a listed car is never a mix of two cars.
    if (!Give_Up_Replaced_Car()) return false;
    // 3. The new files take the old names.
    if (!files.putInPlace()) {
        engine::log("Car %d could not be put in place", Current_Car);
        if (files.placedCount() == 0) Take_Back_Replaced_Car();
        return false;
    }
    return true;
}

bool Save_Album_Picture(std::initializer_list<engine::Node*> nodes) {
    if (png_filename_Album.empty()) {
        engine::log("No slot is chosen; the album picture is not saved");
        return false;
    }
    const std::string path = Writable(png_filename_Album + ".png");
    engine::Image* picture = Capture(nodes);
    const std::string png = picture->encodePng();
    if (!engine::FileUtils::shared().writeFileAtomically(path, png)) return false;
    // The gallery's thumbnail of it, while its pixels are at hand.
    Keep_Album_Thumbnail(path, *picture, png);
    return true;
}

void Level_Start_Save(engine::Node* carSprite, engine::Node* frontWheelSprite, engine::Node* rearWheelSprite) {
    if (!Save_Album_Picture({carSprite, frontWheelSprite, rearWheelSprite}) && !png_filename_Album.empty() &&
        !Is_Listed(Current_Car)) {
        // A new car in a slot given up by an older one: that car's album picture must not be
        // shown as this one's.
        std::remove(Writable(png_filename_Album + ".png").c_str());
    }
    List_Current_Car();
}
