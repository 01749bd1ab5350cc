// The top bar, the five tool panels along the right edge and the brush size bar.
#include <string>

#include "Classes/design/Phase_1.h"
#include "Classes/shell/Globals.h"
#include "Classes/widgets/BeganMenu.h"
#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ScrollView.h"

namespace {

// Builds the tool panels and their bars, then switches between them as the top buttons are tapped.
// Create_Scroll fills the arrays Panels and Panel_Items, and every later method works on those, so
// it must run before TopPanelAction, Touch_Off or Mark_Chosen_Item. A tool number b runs from 1 to
// 5 and its panel index is b - 1; this enum's order is also the order of the layout rows and the
// top buttons. Panel_Shown remembers which panels have flown in, and touches are held off during a
// flight and given back by a timer.
enum Panel { kPencil = 0, kBrush = 1, kTyre = 2, kSticker = 3, kLight = 4 };

struct PanelLayout {
    engine::Size view;
    engine::Vec2 position;  // lower-left corner on the board
    engine::Size content;
    // An item's tag is this base plus its index, and the action methods subtract fixed numbers to
    // get it back. Tyre item 0 has tag 3000 and Scroll_TyreAction takes off 2999, giving look 1,
    // so a changed base needs the same change there.
    int tagBase;
    // Given in the content's coordinates, like Item_Place; the negative y puts it below item 0.
    engine::Vec2 parkedAt;  // where a first show starts
    // Must stay below the 1.1 seconds after which Touch_On runs, or the items could be touched in
    // flight.
    float firstShowSeconds;
};

constexpr std::array<PanelLayout, 5> kPanels{{
    {{120, 580}, {908, 100}, {400, 3600}, 1000, {110, -1500}, 1.0f},
    {{150, 580}, {885, 100}, {400, 5700}, 2000, {110, -3850}, 1.0f},
    {{150, 580}, {885, 100}, {400, 1700}, 3000, {70, -1700}, 1.0f},
    {{150, 580}, {885, 100}, {400, 2850}, 4000, {70, -2850}, 1.0f},
    {{150, 580}, {915, 100}, {400, 880}, 5000, {70, -500}, 0.5f},
}};

// The buttons are anchored at their top edge, so y 769 is where they hang from and a larger y
// scale only lengthens them downwards.
constexpr std::array<engine::Vec2, 5> kTopBarPositions{{{270, 769}, {397, 769}, {524, 769}, {651, 769}, {778, 769}}};
constexpr engine::Vec2 kTopBarRestScale{0.9f, 1.1f};
constexpr engine::Vec2 kTopBarChosenScale{0.9f, 1.32f};

constexpr std::array<engine::Vec2, 3> kBrushSizeButtonPositions{{{69, 288}, {69, 406}, {69, 526}}};

// Stickers whose panel picture is their first animation frame.
bool StickerPanelUsesFrame(int sticker) {
    switch (sticker) {
        case 2: case 9: case 10: case 11: case 12: case 14: case 18: case 20: case 23: return true;
        default: return false;
    }
}

std::string ItemPicture(int panel, int i) {
    switch (panel) {
        case kPencil: return i == 0 ? "Ph1_Pencile_Eraser.png" : "Ph1_Pencile_Top.png";
        case kBrush: return i == 0 ? "Ph1_Pencile_Eraser.png" : "Ph1_Brush_color_pi.png";
        case kTyre: return "Ph1_panel_tyre_" + std::to_string(i + 1) + ".png";
        case kSticker: {
            // Item indices start at 0 and sticker numbers at 1: index 1 is sticker 2, which uses
            // its first frame, "Ph1_Panel_Sticker_2_1.png", while index 0 gives
            // "Ph1_Panel_Sticker_1.png".
            int sticker = i + 1;
            return "Ph1_Panel_Sticker_" + std::to_string(sticker) + (StickerPanelUsesFrame(sticker) ? "_1.png" : ".png");
        }
        // Lights continue the sticker numbers from 25. Pick_Move arrives at the same number by
        // another way: light item 0 has tag 5000, less 4999 is 1, plus 24 is 25. The two shifts
        // must agree, or the held light differs from its panel picture.
        default: return "Ph1_Panel_Sticker_" + std::to_string(i + 25) + "_1.png";
    }
}

// The button index starts at 0 but the files count from 1, so button 1 when chosen gives
// "ph1_BrushSize_2_2.png".
std::string BrushSizePicture(int button, bool chosen) {
    return "ph1_BrushSize_" + std::to_string(button + 1) + (chosen ? "_2.png" : "_1.png");
}

}  // namespace

