// A driving level's scenery: ten pieces each of sky, mountains and road laid edge to edge from
// x 0, trees, the gift box and the finish houses, the sun and moon; and the seasons button's
// day, night and winter.
//
// Only two pieces of each row are ever on the screen, so the thirty pieces are named and sized
// (from their pictures' headers) at set-up, and each gets its picture only while it is within
// a screen of what the camera shows; one farther than two screens away gives it back.
#include "Classes/levels/DrivingLevel.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kDaySky = "Lv1_BG_Day_Back_1.png";
constexpr const char* kNightSky = "Lv1_BG_Night_Back_1.png";
constexpr const char* kWinterSky = "Lv1_BG_Ice_Back_%d.jpg";

constexpr int kDay = 1, kNight = 2, kWinter = 3;

// Points either side of the screen within which a piece has its picture, and beyond which it
// gives it back: apart, so that driving to and fro at one place does not load the same
// picture again and again.
constexpr float kLoadReach = 1024;
constexpr float kUnloadReach = 2048;

// Night dims the land as well as the sky: the scenery pictures are multiplied by these, darker
// and bluer the further back they stand (the night house has its own lit picture).
constexpr engine::Color3B kNightMountains{84, 98, 168};
constexpr engine::Color3B kNightRoad{112, 118, 172};
constexpr engine::Color3B kNightTrees{98, 110, 172};

void SetPicture(engine::Sprite* sprite, const std::string& picture) {
    if (sprite == nullptr) return;
    if (engine::Texture* texture = engine::TextureCache::shared().addImage(picture)) sprite->setTexture(texture);
    sprite->setSpriteName(picture);
}

// Lays `sprite` after `previous` (edge to edge; the first centred at x 512), its bottom at y 0.
void LayEdgeToEdge(engine::Sprite* sprite, const engine::Sprite* previous) {
    float x = previous == nullptr ? 512 : previous->getPositionX() + previous->getContentSize().width;
    sprite->setPosition(x, sprite->getContentSize().height / 2);
}

}  // namespace

// A piece of scenery: named for its picture and of its size, given its picture once it is near
// the camera.
engine::Sprite* DrivingLevel::Scene_Piece(const std::string& picture) {
    engine::Sprite* piece = engine::Sprite::create();
    piece->setSpriteName(picture);
    piece->setContentSize(engine::TextureCache::shared().pictureSize(picture));
    // Logged once by the cache; never asked for again, frame after frame.
    if (piece->getContentSize().width <= 0) unreadablePieces_.insert(picture);
    return piece;
}

void DrivingLevel::Create_Scenery() {
    backLayer = engine::Layer::create();
    addChild(backLayer, 1);

    sunSprite = engine::Sprite::create("Ph2_sun.png");
    sunSprite->setScale(1, 1.2f);
    sunSprite->setPosition(628, 649);
    addChild(sunSprite, 1);

    sunRaySprite = engine::Sprite::create("Ph2_sun_Circle.png");
    sunRaySprite->setScale(1.15f);
    sunRaySprite->setPosition(628, 649);
    addChild(sunRaySprite, 1);
    sunRaySprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 10)));

    moonSprite = engine::Sprite::create("Ph3_moon.png");
    moonSprite->setPosition(428, 649);
    moonSprite->setVisible(false);
    addChild(moonSprite, 1);

    frontLayer = engine::Layer::create();
    addChild(frontLayer, 2);

    for (int i = 1; i <= 10; ++i) {
        size_t k = static_cast<size_t>(i - 1);
        engine::Sprite* sky = Scene_Piece(kDaySky);
        LayEdgeToEdge(sky, k == 0 ? nullptr : backSprites[k - 1]);
        backLayer->addChild(sky, 1);
        backSprites[k] = sky;

        engine::ParticleSystem* stars = engine::ParticleSystem::create("Car_Particle_Star.plist");
        engine::Size skySize = sky->getContentSize();
        stars->setPosition(skySize.width / 2, skySize.height / 2);
        stars->setPositionType(engine::PositionType::Grouped);
        stars->setVisible(false);
        sky->addChild(stars);
        starParticles[k] = stars;

        // A level with fewer mountain pictures repeats its last one, hidden.
        bool spare = i > layout_.mountainPictures;
        engine::Sprite* mountain = Scene_Piece(NumberedName(layout_.mountainDay, spare ? layout_.mountainPictures : i));
        LayEdgeToEdge(mountain, k == 0 ? nullptr : mountainSprites[k - 1]);
        mountain->setVisible(!spare);
        frontLayer->addChild(mountain, 3);
        mountainSprites[k] = mountain;

        engine::ParticleSystem* snow = engine::ParticleSystem::create("Car_Particle_Snow.plist");
        snow->setPosition(mountain->getPositionX(), mountain->getContentSize().height);
        snow->setPositionType(engine::PositionType::Grouped);
        snow->setVisible(false);
        frontLayer->addChild(snow, layout_.snowZ);
        snowParticles[k] = snow;

        // Placed where the world lays its road body, edge to edge (Create_PlayArea).
        engine::Sprite* road = Scene_Piece(NumberedName(layout_.roadDay, i));
        frontLayer->addChild(road, 6);
        roadSprites[k] = road;
    }

    for (const TreeRow& row : layout_.trees) {
        engine::Sprite* tree = engine::Sprite::create(row.picture);
        tree->setPosition(10000, 10000);
        tree->setAnchorPoint({0.5f, 0});
        frontLayer->addChild(tree, layout_.treeZ);
        tree->setPosition(row.base.x, row.base.y);
        treeSprites.push_back(tree);
    }
    giftBox = treeSprites.empty() ? nullptr : treeSprites.back();

    for (int h = 1; h <= 2; ++h) {
        engine::Sprite* house = engine::Sprite::create(NumberedName("Ph2_house_%d.png", h));
        house->setPosition(10000, 10000);
        house->setAnchorPoint({0.5f, 0});
        frontLayer->addChild(house, 5);
        house->setPosition(layout_.houseBase.x, layout_.houseBase.y);
        house->setVisible(false);
        houseSprites[static_cast<size_t>(h - 1)] = house;
    }
    houseSprites[0]->setVisible(true);
}

