/*
 * Answers guests' chunk requests in three steps: planning settles what the cache or the chunk's
 * state already decides and queues a job for the rest, encoding fills the queued jobs, and
 * finishing turns each result into a reply and caches it. The cache, kept per dimension, remembers
 * both encoded bytes and positions known to be untouched. One batch must pass through the steps in
 * that order, because a plan refers to its job by index. Requests can also be ordered by distance
 * beforehand.
 */
#include "server/HostChunks.h"

#include "dimension/Dimension.h"
#include "net/Host.h"
#include "util/Bands.h"
#include "world/Chunk.h"
#include "world/ChunkRecord.h"
#include "world/RegionManager.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>

namespace tevak2 {

namespace {

// In these dimensions a chunk is never reported as untouched here; without a record the reply is
// None.
bool ownTerrain(DimId dim)
{
    return dim == DimId::Dungeon || dim == DimId::JorvPocket;
}

void encodeOne(ChunkEncodeJob& j)
{
    if (j.live) {
        j.bytes = RegionManager::serializeChunk(*j.live);
        j.found = true;
        return;
    }
    // A chunk absent from storage leaves found false without failed, which finishing can read as
    // untouched terrain.
    Chunk blank(j.pos);
    if (j.regions != nullptr && j.regions->loadChunk(j.pos, blank)) {
        j.bytes = RegionManager::serializeChunk(blank);
        j.found = true;
    }
}

} // namespace

PlannedChunkReply planChunkReply(Dimension& d, DimId dim, ChunkPos pos, ChunkServeCache& cache,
                                 ChunkEncodeBatch& batch)
{
    auto& pristine = cache.pristine[&d];
    if (pristine.count(pos) != 0)
        return {ChunkReply::Pristine, std::nullopt};
    if (cache.bytes[&d].count(pos) != 0)
        return {ChunkReply::Bytes, std::nullopt};
    // A second request for the same position in one batch shares the first one's job, so the chunk
    // is encoded once.
    auto& pending = batch.index[&d];
    if (const auto it = pending.find(pos); it != pending.end())
        return {ChunkReply::None, it->second};
    ChunkEncodeJob job;
    job.pos = pos;
    const std::shared_ptr<Chunk> c = d.world.getChunk(pos);
    if (c && c->state() >= Chunk::State::Generated) {
        // All three conditions are needed: authoritative data or unsaved changes mean the guest
        // could not do with plain terrain.
        if (!c->hasAuthoritativeData() && !c->dirty() && !ownTerrain(dim)) {
            pristine.insert(pos);
            return {ChunkReply::Pristine, std::nullopt};
        }
        // The shared pointer keeps the chunk alive until the batch is done with it, even if the
        // world drops it meanwhile.
        job.live = c;
    } else if (c && c->writtenAhead()) {
        // Edits wait for the land under them: neither the stored copy nor
        // untouched terrain holds them yet, so the guest asks again.
        return {ChunkReply::None, std::nullopt};
    } else if (d.regions) {
        job.regions = d.regions.get();
    } else if (ownTerrain(dim)) {
        return {ChunkReply::None, std::nullopt};
    } else {
        pristine.insert(pos);
        return {ChunkReply::Pristine, std::nullopt};
    }
    const size_t at = batch.jobs.size();
    batch.jobs.push_back(std::move(job));
    pending.emplace(pos, at);
    return {ChunkReply::None, at};
}

void encodeChunkRecords(ChunkEncodeBatch& batch)
{
    try {
        forEachBand(static_cast<int>(batch.jobs.size()), [&batch](int i) {
            ChunkEncodeJob& j = batch.jobs[static_cast<size_t>(i)];
            try {
                // An exception is caught per job, so one bad record does not cost the others their
                // bytes.
                encodeOne(j);
            } catch (const std::exception&) {
                j.found = false;
                j.failed = true;
                j.bytes.clear();
            }
        });
    } catch (const std::exception&) {
        // Here a job that never ran looks the same as one that found nothing, so both count as
        // failed; otherwise an unread chunk could be cached as untouched.
        for (ChunkEncodeJob& j : batch.jobs)
            j.failed = !j.found;
    }
}

ChunkReply finishChunkReply(const PlannedChunkReply& plan, Dimension& d, DimId dim, ChunkPos pos,
                            ChunkServeCache& cache, const ChunkEncodeBatch& batch,
                            const std::vector<uint8_t>** bytes)
{
    auto& stored = cache.bytes[&d];
    if (!plan.job) {
        // The bytes were cached when the plan was made, and at() throws if the entry has been
        // removed since.
        if (plan.reply == ChunkReply::Bytes)
            *bytes = &stored.at(pos);
        return plan.reply;
    }
    const ChunkEncodeJob& j = batch.jobs.at(*plan.job);
    if (j.found) {
        *bytes = &stored.try_emplace(pos, j.bytes).first->second;
        return ChunkReply::Bytes;
    }
    // A record that could not be made is neither bytes nor untouched terrain: the guest asks again.
    if (j.failed || j.live || ownTerrain(dim))
        return ChunkReply::None;
    // Remembering the miss lets the next plan answer at once, without another storage lookup.
    cache.pristine[&d].insert(pos);
    return ChunkReply::Pristine;
}

ChunkReply serveChunk(Dimension& d, DimId dim, ChunkPos pos, ChunkServeCache& cache,
                      const std::vector<uint8_t>** bytes)
{
    ChunkEncodeBatch batch;
    const PlannedChunkReply plan = planChunkReply(d, dim, pos, cache, batch);
    encodeChunkRecords(batch);
    // The bytes handed out point into the cache, not into the local batch, so they outlive this
    // call.
    return finishChunkReply(plan, d, dim, pos, cache, batch, bytes);
}

std::vector<size_t> nearestRequestsFirst(const std::vector<net::InChunkRequest>& requests,
                                         const std::function<std::optional<ChunkPos>(uint8_t client)>& where)
{
    std::vector<std::pair<int64_t, size_t>> keyed;
    keyed.reserve(requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        const std::optional<ChunkPos> at = where ? where(requests[i].clientId) : std::nullopt;
        const ChunkPos p = requests[i].cp;
        // Distance is the larger of the two axis gaps: a guest at (10, 10) asking for (13, 8) gets
        // 3. The 64-bit cast keeps far coordinates from overflowing, and a guest with no known
        // position sorts last.
        const int64_t ring = at ? std::max(std::llabs(static_cast<int64_t>(p.x) - at->x),
                                           std::llabs(static_cast<int64_t>(p.z) - at->z))
                                : std::numeric_limits<int64_t>::max();
        keyed.push_back({ring, i});
    }
    // Stable sorting keeps arrival order among requests at equal distance.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<size_t> order;
    order.reserve(keyed.size());
    for (const auto& k : keyed)
        order.push_back(k.second);
    return order;
}

} // namespace tevak2
