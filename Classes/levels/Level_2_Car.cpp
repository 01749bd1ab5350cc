// The first level's physics: the car (chassis, slanted axles on rigid prismatic joints,
// motorised wheels), its commands, the left wall, the road bodies, the path items, the
// rolling objects and the lifter.
#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>
#include <utility>

#include "Classes/design/StickerTable.h"
#include "Classes/levels/GB2ShapeCache.h"
#include "Classes/levels/Level_2.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/Random.h"
#include "Classes/storage/CarDocument.h"
#include "engine/actions/Animate.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/widgets/BodySprite.h"

namespace {

// Fills one number into a file or shape name; snprintf cuts the result at 63 characters, so a
// longer pattern would give a shortened name.
std::string Format(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

// Positions are kept in points and simulated in metres: (1500, 700) becomes (46.875, 21.875).
b2Vec2 Metres(engine::Vec2 points) { return b2Vec2(points.x / PTM_RATIO, points.y / PTM_RATIO); }

// The body keeps only a raw pointer, so the sprite has to stay alive for as long as something may
// read it back from the body.
void SetUserSprite(b2BodyDef& def, engine::Sprite* sprite) { def.userData.pointer = reinterpret_cast<uintptr_t>(sprite); }

// A fixture of the car or the wall: its material and what it touches.
b2FixtureDef FixtureOf(const b2Shape* shape, float friction, float restitution, float density, uint16 category,
                       uint16 mask, int16 group = 0) {
    // Box2D looks at the group first: two fixtures with the same positive group always collide.
    // Otherwise each one's mask must contain the other's category. The wall is category 1, the
    // mass box and axles are 2, the wheels and picture box are 4.
    b2FixtureDef fixture;
    fixture.shape = shape;
    fixture.friction = friction;
    fixture.restitution = restitution;
    fixture.density = density;
    fixture.filter.categoryBits = category;
    fixture.filter.maskBits = mask;
    fixture.filter.groupIndex = group;
    return fixture;
}

// Car size (rect_car) used when the design left none: the plain body of the design board.
constexpr float kPlainCarWidth = 724;
constexpr float kPlainCarHeight = 464;

// The tyre a car gets when its document names none.
constexpr const char* kPlainTyre = "Ph1_Tyre_Move_1.png";

// Path items of the first level, by number 1..26 (points).
enum class ItemBody { Static, Dynamic, None };
struct Item {
    engine::Vec2 position;
    ItemBody body;
};
// Entry n - 1 describes item n. A None entry gets a picture but no body, so its slot in itemBodies
// is not filled here. Entry 26 becomes the lifter.
constexpr Item kItems[26] = {
    {{1500, 700}, ItemBody::Static},  {{1815, 431}, ItemBody::Dynamic}, {{1929, 441}, ItemBody::Dynamic},
    {{2032, 476}, ItemBody::Dynamic}, {{10000, 10000}, ItemBody::None}, {{4580, 222}, ItemBody::Static},
    {{6894, 637}, ItemBody::Static},  {{7049, 545}, ItemBody::Static},  {{7067, 597}, ItemBody::Static},
    {{7421, 489}, ItemBody::Static},  {{7123, 224}, ItemBody::Dynamic}, {{7361, 228}, ItemBody::Dynamic},
    {{7516, 225}, ItemBody::Dynamic}, {{7668, 225}, ItemBody::Dynamic}, {{0, 0}, ItemBody::None},
    {{5365, 280}, ItemBody::Static},  {{5519, 293}, ItemBody::Static},  {{5616, 290}, ItemBody::Static},
    {{5689, 290}, ItemBody::Static},  {{5736, 288}, ItemBody::Static},  {{5850, 277}, ItemBody::Static},
    {{6034, 328}, ItemBody::Static},  {{6215, 284}, ItemBody::Static},  {{6400, 265}, ItemBody::Static},
    {{10000, 10000}, ItemBody::None}, {{8595, 8}, ItemBody::Static},
};
constexpr engine::Vec2 kRollPositions[5] = {{6998, 601}, {7029, 583}, {7061, 567}, {7092, 549}, {7127, 531}};

// Lifter travel: rises to the top limit, waits, sinks to the bottom limit, waits (metres).
constexpr double kLifterTop = 7.1875;
constexpr double kLifterBottom = 0;
// Metres per call of Tempo, whatever the frame time. The limits are tested between whole steps, so
// the lifter passes them slightly: from 0.25 m it rises 70 steps to 7.25 m, then sinks 73 steps to
// -0.05 m.
constexpr double kLifterStep = 0.1;

}  // namespace

// Scales the offset from the board's centre to metres, shrinks it by 3.14, then adds a correction
// chosen by quadrant. For a centre of (400, 300), dx is 112 and dy is 84, which scale to 1.115 and
// 0.836; the lower left corrections then give about (-0.958, -0.930).
b2Vec2 PictureBoxCentre(engine::Vec2 carCentre) {
    double dx = 512.0 - carCentre.x;
    double dy = 384.0 - carCentre.y;
    auto k = [](double v) { return v * 0.03125 / 3.14; };
    double cx = -k(dx), cy = -k(dy);
    // The comparisons are strict, so a centre lying exactly on x 512 or y 384 gets no correction
    // on either axis, and (512, 384) gives zero.
    if (carCentre.y < 384 && carCentre.x < 512) {
        cx = -(k(dx) - 0.15625), cy = -k(dy) - 0.09375;
    } else if (carCentre.y > 384 && carCentre.x < 512) {
        cx = -(k(dx) - 0.15625), cy = -k(dy) - 0.28125;
    } else if (carCentre.y > 384 && carCentre.x > 512) {
        cx = -(k(dx) + 0.1875), cy = -k(dy) - 0.28125;
    } else if (carCentre.y < 384 && carCentre.x > 512) {
        cx = -(k(dx) + 0.1875), cy = -k(dy) - 0.1875;
    }
    return b2Vec2(static_cast<float>(cx), static_cast<float>(cy));
}

// SetAsBox takes half sizes, so width and height count from the centre (x, y) to the edges: a
// width of 10 makes a wall 20 points thick. The body keeps the default static type.
void Level_2::addWall(float width, float height, float x, float y) {
    b2BodyDef def;
    def.position.Set(x / PTM_RATIO, y / PTM_RATIO);
    b2Body* wall = world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(width / PTM_RATIO, height / PTM_RATIO);
    b2FixtureDef fixture = FixtureOf(&box, 10, 0.5f, 0, 1, 0xFFFF);
    wall->CreateFixture(&fixture);
}

// Needs the road sprites already laid by Create_Scenery, because each body takes its position from
// its sprite. The shapes are loaded before the loop, since each body then asks for its own by
// name.
void Level_2::Create_Roads() {
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->addShapesWithFile("Ph2_Lvl_Path_Phys.plist");
    for (int n = 1; n <= 10; ++n) {
        engine::Sprite* road = roadSprites[n - 1];
        b2BodyDef def;
        def.position = Metres(road->getPosition());
        SetUserSprite(def, road);
        b2Body* body = world->CreateBody(&def);
        cache->addFixturesToBody(body, Format("Ph2_BG_Front_%d", n));
    }
}

// Creates each item's picture and, unless it is picture-only, a body at the same point with its
// shape taken from the cache by name. Create_Scenery must have run first, because the pictures go
// into frontLayer.
void Level_2::Create_Path_Items() {
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->addShapesWithFile("Lv2_Path_Objects.plist");
    for (int n = 1; n <= 26; ++n) {
        const Item& item = kItems[n - 1];
        engine::Sprite* sprite = engine::Sprite::create(Format("Lv2_Path-item_%d.png", n));
        // These four stand on their position instead of being centred on it, so the origin of
        // their bodies lies at the bottom middle of the picture.
        if (n >= 11 && n <= 14) sprite->setAnchorPoint({0.5f, 0});
        sprite->setPosition(item.position);
        frontLayer->addChild(sprite, 5);
        itemSprites[n - 1] = sprite;
        if (item.body == ItemBody::None) continue;

        b2BodyDef def;
        def.type = item.body == ItemBody::Dynamic ? b2_dynamicBody : b2_staticBody;
        // Bullet bodies get continuous collision against other moving bodies too, so fast ones do
        // not pass through each other between steps.
        def.bullet = item.body == ItemBody::Dynamic;
        def.position = Metres(item.position);
        SetUserSprite(def, sprite);
        b2Body* body = world->CreateBody(&def);
        cache->addFixturesToBody(body, Format("Lv2_Path-item_%d", n));
        // The bridge and bump pieces: the fixture listed first (created last) touches the
        // wheels (group 1) and the other items, never the picture box.
        if (n >= 16 && n <= 24 && body->GetFixtureList() != nullptr) {
            // The filter is copied and changed so that the group from the shape file survives. It
            // matters: the wheels' mask is 1 and would refuse category 4, but an equal positive
            // group overrides the masks. The picture box has no group, so its mask of 1 keeps it
            // out.
            b2Filter filter = body->GetFixtureList()->GetFilterData();
            filter.categoryBits = 4;
            filter.maskBits = 5;
            body->GetFixtureList()->SetFilterData(filter);
        }
        itemBodies[n - 1] = body;
    }
    lifterBody = itemBodies[25];

    // The rolling objects wait on their chute, out of the simulation, until the car reaches item 11.
    for (int k = 0; k < 5; ++k) {
        engine::Sprite* sprite = engine::Sprite::create("Lv2_Path-item_15.png");
        sprite->setPosition(kRollPositions[k]);
        frontLayer->addChild(sprite, 5);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.bullet = true;
        def.position = Metres(kRollPositions[k]);
        SetUserSprite(def, sprite);
        b2Body* body = world->CreateBody(&def);
        // Disabled before its fixtures are added, so they stay out of collision detection until
        // the body is enabled.
        body->SetEnabled(false);
        cache->addFixturesToBody(body, "Lv2_Path-item_15");
        rollSprites[k] = sprite;
        rollBodies[k] = body;
    }
}

// Builds one body from two boxes with separate jobs: the picture box collides but weighs nothing,
// the mass box weighs but does not touch the wall or the wheels. The body starts at
// carMoveSprite's position but carries carSprite as its picture. Create_Wheels hangs the axles on
// it, so it has to come first.
void Level_2::Create_Chassis() {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = Metres(carMoveSprite->getPosition());
    // Makes the chassis lose spin quickly, including the spin given by Flip_Action.
    def.angularDamping = 5;
    def.linearDamping = 0;
    SetUserSprite(def, carSprite);
    chassisBody = world->CreateBody(&def);

    float width = rect_car[0], height = rect_car[1];
    // Written as negated tests so that a NaN size fails as well. One bad side replaces both, which
    // keeps the proportions of the plain body.
    if (!(width > 7) || !(height > 7)) {
        engine::log("Car size %.1f x %.1f is unusable; the plain body's size is used", width, height);
        width = kPlainCarWidth;
        height = kPlainCarHeight;
    }
    b2PolygonShape picture;
    // Half sizes again: the box is 2/7 of the painted width and 2/6.5 of the height. A plain car
    // of 724 x 464 gets about 6.46 x 4.46 m.
    picture.SetAsBox(width / 7 / PTM_RATIO, height / 6.5f / PTM_RATIO, PictureBoxCentre(carCentre), 0);
    b2FixtureDef pictureFixture = FixtureOf(&picture, 0, 0, 0, 4, 1);
    chassisBody->CreateFixture(&pictureFixture);

    // The mass box alone gives the chassis its mass, centred on the body origin.
    engine::Size moveSize = carMoveSprite->getContentSize();
    if (!(moveSize.width > 0) || !(moveSize.height > 0)) moveSize = {190, 132};
    b2PolygonShape mass;
    mass.SetAsBox(moveSize.width / 2 / PTM_RATIO, moveSize.height / 2 / PTM_RATIO);
    // At 190 x 132 points the box is 5.9375 x 4.125 m, and density 18 gives a mass of about 441
    // kg. The size of the painted car therefore does not change the chassis's weight.
    b2FixtureDef massFixture = FixtureOf(&mass, 0, 0, 18, 2, 2);
    chassisBody->CreateFixture(&massFixture);

    chassisBody->SetLinearVelocity(b2Vec2(0, 0));
    chassisBody->SetAngularVelocity(0);
}

// Dresses the car from its document: stickers become children of carSprite, and the tyre records
// become tyreSpriteA and tyreSpriteB. Both car sprites must exist before the call, and
// Create_Wheels must come after it, as it reads the tyre sprites and Tyre_position. Without a
// readable document the car has no stickers, gets two plain tyres and keeps the offsets already in
// Tyre_position.
void Level_2::parseXML(const std::string& fileName) {
    std::optional<CarDesign> design = ReadCarDocument(fileName);
    std::vector<TyreRecord> tyres;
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
            // These marks are set before the frame count is tested, so a sticker without animation
            // frames still counts.
            if (number == 31) sirenSticker = 1;
            if (number == 32) ambulanceSticker = 1;
            if (number == 33) helicopterSticker = 1;
            if (StickerFrameCount(number) == 0) continue;
            engine::Animation* frames = engine::Animation::createWithFiles(StickerFrames(number), kStickerFrameSeconds);
            // Numbers from kFirstLight on loop without a pause; lower ones wait before each run.
            if (number >= kFirstLight) {
                sticker->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
            } else {
                // Each animated sticker keeps its own pause, 0.5 to 2 s, between its runs.
                float pause = 0.5f + 1.5f * static_cast<float>(GameRandom() / 4294967295.0);
                sticker->runAction(engine::RepeatForever::create(
                    engine::Sequence::create(engine::DelayTime::create(pause), engine::Animate::create(frames))));
            }
        }
        tyres = design->tyres;
    }
    if (tyres.size() < 2) {
        engine::log("Car document %s holds %zu tyres; plain tyres take the missing places", fileName.c_str(), tyres.size());
    }

    // The first record is the design's left tyre (the rear wheel), any later one the right
    // tyre (the front wheel). Each record's x is the other side's offset.
    auto makeTyre = [this](const TyreRecord* record) {
        std::string picture = record != nullptr && !record->fileName.empty() ? record->fileName : kPlainTyre;
        float scale = record != nullptr ? record->scaleX : 1.0f;
        // The negated range also catches NaN, zero and negative scales, which would otherwise end
        // up as the wheel's radius in Create_Wheels.
        if (!(scale > 0.1f && scale < 4.0f)) {
            engine::log("Tyre scale %f is unusable; scale 1 is used", scale);
            scale = 1.0f;
        }
        engine::Sprite* tyre = engine::Sprite::create(picture);
        tyre->setScale(scale * 0.32f);
        addChild(tyre, 10);
        return tyre;
    };
    tyreSpriteB = makeTyre(tyres.empty() ? nullptr : &tyres[0]);
    if (!tyres.empty()) Tyre_position[1] = tyres[0].x;
    // With three or more records the ones in between are ignored. With a single record this tyre
    // is plain and Tyre_position[0] keeps its earlier value.
    tyreSpriteA = makeTyre(tyres.size() < 2 ? nullptr : &tyres.back());
    if (tyres.size() >= 2) Tyre_position[0] = tyres.back().x;
}

