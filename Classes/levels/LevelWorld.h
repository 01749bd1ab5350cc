// The physics of a driving level: the Box2D world built from a level's layout and the car's
// design, with no sprites, so that a test can step the very world the game drives. The level
// scene binds its pictures to these bodies and calls the commands from its buttons.
//
// Spaces: Box2D bodies are in metres, 32 points per metre; the car's and the items' boxes are
// in level points (the level layer's own space). Angles of bodies are counter-clockwise
// radians.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/levels/LevelLayout.h"
#include "engine/base/Types.h"

struct CarDesign;

constexpr float PTM_RATIO = 32.0f;

// Where the chassis's picture box sits on the body (metres), from the centre of the painted
// area on the 1024 x 768 design board.
b2Vec2 PictureBoxCentre(engine::Vec2 carCentre);

// The car as the level builds it.
struct CarBuild {
    float width = 724, height = 464;    // painted size on the board (rect_car), points
    engine::Vec2 centre{512, 384};       // centre of the painted area on the board
    engine::Size picture{727, 464};      // the car picture, drawn at kCarScale
    engine::Size massBox{190, 132};      // "Car_Move.png"
    float frontTyreScale = 0.32f;        // the tyre sprites' scales
    float rearTyreScale = 0.32f;
    float frontOffset = 0, rearOffset = 0;  // Tyre_position[1] and Tyre_position[0], tyre-record units
};

// The scale of the car picture in the level.
constexpr float kCarScale = 0.29f;
// The tyre a car gets when its document names none.
constexpr const char* kPlainTyre = "Ph1_Tyre_Move_1.png";

// The tyre picture the level gives a tyre record (null: no record).
std::string TyrePicture(const struct TyreRecord* record);

// The car of a design: the painted size and centre from the design's bounds (min x, max x,
// min y, max y on the board; unset bounds centre the car), the tyres from the document (its
// first record is the left tyre, the rear wheel; the last the right tyre, the front wheel),
// offsets as `offsets` (Tyre_position) unless a record gives them.
CarBuild CarBuildOf(const std::optional<CarDesign>& design, const float bounds[4], const float size[2],
                  const float offsets[2]);

class LevelWorld {
public:
    // The size of a picture asset at scale 1 (boxes of the triggers and the finish).
    using PictureSize = std::function<engine::Size(const std::string& picture)>;
    // `visibleHeight`: the height of the left wall, points.
    LevelWorld(const LevelLayout& layout, const CarBuild& car, const PictureSize& pictureSize, float visibleHeight = 768);
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    b2World& world() { return *world_; }
    const LevelLayout& layout() const { return layout_; }

    // ---- the car --------------------------------------------------------------------------
    b2Body* chassisBody = nullptr;
    b2Body* frontAxleBody = nullptr;
    b2Body* rearAxleBody = nullptr;
    b2Body* frontWheelBody = nullptr;
    b2Body* rearWheelBody = nullptr;
    b2PrismaticJoint* frontAxleJoint = nullptr;
    b2PrismaticJoint* rearAxleJoint = nullptr;
    b2RevoluteJoint* frontWheelJoint = nullptr;
    b2RevoluteJoint* rearWheelJoint = nullptr;

    // ---- the ground and the path ------------------------------------------------------------
    std::vector<b2Body*> roadBodies;  // pieces 1..10 at index 0..9
    std::vector<b2Body*> itemBodies;  // by item index; null for a picture-only item
    b2Body* lifterBody = nullptr;
    int lifterState = 2;  // 0 waiting, 1 moving down, 2 moving up

    // Where the road pieces lie: their pictures' centres, points, edge to edge from x 0, each
    // standing on y 0. The level lays the road pictures there.
    std::vector<engine::Vec2> roadCentres;

    // ---- commands ----------------------------------------------------------------------------
    // Drives at `motorSpeed` rad/s (negative: forward, into the level) after stopping dead.
    void Drive(float motorSpeed);
    // Motors off and every part of the car at rest: the car stops dead.
    void Halt();
    // Pause and level complete: the car stands, the motors keep their torque.
    void Freeze();
    // The finish brake: motors held, the chassis damped.
    void Brake();
    // The jump with a spin, from two random draws. A car on its roof or side, or standing on
    // its nose or tail, is turned back onto its wheels instead. True when it jumped at all.
    bool Flip(uint32_t impulseDraw, uint32_t spinDraw);
    bool righting() const { return rightingLeft_ > 0; }

    // ---- the frame ---------------------------------------------------------------------------
    // One frame: the world step, the turning items, the triggers and the lifter. Calls `sound`
    // with the lifter's sounds.
    void Step(float dt);
    std::function<void(const std::string& sound)> sound;
    // The lifter's wait at either end, 2 s (counted by frames of the world, so a pause holds it).
    static constexpr float kLifterWait = 2.0f;

    // ---- what the car meets ------------------------------------------------------------------
    float carX() const { return chassisBody->GetPosition().x * PTM_RATIO; }
    // The car picture's box, as its sprite would have it.
    engine::Rect carBox() const;
    // Item i's picture box at its body's pose (or its place when it has no body).
    engine::Rect itemBox(int i) const;
    bool carMeets(const engine::Rect& box) const { return carBox().intersectsRect(box); }
    // The car has reached a finish house.
    bool carAtFinish() const;
    // The chassis's turn from upright, degrees in (-180, 180].
    float pitchDegrees() const;
    // How the car stands on `body`: off it, one wheel (or its frame) on its upper side, or both
    // wheels on it.
    enum class Boarding { Off, Partly, Wholly };
    Boarding CarBoarding(b2Body* body) const;
    bool triggerFired(size_t k) const { return k < triggerFlags_.size() && triggerFlags_[k]; }

private:
    void Create_Roads();
    void Create_Path_Items();
    void Create_Joints();
    void Create_Chassis();
    void Create_Wheels();
    void addWall(float width, float height, float x, float y);
    b2Body* bodyOf(const BodyRef& ref) const;
    void RunTriggers();
    void Tempo(float dt);
    void Right(float dt);

    const LevelLayout& layout_;
    CarBuild car_;
    PictureSize pictureSize_;
    float visibleHeight_;
    std::unique_ptr<b2World> world_;
    std::vector<engine::Size> itemSizes_;
    std::vector<engine::Rect> houseBoxes_;
    std::vector<bool> triggerFlags_;
    float lifterWait_ = -1;  // seconds left of the lifter's wait, negative when not waiting
    int lifterNext_ = 0;     // the state after the wait
    float rightingLeft_ = 0;  // seconds the righting jump still runs
    float rightingElapsed_ = 0;
    b2Transform rightingFrom_;                   // the chassis where it lay, its angle in (-pi, pi]
    std::array<b2Transform, 5> rightingParts_{};  // chassis, axles, wheels in the chassis's frame
};
