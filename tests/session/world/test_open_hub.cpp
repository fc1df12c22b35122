// The hub screen follows its machines only while one is open: with no screen
// the frame leaves the world alone.

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "session/world/Streaming.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevak2 {
namespace {

TEST(OpenHub, NoScreenNoRebuild)
{
    BlockRegistry::init();
    auto d = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    rebuildOpenHub(nullptr, d.get());
    rebuildOpenHub(nullptr, nullptr);
}

} // namespace
} // namespace tevak2