// Gives each piece within reach of the screen its picture, and takes it from those far away.
void DrivingLevel::Load_Scenery_Near() {
    engine::TextureCache& cache = engine::TextureCache::shared();
    float left = -getPositionX();
    float right = left + engine::Director::shared().getWinSize().width;
    auto reaches = [](const engine::Sprite* piece, float from, float to) {
        float half = piece->getContentSize().width / 2, x = piece->getPositionX();
        return x + half > from && x - half < to;
    };
    for (auto* row : {&backSprites, &mountainSprites, &roadSprites}) {
        for (engine::Sprite* piece : *row) {
            if (piece == nullptr || !piece->isVisible()) continue;
            bool shown = piece->getTexture() != nullptr;
            const std::string& name = piece->getSpriteName();
            if (!shown && reaches(piece, left - kLoadReach, right + kLoadReach) && !unreadablePieces_.contains(name)) {
                engine::Size size = piece->getContentSize();
                piece->setTexture(cache.addImage(name));
                if (piece->getTexture() == nullptr) {
                    // The cache has said why; the piece stays empty, at its place.
                    piece->setContentSize(size);
                    unreadablePieces_.insert(name);
                }
            } else if (shown && !reaches(piece, left - kUnloadReach, right + kUnloadReach)) {
                Unload_Piece(piece, name);
            }
        }
    }
}

// The start's pieces (by day, at the level's left end) are what a replay builds with: they stay
// in the cache while the drive goes on.
void DrivingLevel::Keep_Start_Scenery() {
    for (auto* row : {&backSprites, &mountainSprites, &roadSprites}) {
        for (engine::Sprite* piece : *row) {
            if (piece != nullptr && piece->getTexture() != nullptr) startPieces_.insert(piece->getSpriteName());
        }
    }
}

// The piece keeps its size and shows nothing; its picture leaves the cache when nothing else
// shows it, unless a start shows it.
void DrivingLevel::Unload_Piece(engine::Sprite* piece, const std::string& picture) {
    engine::Size size = piece->getContentSize();
    piece->setTexture(nullptr);
    piece->setContentSize(size);
    if (!startPieces_.contains(picture)) engine::TextureCache::shared().releaseUnused(picture);
}

// Day, night, winter, and day again.
void DrivingLevel::Seasons_Action() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    if (layout_.seasonsSound) sound.playEffect("other button.mp3");
    sound.stopEffect(nightMusicId);
    nightMusicId = 0;
    int next = seasonState == kDay ? kNight : seasonState == kNight ? kWinter : kDay;
    if (next == kNight) nightMusicId = sound.playEffect("Night_Music.mp3", true);
    Show_Season(next);
}

void DrivingLevel::Show_Season(int state) {
    seasonState = state;
    bool night = state == kNight, winter = state == kWinter;
    SetPicture(seasonsButton, NumberedName("btn_Seasons_%d.png", state == kDay ? 2 : 1));
    // The pieces take their new names and give back their old pictures; those near the camera
    // get their new ones before the frame is drawn (Load_Scenery_Near), the others when they
    // come near.
    auto rename = [this](engine::Sprite* piece, const std::string& picture) {
        std::string old = piece->getSpriteName();
        if (old == picture) return;
        piece->setSpriteName(picture);
        if (piece->getTexture() != nullptr) Unload_Piece(piece, old);
    };
    for (int i = 1; i <= 10; ++i) {
        size_t k = static_cast<size_t>(i - 1);
        rename(backSprites[k], winter ? NumberedName(kWinterSky, i) : night ? kNightSky : kDaySky);
        int mountain = i > layout_.mountainPictures ? layout_.mountainPictures : i;
        rename(mountainSprites[k], NumberedName(winter ? layout_.mountainIce : layout_.mountainDay, mountain));
        rename(roadSprites[k], NumberedName(winter ? layout_.roadIce : layout_.roadDay, i));
        starParticles[k]->setVisible(night);
        snowParticles[k]->setVisible(winter);
        mountainSprites[k]->setColor(night ? kNightMountains : engine::Color3B::white());
        roadSprites[k]->setColor(night ? kNightRoad : engine::Color3B::white());
    }
    for (engine::Sprite* tree : treeSprites) tree->setColor(night ? kNightTrees : engine::Color3B::white());
    sunSprite->setVisible(!night);
    sunRaySprite->setVisible(!night);
    moonSprite->setVisible(night);
    // The day house stands in the snow too: a finish the child cannot see is no finish.
    houseSprites[0]->setVisible(!night);
    houseSprites[1]->setVisible(night);
    Load_Scenery_Near();
}
