// The host methods the game may call and the callbacks a host may send: the contract between
// the game's bridge code and every host (desktop, headless, tests). Class names are in the
// host's slash-separated form; signatures in its type-descriptor form.
#pragma once

#include <string_view>
#include <vector>

namespace engine::host {

inline constexpr std::string_view kActivityClass = "org/tavrolux/game/AppActivity";
inline constexpr std::string_view kSurfaceViewClass = "org/tavrolux/game/GameSurfaceView";
inline constexpr std::string_view kNativeCallbackClass = "org/tavrolux/game/NativeCallbacks";
inline constexpr std::string_view kAnalyticsClass = "org/tavrolux/game/Analytics";

inline constexpr std::string_view kVoid = "()V";
inline constexpr std::string_view kStringToVoid = "(Ljava/lang/String;)V";
// Methods that hand back the activity object.
inline constexpr std::string_view kReturnsActivity = "()Lorg/tavrolux/game/AppActivity;";

struct MethodInfo {
    std::string_view className;
    std::string_view name;
    std::string_view signature;
};

// Every host method the game calls, as every host offers it.
inline const std::vector<MethodInfo>& standardMethods() {
    static const std::vector<MethodInfo> methods = {
        {kAnalyticsClass, "setTrackerWithTrackingId", kStringToVoid},
        {kAnalyticsClass, "sendScreen", kStringToVoid},
        {kActivityClass, "call_multilang", kStringToVoid},
        {kActivityClass, "showMore", kReturnsActivity},
        {kActivityClass, "hideMore", kReturnsActivity},
        {kActivityClass, "mainScreenTrue", kVoid},
        {kActivityClass, "mainScreenFalse", kVoid},
        {kActivityClass, "getAd", kReturnsActivity},
        {kActivityClass, "adshow", kVoid},
        {kActivityClass, "getInstance", kReturnsActivity},
        {kSurfaceViewClass, "multitouchon", kVoid},
        {kSurfaceViewClass, "multitouchoff", kVoid},
        {kNativeCallbackClass, "SaveImageAndroidJNI", kStringToVoid},
    };
    return methods;
}

// The native callbacks a host sends to the game (names the game registers with setCallback).
inline constexpr std::string_view kScaleMyView = "ScaleMyView";                  // argument: decimal text
inline constexpr std::string_view kAdAvailable = "isAdColonyAdAvailable";
inline constexpr std::string_view kAdVideoShown = "AdColonyVideoShown";
inline constexpr std::string_view kShareDone = "saveShareCallback";

}  // namespace engine::host
