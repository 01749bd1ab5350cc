// Runs the actions of every node, one step a frame.
//
// Actions of a target run in the order they were started. An action started during a step
// (by a call-back) makes its first step on the next frame. An action may be stopped at any
// time, also from inside its own step (a call-back that stops it). The target is kept alive
// while its actions are stepped; a destroyed target's actions are dropped.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    static ActionManager& shared();

    // Starts `action` on `target` (calls its startWithTarget). A paused target's actions
    // wait until it is resumed.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Slot {
        RefPtr<Action> action;
        bool removed = false;
        bool fresh = false;  // added during this frame's step: waits for the next frame
    };
    struct Entry {
        Node* target = nullptr;
        std::vector<Slot> actions;
        bool paused = false;
        bool dead = false;
    };

    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    void removeSlot(Entry& entry, size_t index);
    void compact();

    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace engine