// The x an item keeps once its panel has flown in, before any shift for being chosen. It can
// differ from the x of Item_Place: the pencil eraser is built at 80 but rests at 90.
float Phase_1::Resting_X(int panel, int index) const {
    switch (panel) {
        case kPencil: return index == 0 ? 90.0f : 110.0f;
        case kBrush: return index == 0 ? 110.0f : 90.0f;
        default: return 70.0f;
    }
}

// The place an item is built at, in its panel's scrolling content (item 0 at the bottom).
engine::Vec2 Phase_1::Item_Place(int panel, int index) const {
    float i = static_cast<float>(index);
    switch (panel) {
        case kPencil: return {index == 0 ? 80.0f : 110.0f, 50 + 100 * i};
        // The eraser sits at y 50 and the colours start at 180, 160 apart, so index 2 lands at 180
        // + 160 = 340.
        case kBrush: return {90.0f, index == 0 ? 50.0f : 180 + 160 * (i - 1)};
        case kLight: return {70.0f, 50 + 100 * i};
        default: return {70.0f, 50 + 120 * i};
    }
}

void Phase_1::Create_Top_Panel() {
    for (int b = 1; b <= 5; ++b) {
        std::string picture = "Ph1_Top_btn_" + std::to_string(b) + ".png";
        auto* button = engine::MenuItemImage::create(picture, picture,
                                                     [this](engine::MenuItem* sender) { TopPanelAction(sender); });
        button->setTag(1000 + b);
        button->setAnchorPoint({0.5f, 1.0f});
        // A y scale of 0 keeps the button unseen until Show_Top_Panel stretches it down from its
        // top edge.
        button->setScale(kTopBarRestScale.x, 0);
        // Each button gets a menu of its own, which is why other methods reach the button as the
        // menu's first child.
        engine::Menu* menu = engine::Menu::create(button);
        menu->setPosition(kTopBarPositions[static_cast<size_t>(b - 1)]);
        addChild(menu, 50);
        Top_Buttons[static_cast<size_t>(b - 1)] = menu;
    }
    Show_Top_Panel();
}

// The buttons drop in one after another from the left.
void Phase_1::Show_Top_Panel() {
    for (int j = 0; j < 5; ++j) {
        engine::Node* button = Top_Buttons[static_cast<size_t>(j)]->getChildren().front();
        engine::Vec2 scale = j == 0 ? kTopBarChosenScale : kTopBarRestScale;
        button->stopAllActions();
        button->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.2f * static_cast<float>(j)),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, scale.x, scale.y))));
    }
}

