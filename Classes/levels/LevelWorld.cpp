// The level's physics: the left wall, the road bodies, the path items with their joints, the
// car (chassis, slanted axles on rigid prismatic joints, motorised wheels), its commands, and
// the per-frame mechanics (turning items, triggers, lifter).
#include "Classes/levels/LevelWorld.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <tuple>
#include <utility>

#include "Classes/levels/GB2ShapeCache.h"
#include "Classes/storage/CarDocument.h"
#include "engine/base/Log.h"

namespace {

constexpr float kPi = 3.14159265f;

b2Vec2 Metres(engine::Vec2 points) { return b2Vec2(points.x / PTM_RATIO, points.y / PTM_RATIO); }
b2Vec2 Metres(LayoutPoint points) { return b2Vec2(points.x / PTM_RATIO, points.y / PTM_RATIO); }

// A fixture of the car or the wall: its material and what it touches.
b2FixtureDef FixtureOf(const b2Shape* shape, float friction, float restitution, float density, uint16 category,
                       uint16 mask, int16 group = 0) {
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

void SetFirstFixtureFilter(b2Body* body, unsigned category, unsigned mask) {
    if (category == 0 || body->GetFixtureList() == nullptr) return;
    b2Filter filter = body->GetFixtureList()->GetFilterData();
    filter.categoryBits = static_cast<uint16>(category);
    filter.maskBits = static_cast<uint16>(mask);
    body->GetFixtureList()->SetFilterData(filter);
}

// The axis-aligned box of a w x h picture with anchor `anchor`, placed at `at` (points), scaled
// and turned clockwise by `degrees`.
engine::Rect TurnedBox(engine::Vec2 at, engine::Size size, LayoutPoint anchor, LayoutPoint scale, float degrees) {
    float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (float fx : {0.0f, 1.0f}) {
        for (float fy : {0.0f, 1.0f}) {
            float x = (fx - anchor.x) * size.width * scale.x, y = (fy - anchor.y) * size.height * scale.y;
            // Clockwise turn in a y-up space.
            float tx = x * c + y * s, ty = -x * s + y * c;
            minX = std::min(minX, tx), maxX = std::max(maxX, tx);
            minY = std::min(minY, ty), maxY = std::max(maxY, ty);
        }
    }
    return engine::Rect(at.x + minX, at.y + minY, maxX - minX, maxY - minY);
}

// The box round all of `body`'s fixtures, metres.
b2AABB FixtureExtent(const b2Body* body) {
    b2AABB extent;
    extent.lowerBound.Set(FLT_MAX, FLT_MAX);
    extent.upperBound.Set(-FLT_MAX, -FLT_MAX);
    for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) extent.Combine(f->GetAABB(child));
    }
    return extent;
}

float Normalised(float radians) { return std::remainder(radians, 2 * kPi); }

// The level's width, points: ten pieces of 1024.
constexpr float kLevelWidth = 10240;

// Car size used when the design left none: the plain body of the design board.
constexpr float kPlainCarWidth = 724;
constexpr float kPlainCarHeight = 464;

// The righting jump: the car rises on an arc while it turns back upright, then falls onto
// its wheels from a little above where it lay. Seconds and metres.
constexpr float kRightingTime = 0.6f;
constexpr float kRightingArc = 2.5f;
constexpr float kRightingEnd = 2.0f;

// How close (points, the front wheel's centre to the platform's edge) a car running up to a low
// lifter must be for the lifter to wait for it, and how high (metres above its bottom) the
// platform may be and still count as low.
constexpr float kLifterRunUp = 260;
constexpr double kLifterLowRise = 1.5;

}  // namespace

