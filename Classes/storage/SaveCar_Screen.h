// The saved cars gallery: the saved cars, newest first, as framed album pictures, six to a page
// on up to four swipeable pages. Tapping a picture opens that car in the design scene to be
// changed and driven again. The delete-mode toggle puts a delete button on every frame; a
// delete button asks before the car's slot is given up. A help button tells the child that
// only twenty cars are kept.
//
// Space: the 1024 x 768 layout of the layer. Frames sit in menus of their own on the pages of
// the scroll layer; the album picture (1024 x 768, transparent apart from the car) and the
// delete button are children of their frame, in the frame's points. Buttons, arrows and the
// two popups are the layer's children. The popups are parked at (10000, 10000) while closed.
//
// The screen is built from the stored saved-car order every time it is entered and after
// every deletion; delete mode (Close_On) and the page shown (Saved_Page_Position) are the
// globals that carry over a rebuild.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemImage;
class Scene;
class Sprite;
}  // namespace engine

class PageScrollLayer;

class SaveCar_Screen : public engine::Layer {
public:
    static engine::Scene* scene();
    static SaveCar_Screen* create();

    bool init() override;
    std::string className() const override { return "SaveCar_Screen"; }

    // Menu handlers; the sender's tag tells cards and delete buttons apart.
    void CarAction(engine::MenuItem* item);
    void CarDeleteAction(engine::MenuItem* item);
    void DeleteAction(engine::MenuItem* item);
    void DeleteYES_Action(engine::MenuItem* item);
    void DeleteNO_Action(engine::MenuItem* item);
    void DeleteBG_Action(engine::MenuItem* item);
    void InstuctionAction(engine::MenuItem* item);
    void InstructionBG_Action(engine::MenuItem* item);
    void NextAction(engine::MenuItem* item);
    void PrevAction(engine::MenuItem* item);
    void HomeAction(engine::MenuItem* item);
    // Back to the main screen, delete mode off.
    void Home();

    void Create_DeletePopup();
    void Show_DeletePopup();
    void Create_InstructionPopup();
    void Show_InstructionPopup();

    // Keeps Saved_Page_Position on the page shown and the arrows where a page can be turned to.
    void update(float dt) override;
    // The layer's touches and both arrow menus, together.
    void Touch_On();
    void Touch_Off();

    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;

    static constexpr int kMaxCards = 20;
    static constexpr int kCardsPerPage = 6;
    static constexpr int kMaxPages = 4;
    static constexpr int kCardTagBase = 10000;
    static constexpr int kDeleteTagBase = 20000;

    // What popupState says.
    static constexpr int kNoPopup = 0;
    static constexpr int kHelpPopup = 1;
    static constexpr int kDeletePopup = 2;

    // ---- What the game and its tests look at ------------------------------------------
    int carCount = 0;
    int pageTotal = 1;
    std::array<engine::Layer*, kMaxPages> Pages{};  // only the first pageTotal exist
    std::array<engine::Vec2, kMaxCards> slotPositions{};
    // Card i (0 newest) for i < carCount; null past it.
    std::array<engine::MenuItemImage*, kMaxCards> frameItems{};
    std::array<engine::Menu*, kMaxCards> frameMenus{};
    std::array<engine::MenuItemImage*, kMaxCards> deleteItems{};
    std::array<engine::Menu*, kMaxCards> deleteMenus{};
    std::array<engine::Sprite*, kMaxCards> albumPictures{};
    std::array<int, kMaxCards> carIds{};  // the slot shown on card i
    int deleteCarId = -1;
    int deleteIndex = -1;
    int popupState = kNoPopup;

    PageScrollLayer* scrollLayer = nullptr;
    engine::MenuItemImage* Home_Item = nullptr;
    engine::MenuItemImage* Help_Item = nullptr;
    engine::MenuItemImage* DeleteMode_Item = nullptr;
    engine::MenuItemImage* Next_Item = nullptr;
    engine::MenuItemImage* Prev_Item = nullptr;
    engine::Menu* Next_Menu = nullptr;
    engine::Menu* Prev_Menu = nullptr;
    engine::Layer* DeletePopup = nullptr;
    engine::Layer* InstructionPopup = nullptr;
    engine::Vec2 Touch_Point;  // the last touch, in the layer's space
    // The screen has chosen its way out (a car opened, home, back key, a deletion): it takes
    // nothing more, so a second tap cannot start a second way or delete twice.
    bool Leaving = false;

protected:
    ~SaveCar_Screen() override;

private:
    void Create_Cards();
    void Fill_Cards(const std::vector<int>& order);
    void Create_Buttons();
    // Where the scroll layer starts: the page kept from before a rebuild, within the pages.
    void Restore_Page();
    void Set_Delete_Buttons_Shown(bool shown);
    void Close_Popup(engine::Layer* popup);
    void Record_Touch(const engine::TouchSet& touches);
};