// Brush_Stamp must exist already, since the pencil branch sets its scale, blend mode and colour.
// All the panels are built before the closing Touch_Off, which walks through every view and every
// brush item.
void Phase_1::Create_Scroll() {
    Current_Tool = 1;
    for (int panel = 0; panel < 5; ++panel) {
        const PanelLayout& layout = kPanels[static_cast<size_t>(panel)];
        engine::ScrollView* view = engine::ScrollView::create(layout.view);
        view->setContentSize(layout.content);
        view->setPosition(layout.position);
        view->setVisible(panel == kPencil);
        addChild(view, 10);
        Panels[static_cast<size_t>(panel)] = view;

        for (int i = 0; i < kPanelItemCount[static_cast<size_t>(panel)]; ++i) {
            std::string picture = ItemPicture(panel, i);
            auto* item = engine::MenuItemImage::create(picture, picture);
            item->setTag(layout.tagBase + i);
            switch (panel) {
                case kPencil: item->setCallback([this](engine::MenuItem* s) { Scroll_PencileAction(s); }); break;
                case kBrush: item->setCallback([this](engine::MenuItem* s) { Scroll_BrushAction(s); }); break;
                case kTyre: item->setCallback([this](engine::MenuItem* s) { Scroll_TyreAction(s); }); break;
                case kSticker: item->setCallback([this](engine::MenuItem* s) { Scroll_StickerAction(s); }); break;
                default: item->setCallback([this](engine::MenuItem* s) { Scroll_LightAction(s); }); break;
            }
            if (panel == kPencil || panel == kBrush) {
                item->setScale(1.0f, Btn_Scale_Y);
                engine::Size size = item->getContentSize();
                engine::Sprite* colour;
                if (i == 0) {
                    colour = engine::Sprite::create("Ph1_Pencile_Eraser.png");
                    colour->setPosition(size.width / 2, size.height / 2);
                } else if (panel == kPencil) {
                    colour = engine::Sprite::create("Ph1_Pencile_Gray.png");
                    colour->setPosition(size.width / 2, size.height / 2);
                } else {
                    colour = engine::Sprite::create("Ph1_Brush_color_pick-greyscale.png");
                    colour->setPosition(size.width / 2.42f, size.height / 1.92f);
                }
                // What the child sees on the item is what the stamp paints.
                if (i > 0) colour->setColor(Colour_Table[static_cast<size_t>(i)]);
                item->addChild(colour);
            } else if (panel == kTyre) {
                item->setScale(0.8f, Btn_Scale_Y * 0.8f);
            } else if (panel == kLight && i == 8) {
                item->setScale(0.3f, 0.4f);
            }
            // One menu per item lets each fly in and shift sideways on its own.
            BeganMenu* menu = BeganMenu::create({item});
            menu->setPosition(Item_Place(panel, i));
            view->getContainer()->addChild(menu);
            Panel_Items[static_cast<size_t>(panel)][static_cast<size_t>(i)] = menu;
        }

        if (panel == kPencil) {
            // The pencils fly in; item 1 lands marked as chosen, as Pencil_Colour starts at 1.
            Panel_Shown[kPencil] = true;
            // Items 0 and 1 both end at x 90, for different reasons: the eraser rests there, while
            // item 1 rests at 110 and stands 20 further left as the chosen one. This matches what
            // Mark_Chosen_Item would set.
            for (int i = 0; i < kPanelItemCount[kPencil]; ++i) {
                engine::Menu* menu = Panel_Items[kPencil][static_cast<size_t>(i)];
                engine::Vec2 place = Item_Place(kPencil, i);
                menu->setPosition(layout.parkedAt);
                menu->runAction(engine::MoveTo::create(1.0f, {i <= 1 ? 90.0f : 110.0f, place.y}));
            }
            Touch_State = 1;
            Brush_Stamp->setScale(0.2f);
            Brush_Stamp->setBlendMode(engine::BlendMode::Over);
            Pencil_Colour = 1;
            Brush_Stamp->setColor(Colour_Table[1]);
        } else if (panel == kTyre) {
            Tyre_Drag_Sprite = engine::Sprite::create("Ph1_Tyre_Move_1.png");
            Tyre_Drag_Sprite->setScale(1.0f, Btn_Scale_Y);
            // Far off the board until a look is taken; Drop_Tyre_Look sends it back to the same
            // place.
            Tyre_Drag_Sprite->setPosition(10000, 10000);
            addChild(Tyre_Drag_Sprite, 30);
        } else if (panel == kBrush) {
            Brush_Size_Bar = engine::Sprite::create("Ph1_BrushType_Panel.png");
            Brush_Size_Bar->setPosition(71, 410);
            Brush_Size_Bar->setRotation(90);
            // A y scale of 0 hides the bar while x keeps its final 0.9; TopPanelAction opens it
            // for the brush by setting y to 1.
            Brush_Size_Bar->setScale(0.9f, 0);
            addChild(Brush_Size_Bar, 10);
            for (int k = 0; k < 3; ++k) {
                engine::Sprite* button = engine::Sprite::create(BrushSizePicture(k, k == Brush_Size));
                button->setPosition(kBrushSizeButtonPositions[static_cast<size_t>(k)]);
                button->setScale(1, 0);
                addChild(button, 11);
                Brush_Size_Buttons[static_cast<size_t>(k)] = button;
            }
        }
    }
    Touch_Off();
    // The pencils take 1.0 second to land, so the extra 0.1 keeps touches off until they stand
    // still.
    scheduleOnce([this](float) { Touch_On(); }, 1.1f, "Touch_On");
}

// Changes visibility only. Panel_Shown is left alone, so a panel that comes back does not fly in
// again.
void Phase_1::Hide_All_Scroll() {
    for (engine::ScrollView* view : Panels) view->setVisible(false);
}