b2Vec2 PictureBoxCentre(engine::Vec2 carCentre) {
    double dx = 512.0 - carCentre.x;
    double dy = 384.0 - carCentre.y;
    auto k = [](double v) { return v * 0.03125 / 3.14; };
    double cx = -k(dx), cy = -k(dy);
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

std::string TyrePicture(const TyreRecord* record) {
    return record != nullptr && !record->fileName.empty() ? record->fileName : kPlainTyre;
}

namespace {

// The sprite scale of a tyre record (null: no record): the level shows a tyre at 0.32 of its
// size on the design board.
float TyreSpriteScale(const TyreRecord* record) {
    float scale = record != nullptr ? record->scaleX : 1.0f;
    if (!(scale > 0.1f && scale < 4.0f)) {
        engine::log("Tyre scale %f is unusable; scale 1 is used", scale);
        scale = 1.0f;
    }
    return scale * 0.32f;
}

}  // namespace

CarBuild CarBuildOf(const std::optional<CarDesign>& design, const float bounds[4], const float size[2],
                  const float offsets[2]) {
    CarBuild car;
    // Unset bounds (nothing drawn: min above max) centre the car on the board's body.
    if (bounds[1] > bounds[0] && bounds[3] > bounds[2]) {
        car.centre = {bounds[0] + (bounds[1] - bounds[0]) * 0.5f, bounds[2] + (bounds[3] - bounds[2]) * 0.5f};
    }
    car.width = size[0];
    car.height = size[1];
    if (!(car.width > 7) || !(car.height > 7)) {
        engine::log("Car size %.1f x %.1f is unusable; the plain body's size is used", car.width, car.height);
        car.width = kPlainCarWidth;
        car.height = kPlainCarHeight;
    }
    const std::vector<TyreRecord> none;
    const std::vector<TyreRecord>& tyres = design ? design->tyres : none;
    const TyreRecord* rear = tyres.empty() ? nullptr : &tyres.front();
    const TyreRecord* front = tyres.size() < 2 ? nullptr : &tyres.back();
    car.rearTyreScale = TyreSpriteScale(rear);
    car.frontTyreScale = TyreSpriteScale(front);
    // Each record's x is the other side's offset.
    car.frontOffset = rear != nullptr ? rear->x : offsets[1];
    car.rearOffset = front != nullptr ? front->x : offsets[0];
    return car;
}

LevelWorld::LevelWorld(const LevelLayout& layout, const CarBuild& car, const PictureSize& pictureSize,
                       float visibleHeight)
    : layout_(layout), car_(car), pictureSize_(pictureSize), visibleHeight_(visibleHeight) {
    world_ = std::make_unique<b2World>(b2Vec2(layout.gravity.x, layout.gravity.y));
    world_->SetContinuousPhysics(true);
    world_->SetAllowSleeping(true);

    Create_Roads();
    Create_Path_Items();
    Create_Joints();
    // The ends of the level: nothing passes x 0 or the right edge.
    addWall(10, visibleHeight_, 0, visibleHeight_ * 0.5f);
    addWall(10, visibleHeight_, kLevelWidth, visibleHeight_ * 0.5f);
    Create_Chassis();
    Create_Wheels();

    for (int h = 1; h <= 2; ++h) {
        engine::Size house = pictureSize_(NumberedName("Ph2_house_%d.png", h));
        houseBoxes_.push_back(engine::Rect(layout.houseBase.x - house.width / 2, layout.houseBase.y, house.width,
                                           house.height));
    }
    triggerFlags_.assign(layout.triggers.size(), false);
}

LevelWorld::~LevelWorld() = default;

void LevelWorld::addWall(float width, float height, float x, float y) {
    b2BodyDef def;
    def.position.Set(x / PTM_RATIO, y / PTM_RATIO);
    b2Body* wall = world_->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(width / PTM_RATIO, height / PTM_RATIO);
    b2FixtureDef fixture = FixtureOf(&box, 10, 0.5f, 0, 1, 0xFFFF);
    wall->CreateFixture(&fixture);
}

void LevelWorld::Create_Roads() {
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->addShapesWithFile(layout_.roadShapeFile);
    float x = 512;
    for (int n = 1; n <= 10; ++n) {
        engine::Size size = pictureSize_(NumberedName(layout_.roadDay, n));
        if (n > 1) x += size.width > 0 ? size.width : 1024;
        roadCentres.push_back({x, size.height / 2});
        b2BodyDef def;
        def.position = Metres(roadCentres.back());
        b2Body* body = world_->CreateBody(&def);
        cache->addFixturesToBody(body, NumberedName(layout_.roadShapeName, n));
        SetFirstFixtureFilter(body, layout_.roadFirstCategory, layout_.roadFirstMask);
        roadBodies.push_back(body);
    }
}

void LevelWorld::Create_Path_Items() {
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    std::string loaded;
    for (const ItemRow& item : layout_.items) {
        itemSizes_.push_back(pictureSize_(item.picture));
        if (item.body == ItemBody::None) {
            itemBodies.push_back(nullptr);
            continue;
        }
        if (item.shapeFile != loaded) {
            cache->addShapesWithFile(item.shapeFile);
            loaded = item.shapeFile;
        }
        b2BodyDef def;
        def.type = item.body == ItemBody::Dynamic ? b2_dynamicBody : b2_staticBody;
        def.bullet = item.bullet;
        def.position = Metres(item.position);
        b2Body* body = world_->CreateBody(&def);
        if (item.inactive) body->SetEnabled(false);
        cache->addFixturesToBody(body, item.shape);
        SetFirstFixtureFilter(body, item.firstFixtureCategory, item.firstFixtureMask);
        if (item.angle != 0) {
            b2Vec2 about = item.angleAboutCentre ? body->GetWorldCenter() : body->GetPosition();
            b2Rot turn(item.angle);
            b2Vec2 position = about + b2Mul(turn, body->GetPosition() - about);
            body->SetTransform(position, item.angle);
        }
        if (item.asleep) body->SetAwake(false);
        itemBodies.push_back(body);
    }
    if (layout_.lifter.item >= 0) lifterBody = itemBodies[static_cast<size_t>(layout_.lifter.item)];
}

b2Body* LevelWorld::bodyOf(const BodyRef& ref) const {
    const std::vector<b2Body*>& bodies = ref.kind == BodyRef::Road ? roadBodies : itemBodies;
    size_t index = static_cast<size_t>(ref.kind == BodyRef::Road ? ref.index - 1 : ref.index);
    return index < bodies.size() ? bodies[index] : nullptr;
}

void LevelWorld::Create_Joints() {
    for (const JointRow& row : layout_.joints) {
        b2Body* a = bodyOf(row.a);
        b2Body* b = bodyOf(row.b);
        if (a == nullptr || b == nullptr) {
            engine::log("Level %d: a joint names a body that does not exist; it is left out", layout_.view);
            continue;
        }
        if (row.kind == JointRow::Revolute) {
            b2RevoluteJointDef joint;
            joint.Initialize(a, b, a->GetWorldCenter());
            joint.enableMotor = true;
            joint.maxMotorTorque = 0;
            joint.collideConnected = false;
            world_->CreateJoint(&joint);
            continue;
        }
        b2DistanceJointDef joint;
        joint.bodyA = a;
        joint.bodyB = b;
        joint.localAnchorA.Set(row.anchorA.x, row.anchorA.y);
        joint.localAnchorB.Set(row.anchorB.x, row.anchorB.y);
        joint.length = row.length;
        joint.collideConnected = false;
        if (row.frequency > 0) {
            // A spring: free between no length and any length, pulled towards `length`.
            joint.minLength = 0;
            joint.maxLength = FLT_MAX;
            b2LinearStiffness(joint.stiffness, joint.damping, row.frequency, row.damping, a, b);
        } else {
            // Rigid: held at its length.
            joint.minLength = joint.maxLength = std::max(row.length, b2_linearSlop);
        }
        world_->CreateJoint(&joint);
    }
}

void LevelWorld::Create_Chassis() {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Where "Car_Move.png" stands in the level: (512, 354).
    def.position.Set(512 / PTM_RATIO, 354 / PTM_RATIO);
    def.angularDamping = 5;
    def.linearDamping = 0;
    chassisBody = world_->CreateBody(&def);

    b2PolygonShape picture;
    picture.SetAsBox(car_.width / 7 / PTM_RATIO, car_.height / 6.5f / PTM_RATIO, PictureBoxCentre(car_.centre), 0);
    b2FixtureDef pictureFixture = FixtureOf(&picture, 0, 0, 0, 4, 1);
    chassisBody->CreateFixture(&pictureFixture);

    // The mass box alone gives the chassis its mass, centred on the body origin.
    engine::Size moveSize = car_.massBox;
    if (!(moveSize.width > 0) || !(moveSize.height > 0)) moveSize = {190, 132};
    b2PolygonShape mass;
    mass.SetAsBox(moveSize.width / 2 / PTM_RATIO, moveSize.height / 2 / PTM_RATIO);
    b2FixtureDef massFixture = FixtureOf(&mass, 0, 0, 18, 2, 2);
    chassisBody->CreateFixture(&massFixture);

    chassisBody->SetLinearVelocity(b2Vec2(0, 0));
    chassisBody->SetAngularVelocity(0);
}

void LevelWorld::Create_Wheels() {
    auto makeAxle = [this](float side) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = chassisBody->GetPosition();
        def.linearDamping = 1;
        def.angularDamping = 1;
        def.allowSleep = false;
        def.bullet = true;
        b2Body* axle = world_->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(1.25f, 0.3125f, b2Vec2(side * 1.96875f, -0.666867f), -side * 1.0471976f);
        b2FixtureDef fixture = FixtureOf(&box, 0, 0, 100, 2, 2);
        axle->CreateFixture(&fixture);

        b2PrismaticJointDef joint;
        joint.Initialize(chassisBody, axle, axle->GetWorldCenter(), b2Vec2(-side * 0.5f, 0.8660254f));
        joint.lowerTranslation = 0;
        joint.upperTranslation = 0;
        joint.enableLimit = true;
        joint.enableMotor = true;
        joint.maxMotorForce = 0;
        joint.motorSpeed = 0;
        joint.collideConnected = false;
        return std::make_pair(axle, static_cast<b2PrismaticJoint*>(world_->CreateJoint(&joint)));
    };
    std::tie(frontAxleBody, frontAxleJoint) = makeAxle(1);
    std::tie(rearAxleBody, rearAxleJoint) = makeAxle(-1);

    float frontRadius = car_.frontTyreScale * 2.5f;
    float rearRadius = layout_.wheelRadiusPerWheel ? car_.rearTyreScale * 2.5f : frontRadius;
    auto makeWheel = [this](float x, float radius) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, chassisBody->GetWorldCenter().y - 2.125f);
        b2Body* wheel = world_->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radius;
        b2FixtureDef fixture = FixtureOf(&circle, 1, 0, 20, 4, 1, 1);
        wheel->CreateFixture(&fixture);
        return wheel;
    };
    // Each offset unit moves its wheel outwards by 1/d × 0.5 / 32 m.
    float outwards = 1 / layout_.wheelOffsetDivisor * 0.5f / PTM_RATIO;
    frontWheelBody = makeWheel(frontAxleBody->GetWorldCenter().x + car_.frontOffset * outwards, frontRadius);
    rearWheelBody = makeWheel(rearAxleBody->GetWorldCenter().x - car_.rearOffset * outwards, rearRadius);

    auto makeMotor = [this](b2Body* axle, b2Body* wheel) {
        b2RevoluteJointDef joint;
        joint.Initialize(axle, wheel, wheel->GetWorldCenter());
        joint.enableMotor = true;
        joint.maxMotorTorque = 1000;
        joint.motorSpeed = 0;
        return static_cast<b2RevoluteJoint*>(world_->CreateJoint(&joint));
    };
    frontWheelJoint = makeMotor(frontAxleBody, frontWheelBody);
    rearWheelJoint = makeMotor(rearAxleBody, rearWheelBody);
}

