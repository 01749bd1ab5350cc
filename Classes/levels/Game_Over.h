// The level-complete popup: made once the car has reached the finish, it shows the album
// picture of the car just driven and leads back to the car selection, on to the next level, or to the same level again.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

class Game_Over : public engine::Layer {
public:
    static Game_Over* create();

    bool init() override;
    std::string className() const override { return "Game_Over"; }

    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;

    void create_popup();
    void displayGameOverPopup();
    bool isShown() const;
    void MenuAction(engine::MenuItem* sender);
    void homescreen();
    void Replay();
    void Next_Level();

    static constexpr int kLevelTag = 5000;
    static constexpr int kRestartTag = 5001;
    static constexpr int kNextTag = 5002;
    // Space between the three buttons, points.
    static constexpr float kButtonPadding = 110;

    engine::Menu* backgroundMenu = nullptr;
    engine::MenuItem* backgroundItem = nullptr;
    engine::Sprite* popup = nullptr;
    engine::Sprite* carPicture = nullptr;
    engine::Menu* buttonMenu = nullptr;
    engine::MenuItem* levelButton = nullptr;
    engine::MenuItem* restartButton = nullptr;
    engine::MenuItem* nextButton = nullptr;
    engine::Vec2 touchLocation;
};
