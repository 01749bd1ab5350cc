// The bridge to the host application: static host methods looked up by class, name and
// signature, and the native callbacks the host sends back.
//
// The game calls a host method with call(); a method the host does not offer does nothing and
// returns nullopt (the game decides what to log). Hosts register what they offer. The game
// registers its callbacks by name; the host sends them with sendCallback(). Everything runs on
// the main-loop thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "engine/data/ListenerList.h"

namespace engine {

// A call that went through the bridge: a host method the game called, or a callback the host
// sent. `arg` is empty for calls without an argument.
struct HostEvent {
    enum class Direction { ToHost, FromHost };
    Direction direction = Direction::ToHost;
    std::string className;
    std::string method;
    std::optional<std::string> arg;
};

class HostBridge {
public:
    // Receives the argument (none for methods without one) and returns the method's result as
    // text; methods that return an object return a non-empty handle text.
    using Method = std::function<std::string(const std::optional<std::string>& arg)>;
    using Callback = std::function<void(const std::string& arg)>;

    static HostBridge& shared();

    void registerMethod(const std::string& className, const std::string& name, const std::string& signature,
                        Method method);
    void unregisterMethods();
    bool hasMethod(const std::string& className, const std::string& name, const std::string& signature) const;

    // nullopt when the host offers no such method (nothing happens then).
    std::optional<std::string> call(const std::string& className, const std::string& name,
                                    const std::string& signature, std::optional<std::string> arg = std::nullopt);

    // The game's side: what to run when the host sends `name`. Replaces an earlier handler.
    void setCallback(const std::string& name, Callback callback);
    void removeCallbacks();
    // The host's side. False (and one log line) when the game has no such callback.
    bool sendCallback(const std::string& name, const std::string& arg = {});

    int addListener(std::function<void(const HostEvent&)> listener) { return listeners_.add(std::move(listener)); }
    void removeListener(int handle) { listeners_.remove(handle); }

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Method> methods_;
    std::map<std::string, Callback> callbacks_;
    ListenerList<HostEvent> listeners_;
};

}  // namespace engine