// ---- commands -------------------------------------------------------------------------------

void LevelWorld::Halt() {
    for (b2RevoluteJoint* joint : {frontWheelJoint, rearWheelJoint}) {
        joint->SetMotorSpeed(0);
        joint->SetMaxMotorTorque(0);
    }
    // The axles carry over a third of the car's mass: left moving, they would roll the car on.
    for (b2Body* body : {chassisBody, frontAxleBody, rearAxleBody, frontWheelBody, rearWheelBody}) {
        body->SetLinearVelocity(b2Vec2(0, 0));
    }
    frontWheelBody->SetAngularVelocity(0);
    rearWheelBody->SetAngularVelocity(0);
}

// The car first stops dead, then drives the new way: there is no gradual reversal.
void LevelWorld::Drive(float motorSpeed) {
    Halt();
    for (b2RevoluteJoint* joint : {frontWheelJoint, rearWheelJoint}) {
        joint->SetMaxMotorTorque(5000);
        joint->SetMotorSpeed(motorSpeed);
    }
}

void LevelWorld::Freeze() {
    // The axles are held rigidly under the chassis: stopping one without the others would let
    // them drag it on.
    for (b2Body* body : {chassisBody, frontAxleBody, rearAxleBody}) body->SetLinearVelocity(b2Vec2(0, 0));
    frontWheelJoint->SetMotorSpeed(0);
    rearWheelJoint->SetMotorSpeed(0);
}

