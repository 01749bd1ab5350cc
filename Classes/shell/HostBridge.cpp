/*
 * Carries the game's requests to the host and the host's messages back. Outgoing calls name a
 * class, a method and a signature and go through callHost, which keeps only whether a result came
 * back. Incoming messages run the handlers that RegisterNativeCallbacks installs, so it must have
 * run before any of them can arrive; they change Globals or the key-value store, or post a
 * notification. The view scale is only noted here: ScalePixels and IsScaleWithAnimation wait until
 * the shown screen picks them up.
 */
#include "Classes/shell/HostBridge.h"

#include <charconv>
#include <string>

#include "Classes/shell/Globals.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/data/KeyValueStore.h"
#include "engine/host/HostBridge.h"
#include "engine/host/HostMethods.h"
#include "engine/host/MessageBox.h"

#ifndef TAVROLUX_ANALYTICS_PROPERTY
#define TAVROLUX_ANALYTICS_PROPERTY "UA-00000000-1"
#endif

namespace {

using namespace engine::host;

// True when the bridge gave back a result. The result itself is dropped, so callers learn only
// whether the call went through.
bool callHost(std::string_view className, std::string_view name, std::string_view signature,
              std::optional<std::string> arg = std::nullopt) {
    return engine::HostBridge::shared()
        .call(std::string(className), std::string(name), std::string(signature), std::move(arg))
        .has_value();
}

}  // namespace

const char* AnalyticsPropertyId() { return TAVROLUX_ANALYTICS_PROPERTY; }

void demoClass::My_LanguageCodeIs(int languageId) {
    callHost(kActivityClass, "call_multilang", kStringToVoid, std::to_string(languageId));
}

// The call carries no argument, so the state is told by the choice of method name.
void demoClass::setMultiTouchOn(bool on) {
    callHost(kSurfaceViewClass, on ? "multitouchon" : "multitouchoff", kVoid);
}

void demoClass::VRELPromotion_ShowMoreButton() { callHost(kActivityClass, "showMore", kReturnsActivity); }

void demoClass::VRELPromotion_HideMoreButton() { callHost(kActivityClass, "hideMore", kReturnsActivity); }

void demoClass::VRELPromotion_ShowHomeScreenPopup(bool mainScreen) {
    callHost(kActivityClass, mainScreen ? "mainScreenTrue" : "mainScreenFalse", kVoid);
}

// adshow is sent only after getAd gave a result; otherwise the request ends here without a log
// line.
void demoClass::Show_Banner() {
    // The banner is shown by the activity object the host hands out.
    if (callHost(kActivityClass, "getAd", kReturnsActivity)) callHost(kActivityClass, "adshow", kVoid);
}

void demoClass::Open_Share_Sheet() {
    callHost(kNativeCallbackClass, "SaveImageAndroidJNI", kStringToVoid, std::string("Image_Save.png"));
}

void demoClass::getInstance() {
    engine::log("Open Web View......");
    callHost(kActivityClass, "getInstance", kReturnsActivity);
    engine::log("Back Key Click");
}

// The game goes on after a failure here as in the other calls, but the two analytics functions
// leave a log line.
void GoogleAnalytics::setTrackerWithTrackingId(const std::string& propertyId) {
    if (!callHost(kAnalyticsClass, "setTrackerWithTrackingId", kStringToVoid, propertyId)) {
        engine::log("Failed to find static method of setTrackerWithTrackingId");
    }
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    engine::log("called");
    if (!callHost(kAnalyticsClass, "sendScreen", kStringToVoid, screenName)) {
        engine::log("Failed to find static method of sendScreen");
    }
}

void ScaleMyView(const std::string& text) {
    constexpr int kSmallestViewScale = 10;
    int n = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    // from_chars neither skips spaces, hence the loop above, nor throws: empty text and a number
    // too large for int both come back as an error in ec.
    auto [ptr, ec] = std::from_chars(begin, end, n);
    // Below 10 the game shrinks to a strip of rows nobody can use, and stays so.
    if (ec != std::errc() || ptr == begin || n < kSmallestViewScale || n > 100) {
        engine::log("Ignored view scale \"%s\"", text.c_str());
        return;
    }
    // Both globals change only after the check, so a refused message leaves the former scale and
    // an animation still waiting as they were.
    ScalePixels = static_cast<float>(n + 1);
    IsScaleWithAnimation = true;
    engine::log("%d View Scale", n);
}

void RegisterNativeCallbacks() {
    engine::HostBridge& bridge = engine::HostBridge::shared();
    bridge.setCallback(std::string(kScaleMyView), [](const std::string& text) { ScaleMyView(text); });
    bridge.setCallback(std::string(kAdAvailable), [](const std::string&) {
        engine::showMessageBox("AdColony ad Available", "");
        // The stored flag is true from this message until the video-shown one below sets it false;
        // each handler flushes its own change at once.
        engine::KeyValueStore::shared().setBool("isAdColonyAdAvailable", true);
        engine::KeyValueStore::shared().flush();
    });
    bridge.setCallback(std::string(kAdVideoShown), [](const std::string&) {
        engine::showMessageBox("AdColony Video Compelte", "");
        engine::KeyValueStore::shared().setBool("isAdColonyAdAvailable", false);
        engine::KeyValueStore::shared().flush();
    });
    bridge.setCallback(std::string(kShareDone), [](const std::string&) {
        engine::log("Sharing Done");
        engine::NotificationCenter::shared().postNotification(kPhotoSavedNotification);
    });
}