void Phase_1::TopPanelAction(engine::MenuItem* button) {
    int b = button->getTag() - 1000;
    Touch_State = 0;
    Brush_Size_Bar->stopAllActions();
    Brush_Size_Bar->setScaleY(0);
    for (engine::Sprite* size : Brush_Size_Buttons) {
        size->stopAllActions();
        size->setScaleY(0);
    }
    if (b == Current_Tool) return;

    if (b == 1 || b == 2) Color_Vocal();
    if (b == 3) {
        Show_TyreHint();
    } else {
        Hide_TyreHint();
    }
    Dark_Car_Board->setVisible(b == 3);
    // The pattern's overlay shows with the pencil and its tab with the brush; the other tools hide
    // both.
    Show_Pattern_For_Tool(b);
    // Stickers and lights share the settings bar, so moving between tools 4 and 5 leaves it as it
    // is, and the last step below opens it if a sticker is on the car.
    if (b <= 3) Hide_Sticker_Setting();
    engine::SoundEngine::shared().playEffect("other button.mp3");
    if (b == 1 || b == 2) Touch_State = 1;
    Current_Tool = b;

    // Hiding every panel first means the old one need not be known, and exactly one is visible
    // after the next step.
    Hide_All_Scroll();
    int panel = b - 1;
    Panels[static_cast<size_t>(panel)]->setVisible(true);
    for (int j = 0; j < 5; ++j) {
        engine::Node* top = Top_Buttons[static_cast<size_t>(j)]->getChildren().front();
        engine::Vec2 scale = j == panel ? kTopBarChosenScale : kTopBarRestScale;
        top->setScale(scale.x, scale.y);
    }
    // The pencil panel never gets here on a first show, as Create_Scroll flew it in and marked it
    // shown.
    if (!Panel_Shown[static_cast<size_t>(panel)]) First_Show_Panel(panel);

    if (b == 1 || b == 2) Set_Stamp_For_Tool();
    if (b == 2) {
        Brush_Size_Bar->setScale(0.9f, 1);
        for (engine::Sprite* size : Brush_Size_Buttons) size->setScale(1, 1);
    }
    if (b >= 4 && Any_Sticker_On_Car()) Show_Sticker_Setting();
}

// A panel's first show: its items fly in from below, and nothing reacts meanwhile.
void Phase_1::First_Show_Panel(int panel) {
    const PanelLayout& layout = kPanels[static_cast<size_t>(panel)];
    Touch_Off();
    for (int i = 0; i < kPanelItemCount[static_cast<size_t>(panel)]; ++i) {
        engine::Menu* menu = Panel_Items[static_cast<size_t>(panel)][static_cast<size_t>(i)];
        // Height comes from the build place and x from the resting place: brush item 2 starts at
        // (110, -3850) and lands at (90, 340).
        engine::Vec2 target{Resting_X(panel, i), Item_Place(panel, i).y};
        menu->setPosition(layout.parkedAt);
        menu->runAction(engine::MoveTo::create(layout.firstShowSeconds, target));
    }
    Panel_Shown[static_cast<size_t>(panel)] = true;
    // The wait is the same for each panel, so the lights, which land after 0.5 seconds, also stay
    // off for 1.1.
    scheduleOnce([this](float) { Touch_On(); }, 1.1f, "Touch_On");
}

// The chosen pencil or brush stands 20 points left of the others.
void Phase_1::Mark_Chosen_Item(int panel, int index) {
    for (int j = 0; j < kPanelItemCount[static_cast<size_t>(panel)]; ++j) {
        engine::Menu* menu = Panel_Items[static_cast<size_t>(panel)][static_cast<size_t>(j)];
        // A MoveTo still running would overwrite the new x. Only x is set here, so an item stopped
        // in mid-flight would keep the height it had reached.
        menu->stopAllActions();
        menu->setPositionX(Resting_X(panel, j) - (j == index ? 20.0f : 0.0f));
    }
}

// Whatever is turned off here must be turned on again in Touch_On, or it stays dead after the
// first panel flight.
void Phase_1::Touch_Off() {
    setTouchEnabled(false);
    for (engine::ScrollView* view : Panels) view->setTouchEnabled(false);
    for (int i = 0; i < kPanelItemCount[kBrush]; ++i) Panel_Items[kBrush][static_cast<size_t>(i)]->setEnabled(false);
}

void Phase_1::Touch_On() {
    setTouchEnabled(true);
    // Turns on all the views, hidden ones too, so a panel opened later needs no step of its own to
    // scroll.
    for (engine::ScrollView* view : Panels) view->setTouchEnabled(true);
    for (int i = 0; i < kPanelItemCount[kBrush]; ++i) Panel_Items[kBrush][static_cast<size_t>(i)]->setEnabled(true);
}