void LevelWorld::Brake() {
    for (b2RevoluteJoint* joint : {frontWheelJoint, rearWheelJoint}) {
        joint->SetMotorSpeed(0);
        joint->SetMaxMotorTorque(200);
    }
    chassisBody->SetLinearVelocity(b2Vec2(0, 0));
    chassisBody->SetAngularVelocity(0);
    chassisBody->SetLinearDamping(10);
}

float LevelWorld::pitchDegrees() const { return Normalised(chassisBody->GetAngle()) * 180 / kPi; }

bool LevelWorld::Flip(uint32_t impulseDraw, uint32_t spinDraw) {
    float turned = std::abs(pitchDegrees());
    bool atRest = chassisBody->GetLinearVelocity().Length() < 1.5f && std::abs(chassisBody->GetAngularVelocity()) < 1.5f;
    // On its roof or side the jump can never turn it back, and standing on its nose or tail it
    // only falls back: such a car is lifted and turned upright.
    if (turned > 100 || (turned > 60 && atRest)) {
        b2Transform chassis = chassisBody->GetTransform();
        b2Body* parts[] = {chassisBody, frontAxleBody, rearAxleBody, frontWheelBody, rearWheelBody};
        for (size_t k = 0; k < 5; ++k) {
            rightingParts_[k] = b2MulT(chassis, parts[k]->GetTransform());
        }
        rightingFrom_ = b2Transform(chassis.p, b2Rot(Normalised(chassisBody->GetAngle())));
        rightingElapsed_ = 0;
        rightingLeft_ = kRightingTime;
        return true;
    }
    // An upward speed change of 10 to 20 m/s and a spin either way for one step.
    float mass = chassisBody->GetMass();
    chassisBody->ApplyLinearImpulse(b2Vec2(0, mass * static_cast<float>(10 + impulseDraw % 11)),
                                    chassisBody->GetWorldCenter(), true);
    float torque = 360 * chassisBody->GetInertia();
    chassisBody->ApplyTorque(spinDraw % 2 == 0 ? -torque : torque, true);
    return true;
}

