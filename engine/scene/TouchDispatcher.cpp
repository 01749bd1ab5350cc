/*
 * Delivers each touch event first to the one-touch handlers and then, with the touches left over,
 * to the set-based ones. Callbacks may add or remove handlers, so dispatch raises a depth counter,
 * and while it is above zero the live lists are neither resized nor reordered: removal clears the
 * handler pointer, and additions go to pending lists. When the outermost dispatch ends, compact
 * drops the cleared entries, merges the pending ones and sorts. Outside a dispatch, the same work
 * is done at once.
 */
#include "engine/scene/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

namespace {

// Keeps a handler that is also a Ref alive while it is being called.
template <class Handler>
RefPtr<Ref> keepAlive(Handler* handler) {
    // The cast looks for a Ref base at run time; a handler without one gives null, so nothing is
    // held and its owner has to keep it alive.
    return RefPtr<Ref>(dynamic_cast<Ref*>(handler));
}

// Sequence numbers are handed out once each, so no two entries tie. Example: priority -128 comes
// before both entries at 0, and of those, sequence 5 comes before sequence 3.
template <class Entry>
bool servedBefore(const Entry& a, const Entry& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.sequence > b.sequence;
}

}  // namespace

TouchDispatcher& TouchDispatcher::shared() {
    // Held through a pointer, so no destructor runs at program exit and the dispatcher stays
    // usable during static destruction.
    static TouchDispatcher* dispatcher = new TouchDispatcher();
    return *dispatcher;
}

void TouchDispatcher::addOneTouchHandler(OneTouchHandler* handler, int priority,
                                         bool swallowsTouches) {
    if (!handler) return;
    // Both lists are searched, so a handler added earlier in the same dispatch is also found. One
    // removed during this dispatch no longer matches its cleared entry and is registered afresh,
    // with a new sequence number and no claims.
    for (auto* list : {&oneHandlers_, &pendingOne_}) {
        for (auto& e : *list) {
            if (e.handler == handler) {
                e.priority = priority;
                e.swallows = swallowsTouches;
                // Sorting during a dispatch would move entries under the loop that walks them. The
                // new priority then takes effect in compact, whereas the new swallow flag is read
                // from the entry straight away.
                if (!dispatching_) sortHandlers();
                return;
            }
        }
    }
    OneEntry entry;
    entry.handler = handler;
    entry.priority = priority;
    entry.swallows = swallowsTouches;
    entry.sequence = nextSequence_++;
    if (dispatching_) {
        pendingOne_.push_back(entry);
    } else {
        oneHandlers_.push_back(entry);
        sortHandlers();
    }
}

void TouchDispatcher::addTouchSetHandler(TouchSetHandler* handler, int priority) {
    if (!handler) return;
    for (auto* list : {&setHandlers_, &pendingSet_}) {
        for (auto& e : *list) {
            if (e.handler == handler) {
                e.priority = priority;
                if (!dispatching_) sortHandlers();
                return;
            }
        }
    }
    SetEntry entry{handler, priority, nextSequence_++};
    if (dispatching_) {
        pendingSet_.push_back(entry);
    } else {
        setHandlers_.push_back(entry);
        sortHandlers();
    }
}

// The live entry is only cleared, because dispatch may be holding a reference to it and counting
// by index. The pending list is not walked by dispatch, so there the entry can be erased at once.
void TouchDispatcher::removeOneTouchHandler(OneTouchHandler* handler) {
    if (!handler) return;
    for (auto& e : oneHandlers_) {
        if (e.handler == handler) e.handler = nullptr;
    }
    pendingOne_.erase(std::remove_if(pendingOne_.begin(), pendingOne_.end(),
                                     [&](const OneEntry& e) { return e.handler == handler; }),
                      pendingOne_.end());
    if (!dispatching_) compact();
}

void TouchDispatcher::removeTouchSetHandler(TouchSetHandler* handler) {
    if (!handler) return;
    for (auto& e : setHandlers_) {
        if (e.handler == handler) e.handler = nullptr;
    }
    pendingSet_.erase(std::remove_if(pendingSet_.begin(), pendingSet_.end(),
                                     [&](const SetEntry& e) { return e.handler == handler; }),
                      pendingSet_.end());
    if (!dispatching_) compact();
}

void TouchDispatcher::removeAllHandlers() {
    for (auto& e : oneHandlers_) e.handler = nullptr;
    for (auto& e : setHandlers_) e.handler = nullptr;
    pendingOne_.clear();
    pendingSet_.clear();
    if (!dispatching_) compact();
}

// A handler waiting in the pending list counts as registered, and a removed one stops counting
// immediately, even before compact drops its entry.
bool TouchDispatcher::hasHandler(const OneTouchHandler* handler) const {
    auto same = [&](const OneEntry& e) { return e.handler == handler; };
    return std::any_of(oneHandlers_.begin(), oneHandlers_.end(), same) ||
           std::any_of(pendingOne_.begin(), pendingOne_.end(), same);
}

