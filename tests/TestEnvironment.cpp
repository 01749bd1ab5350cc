// Linked into every test: when all tests have run, the release pool is drained, as the end of
// a frame would, so objects handed to it by tests that ran no frame are not counted as leaks.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"

namespace {

class DrainReleasePool : public ::testing::Environment {
public:
    void TearDown() override { engine::ReleasePool::shared().drain(); }
};

const auto* const g_drain = ::testing::AddGlobalTestEnvironment(new DrainReleasePool);

}  // namespace
