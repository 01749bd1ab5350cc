// The car's pictures in a driving level: the saved car picture (or the plain body), the
// stickers and lights of the design document put back on it, the tyre pictures; then the
// world built from the layout and the car, and the pictures bound to its bodies.
#include <optional>

#include "Classes/design/StickerTable.h"
#include "Classes/levels/DrivingLevel.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/Random.h"
#include "Classes/storage/CarDocument.h"
#include "Classes/storage/CarSave.h"
#include "engine/actions/Animate.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/widgets/BodySprite.h"

void DrivingLevel::Create_Car_Sprite() {
    std::string path = engine::FileUtils::shared().writablePath() + png_filename_Car + ".png";
    if (!png_filename_Car.empty() && engine::FileUtils::shared().isFileExist(path)) {
        carSprite = engine::Sprite::create(path);
    } else {
        // No saved car picture: the plain body as the design board would have saved it, the
        // 727 x 464 crop whose lower-left corner is board (147, 178). The board picture's
        // lower-left corner is board (145, 178), so the crop starts 2 columns in and, from
        // the top, 4 rows down.
        engine::log("Car picture %s.png is missing; the level drives the plain car", png_filename_Car.c_str());
        carSprite = engine::Sprite::create();
        std::string board = engine::FileUtils::shared().fullPathForFilename("Car_Board_Exact.png");
        if (engine::Image* plain = engine::Image::createFromFile(board)) {
            engine::Image* car = engine::Image::create(kCarPictureWidth, kCarPictureHeight);
            for (int y = 0; y < kCarPictureHeight; ++y) {
                for (int x = 0; x < kCarPictureWidth; ++x) {
                    int bx = x + 2, by = y + 4;
                    if (bx < plain->width() && by < plain->height()) car->setPixel(x, y, plain->pixel(bx, by));
                }
            }
            carSprite = engine::Sprite::createWithTexture(car->makeTexture());
        }
    }
    carSprite->setScale(kCarScale);
    carSprite->setPosition(512, 354);
    addChild(carSprite, 5);
}

void DrivingLevel::parseXML(const std::string& fileName) {
    std::optional<CarDesign> design = ReadCarDocument(fileName);
    if (design) {
        for (const StickerRecord& record : design->stickers) {
            if (record.kind == 2 || record.fileName.empty()) continue;
            engine::Sprite* sticker = engine::Sprite::create(record.fileName);
            sticker->setScale(record.scaleX, record.scaleY);
            sticker->setAnchorPoint({0.5f, 0.5f});
            sticker->setRotation(record.rotation);
            sticker->setPosition(carMoveSprite->convertToNodeSpace({record.x, record.y}) + engine::Vec2(270, 110));
            carSprite->addChild(sticker, 20);

            int number = StickerNumberFromName(record.fileName);
            if (number == 31) sirenSticker = 1;
            if (number == 32) ambulanceSticker = 1;
            if (number == 33) helicopterSticker = 1;
            if (StickerFrameCount(number) == 0) continue;
            engine::Animation* frames = engine::Animation::createWithFiles(StickerFrames(number), kStickerFrameSeconds);
            if (number >= kFirstLight) {
                sticker->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
            } else {
                // Each animated sticker keeps its own pause, 0.5 to 2 s, between its runs.
                float pause = 0.5f + 1.5f * static_cast<float>(GameRandom() / 4294967295.0);
                sticker->runAction(engine::RepeatForever::create(
                    engine::Sequence::create(engine::DelayTime::create(pause), engine::Animate::create(frames))));
            }
        }
    }
    const std::vector<TyreRecord> none;
    const std::vector<TyreRecord>& tyres = design ? design->tyres : none;
    if (tyres.size() < 2) {
        engine::log("Car document %s holds %zu tyres; plain tyres take the missing places", fileName.c_str(), tyres.size());
    }

    // The first record is the design's left tyre (the rear wheel), any later one the right
    // tyre (the front wheel); the car's build has their sizes, the sprites the same.
    CarBuild car = CarBuildOf(design, rect_car_orgnl, rect_car, Tyre_position);
    auto makeTyre = [this](const TyreRecord* record, float scale) {
        engine::Sprite* tyre = engine::Sprite::create(TyrePicture(record));
        tyre->setScale(scale);
        addChild(tyre, 10);
        return tyre;
    };
    tyreSpriteB = makeTyre(tyres.empty() ? nullptr : &tyres.front(), car.rearTyreScale);
    tyreSpriteA = makeTyre(tyres.size() < 2 ? nullptr : &tyres.back(), car.frontTyreScale);

    Tyre_position[1] = car.frontOffset;
    Tyre_position[0] = car.rearOffset;
    carCentre = car.centre;
    car.picture = carSprite->getContentSize();
    car.massBox = carMoveSprite->getContentSize();

    // Sizes from the pictures' headers: the road pieces are decoded only when the camera
    // comes near them.
    auto pictureSize = [](const std::string& picture) { return engine::TextureCache::shared().pictureSize(picture); };
    physics = std::make_unique<LevelWorld>(layout_, car, pictureSize, engine::Director::shared().getWinSize().height);
    physics->sound = [](const std::string& cue) { engine::SoundEngine::shared().playEffect(cue); };
}

void DrivingLevel::Create_PlayArea() {
    // The road pictures lie where the world laid their bodies.
    for (size_t k = 0; k < roadSprites.size(); ++k) {
        engine::Vec2 centre = physics->roadCentres[k];
        roadSprites[k]->setPosition(centre.x, roadSprites[k]->getContentSize().height / 2);
    }
    for (const ItemRow& item : layout_.items) {
        engine::Sprite* sprite = engine::Sprite::create(item.picture);
        sprite->setAnchorPoint({item.anchor.x, item.anchor.y});
        sprite->setScale(item.scale.x, item.scale.y);
        sprite->setRotation(item.spriteRotation);
        sprite->setPosition(item.position.x, item.position.y);
        frontLayer->addChild(sprite, layout_.itemZ);
        itemSprites.push_back(sprite);
    }
}

void DrivingLevel::Create_Wheels() {
    auto makeWheel = [this](b2Body* wheel, engine::Sprite* tyre) {
        engine::BodySprite* sprite = engine::BodySprite::createWithTexture(tyre->getTexture());
        sprite->setSpriteName(tyre->getSpriteName());
        sprite->setScale(tyre->getScaleX(), tyre->getScaleY());
        sprite->setPointsPerMetre(PTM_RATIO);
        sprite->setBody(wheel);
        sprite->syncWithBody();
        addChild(sprite, 5);
        return sprite;
    };
    frontWheelSprite = makeWheel(physics->frontWheelBody, tyreSpriteA);
    rearWheelSprite = makeWheel(physics->rearWheelBody, tyreSpriteB);
}
