/*
 * Keeps a list of entries, one for each node with actions, and steps their actions in order on
 * every update. Starting an action appends a slot to the node's entry; removing one marks the slot
 * and stops the action. While a pass runs, entries and slots are only marked, so the indices the
 * pass holds stay valid, and compact erases them once it is over. The updating_ flag tells the
 * other methods which case they are in.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager& ActionManager::shared() {
    // Created on first use and never deleted, so it outlasts the destructors of other static
    // objects.
    static ActionManager* manager = new ActionManager();
    return *manager;
}

// Dead entries are passed over, so a node whose entry died during a pass gets a new one if an
// action is added to it. The pointer is good only until entries_ grows or is compacted.
ActionManager::Entry* ActionManager::find(const Node* target) {
    for (auto& e : entries_) {
        if (!e.dead && e.target == target) return &e;
    }
    return nullptr;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (const auto& e : entries_) {
        if (!e.dead && e.target == target) return &e;
    }
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // A target is set from start to stop, so it marks an action as in use.
    if (action->getTarget()) {
        log("ActionManager: the action already runs on a node; clone it to run it twice");
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        // `paused` counts only for a new entry; a node that already has one keeps its present
        // state.
        entries_.push_back(Entry{target, {}, paused, false});
        entry = &entries_.back();
    }
    entry->actions.push_back(Slot{RefPtr<Action>(action), false, updating_});
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Entry& entry, size_t index) {
    Slot& slot = entry.actions[index];
    // Marked before stop() is called, so a removal made from within stop() finds nothing left to
    // do here.
    if (slot.removed) return;
    slot.removed = true;
    // Keep the action alive until the slot is compacted: it may be the one being stepped.
    slot.action->stop();
    // May erase the entry and move others, so callers drop their references or return right after.
    if (!updating_) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : entries_) {
        if (e.dead) continue;
        for (size_t i = 0; i < e.actions.size(); ++i) {
            if (!e.actions[i].removed && e.actions[i].action.get() == action) {
                removeSlot(e, i);
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (!entry->actions[i].removed && entry->actions[i].action->getTag() == tag) {
            removeSlot(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    bool wasUpdating = updating_;
    updating_ = true;  // compact once, below
    for (size_t i = 0; i < entry->actions.size(); ++i) removeSlot(*entry, i);
    updating_ = wasUpdating;
    // Looked up again because an action added from within stop() could have moved the entries.
    entry = find(target);
    if (entry) entry->dead = true;
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    // The nodes are copied first, since each removal may compact entries_ and upset a loop over
    // it.
    std::vector<Node*> targets;
    for (auto& e : entries_) {
        if (!e.dead) targets.push_back(e.target);
    }
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const auto& slot : entry->actions) {
        if (!slot.removed && slot.action->getTag() == tag) return slot.action.get();
    }
    return nullptr;
}

// Paused actions and those waiting for their first step count as well.
size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const Slot& s) { return !s.removed; }));
}

// Without an entry this does nothing: a pause is kept only for a node that has actions.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Entries and actions added during the pass wait for the next frame. Indices, not
    // references: a call-back may add entries and move the vector.
    for (size_t e = 0, entryCount = entries_.size(); e < entryCount; ++e) {
        if (entries_[e].dead || entries_[e].paused) continue;
        RefPtr<Node> keep(entries_[e].target);
        for (size_t a = 0, actionCount = entries_[e].actions.size(); a < actionCount; ++a) {
            // Checked again before each action, since the previous one may have paused the node or
            // removed all its actions.
            if (entries_[e].dead || entries_[e].paused) break;
            // actionCount is read when the pass reaches the entry, so it can include an action
            // added to this node by an earlier one in the same pass; fresh holds that one back.
            if (entries_[e].actions[a].removed || entries_[e].actions[a].fresh) continue;
            RefPtr<Action> action = entries_[e].actions[a].action;
            action->step(dt);
            // An action removed in its own step has already been stopped and must not be stopped
            // twice.
            if (entries_[e].dead || entries_[e].actions[a].removed) continue;
            if (action->isDone()) {
                entries_[e].actions[a].removed = true;
                action->stop();
            }
        }
    }
    updating_ = false;
    for (auto& e : entries_) {
        for (auto& slot : e.actions) slot.fresh = false;
    }
    compact();
}

// Called only when no pass is running, because erasing shifts the indices a pass relies on.
void ActionManager::compact() {
    for (auto& e : entries_) {
        e.actions.erase(std::remove_if(e.actions.begin(), e.actions.end(),
                                       [](const Slot& s) { return s.removed; }),
                        e.actions.end());
        // A target without actions keeps no state, its pause included.
        if (e.actions.empty()) e.dead = true;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.dead; }),
                   entries_.end());
}

}  // namespace engine
