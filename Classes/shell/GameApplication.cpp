/*
 * Sets the game up once at launch, and stops and restarts its frames and sound around trips to the
 * background. Launch fills globals such as My_ScreenSize, Btn_Scale_Y and LanguageID first and
 * asks for the first scene last, so that scene is built with them in place. The way back checks
 * the music global before it resumes any sound.
 */
#include "Classes/shell/GameApplication.h"

#include <cstdlib>
#include <string>

#include "Classes/shell/Globals.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/MultiLanguage.h"
#include "Classes/shell/Navigation.h"
#include "Classes/shell/Random.h"
#include "Classes/shell/RendererEntry.h"
#include "Classes/shell/ScreenClass.h"
#include "Classes/shell/VoiceLines.h"
#include "Classes/storage/CarSlots.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/host/Device.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Director.h"

bool InitialiseSlotsOnFirstLaunch() {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    // Without this return a later launch would mark the slots of saved cars free again.
    if (store.getBool("First_Time_Car_Launch")) return false;
    for (int n = 0; n < kSlotCount; ++n) {
        store.setBool("Dorsk_Car_" + std::to_string(n), false);
        store.setInt("Saved_Car_Stack_" + std::to_string(n), -1);
    }
    store.setBool("First_Time_Car_Launch", true);
    store.flush();
    return true;
}

bool GameApplication::onLaunch() {
    GoogleAnalytics::setTrackerWithTrackingId(AnalyticsPropertyId());
    RegisterNativeCallbacks();

    engine::Director& director = engine::Director::shared();
    engine::Size frame = director.getFrameSize();
    My_ScreenSize = ClassifyScreenSize(frame.width, frame.height);
    director.setDesignResolutionSize(1024, 768);

    // A 1280 x 800 window gives 1.6 / 1.333 = 1.2; 1920 x 1080 would give 1.333 and is held at
    // 1.25.
    Btn_Scale_Y = ButtonScaleYForWindow(frame.width, frame.height);

    // A run asked to replay exactly: every random draw of the game and of its particles.
    std::string seed = GameOption("seed");
    if (!seed.empty()) {
        // Text that does not start with a number parses as 0, which is still used as a seed.
        uint32_t value = static_cast<uint32_t>(std::strtoul(seed.c_str(), nullptr, 10));
        SeedGameRandom(value);
        engine::ParticleRandom::restartSeedSequence(value);
        engine::log("Random draws seeded with %u", value);
    }

    ChooseLanguage(engine::deviceLanguage());
    Initialise_Slots_On_First_Launch();
    engine::SoundEngine::shared().setVoiceRule(IsVoiceLine);

    director.setAnimationInterval(1.0 / 60.0);
    director.runWithScene(FirstScene());
    return true;
}

void GameApplication::onEnterBackground() {
    engine::Director::shared().stopAnimation();
    engine::SoundEngine::shared().pauseBackgroundMusic();
    engine::SoundEngine::shared().pauseAllEffects();
}

void GameApplication::onEnterForeground() {
    engine::Director::shared().startAnimation();
    // Frames restart either way, but with sound off the music and effects paused on the way out
    // stay paused.
    if (music == 1) {
        engine::SoundEngine::shared().resumeBackgroundMusic();
        engine::SoundEngine::shared().resumeAllEffects();
    }
}