// Builds the chain chassis, axle, wheel on each side: a prismatic joint holds the axle to the
// chassis, and a revolute joint with a motor turns the wheel on the axle. The order is fixed,
// because wheels are placed from the axles' centres and joints need both of their bodies.
void Level_2::Create_Wheels() {
    auto makeAxle = [this](float side) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // The axle's origin coincides with the chassis's; the box below is what is moved out to
        // the side.
        def.position = chassisBody->GetPosition();
        def.linearDamping = 1;
        def.angularDamping = 1;
        def.allowSleep = false;
        def.bullet = true;
        b2Body* axle = world->CreateBody(&def);
        b2PolygonShape box;
        // A bar of 2.5 x 0.625 m, centred 63 points to the side and tilted by 60 degrees, so that
        // its outer end points down. With side 1 the angle is -60 degrees, with side -1 it is +60.
        box.SetAsBox(1.25f, 0.3125f, b2Vec2(side * 1.96875f, -0.666867f), -side * 1.0471976f);
        b2FixtureDef fixture = FixtureOf(&box, 0, 0, 100, 2, 2);
        axle->CreateFixture(&fixture);

        b2PrismaticJointDef joint;
        // The axis runs along the tilted bar: for side 1 it is (-0.5, 0.866), the same line as -60
        // degrees.
        joint.Initialize(chassisBody, axle, axle->GetWorldCenter(), b2Vec2(-side * 0.5f, 0.8660254f));
        // Equal limits of 0 leave no travel, and a prismatic joint also blocks turning, so the
        // axle is rigid on the chassis. The motor has no force and adds nothing.
        joint.lowerTranslation = 0;
        joint.upperTranslation = 0;
        joint.enableLimit = true;
        joint.enableMotor = true;
        joint.maxMotorForce = 0;
        joint.motorSpeed = 0;
        joint.collideConnected = false;
        return std::make_pair(axle, static_cast<b2PrismaticJoint*>(world->CreateJoint(&joint)));
    };
    std::tie(frontAxleBody, frontAxleJoint) = makeAxle(1);
    std::tie(rearAxleBody, rearAxleJoint) = makeAxle(-1);

    // A sprite scale of 0.32, which is a record scale of 1, gives a radius of 0.8 m or 25.6
    // points.
    float radius = tyreSpriteA->getScaleX() * 2.5f;
    auto makeWheel = [this, radius](float x, engine::Sprite* tyre) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // The wheel's centre hangs 68 points below the chassis's centre of mass.
        def.position.Set(x, chassisBody->GetWorldCenter().y - 2.125f);
        b2Body* wheel = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radius;
        b2FixtureDef fixture = FixtureOf(&circle, 1, 0, 20, 4, 1, 1);
        wheel->CreateFixture(&fixture);

        engine::BodySprite* sprite = engine::BodySprite::createWithTexture(tyre->getTexture());
        sprite->setSpriteName(tyre->getSpriteName());
        sprite->setScale(tyre->getScaleX(), tyre->getScaleY());
        sprite->setPointsPerMetre(PTM_RATIO);
        sprite->setBody(wheel);
        sprite->syncWithBody();
        addChild(sprite, 5);
        return std::make_pair(wheel, sprite);
    };
    // Each offset unit moves its wheel outwards by 1/7 point.
    float outwards = 1 / 3.5f * 0.5f / PTM_RATIO;
    // The front wheel adds its offset and the rear one subtracts it, so a positive value widens
    // the wheelbase on both sides: 70 units are 10 points, or 0.3125 m.
    std::tie(frontWheelBody, frontWheelSprite) =
        makeWheel(frontAxleBody->GetWorldCenter().x + Tyre_position[1] * outwards, tyreSpriteA);
    std::tie(rearWheelBody, rearWheelSprite) =
        makeWheel(rearAxleBody->GetWorldCenter().x - Tyre_position[0] * outwards, tyreSpriteB);

    auto makeMotor = [this](b2Body* axle, b2Body* wheel) {
        b2RevoluteJointDef joint;
        joint.Initialize(axle, wheel, wheel->GetWorldCenter());
        // A running motor with speed 0 works as a brake, so the car is held by up to 1000 N m
        // until a command changes the torque.
        joint.enableMotor = true;
        joint.maxMotorTorque = 1000;
        joint.motorSpeed = 0;
        return static_cast<b2RevoluteJoint*>(world->CreateJoint(&joint));
    };
    frontWheelJoint = makeMotor(frontAxleBody, frontWheelBody);
    rearWheelJoint = makeMotor(rearAxleBody, rearWheelBody);
}

