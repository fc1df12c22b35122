#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tevak2 {

class WorldGen;

// The landmark queries play asks on its own thread. A cold one may build river
// basins or site tiles for longer than a frame, so it runs on a worker while
// the caller hears "not yet"; answers are remembered per world, query and
// column, and are those of the direct call.
namespace LandmarkQueries {

// One of the nearest-landmark calls of Structures, or a captureless adapter in
// the same form; it must be safe on any thread.
using Query = bool (*)(const WorldGen& gen, int x, int z, glm::ivec3& out);

struct Answer {
    bool found = false;
    glm::ivec3 at{0}; // only meaningful when found
    bool operator==(const Answer&) const = default;
};

// The direct call's answer for the column once known. Otherwise the call is
// queued for the worker, which runs them one at a time in order (at most 32
// per world and query; a column asked past that is queued by a later ask),
// and the answer is empty.
std::optional<Answer> ask(const WorldGen& gen, Query query, int x, int z);

// The wider form, for a judgement of a freshly generated chunk or an answer
// that is no position: a few integer arguments (unused ones zero), a verdict
// and the values it read. It must be
// safe on any thread and read the generator alone.
using ChunkArgs = std::array<int32_t, 5>;
using ChunkQuery = bool (*)(const WorldGen& gen, const ChunkArgs& args, std::vector<uint32_t>& values);

struct ChunkAnswer {
    bool pass = false;
    std::vector<uint32_t> values;
    bool operator==(const ChunkAnswer&) const = default;
};

// As above, for the wider form; both forms share the queue, worker and answers.
std::optional<ChunkAnswer> ask(const WorldGen& gen, ChunkQuery query, const ChunkArgs& args);

// Drops gen's queries still queued and waits for its running one; the
// generator's destructor calls it, so no query outlives its generator.
void forget(const WorldGen& gen);

// True once no query is queued or running; for tests and benchmarks.
bool idle();

// Drops every queued query and every answer, once the running one is done: a
// test that asks cold starts cold, whatever the tests before it asked.
void forgetAll();

} // namespace LandmarkQueries
} // namespace tevak2
