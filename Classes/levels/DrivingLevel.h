// A driving level: the car designed in the design scene, as a Box2D vehicle, driven through ten
// screens of scenery with seven on-screen buttons. The layer scrolls with the car; buttons, sun
// and moon are re-placed every frame to keep their screen positions. What differs between the
// levels is their layout (LevelLayout.h); Level_2, Level_3 and Level_4 only name themselves and
// their popups.
//
// Spaces: the layer's own space is the level's world in points (x 0 .. 10240); Box2D bodies
// are in metres, 32 points per metre (LevelWorld.h); angles of bodies are counter-clockwise
// radians, of sprites clockwise degrees.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Classes/levels/LevelLayout.h"
#include "Classes/levels/LevelWorld.h"
#include "engine/scene/Layer.h"

namespace engine {
class BodySprite;
class Label;
class ParticleSystem;
class Sprite;
}  // namespace engine

class Game_Over;
class Pause_screen;

// The seven on-screen controls; keys and fingers press them alike.
enum class LevelControl { Forward, Backward, Flip, Horn, Seasons, Photo, Pause };

// Stops the loops of the level that `popup` stands on (its parent), if any.
void StopLevelLoops(engine::Node* popup);

class DrivingLevel : public engine::Layer {
public:
    DrivingLevel(const LevelLayout& layout, Pause_screen*& pauseGlobal, Game_Over*& completeGlobal);
    ~DrivingLevel() override;

    bool init() override;
    void onExit() override;

    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    // Keys press the controls as fingers do, each key a finger of its own: Right / D forward,
    // Left / A backward, Space, Up or W flip, H horn, N day and night, P or Pause pause, F12
    // photo. Any of them, or Enter, closes the help overlay. The window losing the keyboard
    // pauses the level, as a phone going to the background would.
    bool keyPressed(engine::Key key) override;
    void keyReleased(engine::Key key) override;
    void keyboardFocusLost() override;
    void update(float dt) override;

    const LevelLayout& layout() const { return layout_; }

    // A finger (or a key standing in for one, with an id of its own) goes down on a control,
    // and lifts: the same path for touches and keys. Returns false when the control took no
    // press (locked, or the level is finished).
    bool Control_Down(LevelControl control, int fingerId);
    void Control_Up(int fingerId);
    // The control whose button holds `point` (layer space), if any.
    bool ControlAt(engine::Vec2 point, LevelControl& control) const;
    engine::Sprite* buttonOf(LevelControl control) const;

    // Building.
    void Create_PlayArea();
    void Create_Scenery();
    // Gives the sky, mountain and road pieces within a screen of what the camera shows their
    // pictures (those of the season shown), and takes them from pieces more than two screens
    // away. Run at the end of the set-up, of every update and of a season change, so a piece on
    // the screen has its picture in every frame drawn.
    void Load_Scenery_Near();
    void Create_Car_Sprite();
    void parseXML(const std::string& fileName);
    void Create_Wheels();
    void Create_Buttons();
    // The help layer, parked and empty; Show_Help fills it the first time.
    void Create_Help();
    void Fill_Help();
    // On a computer: a key cap beside each caption, showing the key of that control.
    // `taken`: the boxes of the arrows, buttons and captions, which the caps stay clear of.
    void Create_Help_Keys(std::vector<engine::Rect>& taken);
    void Show_Help();
    void HelpBGAction();
    bool isHelpShown() const;

    // Controls.
    void Next_Action();
    void Prev_Action();
    void Stop_Drive();
    void Flip_Action();
    void Seasons_Action();
    void Camera_Action();
    void Pause_Action();
    void Horn_Press();
    void Horn_Release();

    // Timers and per-frame mechanics.
    void Reset_Jump() { jumpBusy = 0; }
    void ResetHorn() { hornBusy = 0; }
    void Reset_Share() { shareBusy = false; }
    void First_Vocal();
    void setKeyBackOn();
    void Auto_Stop();
    void Reset_SkyBlast(int k);
    void Call_Complete_Screen();
    // Stops every sound this level loops (wheels, horn lights, night music, cheer): called by
    // every way out of the level.
    void Stop_Level_Loops();

    // Physics: the world, the car and the path bodies.
    std::unique_ptr<LevelWorld> physics;

    // Car.
    engine::Sprite* carSprite = nullptr;
    engine::Sprite* carMoveSprite = nullptr;
    engine::Sprite* tyreSpriteA = nullptr;  // right tyre of the design: the front wheel
    engine::Sprite* tyreSpriteB = nullptr;  // left tyre of the design: the rear wheel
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
    unsigned cheerSoundId = 0;
    int wheelSoundOn = 0;

    // Level state.
    int seasonState = 1;  // 1 day, 2 night, 3 winter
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
    std::vector<engine::Sprite*> treeSprites;  // the trees and, last, the gift box
    engine::Sprite* giftBox = nullptr;
    std::array<engine::Sprite*, 2> houseSprites{};

    // Path items by index; the body of item i is physics->itemBodies[i].
    std::vector<engine::Sprite*> itemSprites;

    // Help overlay: arrows and captions at the controls, parked at (10000, 10000) while hidden.
    engine::Layer* helpLayer = nullptr;
    std::array<engine::Sprite*, 7> helpArrows{};
    std::array<engine::Label*, 7> helpLabels{};
    std::array<engine::Rect, 7> helpCaptionBoxes{};  // where each caption's letters are
    std::array<engine::Sprite*, 7> helpKeyCaps{};    // null without a keyboard

    // Finish celebration: the veil behind the car, stars, three sky fireworks that burst at
    // random places and two ground fountains that follow the car.
    engine::Sprite* finishBackground = nullptr;
    engine::ParticleSystem* finishStars = nullptr;
    std::array<engine::ParticleSystem*, 3> skyBlasts{};
    std::array<engine::ParticleSystem*, 2> bottomBlasts{};

protected:
    const LevelLayout& layout_;

private:
    void Press(engine::Sprite* button);
    void Drive_Sound(float motorSpeed);
    void Keep_On_Screen();
    void Sync_Sprites();
    void Open_Gift();
    void Show_Season(int state);
    engine::Sprite* Scene_Piece(const std::string& picture);
    void Keep_Start_Scenery();
    void Unload_Piece(engine::Sprite* piece, const std::string& picture);

    // The pictures of the pieces a start by day shows: kept in the cache for a replay.
    std::set<std::string> startPieces_;
    // Piece pictures that could not be read: tried once, not in every frame after.
    std::set<std::string> unreadablePieces_;

    Pause_screen*& pauseGlobal_;
    Game_Over*& completeGlobal_;
};
