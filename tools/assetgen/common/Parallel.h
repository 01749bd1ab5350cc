// Runs independent jobs over all cores: job(i) for i in 0..count-1, taken in order, so callers
// put the slowest jobs first. Each job must touch only its own data.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace assetgen {

template <typename Job>
void runParallel(size_t count, const Job& job) {
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < cores; ++t) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) job(i);
        });
    }
    for (auto& w : workers) w.join();
}

}  // namespace assetgen
