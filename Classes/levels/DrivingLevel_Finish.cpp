// A driving level's photo, pause and finish: the capture handed to the share sheet, the pause
// popup over the visible screen, and the celebration at the finish house with the
// level-complete popup.
#include <string>

#include "Classes/levels/DrivingLevel.h"
#include "Classes/levels/Game_Over.h"
#include "Classes/levels/Pause_screen.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/Random.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {

// The popups stand above everything of the level, the celebration included.
constexpr int kPopupDepth = 10000;

}  // namespace

// Draws the level into an off-screen texture, writes that as a PNG into the writable folder, and
// opens the share sheet only once the write has succeeded.
void DrivingLevel::Camera_Action() {
    engine::SoundEngine::shared().playEffect("other button.mp3");
    engine::TextureCache::shared().removeAllTextures();
    engine::Size win = engine::Director::shared().getWinSize();
    engine::RenderTexture* capture =
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    capture->setPosition(win.width / 2, win.height / 2);
    engine::Sprite* buttons[] = {nextButton, backButton, flipButton, seasonsButton, photoButton, pauseButton, hornButton};
    for (engine::Sprite* b : buttons) b->setVisible(false);
    capture->begin();
    // Visiting the parent takes in whatever else it holds beside this layer; a level without a
    // parent draws only itself.
    capture->visit(getParent() != nullptr ? getParent() : this);
    capture->end();
    // Shown again before the save is tried, so the early return on a failed write cannot leave the
    // level without its buttons.
    for (engine::Sprite* b : buttons) b->setVisible(true);
    std::string path = engine::FileUtils::shared().writablePath() + "Image_Save.png";
    if (!capture->newImage()->saveToFile(path)) {
        engine::log("The photo could not be saved; nothing is shared");
        return;
    }
    demoClass::Open_Share_Sheet();
}

// The world freezes before the popup is checked, so the car stops even when there is no popup to
// show.
void DrivingLevel::Pause_Action() {
    engine::SoundEngine::shared().playEffect("other button.mp3");
    physics->Freeze();
    if (pauseGlobal_ == nullptr) return;
    // Over the visible screen, in layer coordinates.
    pauseGlobal_->setPosition(getPositionX() < 0 ? engine::Vec2(carSprite->getPositionX() - 512, 0) : engine::Vec2(0, 0));
    pauseGlobal_->displayPauseScreenPopup();
}

// Silences the car, brakes it and builds the celebration around it. The world is only braked here,
// not frozen: it runs on for the second until Call_Complete_Screen freezes it.
void DrivingLevel::Auto_Stop() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    sound.stopEffect(hornSoundId);
    Stop_Level_Loops();
    physics->Brake();

    // Read once, so the whole celebration shares one centre. With the car at 3000 the 1024-wide
    // view spans 2488 to 3512, and the side fireworks at 2638 and 3362 stand 150 inside its edges.
    float carX = carSprite->getPositionX();
    finishBackground = engine::Sprite::create("PopUp_Bg.png");
    finishBackground->setScale(1.2f);
    finishBackground->setPosition(carSprite->getPosition());
    addChild(finishBackground, 98);

    finishStars = engine::ParticleSystem::create("car-Compl_FS_Star_1.plist");
    finishStars->setPosition(carX, 384);
    addChild(finishStars, 99);

    // dx counts from the car, while y is a plain layer height.
    struct Blast {
        const char* file;
        float dx, y;
    };
    const Blast blasts[3] = {{"car_Sky_Blast_1.plist", -362, 630},
                             {"car_Sky_Blast_1.plist", 362, 630},
                             {"Car_Sky_Blast_NEW_1.plist", 0, 700}};
    for (int k = 0; k < 3; ++k) {
        engine::ParticleSystem* blast = engine::ParticleSystem::create(blasts[k].file);
        blast->setPosition(carX + blasts[k].dx, blasts[k].y);
        // Stopped before it is added, so each firework waits for its own timer, whose
        // Reset_SkyBlast starts it.
        blast->stopSystem();
        addChild(blast, 99);
        skyBlasts[static_cast<size_t>(k)] = blast;
        // Each firework keeps its own interval, 1 to 3 s.
        float interval = 1 + 2 * static_cast<float>(GameRandom() / 4294967295.0);
        // The number in the key keeps the three repeating timers apart.
        schedule([this, k](float) { Reset_SkyBlast(k); }, interval, "Reset_SkyBlast_" + std::to_string(k + 1));
    }
    for (int k = 0; k < 2; ++k) {
        engine::ParticleSystem* fountain = engine::ParticleSystem::create("Car_Bottom_Blast_NEw_2.plist");
        fountain->setPosition(carX + (k == 0 ? -362.0f : 362.0f), -20);
        addChild(fountain, 200);
        bottomBlasts[static_cast<size_t>(k)] = fountain;
    }
    // The sound loops, so its id is kept for stopping it later.
    cheerSoundId = sound.playEffect("kids cheer & firework sound.mp3", true);
    scheduleOnce([this](float) { Call_Complete_Screen(); }, 1.0f, "Call_Complete_Screen");
}

// Moves one firework to a new random place and restarts it. The car's position is read afresh, as
// it may still have rolled while braking; a draw of 2^31 gives 512, which lands exactly on the
// car.
void DrivingLevel::Reset_SkyBlast(int k) {
    engine::ParticleSystem* blast = skyBlasts[static_cast<size_t>(k)];
    float carX = carSprite->getPositionX();
    // Uniform over the visible screen width.
    float x = static_cast<float>(GameRandom() * 0x1p-32 * 1024.0) + (carX - 512);
    // The third firework keeps its greater height from Auto_Stop.
    blast->setPosition(x, k == 2 ? 700 : 630);
    blast->resetSystem();
}

void DrivingLevel::Call_Complete_Screen() {
    physics->Freeze();
    // A second call freezes the world again but adds no second popup.
    if (completeGlobal_ != nullptr) return;
    completeGlobal_ = Game_Over::create();
    completeGlobal_->setPosition(carSprite->getPositionX() - 512, 0);
    addChild(completeGlobal_, kPopupDepth);
    completeGlobal_->displayGameOverPopup();
}
