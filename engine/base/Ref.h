// Intrusive reference counting with a deferred-release pool.
//
// An object starts with one reference. create() functions hand that reference to the release
// pool (autorelease), which drops it at the end of the frame: an object nobody retained by then
// (a parent, a RefPtr, an explicit retain) is deleted. Parents retain their children.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++references_; }
    void release();
    // Hands one reference to the current release pool; returns this for chaining.
    Ref* autorelease();
    unsigned referenceCount() const { return references_; }

    // Number of live Ref objects in the process; tests use it to find leaks.
    static std::size_t liveCount();

protected:
    Ref();
    virtual ~Ref();

private:
    unsigned references_ = 1;
};

// Objects handed over by autorelease(), released once each when drained.
class ReleasePool {
public:
    static ReleasePool& shared();

    void add(Ref* object) { objects_.push_back(object); }
    // Releases every pooled object once. Objects released here may autorelease new ones;
    // those are drained in the same call.
    void drain();
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
};

// Owning smart pointer for Ref objects: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : ptr_(p) { if (ptr_) ptr_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : ptr_(o.ptr_) { if (ptr_) ptr_->retain(); }
    RefPtr(RefPtr&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    ~RefPtr() { if (ptr_) ptr_->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(ptr_, o.ptr_); return *this; }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(ptr_, o.ptr_); }

    // Takes over a reference the caller already owns (no retain).
    static RefPtr adopt(T* p) { RefPtr r; r.ptr_ = p; return r; }

private:
    T* ptr_ = nullptr;
};

}  // namespace engine
