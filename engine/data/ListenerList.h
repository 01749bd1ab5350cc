// A small list of callbacks observing one kind of event (store writes, file writes, sound and
// host calls). The headless trace and tests listen; the engine itself never depends on a
// listener being there.
#pragma once

#include <functional>
#include <map>
#include <vector>

namespace engine {

template <class Event>
class ListenerList {
public:
    using Listener = std::function<void(const Event&)>;

    // Returns a handle for remove(); handles are never reused.
    int add(Listener listener) {
        int handle = next_++;
        listeners_.emplace(handle, std::move(listener));
        return handle;
    }
    void remove(int handle) { listeners_.erase(handle); }
    bool empty() const { return listeners_.empty(); }

    // Listeners may add or remove listeners while being told; they see a snapshot.
    void notify(const Event& event) const {
        if (listeners_.empty()) return;
        std::vector<Listener> snapshot;
        snapshot.reserve(listeners_.size());
        for (const auto& [handle, listener] : listeners_) snapshot.push_back(listener);
        for (const auto& listener : snapshot) listener(event);
    }

private:
    std::map<int, Listener> listeners_;
    int next_ = 1;
};

}  // namespace engine