// The righting jump, one step: the whole car, as one rigid piece, a little further along its
// arc and its turn back to upright.
void LevelWorld::Right(float dt) {
    if (rightingLeft_ <= 0 || dt <= 0) return;
    rightingElapsed_ = std::min(rightingElapsed_ + dt, kRightingTime);
    rightingLeft_ = kRightingTime - rightingElapsed_;
    float t = rightingElapsed_ / kRightingTime;
    float eased = t * t * (3 - 2 * t);
    float angle = rightingFrom_.q.GetAngle() * (1 - eased);
    b2Vec2 at = rightingFrom_.p + b2Vec2(0, kRightingArc * std::sin(kPi * t) + kRightingEnd * t);
    b2Transform chassis(at, b2Rot(angle));
    b2Body* parts[] = {chassisBody, frontAxleBody, rearAxleBody, frontWheelBody, rearWheelBody};
    for (size_t k = 0; k < 5; ++k) {
        b2Transform xf = b2Mul(chassis, rightingParts_[k]);
        parts[k]->SetTransform(xf.p, xf.q.GetAngle());
        parts[k]->SetLinearVelocity(b2Vec2(0, 0));
        parts[k]->SetAngularVelocity(0);
    }
}

// ---- the frame ------------------------------------------------------------------------------

