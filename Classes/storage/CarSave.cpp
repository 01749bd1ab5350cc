#include "Classes/storage/CarSave.h"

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

bool Save_Car_Pictures(engine::Node* board, engine::Node* previousCar, engine::Node* canvas) {
    Make_Rect_Car();
    engine::TextureCache::shared().removeAllTextures();

    engine::Image* capture = Capture_Design_Board(board, previousCar, canvas);
    capture->saveToFile(Writable(kDesignCaptureFile));
    engine::KeyValueStore::shared().flush();

    if (png_filename_Car.empty()) {
        engine::log("No slot is chosen; the car picture is not saved");
        return false;
    }
    engine::Image* car = capture->crop(kCarPictureX, kCarPictureY, kCarPictureWidth, kCarPictureHeight);
    if (!car->saveToFile(Writable(png_filename_Car + ".png"))) {
        engine::log("Car picture %s.png was not saved; the older one is kept", png_filename_Car.c_str());
        return false;
    }
    return true;
}

bool Save_Confirmed_Design(const DesignToSave& design) {
    if (!Save_Car_Pictures(design.board, design.previousCar, design.canvas)) {
        // The oldest car's files are whole (the write kept them), so it stays listed.
        Keep_Replaced_Car();
        return false;
    }
    // Its car picture is the new one now: the replaced car is given up.
    Give_Up_Replaced_Car();
    if (xml_filename.empty()) {
        engine::log("No slot is chosen; the car document is not saved");
        return false;
    }
    return Write_Design_Document(*design.document, design.board, design.nextStickerTag, design.leftTyre,
                                 design.rightTyre, *design.slots, xml_filename + ".xml");
}

bool Save_Album_Picture(std::initializer_list<engine::Node*> nodes) {
    if (png_filename_Album.empty()) {
        engine::log("No slot is chosen; the album picture is not saved");
        return false;
    }
    return Capture(nodes)->saveToFile(Writable(png_filename_Album + ".png"));
}

void Level_Start_Save(engine::Node* carSprite, engine::Node* frontWheelSprite, engine::Node* rearWheelSprite) {
    Save_Album_Picture({carSprite, frontWheelSprite, rearWheelSprite});
    List_Current_Car();
}
