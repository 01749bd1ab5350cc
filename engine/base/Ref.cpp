/*
 * Deletes an object when its last reference is released and holds deferred releases in a shared
 * pool until drain() is called. The pool takes over the caller's reference and does not retain, so
 * an object added twice is released twice. Constructor and destructor keep the process-wide live
 * count.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<std::size_t> g_liveRefs{0};
}

Ref::Ref() { ++g_liveRefs; }

Ref::~Ref() { --g_liveRefs; }

void Ref::release() {
    assert(references_ > 0);
    if (--references_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::shared().add(this);
    return this;
}

std::size_t Ref::liveCount() { return g_liveRefs.load(); }

ReleasePool& ReleasePool::shared() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others; loop until empty.
    while (!objects_.empty()) {
        // The swap leaves objects_ empty, so an autorelease from a destructor appends there and
        // not to the vector being walked.
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

bool ReleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
