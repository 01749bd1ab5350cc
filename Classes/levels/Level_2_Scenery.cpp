// The first level's scenery: ten pieces each of sky, mountains and road laid edge to edge
// from x 0, trees, the gift box and the finish houses, the sun and moon; and the day and
// night switch.
#include <cstdio>

#include "Classes/levels/Level_2.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

std::string Format(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

constexpr const char* kDaySky = "Lv1_BG_Day_Back_1.png";
constexpr const char* kNightSky = "Lv1_BG_Night_Back_1.png";

// A picture and the point where its bottom middle stands, in the space of frontLayer.
struct Standing {
    const char* picture;
    engine::Vec2 base;  // anchor (0.5, 0): where it stands on the road
};
// Ten trees and, last, the gift box.
constexpr Standing kTrees[11] = {
    {"Ph2_BG_Back_Tree_1.png", {417, 238}},  {"Ph2_BG_Back_Tree_2.png", {1032, 229}},
    {"Ph2_BG_Back_Tree_3.png", {1990, 251}}, {"Ph2_BG_Back_Tree_4.png", {2587, 207}},
    {"Ph2_BG_Back_Tree_1.png", {3186, 250}}, {"Ph2_BG_Back_Tree_2.png", {3754, 153}},
    {"Ph2_BG_Back_Tree_5.png", {4238, 241}}, {"Ph2_BG_Back_Tree_3.png", {4873, 212}},
    {"Ph2_BG_Back_Tree_1.png", {8312, 201}}, {"Ph2_BG_Back_Tree_5.png", {9337, 399}},
    {"Ph2_giftbox.png", {9103, 399}},
};
// Both houses stand on this one spot, since just one of them is shown at a time.
constexpr engine::Vec2 kHouseBase{9598, 400};

// Ignores a null sprite. If the texture cannot be loaded, the sprite keeps the old one but still
// takes the new name.
void SetPicture(engine::Sprite* sprite, const std::string& picture) {
    if (sprite == nullptr) return;
    if (engine::Texture* texture = engine::TextureCache::shared().addImage(picture)) sprite->setTexture(texture);
    sprite->setSpriteName(picture);
}

// Lays `sprite` after `previous` (edge to edge; the first centred at x 512), its bottom at y 0.
void LayEdgeToEdge(engine::Sprite* sprite, const engine::Sprite* previous) {
    // Stepping by the previous piece's full width joins the edges when neighbours are equally
    // wide. With pieces of 1024 points the centres fall at 512, 1536 and 2560, and the first piece
    // starts at x 0.
    float x = previous == nullptr ? 512 : previous->getPositionX() + previous->getContentSize().width;
    sprite->setPosition(x, sprite->getContentSize().height / 2);
}

}  // namespace

