/*
 * Keeps two tables, one for each direction, and looks up the target of a call in them. In both
 * directions listeners are told before the target runs, so a listener sees a call ahead of its
 * effects. The tables and the listeners are shared by everyone who uses the bridge from shared().
 */
#include "engine/host/HostBridge.h"

#include "engine/base/Log.h"
#include "engine/host/HostMethods.h"

namespace engine {

HostBridge& HostBridge::shared() {
    static HostBridge bridge;
    return bridge;
}

void HostBridge::registerMethod(const std::string& className, const std::string& name,
                                const std::string& signature, Method method) {
    // Assignment replaces a method already registered under the same three-part key.
    methods_[Key{className, name, signature}] = std::move(method);
}

void HostBridge::unregisterMethods() { methods_.clear(); }

bool HostBridge::hasMethod(const std::string& className, const std::string& name,
                           const std::string& signature) const {
    return methods_.count(Key{className, name, signature}) != 0;
}

std::optional<std::string> HostBridge::call(const std::string& className, const std::string& name,
                                            const std::string& signature, std::optional<std::string> arg) {
    auto it = methods_.find(Key{className, name, signature});
    if (it == methods_.end()) return std::nullopt;
    // Copy: the method may register or unregister methods.
    Method method = it->second;
    // Reached after the lookup succeeded, so calls to methods the host does not offer are not
    // reported to listeners.
    listeners_.notify(HostEvent{HostEvent::Direction::ToHost, className, name, arg});
    return method(arg);
}

void HostBridge::setCallback(const std::string& name, Callback callback) { callbacks_[name] = std::move(callback); }

void HostBridge::removeCallbacks() { callbacks_.clear(); }

bool HostBridge::sendCallback(const std::string& name, const std::string& arg) {
    // Unlike call(), this reports the event before the lookup, so listeners also see callbacks the
    // game has no handler for. An empty `arg` reaches them as nullopt, while the handler still
    // gets the empty string.
    listeners_.notify(HostEvent{HostEvent::Direction::FromHost,
                                std::string(host::kNativeCallbackClass), name, arg.empty() ? std::nullopt : std::optional<std::string>(arg)});
    auto it = callbacks_.find(name);
    if (it == callbacks_.end()) {
        log("Host callback %s: the game has no handler for it", name.c_str());
        return false;
    }
    // A copy, so that the handler may replace or remove callbacks, itself included, while it runs.
    Callback callback = it->second;
    callback(arg);
    return true;
}

}  // namespace engine
