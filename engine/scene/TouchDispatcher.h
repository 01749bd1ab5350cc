// Routes touch events to the handlers registered for them.
//
// Two kinds of handler:
// - one-touch handlers see each touch alone. They are served first, lower priority value
//   first; among equal priorities the one registered last comes first (what lies on top
//   was usually added last). A handler claims a touch by returning true from onTouchBegan
//   and then receives its moves and its end. When the claimer swallows, the touch reaches
//   no handler after it, neither one-touch nor set-based.
// - set-based handlers receive, per event, the set of touches nobody swallowed, in the same
//   order of priority.
//
// Handlers added during a dispatch are served from the next event on; handlers removed
// during a dispatch get nothing more. A handler that is also a Ref is kept alive while it
// is being called.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Touch.h"

namespace engine {

// The priority of the standard menu: served before the ordinary handlers at 0.
constexpr int kMenuTouchPriority = -128;

class OneTouchHandler {
public:
    virtual ~OneTouchHandler() = default;
    // Return true to claim the touch.
    virtual bool onTouchBegan(Touch* touch) { return false; }
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}
};

class TouchSetHandler {
public:
    virtual ~TouchSetHandler() = default;
    virtual void onTouchesBegan(const TouchSet& touches) {}
    virtual void onTouchesMoved(const TouchSet& touches) {}
    virtual void onTouchesEnded(const TouchSet& touches) {}
    virtual void onTouchesCancelled(const TouchSet& touches) {}
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDispatcher {
public:
    static TouchDispatcher& shared();

    // Registering a handler that is already registered only changes its settings.
    void addOneTouchHandler(OneTouchHandler* handler, int priority, bool swallowsTouches);
    void addTouchSetHandler(TouchSetHandler* handler, int priority);
    void removeOneTouchHandler(OneTouchHandler* handler);
    void removeTouchSetHandler(TouchSetHandler* handler);
    void removeAllHandlers();
    bool hasHandler(const OneTouchHandler* handler) const;
    bool hasHandler(const TouchSetHandler* handler) const;

    void dispatch(TouchPhase phase, const TouchSet& touches);

private:
    struct OneEntry {
        OneTouchHandler* handler = nullptr;
        int priority = 0;
        bool swallows = false;
        uint64_t sequence = 0;
        std::vector<int> claimed;  // ids of the touches this handler claimed
    };
    struct SetEntry {
        TouchSetHandler* handler = nullptr;
        int priority = 0;
        uint64_t sequence = 0;
    };

    void sortHandlers();
    void compact();

    std::vector<OneEntry> oneHandlers_;
    std::vector<SetEntry> setHandlers_;
    std::vector<OneEntry> pendingOne_;
    std::vector<SetEntry> pendingSet_;
    uint64_t nextSequence_ = 1;
    int dispatching_ = 0;
};

}  // namespace engine