bool TouchDispatcher::hasHandler(const TouchSetHandler* handler) const {
    auto same = [&](const SetEntry& e) { return e.handler == handler; };
    return std::any_of(setHandlers_.begin(), setHandlers_.end(), same) ||
           std::any_of(pendingSet_.begin(), pendingSet_.end(), same);
}

void TouchDispatcher::sortHandlers() {
    std::stable_sort(oneHandlers_.begin(), oneHandlers_.end(), servedBefore<OneEntry>);
    std::stable_sort(setHandlers_.begin(), setHandlers_.end(), servedBefore<SetEntry>);
}

// Call only when no dispatch is running, since it moves entries. Claims of a removed handler
// vanish with its entry.
void TouchDispatcher::compact() {
    oneHandlers_.erase(std::remove_if(oneHandlers_.begin(), oneHandlers_.end(),
                                      [](const OneEntry& e) { return !e.handler; }),
                       oneHandlers_.end());
    setHandlers_.erase(std::remove_if(setHandlers_.begin(), setHandlers_.end(),
                                      [](const SetEntry& e) { return !e.handler; }),
                       setHandlers_.end());
    oneHandlers_.insert(oneHandlers_.end(), pendingOne_.begin(), pendingOne_.end());
    setHandlers_.insert(setHandlers_.end(), pendingSet_.begin(), pendingSet_.end());
    pendingOne_.clear();
    pendingSet_.clear();
    sortHandlers();
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches) {
    if (touches.empty()) return;
    ++dispatching_;
    // A copy, so that swallowing a touch can shrink it without disturbing the loop over touches.
    TouchSet remaining = touches;

    // The vectors do not grow during a dispatch (additions wait in the pending lists), so
    // entries stay where they are; a removed entry only loses its handler.
    for (Touch* touch : touches) {
        // Holds the touch while callbacks run, in case one of them releases it.
        RefPtr<Touch> keepTouch(touch);
        int id = touch->getId();
        for (size_t i = 0; i < oneHandlers_.size(); ++i) {
            OneEntry& e = oneHandlers_[i];
            if (!e.handler) continue;
            bool claimed = false;
            auto keep = keepAlive(e.handler);
            // Looked up before the callback; the end iterator means this handler has not claimed
            // the touch.
            auto mine = std::find(e.claimed.begin(), e.claimed.end(), id);
            switch (phase) {
                case TouchPhase::Began:
                    if (e.handler->onTouchBegan(touch)) {
                        claimed = true;
                        // The handler may have removed itself inside onTouchBegan, which clears
                        // e.handler; no claim is recorded then, but the touch still counts as
                        // claimed for swallowing below. The second test keeps an id from being
                        // listed twice.
                        if (e.handler && mine == e.claimed.end()) e.claimed.push_back(id);
                    }
                    break;
                case TouchPhase::Moved:
                    if (mine != e.claimed.end()) {
                        claimed = true;
                        e.handler->onTouchMoved(touch);
                    }
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Cancelled:
                    if (mine != e.claimed.end()) {
                        claimed = true;
                        // The claim is dropped before the callback, so a later touch that reuses
                        // the id starts unclaimed.
                        e.claimed.erase(mine);
                        if (phase == TouchPhase::Ended) {
                            e.handler->onTouchEnded(touch);
                        } else {
                            e.handler->onTouchCancelled(touch);
                        }
                    }
                    break;
            }
            // Example: with touches 1 and 2, a swallowing handler that claims 1 leaves only 2 for
            // the set-based handlers; if both are swallowed, those are not called at all. A claim
            // without swallowing lets the touch go on to the next handler.
            if (claimed && e.swallows) {
                remaining.erase(std::remove(remaining.begin(), remaining.end(), touch),
                                remaining.end());
                break;
            }
        }
    }

    if (!remaining.empty()) {
        for (size_t i = 0; i < setHandlers_.size(); ++i) {
            SetEntry& e = setHandlers_[i];
            if (!e.handler) continue;
            auto keep = keepAlive(e.handler);
            switch (phase) {
                case TouchPhase::Began: e.handler->onTouchesBegan(remaining); break;
                case TouchPhase::Moved: e.handler->onTouchesMoved(remaining); break;
                case TouchPhase::Ended: e.handler->onTouchesEnded(remaining); break;
                case TouchPhase::Cancelled: e.handler->onTouchesCancelled(remaining); break;
            }
        }
    }

    // A callback may start another dispatch; only the outermost one may compact, as the outer
    // loops still use their entries.
    if (--dispatching_ == 0) compact();
}

}  // namespace engine
