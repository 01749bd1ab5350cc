// The first driving level: the car designed in the design scene, as a Box2D vehicle, driven
// through ten screens of scenery with seven on-screen buttons. The layer scrolls with the car;
// buttons, sun and moon are re-placed every frame to keep their screen positions.
//
// Spaces: the layer's own space is the level's world in points (x 0 .. 10240); Box2D bodies
// are in metres, 32 points per metre; angles of bodies are counter-clockwise radians, of
// sprites clockwise degrees.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <memory>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class BodySprite;
class Label;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace engine

constexpr float PTM_RATIO = 32.0f;

// Where the chassis's picture box sits on the body (metres), from the centre of the painted
// area on the 1024 x 768 design board.
b2Vec2 PictureBoxCentre(engine::Vec2 carCentre);

class Level_2 : public engine::Layer, public b2ContactListener {
public:
    static engine::Scene* scene();
    static Level_2* create();
    ~Level_2() override;

    bool init() override;
    std::string className() const override { return "Level_2"; }

    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    void update(float dt) override;

    // Building.
    void Create_PlayArea();
    void Create_Scenery();
    void Create_Roads();
    void Create_Path_Items();
    void addWall(float width, float height, float x, float y);
    void Create_Car_Sprite();
    void Create_Chassis();
    void parseXML(const std::string& fileName);
    void Create_Wheels();
    void Create_Buttons();
    void Create_Help();
    void Show_Help();
    void HelpBGAction();

    // Controls.
    void Next_Action();
    void Prev_Action();
    void Stop_Drive();
    void Flip_Action();
    void Seasons_Action();
    void Camera_Action();
    void Pause_Action();
    void Horn_Press();

    // Timers and per-frame mechanics.
    void Tempo(float dt);
    void Move_1();
    void Move_2();
    void Reset_Jump() { jumpBusy = 0; }
    void ResetHorn() { hornBusy = 0; }
    void Reset_Share() { shareBusy = false; }
    void First_Vocal();
    void setKeyBackOn();
    void Auto_Stop();
    void Reset_SkyBlast(int k);
    void Call_Complete_Screen();

    // Physics.
    std::unique_ptr<b2World> world;

    // Car.
    engine::Sprite* carSprite = nullptr;
    engine::Sprite* carMoveSprite = nullptr;
    engine::Sprite* tyreSpriteA = nullptr;  // right tyre of the design: the front wheel
    engine::Sprite* tyreSpriteB = nullptr;  // left tyre of the design: the rear wheel
    b2Body* chassisBody = nullptr;
    b2Body* frontAxleBody = nullptr;
    b2Body* rearAxleBody = nullptr;
    b2Body* frontWheelBody = nullptr;
    b2Body* rearWheelBody = nullptr;
    b2PrismaticJoint* frontAxleJoint = nullptr;
    b2PrismaticJoint* rearAxleJoint = nullptr;
    b2RevoluteJoint* frontWheelJoint = nullptr;
    b2RevoluteJoint* rearWheelJoint = nullptr;
    engine::BodySprite* frontWheelSprite = nullptr;
    engine::BodySprite* rearWheelSprite = nullptr;
    engine::Vec2 carCentre;

    // Controls.
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* flipButton = nullptr;
    engine::Sprite* seasonsButton = nullptr;
    engine::Sprite* photoButton = nullptr;
    engine::Sprite* pauseButton = nullptr;
    engine::Sprite* hornButton = nullptr;
    std::array<engine::Vec2, 10> touchPoints{};

    bool nextHeld = false;
    bool backHeld = false;
    int driveDirection = 0;  // 0 none, 1 forward, 2 backward
    int jumpBusy = 0;
    int hornBusy = 0;
    bool shareBusy = false;
    int hornEnabled = 0;
    int sirenSticker = 0;
    int ambulanceSticker = 0;
    int helicopterSticker = 0;

    // Sounds.
    unsigned hornSoundId = 0;
    unsigned sirenSoundId = 0;
    unsigned ambulanceSoundId = 0;
    unsigned helicopterSoundId = 0;
    unsigned wheelSoundId = 0;
    unsigned nightMusicId = 0;
    int wheelSoundOn = 0;

    // Level state.
    int seasonState = 1;  // 1 day, 2 night
    int lifterState = 2;  // 0 waiting, 1 moving down, 2 moving up
    int finishReached = 0;

    // Scenery.
    engine::Layer* backLayer = nullptr;
    engine::Layer* frontLayer = nullptr;
    engine::Sprite* sunSprite = nullptr;
    engine::Sprite* sunRaySprite = nullptr;
    engine::Sprite* moonSprite = nullptr;
    std::array<engine::Sprite*, 10> backSprites{};
    std::array<engine::ParticleSystem*, 10> starParticles{};
    std::array<engine::ParticleSystem*, 10> snowParticles{};
    std::array<engine::Sprite*, 10> mountainSprites{};
    std::array<engine::Sprite*, 10> roadSprites{};
    std::array<engine::Sprite*, 11> treeSprites{};
    engine::Sprite* giftBox = nullptr;
    std::array<engine::Sprite*, 2> houseSprites{};

    // Path items 1..26 (index n - 1); items without a body keep a null body.
    std::array<engine::Sprite*, 26> itemSprites{};
    std::array<b2Body*, 26> itemBodies{};
    std::array<engine::Sprite*, 5> rollSprites{};
    std::array<b2Body*, 5> rollBodies{};
    b2Body* lifterBody = nullptr;

    // Help overlay: arrows and captions at the controls, parked at (10000, 10000) while hidden.
    engine::Layer* helpLayer = nullptr;
    std::array<engine::Sprite*, 7> helpArrows{};
    std::array<engine::Label*, 7> helpLabels{};

    // Finish celebration: the veil behind the car, stars, three sky fireworks that burst at
    // random places and two ground fountains that follow the car.
    engine::Sprite* finishBackground = nullptr;
    engine::ParticleSystem* finishStars = nullptr;
    std::array<engine::ParticleSystem*, 3> skyBlasts{};
    std::array<engine::ParticleSystem*, 2> bottomBlasts{};

private:
    void Press(engine::Sprite* button);
    // Motors off and every part of the car at rest: the car stops dead.
    void Halt_Car();
    void Drive(float motorSpeed);
    void Keep_On_Screen();
    void Sync_Sprites();
    bool CarMeets(const engine::Node* node) const;
};
