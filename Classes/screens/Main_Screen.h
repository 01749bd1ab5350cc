// The main screen, the home of the game: an animated title (the landscape scrolls past while
// the car drives through it, a character laughs, the title voice plays), the play button to
// the car selection, the car library button to the gallery, the language button and flag, and
// the settings panel at the left edge (sound switch and a shared picture of the screen).
//
// Space: the screen layer is the 1024 x 768 layout, scaled x 0.97 about its centre. The
// landscape lies in Scene_Layer, which scrolls one screen to the left during the title while
// the car group moves right inside it, so the car stays in place on the screen.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemImage;
class ParticleSystem;
class RenderTexture;
class Scene;
class SkeletonPlayer;
class Sprite;
}  // namespace engine

class Main_Screen : public engine::Layer {
public:
    static engine::Scene* scene();
    static Main_Screen* create();

    bool init() override;
    std::string className() const override { return "Main_Screen"; }

    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;

    // Title and car sound.
    void Title_Sound();
    void sound();  // the title voice may be started again
    void isClick();
    void Car_Sound_Start();
    void Car_Sound_Stop();
    void Reset_Tree();

    // Leaving.
    void car_page();
    void Navi_StoredCar();

    // Settings panel.
    void create_SettingPanel();
    void ActionOnSettingPanel(engine::MenuItem* item);
    void EnabledPanel();
    void DisabledPanel();
    void ShowSettingPanel();
    void HideSettingPanel();
    // The share: the whole screen at full height, without the panel, into "Image_Save.png"
    // in the writable folder, then the host's share sheet. False when the picture could not
    // be written (the share sheet is not opened then).
    bool Capture_Screen();

    // ---- What the game and its tests look at ------------------------------------------
    engine::Layer* Scene_Layer = nullptr;
    engine::Sprite* Bg_Sprite = nullptr;
    std::array<engine::Sprite*, 4> Clouds{};
    engine::Sprite* Windmill = nullptr;
    engine::Sprite* Shadow_Sprite = nullptr;
    engine::Sprite* Car_Sprite = nullptr;
    engine::Sprite* Tyre_Back = nullptr;
    engine::Sprite* Tyre_Front = nullptr;
    engine::Sprite* Glow_Sprite = nullptr;
    std::array<engine::Sprite*, 3> Trees{};
    engine::SkeletonPlayer* Character = nullptr;
    engine::Sprite* Flag_Sprite = nullptr;
    engine::Sprite* Play_Btn = nullptr;
    engine::Sprite* Lang_Btn = nullptr;
    engine::Sprite* Gallery_Btn = nullptr;
    engine::ParticleSystem* Leaf_Blower = nullptr;  // the latest leaves of the third tree

    int Title_Busy = 0;     // 1 while the title voice may not be started again
    bool Tree_Busy = false;  // the third tree's shake runs
    unsigned Car_Sound_Id = 0;
    engine::Vec2 Touch_Point;  // the last touch, in the screen's space

    engine::MenuItemImage* Setting_Btn = nullptr;
    engine::MenuItemImage* Sound_Btn = nullptr;
    engine::MenuItemImage* Share_Btn = nullptr;
    engine::Menu* Setting_Menu = nullptr;
    int Panel_Open = 0;
    unsigned Button_Sound_Id = 0;

    static constexpr int kSettingTag = 1000;
    static constexpr int kSoundTag = 1002;
    static constexpr int kShareTag = 1003;
    // Where the car library button hangs once a saved car exists.
    static constexpr engine::Vec2 kGalleryPosition{939, 579};
    static constexpr engine::Vec2 kParked{10000, 10000};

private:
    void Build_Landscape();
    void Build_Car_Group();
    void Build_Character();
    void Build_Buttons();
    void Touch_Flag();
    void Touch_Play();
    void Touch_Tree();
    void Play_Panel_Sound();
};
