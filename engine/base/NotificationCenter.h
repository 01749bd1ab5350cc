// Named notifications inside the process: observers register a callback for a name and are
// called, in the order they registered, whenever it is posted.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Posted when the host's drawing context came back after the application had been away.
constexpr const char* kEventComeToForeground = "event_come_to_foreground";

class NotificationCenter {
public:
    static NotificationCenter& shared();

    // Returns a handle for removeObserver.
    int addObserver(const std::string& name, std::function<void()> callback);
    void removeObserver(int handle);
    void removeAllObservers();
    // An observer added by a callback is first called on the next post; one removed by a
    // callback is not called again.
    void postNotification(const std::string& name);
    size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        int handle;
        std::string name;
        std::function<void()> callback;
    };
    std::vector<Observer> observers_;
    int nextHandle_ = 1;
};

}  // namespace engine
