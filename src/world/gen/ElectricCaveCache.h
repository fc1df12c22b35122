#pragma once

#include "world/gen/WorldGen.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace tevak2 {

// Each Jade electric cave is solved once per generator; concurrent askers of
// one cell wait on the same future. The mutex guards only the map; solving
// happens outside it.
struct WorldGen::ElectricCaveCache {
    using Result = std::shared_future<std::optional<WorldGen::JadeElectricCave>>;

    std::atomic<uint64_t> solveCount{0};
    std::mutex mutex;
    std::unordered_map<uint64_t, Result> caves; // guarded by mutex

    ElectricCaveCache() { caves.max_load_factor(1.0f); }
};

} // namespace tevak2
