/*
 * Shared steps for setting up a screen, rescaling it and answering a touch. The view scale travels
 * in two globals: ScalePixels holds the percent, IsScaleWithAnimation marks it as not yet shown,
 * and whichever function applies it clears the mark.
 */
#include "Classes/shell/ScreenPattern.h"

#include <cmath>

#include "Classes/shell/Globals.h"
#include "Classes/shell/HostBridge.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"

void ScaleMyView_Init(engine::Layer* screen) {
    screen->setAnchorPoint({0.5f, 1.0f});
    screen->setScaleY(ScalePixels / 100.0f);
    IsScaleWithAnimation = false;
}

void ScaleMyView(engine::Layer* screen) {
    if (!IsScaleWithAnimation) return;
    screen->setAnchorPoint({0.5f, 1.0f});
    // Sign and fraction are dropped first: 87.6 becomes 87, a y scale of 0.87.
    float scaleY = std::trunc(std::fabs(ScalePixels)) / 100.0f;
    screen->runAction(engine::ScaleTo::create(0.5f, 1.0f, scaleY));
    // Cleared so that the next frame does not start another 0.5 s action.
    IsScaleWithAnimation = false;
}

void ScheduleScaleMyView(engine::Layer* screen) {
    screen->schedule([screen](float) { ScaleMyView(screen); }, "ScaleMyView");
}

void PurgeTextureCache() { engine::TextureCache::shared().beginScreen(); }

void PurgeUnusedTextures() { engine::TextureCache::shared().endScreen(); }

void ReportScreen(const std::string& className) {
    demoClass::VRELPromotion_ShowHomeScreenPopup(false);
    GoogleAnalytics::sendScreen("Tavrolux_" + className);
}

void ButtonFeedback(engine::Node* button, float pressedScale) {
    // The way back ends on Btn_Scale_Y, not 1, or the button would stay flattened in a wide
    // window.
    button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, pressedScale),
                                               engine::ScaleTo::create(0.1f, 1.0f, Btn_Scale_Y)));
    engine::SoundEngine::shared().playEffect("other button.mp3");
}
