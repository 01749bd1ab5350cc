/*
 * Registers a handler for each host method on the bridge, keyed by class, name and signature.
 * Small factories make the handlers that merely log or record analytics; the others call the
 * host's hooks, which are optional and tested before use. A handler answers with a string: the
 * word activity where an activity is expected, and mostly an empty one for void methods.
 */
#include "platform/common/DesktopHostMethods.h"

#include <ctime>
#include <memory>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/host/HostMethods.h"
#include "platform/common/HostServices.h"

namespace platform {

namespace host = engine::host;

void registerDesktopHostMethods(engine::HostBridge& bridge, DesktopHostHooks hooks) {
    // The handlers outlive this call, so the hooks move into shared storage that each handler
    // using them keeps alive.
    auto shared = std::make_shared<DesktopHostHooks>(std::move(hooks));
    using Arg = const std::optional<std::string>&;
    auto add = [&bridge](std::string_view cls, std::string_view name, std::string_view sig, engine::HostBridge::Method m) {
        bridge.registerMethod(std::string(cls), std::string(name), std::string(sig), std::move(m));
    };
    // The handler keeps the bare pointer, not a copy of the text, so pass string literals only.
    // The same goes for analytics below.
    auto note = [](const char* text) {
        return [text](Arg) {
            engine::log("Host: %s", text);
            return std::string("activity");
        };
    };
    auto analytics = [](const char* method) {
        return [method](Arg arg) {
            // A call without an argument is still recorded, with an empty value.
            appendAnalytics(engine::FileUtils::shared().writablePath(), method, arg.value_or(""), std::time(nullptr));
            return std::string();
        };
    };

    add(host::kAnalyticsClass, "setTrackerWithTrackingId", host::kStringToVoid, analytics("setTrackerWithTrackingId"));
    add(host::kAnalyticsClass, "sendScreen", host::kStringToVoid, analytics("sendScreen"));
    add(host::kActivityClass, "call_multilang", host::kStringToVoid, [](Arg arg) {
        engine::log("Host: the game's language index is %s", arg.value_or("").c_str());
        return std::string();
    });
    add(host::kActivityClass, "showMore", host::kReturnsActivity, note("more-games button shown (none on desktop)"));
    add(host::kActivityClass, "hideMore", host::kReturnsActivity, note("more-games button hidden (none on desktop)"));
    add(host::kActivityClass, "mainScreenTrue", host::kVoid, note("home-screen popup on (none on desktop)"));
    add(host::kActivityClass, "mainScreenFalse", host::kVoid, note("home-screen popup off (none on desktop)"));
    add(host::kActivityClass, "getAd", host::kReturnsActivity, [](Arg) { return std::string("activity"); });
    add(host::kActivityClass, "adshow", host::kVoid, note("banner requested (no banners on desktop)"));
    // Asking for the instance is taken as the request to leave. The answer is returned even when
    // no hook is set.
    add(host::kActivityClass, "getInstance", host::kReturnsActivity, [shared](Arg) {
        if (shared->askToLeave) shared->askToLeave();
        return std::string("activity");
    });
    add(host::kSurfaceViewClass, "multitouchon", host::kVoid, [shared](Arg) {
        if (shared->setMultiTouch) shared->setMultiTouch(true);
        return std::string();
    });
    add(host::kSurfaceViewClass, "multitouchoff", host::kVoid, [shared](Arg) {
        if (shared->setMultiTouch) shared->setMultiTouch(false);
        return std::string();
    });
    // The bridge is captured by reference, here and in the posted task, so it must outlive both.
    // Without a saved picture or a post hook, no completion callback is sent.
    add(host::kNativeCallbackClass, "SaveImageAndroidJNI", host::kStringToVoid, [shared, &bridge](Arg arg) {
        std::string folder = shared->picturesFolder.empty() ? picturesFolder() : shared->picturesFolder;
        std::optional<std::string> saved =
            sharePicture(engine::FileUtils::shared().writablePath(), arg.value_or(""), folder, std::time(nullptr));
        // The share sheet reports back when it is done, as a phone's would.
        if (saved && shared->post) {
            // Posting lets this method return to the game before the callback arrives.
            shared->post([&bridge] { bridge.sendCallback(std::string(host::kShareDone)); });
        }
        return std::string();
    });
}

}  // namespace platform