void LevelWorld::Step(float dt) {
    Right(dt);
    world_->Step(dt, layout_.velocityIterations, layout_.positionIterations);
    for (const RotorRow& rotor : layout_.rotors) {
        b2Body* body = itemBodies[static_cast<size_t>(rotor.item)];
        if (body == nullptr) continue;
        float angle = body->GetAngle() + rotor.step;
        b2Vec2 position = body->GetPosition();
        if (rotor.aboutCentre) {
            b2Vec2 about = body->GetWorldCenter();
            position = about + b2Mul(b2Rot(rotor.step), position - about);
        }
        body->SetTransform(position, angle);
    }
    RunTriggers();
    Tempo(dt);
}

void LevelWorld::RunTriggers() {
    for (size_t k = 0; k < layout_.triggers.size(); ++k) {
        const TriggerRow& trigger = layout_.triggers[k];
        bool fires = false;
        if (trigger.touchItems.empty()) {
            fires = carX() >= trigger.carXAtLeast;
        } else {
            bool armed = trigger.armedWhile >= 0 ? itemBodies[static_cast<size_t>(trigger.armedWhile)] != nullptr &&
                                                       !itemBodies[static_cast<size_t>(trigger.armedWhile)]->IsEnabled()
                                                 : !triggerFlags_[k];
            if (armed) {
                for (int item : trigger.touchItems) fires = fires || carMeets(itemBox(item));
            }
        }
        if (!fires) continue;
        triggerFlags_[k] = true;
        for (int item : trigger.activate) {
            b2Body* body = itemBodies[static_cast<size_t>(item)];
            if (body == nullptr) continue;
            body->SetEnabled(true);
            if (body->GetType() == b2_dynamicBody && (trigger.impulse.x != 0 || trigger.impulse.y != 0)) {
                body->ApplyLinearImpulse(b2Vec2(trigger.impulse.x, trigger.impulse.y), body->GetWorldCenter(), true);
            }
        }
    }
}

// The lifter rises to its top, waits, sinks to its bottom, waits, by a fixed step a frame. A
// car wholly on its platform rides with it. Rising under a car half on it from the low road,
// or sinking under one half off it onto the high road, would tip the car over backwards: the
// lifter then waits on at its end, or turns back to it, like a lift door that opens again.
void LevelWorld::Tempo(float dt) {
    if (lifterBody == nullptr) return;
    const LifterRow& lifter = layout_.lifter;
    Boarding boarding = CarBoarding(lifterBody);
    bool fromLowRoad = carX() < lifterBody->GetPosition().x * PTM_RATIO;
    // A car running up to the platform while it is still low would meet its edge as a step it
    // cannot climb: the lifter waits for it, or goes back down, as for a car half on it.
    double y0 = lifterBody->GetPosition().y;
    bool low = y0 <= lifter.bottom + kLifterLowRise;
    bool runningUp = fromLowRoad && low && chassisBody->GetLinearVelocity().x > 1 &&
                     FixtureExtent(lifterBody).lowerBound.x * PTM_RATIO - frontWheelBody->GetPosition().x * PTM_RATIO <
                         kLifterRunUp;
    auto tips = [&](int state) {
        if (state == 2 && runningUp) return true;
        return boarding == Boarding::Partly && (state == 2 ? fromLowRoad : !fromLowRoad);
    };
    if (lifterWait_ >= 0) {
        lifterWait_ = std::max(0.0f, lifterWait_ - dt);
        if (lifterWait_ > 1e-4f || tips(lifterNext_)) return;
        lifterWait_ = -1;
        lifterState = lifterNext_;
        const std::string& cue = lifterState == 1 ? lifter.downSound : lifter.upSound;
        float x = carX();
        if (!cue.empty() && sound && x > lifter.soundFromX && x < lifter.soundToX) sound(cue);
    }
    double y = lifterBody->GetPosition().y;
    if ((lifterState == 1 || lifterState == 2) && tips(lifterState)) lifterState = 3 - lifterState;
    if (y >= lifter.top) {
        if (lifterState == 2) {
            lifterState = 0;
            lifterWait_ = kLifterWait;
            lifterNext_ = 1;
        }
    } else if (y <= lifter.bottom && lifterState == 1) {
        lifterState = 0;
        lifterWait_ = kLifterWait;
        lifterNext_ = 2;
    }
    if (lifterState != 1 && lifterState != 2) return;
    float x = lifterBody->GetPosition().x;
    float next = static_cast<float>(lifterState == 1 ? y - lifter.step : y + lifter.step);
    float rise = next - lifterBody->GetPosition().y;
    lifterBody->SetTransform(b2Vec2(x, next), 0);
    // A static body set a step into the wheels every frame would only be pushed out of them a
    // little at a time, and the car's joints would give way: the platform carries the car.
    if (boarding != Boarding::Wholly) return;
    for (b2Body* part : {chassisBody, frontAxleBody, rearAxleBody, frontWheelBody, rearWheelBody}) {
        part->SetTransform(part->GetPosition() + b2Vec2(0, rise), part->GetAngle());
    }
}