// Builds the scenery in its daytime state and stores the sprites that Seasons_Action switches
// later. It has to run before Create_Roads, which reads the road positions, and before
// Create_Path_Items, which adds to frontLayer.
void Level_2::Create_Scenery() {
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
    // Ten degrees per second, repeated without end, make a full turn in 36 seconds.
    sunRaySprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 10)));

    moonSprite = engine::Sprite::create("Ph3_moon.png");
    moonSprite->setPosition(428, 649);
    moonSprite->setVisible(false);
    addChild(moonSprite, 1);

    // The order inside this layer is mountains 3, trees 4, then snow, houses and path items 5, and
    // roads 6, so the road covers the foot of whatever stands behind it.
    frontLayer = engine::Layer::create();
    addChild(frontLayer, 2);

    for (int i = 1; i <= 10; ++i) {
        size_t k = static_cast<size_t>(i - 1);
        // The first piece has no predecessor, and null tells LayEdgeToEdge to use the starting
        // position.
        const engine::Sprite* before = k == 0 ? nullptr : backSprites[k - 1];

        engine::Sprite* sky = engine::Sprite::create(kDaySky);
        LayEdgeToEdge(sky, before);
        backLayer->addChild(sky, 1);
        backSprites[k] = sky;

        engine::ParticleSystem* stars = engine::ParticleSystem::create("Car_Particle_Star.plist");
        engine::Size skySize = sky->getContentSize();
        stars->setPosition(skySize.width / 2, skySize.height / 2);
        // Grouped particles move along with their emitter's parent, so the stars stay fixed to
        // their piece of sky when the layer scrolls.
        stars->setPositionType(engine::PositionType::Grouped);
        stars->setVisible(false);
        sky->addChild(stars);
        starParticles[k] = stars;

        engine::Sprite* mountain = engine::Sprite::create(Format("Lv1_BG_Day_Mountain_%d.png", i));
        LayEdgeToEdge(mountain, k == 0 ? nullptr : mountainSprites[k - 1]);
        frontLayer->addChild(mountain, 3);
        mountainSprites[k] = mountain;

        engine::ParticleSystem* snow = engine::ParticleSystem::create("Car_Particle_Snow.plist");
        // The emitter sits at the mountain's top edge, because the picture's bottom is at y 0.
        snow->setPosition(mountain->getPositionX(), mountain->getContentSize().height);
        snow->setPositionType(engine::PositionType::Grouped);
        snow->setVisible(false);
        frontLayer->addChild(snow, 5);
        snowParticles[k] = snow;

        engine::Sprite* road = engine::Sprite::create(Format("Lv1_BG_Day_Road_%d.png", i));
        LayEdgeToEdge(road, k == 0 ? nullptr : roadSprites[k - 1]);
        frontLayer->addChild(road, 6);
        roadSprites[k] = road;
    }

    for (size_t k = 0; k < std::size(kTrees); ++k) {
        engine::Sprite* tree = engine::Sprite::create(kTrees[k].picture);
        tree->setPosition(10000, 10000);
        tree->setAnchorPoint({0.5f, 0});
        frontLayer->addChild(tree, 4);
        tree->setPosition(kTrees[k].base);
        treeSprites[k] = tree;
    }
    // The gift box is the last entry of kTrees, so a new tree must go before it and this index
    // must move with it.
    giftBox = treeSprites[10];

    for (int h = 1; h <= 2; ++h) {
        engine::Sprite* house = engine::Sprite::create(Format("Ph2_house_%d.png", h));
        house->setPosition(10000, 10000);
        house->setAnchorPoint({0.5f, 0});
        frontLayer->addChild(house, 5);
        house->setPosition(kHouseBase);
        house->setVisible(false);
        houseSprites[static_cast<size_t>(h - 1)] = house;
    }
    houseSprites[0]->setVisible(true);
}

// Switches between day (seasonState 1) and night (2); any state other than 1 leads to day. Only
// pictures and visibility change, so the road bodies and the positions stay as they were.
void Level_2::Seasons_Action() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    // Stopped in both directions, so that going to night starts a single loop and going to day
    // leaves silence.
    sound.stopEffect(nightMusicId);
    bool night = seasonState == 1;
    if (night) nightMusicId = sound.playEffect("Night_Music.mp3", true);
    seasonState = night ? 2 : 1;

    // The button's picture is the opposite of the stored state's number: at night, state 2, it
    // shows picture 1.
    SetPicture(seasonsButton, Format("btn_Seasons_%d.png", night ? 1 : 2));
    for (int i = 1; i <= 10; ++i) {
        size_t k = static_cast<size_t>(i - 1);
        SetPicture(backSprites[k], night ? kNightSky : kDaySky);
        SetPicture(mountainSprites[k], Format("Lv1_BG_Day_Mountain_%d.png", i));
        SetPicture(roadSprites[k], Format("Lv1_BG_Day_Road_%d.png", i));
        starParticles[k]->setVisible(night);
        // Snow belongs to neither state, so it is switched off each time.
        snowParticles[k]->setVisible(false);
    }
    sunSprite->setVisible(!night);
    sunRaySprite->setVisible(!night);
    moonSprite->setVisible(night);
    // Exactly one house is visible after the switch, the first by day and the second by night.
    houseSprites[0]->setVisible(!night);
    houseSprites[1]->setVisible(night);
}
