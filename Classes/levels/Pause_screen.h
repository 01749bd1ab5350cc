// The pause popup of a driving level: placed hidden with the level, its menus made when the
// pause button first opens it.
// While shown, the level's frame update, timers and actions are frozen; the popup's own keep
// running so that its bounce and the 0.3 s before leaving work.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

class Pause_screen : public engine::Layer {
public:
    static Pause_screen* create();

    bool init() override;
    std::string className() const override { return "Pause_screen"; }

    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;

    // Makes the menus (once, on the first opening).
    void pause_popup();
    void pause_Action(engine::MenuItem* sender) {}
    // The level has stopped the car and placed the popup over the screen.
    void displayPauseScreenPopup();
    // Resume: the level goes on where it stopped and the popup hides.
    void resumeLevel();
    // False until it first opens.
    bool isShown() const;
    void MenuAction(engine::MenuItem* sender);
    void home_screen();
    void Replay();

    static constexpr int kLevelTag = 5000;
    static constexpr int kRestartTag = 5001;
    static constexpr int kResumeTag = 5003;

    engine::Menu* backgroundMenu = nullptr;
    engine::MenuItem* backgroundItem = nullptr;
    engine::Sprite* frame = nullptr;
    engine::Menu* buttonMenu = nullptr;
    engine::MenuItem* levelButton = nullptr;
    engine::MenuItem* restartButton = nullptr;
    engine::MenuItem* resumeButton = nullptr;
    engine::Vec2 touchLocation;

private:
    void freezeLevel(bool frozen);
};