// ---- commands -------------------------------------------------------------------------------

void Level_2::Halt_Car() {
    // With no torque left the motors neither drive nor brake, and the wheels can roll freely
    // afterwards.
    for (b2RevoluteJoint* joint : {frontWheelJoint, rearWheelJoint}) {
        joint->SetMotorSpeed(0);
        joint->SetMaxMotorTorque(0);
    }
    // The axles carry over a third of the car's mass: left moving, they would roll the car on.
    for (b2Body* body : {chassisBody, frontAxleBody, rearAxleBody, frontWheelBody, rearWheelBody}) {
        body->SetLinearVelocity(b2Vec2(0, 0));
    }
    // Only the wheels lose their spin here; a chassis that is pitching keeps turning.
    frontWheelBody->SetAngularVelocity(0);
    rearWheelBody->SetAngularVelocity(0);
}

// Clearing wheelSoundOn lets the next Drive start the loop again.
void Level_2::Stop_Drive() {
    wheelSoundOn = 0;
    engine::SoundEngine::shared().stopEffect(wheelSoundId);
    driveDirection = 0;
    Halt_Car();
}

// The car first stops dead, then drives the new way: there is no gradual reversal.
void Level_2::Drive(float speed) {
    // Has to come first, because it also sets the torque to zero, which the loop below then
    // raises.
    Halt_Car();
    for (b2RevoluteJoint* joint : {frontWheelJoint, rearWheelJoint}) {
        joint->SetMaxMotorTorque(5000);
        joint->SetMotorSpeed(speed);
    }
    // Changing direction without stopping keeps the loop already playing, so sounds do not pile up
    // and wheelSoundId still names the one to stop.
    if (wheelSoundOn == 0) {
        wheelSoundOn = 1;
        wheelSoundId = engine::SoundEngine::shared().playEffect("CAR_Wheel_Sound_2.mp3", true);
    }
}

