/*
 * Runs per-frame updates and keyed timers from two lists, beside a map that holds each target's
 * paused flag and its count of live entries. Cancelling only marks an entry dead; compact() erases
 * the marked ones later, never while update() is looping. That keeps list indices and the running
 * callback valid when callbacks schedule or cancel. Entries added during a frame are marked fresh
 * and skipped until the next update().
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Float frame times summed over many frames land a hair short of round delays (30 frames of
// 1/60 s); a timer due within this margin fires now rather than a frame late.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler& Scheduler::shared() {
    static Scheduler* scheduler = new Scheduler();
    return *scheduler;
}

// The paused argument counts only for a target's first live entry; later entries share the state
// already stored.
void Scheduler::addLive(const Ref* target, bool paused) {
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) it->second.paused = paused;
    ++it->second.live;
}

void Scheduler::dropLive(const Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    if (it->second.live > 0) --it->second.live;
    // Erasing the entry at zero also forgets the paused flag, so the target's next timer takes it
    // afresh from its caller.
    if (it->second.live == 0) targets_.erase(it);
}

bool Scheduler::paused(const Ref* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

Scheduler::Timer* Scheduler::findTimer(const Ref* target, const std::string& key) {
    for (auto& timer : timers_) {
        // Dead timers linger until compact(), so a replaced timer can share target and key with
        // its successor.
        if (!timer->dead && timer->target == target && timer->key == key) return timer.get();
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const Ref* target, const std::string& key) const {
    for (const auto& timer : timers_) {
        if (!timer->dead && timer->target == target && timer->key == key) return timer.get();
    }
    return nullptr;
}

void Scheduler::schedule(Ref* target, const std::string& key, TimerCallback callback,
                         float interval, unsigned repeat, float delay, bool paused) {
    if (!target || !callback) return;
    // A pending timer of the same key is replaced by a new one (the old one may be the
    // callback running right now, so it is only marked).
    if (Timer* old = findTimer(target, key)) {
        old->dead = true;
        dropLive(target);
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->remaining = repeat;
    // Without a delay the first firing waits one interval: interval 2 with delay 0 fires first
    // after 2 seconds, with delay 0.5 after 0.5.
    timer->waitingForDelay = delay > 0.0f;
    timer->fresh = updating_;
    addLive(target, paused);
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    if (Timer* timer = findTimer(target, key)) {
        timer->dead = true;
        dropLive(target);
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target) return;
    for (auto& u : updates_) {
        if (!u.dead && u.target == target) {
            // The same priority keeps its place in the order; a changed one gets a new sequence
            // number and so runs after its equals.
            if (u.priority == priority) return;
            u.dead = true;
            dropLive(target);
        }
    }
    Update u;
    u.target = target;
    u.priority = priority;
    u.sequence = nextSequence_++;
    u.fresh = updating_;
    addLive(target, paused);
    updates_.push_back(u);
    if (!updating_) compact();
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& u : updates_) {
        if (!u.dead && u.target == target) {
            u.dead = true;
            dropLive(target);
        }
    }
    if (!updating_) compact();
}

void Scheduler::unscheduleAll(Ref* target) {
    bool any = false;
    for (auto& timer : timers_) {
        if (!timer->dead && timer->target == target) {
            timer->dead = true;
            any = true;
        }
    }
    for (auto& u : updates_) {
        if (!u.dead && u.target == target) {
            u.dead = true;
            any = true;
        }
    }
    targets_.erase(target);
    if (any && !updating_) compact();
}

void Scheduler::unscheduleEverything() {
    for (auto& timer : timers_) timer->dead = true;
    for (auto& u : updates_) u.dead = true;
    targets_.clear();
    if (!updating_) compact();
}

void Scheduler::pauseTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const { return paused(target); }

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& timer : timers_) n += timer->dead ? 0 : 1;
    for (const auto& u : updates_) n += u.dead ? 0 : 1;
    return n;
}

void Scheduler::update(float frameTime) {
    double dt = static_cast<double>(frameTime) * timeScale_;
    updating_ = true;

    for (size_t i = 0, n = updates_.size(); i < n; ++i) {
        if (updates_[i].dead || updates_[i].fresh || paused(updates_[i].target)) continue;
        // The strong reference keeps the node alive through its own update(), and indexing anew
        // each turn survives a reallocation of updates_ by new entries.
        RefPtr<Node> keep(updates_[i].target);
        keep->update(static_cast<float>(dt));
    }

    // The size is read after the updates ran, so timers they added are in range and only the fresh
    // flag holds them back.
    for (size_t i = 0, n = timers_.size(); i < n; ++i) {
        Timer* timer = timers_[i].get();
        if (timer->dead || timer->fresh || paused(timer->target)) continue;
        timer->elapsed += dt;
        double due = timer->waitingForDelay ? timer->delay : timer->interval;
        if (timer->elapsed + kTimeEpsilon < due) continue;

        // Taken before elapsed is reset, so the callback gets the time counted, carried remainder
        // included. With interval 0.5 and no delay, elapsed 1.7 passes 1.7 and carries min(1.2,
        // 0.5) = 0.5, which makes the timer due again next frame.
        float passed = static_cast<float>(timer->elapsed);
        if (timer->waitingForDelay) {
            timer->waitingForDelay = false;
            timer->elapsed = 0;
        } else if (timer->interval > 0) {
            // Keep the remainder so a steady interval stays steady, but never owe more
            // than one firing.
            timer->elapsed = std::min(std::max(0.0, timer->elapsed - timer->interval),
                                      timer->interval);
        } else {
            timer->elapsed = 0;
        }
        // Retiring the timer before its callback lets the callback schedule the same key again as
        // a separate timer. A repeat of 2 counts 2, 1, 0 and gives three firings.
        if (timer->remaining == 0) {
            timer->dead = true;
            dropLive(timer->target);
        } else if (timer->remaining != kRepeatForever) {
            --timer->remaining;
        }
        RefPtr<Ref> keep(timer->target);
        // The timer object stays put (heap) even if the callback schedules more timers.
        timer->callback(passed);
    }

    updating_ = false;
    // Clearing the flags here lets entries added this frame start counting on the next update().
    for (auto& timer : timers_) timer->fresh = false;
    for (auto& u : updates_) u.fresh = false;
    compact();
}

void Scheduler::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](const Update& u) { return u.dead; }),
                   updates_.end());
    // Sequence breaks ties: priorities 0, -1, 0 with sequences 1, 2, 3 run in the order 2, 1, 3.
    // timers_ needs no sort, since remove_if keeps the order of what stays.
    std::stable_sort(updates_.begin(), updates_.end(), [](const Update& a, const Update& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.sequence < b.sequence;
    });
}

}  // namespace engine
