/*
 * Keeps observers in a vector in registration order and calls those whose name equals the posted
 * one. A post works from a snapshot and checks each entry against the current list just before
 * calling it, so callbacks may add, remove or post freely. Handles count upwards and are not
 * reused after a removal.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared() {
    // Allocated and not deleted, so it stays usable while other static objects are destroyed at
    // exit.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

int NotificationCenter::addObserver(const std::string& name, std::function<void()> callback) {
    int handle = nextHandle_++;
    observers_.push_back({handle, name, std::move(callback)});
    return handle;
}

void NotificationCenter::removeObserver(int handle) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [handle](const Observer& o) { return o.handle == handle; }),
                     observers_.end());
}

void NotificationCenter::removeAllObservers() { observers_.clear(); }

void NotificationCenter::postNotification(const std::string& name) {
    std::vector<Observer> snapshot;
    for (const auto& o : observers_) {
        // Copies the callback too, so an observer that removes itself does not destroy the
        // function that is running.
        if (o.name == name) snapshot.push_back(o);
    }
    for (const auto& o : snapshot) {
        // Skip observers removed by an earlier callback of this post.
        bool live = std::any_of(observers_.begin(), observers_.end(),
                                [&](const Observer& x) { return x.handle == o.handle; });
        // Calling an empty std::function would throw, so an observer without a callback is passed
        // over.
        if (live && o.callback) o.callback();
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(std::count_if(observers_.begin(), observers_.end(),
                                             [&](const Observer& o) { return o.name == name; }));
}

}  // namespace engine
