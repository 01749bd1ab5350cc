// Timers of the frame loop: per-frame updates and keyed one-shot or repeating callbacks,
// each belonging to a target (a node).
//
// Order within a frame: first the update callbacks, by priority (lower first) and then by
// the order they were scheduled; then the keyed timers in the order they were scheduled.
// A timer scheduled during a frame starts counting on the next frame, so a delay of 0
// fires on the next frame and a delay of d fires on the first frame at which d seconds
// have passed. A paused target's timers do not count time. A target's timers are cancelled
// when it is destroyed, and none of them fires after that.
//
// Pausing belongs to a target's current timers: pausing a target with no timers does
// nothing, and a target's first new timer starts paused only when asked to (a node that is
// not on the running scene). Timers added to a target that is paused join it paused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Scheduler {
public:
    static Scheduler& shared();

    // See Node::schedule. `repeat` is the number of further firings after the first.
    void schedule(Ref* target, const std::string& key, TimerCallback callback, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(Ref* target, const std::string& key);
    bool isScheduled(const Ref* target, const std::string& key) const;

    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Ref* target);

    void unscheduleAll(Ref* target);
    void unscheduleEverything();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Time runs `timeScale` times as fast for every timer (1 by default).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances every timer by dt seconds and fires those that are due.
    void update(float dt);

    // Live timers and updates (tests).
    size_t timerCount() const;

private:
    struct Timer {
        Ref* target = nullptr;
        std::string key;
        TimerCallback callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned remaining = 0;  // further firings after the next one; kRepeatForever
        bool waitingForDelay = false;
        bool dead = false;
        bool fresh = true;  // scheduled during this frame: does not count yet
    };
    struct Update {
        Node* target = nullptr;
        int priority = 0;
        uint64_t sequence = 0;
        bool dead = false;
        bool fresh = true;
    };

    struct TargetState {
        bool paused = false;
        unsigned live = 0;  // live timers and updates of the target
    };

    Timer* findTimer(const Ref* target, const std::string& key);
    const Timer* findTimer(const Ref* target, const std::string& key) const;
    void addLive(const Ref* target, bool paused);
    void dropLive(const Ref* target);
    bool paused(const Ref* target) const;
    void compact();

    // Timers live on the heap so that a callback may schedule others while it runs.
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<Update> updates_;
    std::unordered_map<const Ref*, TargetState> targets_;
    uint64_t nextSequence_ = 1;
    float timeScale_ = 1.0f;
    bool updating_ = false;
};

}  // namespace engine