// A negative motor speed turns the wheels clockwise: the car goes right, into the level.
void Level_2::Next_Action() { Drive(-25); }
// On wheels of 0.8 m radius, 25 rad/s is a rim speed of 20 m/s.
void Level_2::Prev_Action() { Drive(25); }

// Presses are ignored while jumpBusy is set, and Reset_Jump is scheduled one second after the
// jump.
void Level_2::Flip_Action() {
    if (jumpBusy != 0) return;
    engine::SoundEngine::shared().playEffect("race_car jump.mp3");
    jumpBusy = 1;
    scheduleOnce([this](float) { Reset_Jump(); }, 1.0f, "Reset_Jump");
    // An upward speed change of 10 to 20 m/s and a spin either way for one step.
    float mass = chassisBody->GetMass();
    chassisBody->ApplyLinearImpulse(b2Vec2(0, mass * static_cast<float>(10 + GameRandom() % 11)),
                                    chassisBody->GetWorldCenter(), true);
    // Scaling by the inertia gives 360 rad/s² for any chassis; over a step of 1/60 s that adds 6
    // rad/s before damping.
    float torque = 360 * chassisBody->GetInertia();
    chassisBody->ApplyTorque(GameRandom() % 2 == 0 ? -torque : torque, true);
}

// ---- lifter ---------------------------------------------------------------------------------

void Level_2::Tempo(float) {
    if (lifterBody == nullptr) return;
    double y = lifterBody->GetPosition().y;
    if (y >= kLifterTop) {
        // Testing the state as well as the height schedules the wait once; with state 0 the
        // following calls neither schedule again nor move the lifter.
        if (lifterState == 2) {
            lifterState = 0;
            scheduleOnce([this](float) { Move_1(); }, 2.0f, "Move_1");
        }
    } else if (y <= kLifterBottom && lifterState == 1) {
        lifterState = 0;
        scheduleOnce([this](float) { Move_2(); }, 2.0f, "Move_2");
    }
    float x = lifterBody->GetPosition().x;
    // The lifter is a static body, so it is moved by setting its position and has no velocity of
    // its own.
    if (lifterState == 1) lifterBody->SetTransform(b2Vec2(x, static_cast<float>(y - kLifterStep)), 0);
    if (lifterState == 2) lifterBody->SetTransform(b2Vec2(x, static_cast<float>(y + kLifterStep)), 0);
}

// After the wait the lifter is still beyond its limit, but the new direction no longer matches the
// test in Tempo, so it moves off.
void Level_2::Move_1() { lifterState = 1; }
void Level_2::Move_2() { lifterState = 2; }