LevelWorld::Boarding LevelWorld::CarBoarding(b2Body* body) const {
    bool touching = false;
    for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Body* part = edge->other;
        bool carPart = part == chassisBody || part == frontAxleBody || part == rearAxleBody || part == frontWheelBody ||
                       part == rearWheelBody;
        if (!carPart || !edge->contact->IsTouching()) continue;
        b2WorldManifold manifold;
        edge->contact->GetWorldManifold(&manifold);
        // The normal points from fixture A to fixture B; turned to point from `body` to the car.
        b2Vec2 up = edge->contact->GetFixtureA()->GetBody() == body ? manifold.normal : -manifold.normal;
        touching = touching || up.y > 0.7f;
    }
    const b2AABB extent = FixtureExtent(body);
    // A wheel is over the platform when its centre is above it and it is no higher than its own
    // size (a wheel may bounce a little off a platform moving under it).
    auto over = [&extent](const b2Body* wheel) {
        b2Vec2 p = wheel->GetPosition();
        float radius = wheel->GetFixtureList()->GetShape()->m_radius;
        return p.x > extent.lowerBound.x && p.x < extent.upperBound.x && p.y > extent.upperBound.y &&
               p.y < extent.upperBound.y + 3 * radius;
    };
    bool front = over(frontWheelBody), rear = over(rearWheelBody);
    if (front && rear) return touching ? Boarding::Wholly : Boarding::Off;
    return front || rear || touching ? Boarding::Partly : Boarding::Off;
}

// ---- what the car meets ---------------------------------------------------------------------

engine::Rect LevelWorld::carBox() const {
    b2Vec2 p = chassisBody->GetPosition();
    return TurnedBox({p.x * PTM_RATIO, p.y * PTM_RATIO}, car_.picture, {0.5f, 0.5f}, {kCarScale, kCarScale},
                     -chassisBody->GetAngle() * 180 / kPi);
}

engine::Rect LevelWorld::itemBox(int i) const {
    const ItemRow& item = layout_.items[static_cast<size_t>(i)];
    const b2Body* body = itemBodies[static_cast<size_t>(i)];
    engine::Vec2 at{item.position.x, item.position.y};
    float degrees = item.spriteRotation;
    if (body != nullptr && (body->GetType() != b2_staticBody || item.angle != 0)) {
        at = {body->GetPosition().x * PTM_RATIO, body->GetPosition().y * PTM_RATIO};
        degrees = -body->GetAngle() * 180 / kPi;
    }
    return TurnedBox(at, itemSizes_[static_cast<size_t>(i)], item.anchor, item.scale, degrees);
}

bool LevelWorld::carAtFinish() const {
    for (const engine::Rect& house : houseBoxes_) {
        if (carMeets(house)) return true;
    }
    return false;
}
