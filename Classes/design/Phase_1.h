// The design scene: the child paints the car, puts stickers, lights and tyres on it and
// switches tools with the top bar. The layer itself is the design board: every sprite, menu
// and panel of the design is a direct child of it, in the logical 1024 x 768 layout.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Classes/storage/CarDocument.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class MenuItemImage;
class RenderTexture;
class ScrollView;
class Sprite;
class Scene;
}  // namespace engine

// Where a stroke from `prev` to `cur` (canvas points) stamps: one stamp per point of travel,
// n + 1 for a distance d with whole part n, from (within a point of) `prev` to exactly `cur`.
// None when the two coincide.
std::vector<engine::Vec2> StrokeStampPoints(engine::Vec2 cur, engine::Vec2 prev);

class Phase_1 : public engine::Layer {
public:
    static engine::Scene* scene();
    static Phase_1* create();

    bool init() override;
    std::string className() const override { return "Phase_1"; }

    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;

    // Tools (top bar and panels).
    void Create_Top_Panel();
    void Show_Top_Panel();
    void Create_Scroll();
    void Hide_All_Scroll();
    void TopPanelAction(engine::MenuItem* button);
    void Scroll_PencileAction(engine::MenuItem* item);
    void Scroll_BrushAction(engine::MenuItem* item);
    void Scroll_TyreAction(engine::MenuItem* item);
    void Scroll_StickerAction(engine::MenuItem* item);
    void Scroll_LightAction(engine::MenuItem* item);
    void Touch_Off();
    void Touch_On();

    // Play area and painting.
    void Create_PlayArea();
    // Puts a reopened car's stickers, lights, tyre looks and sizes and slot table back.
    void parseXML_Pre(const std::string& fileName);
    void Stroke_Step(engine::Vec2 current, engine::Vec2 previous);
    void Stop_Drag_Sound();

    // Stickers and lights.
    void Create_Sticker_Setting();
    void Show_Sticker_Setting();
    void Hide_Sticker_Setting();
    void Drop_Sticker();
    void Remove_Sticker_Tag(int tag);
    bool Any_Sticker_On_Car() const;

    // Tyres.
    void Create_TyreHint();
    void Show_TyreHint();
    void Hide_TyreHint();
    void Tyre_L_Zoom();
    void Tyre_R_Zoom();

    // The finish flow: GO, the confirm popup, the save, the loading screen, the level.
    void Create_GO();
    void Show_GO();
    void GoAction(engine::MenuItem* sender);
    void Create_ConfimPopup();
    void Fill_ConfirmPopup();
    void Show_ConfirmPopup();
    void Hide_ConfirmPopup();
    void confirmYES_Action(engine::MenuItem* sender);
    void confirmNO_Action(engine::MenuItem* sender);
    void Create_Loading();
    void Loading_Effect();
    void Navigate();

    // Voice prompts, all sharing one lock.
    void First_Vocal();
    void Color_Vocal();
    void SOund_Appriciation();
    void Reset_Vocal();

    void method_level(engine::MenuItem* sender);

    // ---- What the game and its tests look at ------------------------------------------
    int Touch_State = 0;     // 0 nothing, 1 drawing, 2 moving a sticker, 3 settings bar, 21/22 tyre
    int Current_Tool = 0;    // 1 pencil, 2 brush, 3 tyres, 4 stickers, 5 lights
    engine::Vec2 Touch_Point;  // the last touch, in the board's own points

    engine::RenderTexture* Canvas = nullptr;
    engine::Sprite* Brush_Stamp = nullptr;
    std::array<engine::Color3B, 36> Colour_Table{};
    int Pencil_Colour = 1;
    int Brush_Colour = 0;
    int Brush_Size = 1;
    bool Eraser_On = false;
    bool Drag_Sound_On = false;
    unsigned Drag_Sound_Id = 0;

