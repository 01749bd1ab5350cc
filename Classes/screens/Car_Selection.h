// The car selection screen: fourteen cards on three swipeable pages (six to a page), arrows
// to turn the pages, a home button and a language button. Tapping a card sets
// Selected_Pattern to its number (0 the plain car, 1..13 a colouring pattern), bursts
// particles on it and opens the design scene for a new car.
//
// Space: everything is in the 1024 x 768 layout of the layer, which is drawn at x scale 0.95
// about its centre. Cards sit in menus of their own on the pages of the scroll layer; the
// particle layer, the arrows, the home and the language sprites are the layer's children.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemImage;
class Scene;
class Sprite;
}  // namespace engine

class LanguageSelection;
class PageScrollLayer;
class ParticleSetup;

class Car_Selection : public engine::Layer {
public:
    static engine::Scene* scene();
    static Car_Selection* create();

    bool init() override;
    std::string className() const override { return "Car_Selection"; }

    void CarAction1(engine::MenuItem* item);
    void MenuAction(engine::MenuItem* item);
    // Shows or hides the arrows for the page in view.
    void update(float dt) override;
    void First_Scroll();
    void First_Scroll1();
    void Navi_Phase1();
    void main_page();
    void setKeyBackOn();
    // The layer's own touches (home and language buttons) and both arrows, together. Cards
    // and pages are not affected.
    void Touch_On();
    void Touch_Off();

    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;

    static constexpr int kCardCount = 14;
    static constexpr int kCardsPerPage = 6;
    static constexpr int kPageCount = 3;
    static constexpr int kCardTagBase = 10000;
    static constexpr int kPreviousTag = 5000;
    static constexpr int kNextTag = 5001;

    std::array<engine::MenuItemImage*, kCardCount> Car_Items{};
    std::array<engine::Menu*, kCardCount> Car_Menus{};
    engine::MenuItemImage* Previous_Item = nullptr;
    engine::MenuItemImage* Next_Item = nullptr;
    engine::Menu* Arrow_Menu = nullptr;
    std::array<engine::Layer*, kPageCount> Pages{};
    PageScrollLayer* scrollLayer = nullptr;
    engine::Sprite* Home_Sprite = nullptr;
    engine::Sprite* Lang_Sprite = nullptr;
    engine::Vec2 Touch_Point;  // the last touch, in the layer's space
    int teaserPage = 0;        // next page of the opening slide
    // A card was chosen: the screen accepts nothing more and leaves for the design scene.
    bool Car_Chosen = false;

protected:
    ~Car_Selection() override;

private:
    void Record_Touch(const engine::TouchSet& touches);

    // What this screen put into CarSelection_Particle and lang1 (the latest popup).
    ParticleSetup* Own_Particle = nullptr;
    LanguageSelection* Own_Popup = nullptr;
};