    bool GO_Shown = false;
    engine::MenuItemImage* GO_Item = nullptr;
    engine::Label* GO_Label = nullptr;
    engine::Menu* GO_Menu = nullptr;
    bool Confirm_Open = false;
    engine::Layer* Confirm_Popup = nullptr;
    engine::Layer* Loading_Layer = nullptr;
    engine::Label* Loading_Label = nullptr;
    int Loading_Step = 0;

    std::array<int, 30> Sticker_Slots{};  // tags of the stickers on the car, 0 = free
    int Next_Sticker_Tag = 1000;
    int Current_Sticker_Tag = 0;
    unsigned Sticker_Sound_Id = 0;
    bool Sticker_Repicked = false;
    bool Pick_Active = false;
    int Pick_Number = 0;
    int Pick_Phase = 0;  // 0 nothing, 1 touched in the panel, 2 dragged out onto the board
    int Pick_Kind = 0;   // 1 sticker panel, 2 light panel, 0 once the sprite exists
    engine::Sprite* Sticker_Setting_Bar = nullptr;
    std::array<engine::Sprite*, 5> Sticker_Setting_Buttons{};

    bool Tyre_Drag_On = false;
    int Tyre_Number = 1;
    engine::Sprite* Tyre_Drag_Sprite = nullptr;
    engine::Sprite* Tyre_Hint_Circle = nullptr;
    std::array<engine::Sprite*, 2> Tyre_Hint_Hands{};

    bool Vocal_Busy = false;
    unsigned Vocal_Id = 0;

    std::array<bool, 5> Panel_Shown{};
    std::array<engine::Menu*, 5> Top_Buttons{};
    std::array<engine::ScrollView*, 5> Panels{};        // pencil, brush, tyre, sticker, light
    std::array<std::array<engine::Menu*, 36>, 5> Panel_Items{};  // each item in a menu of its own
    engine::Sprite* Brush_Size_Bar = nullptr;
    std::array<engine::Sprite*, 3> Brush_Size_Buttons{};

    // The design document: made empty at the start, written when the design is confirmed.
    CarDocument Car_Document;
    // The picture of a reopened car under the canvas; null for a new design.
    engine::Sprite* Previous_Car = nullptr;

    engine::Sprite* Exact_Car_Board = nullptr;
    engine::Sprite* Dark_Car_Board = nullptr;
    std::array<engine::Sprite*, 14> Pattern_Overlays{};  // 1..13 used
    std::array<engine::Sprite*, 14> Pattern_Tabs{};      // 1..13 used
    engine::Sprite* Left_Tyre = nullptr;
    engine::Sprite* Right_Tyre = nullptr;
    engine::Menu* Level_Menu = nullptr;

    // The item count of each panel.
    static constexpr std::array<int, 5> kPanelItemCount{36, 36, 14, 24, 9};

protected:
    ~Phase_1() override;

private:
    void Create_Patterns();
    void Show_Pattern_For_Tool(int tool);
    bool Touch_Pattern_Tab();
    bool Touch_Brush_Size();
    void Set_Stamp_For_Tool();
    void Mark_Chosen_Item(int panel, int index);
    void First_Show_Panel(int panel);
    float Resting_X(int panel, int index) const;
    engine::Vec2 Item_Place(int panel, int index) const;
    void Play_Prompt(float holdSeconds, const std::string& sound);
    engine::Sprite* Sticker_By_Tag(int tag) const;
    bool Touch_Sticker_On_Car();
    bool Touch_Sticker_Setting();
    void Pick_Move();
    unsigned Start_Held(engine::Sprite* sticker);
    void Drop_Tyre_Look();
    void Slide_Tyre(float x);
    void Release_Tyre();
    engine::Vec2 Board_Point(engine::Vec2 worldPoint) const;
    // A board button hidden at scale 0 has a box of no area that still holds its centre
    // point; such a button takes no touch.
    static bool Button_Hit(const engine::Node* button, engine::Vec2 point);
};
