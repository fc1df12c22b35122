/*
 * Chooses which portal pair to preview, packs the chunks around both openings into bytes, checks
 * such bytes on receipt, and judges whether a remote player may cross. Builder and checker share
 * one layout and one rule for the centre chunk, so a change to either must be made on both sides.
 * Payloads are all or nothing: a failure gives an empty result when building and leaves the queue
 * untouched when staging. The crossing check reuses the preview rules before it looks at the
 * world.
 */
#include "server/PortalPreviews.h"

#include "entity/EntityManager.h"
#include "collision/Physics.h"
#include "collision/PortalOpening.h"
#include "world/ByteIO.h"
#include "world/Chunk.h"
#include "dimension/Dimension.h"
#include "world/ChunkRecord.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

// One byte of dimension, then four each for address, chunk x, chunk z and length: 1 + 4 + 4 + 4 +
// 4 = 17.
constexpr size_t kRecordHeader = 17;

bool in(const PortalOpening& o, DimId d)
{
    return o.dim == static_cast<int32_t>(d);
}

// At x -16.5 this gives -16 and chunk -1, where flooring would give -17 and chunk -2. Both ends
// must round alike, or the ring sent would not be the ring expected.
ChunkPos chunkOfCentre(const PortalOpening& o)
{
    // Truncation toward zero, then the arithmetic shift, as the payload's layout says.
    const auto tx = static_cast<int32_t>(std::trunc(o.center.x));
    const auto tz = static_cast<int32_t>(std::trunc(o.center.z));
    return ChunkPos{tx >> 4, tz >> 4};
}

// The nine chunks around the opening, z outer, x inner.
std::vector<ChunkPos> ringOf(const PortalOpening& o)
{
    const ChunkPos c = chunkOfCentre(o);
    std::vector<ChunkPos> out;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            out.push_back(ChunkPos{c.x + dx, c.z + dz});
    return out;
}

} // namespace

bool previewAllowed(const PortalOpening& near, const PortalOpening& far, bool arkUnlocked)
{
    if (in(near, DimId::Dungeon) || in(far, DimId::Dungeon))
        return false;
    // One-way: a view from another dimension into Jade passes this test, as does one between two
    // openings in Jade.
    if (in(near, DimId::Jade) && !in(far, DimId::Jade))
        return false;
    return !(in(far, DimId::NoahsArk) && !arkUnlocked);
}

int choosePreviewPair(const DimensionTable& t, const PortalPairs& pairs, const glm::vec3& player, bool arkUnlocked,
                      PortalOpening& near, PortalOpening& far)
{
    const Dimension* here = currentDimension(t);
    if (here == nullptr)
        return -1;
    int best = -1;
    // Starting at the reach makes it an exclusive limit, and the strict comparison lets the
    // earlier opening win a tie. near and far are written only on an improvement, so they keep
    // their old values when the result is -1.
    float bestDistance = kPreviewReach;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (!pairs[i].linked())
            continue;
        for (int side = 0; side < 2; ++side) {
            const PortalOpening& a = pairs[i].p[side];
            const PortalOpening& b = pairs[i].p[1 - side];
            if (!openingInDimension(a, *here, t.runs) || !previewAllowed(a, b, arkUnlocked))
                continue;
            const float d = glm::length(a.center - player);
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
                near = a;
                far = b;
            }
        }
    }
    return best;
}

std::vector<uint8_t> buildPreviewPayload(const DimensionTable& t, const PortalOpening& first,
                                         const PortalOpening& second)
{
    return buildPreviewPayload([&t](const PortalOpening& o) -> const Dimension* { return dimensionForOpening(t, o); },
                               first, second);
}

std::vector<uint8_t> buildPreviewPayload(const std::function<const Dimension*(const PortalOpening&)>& dimensionOf,
                                         const PortalOpening& first, const PortalOpening& second)
{
    ByteWriter w;
    // The leading count is 18, nine chunks for each of two openings, and the receiver rejects a
    // payload that starts with anything else.
    w.u8(kPreviewChunks);
    for (const PortalOpening* o : {&first, &second}) {
        const Dimension* d = dimensionOf ? dimensionOf(*o) : nullptr;
        if (d == nullptr)
            return {};
        for (const ChunkPos& pos : ringOf(*o)) {
            const std::shared_ptr<Chunk> c = d->world.getChunk(pos);
            // One chunk that is absent or in state 0 or 1 discards the whole payload, including
            // the records already written.
            if (!c || static_cast<int>(c->state()) <= 1)
                return {};
            const std::vector<uint8_t> bytes = RegionManager::serializeChunk(*c);
            w.u8(static_cast<uint8_t>(o->dim));
            w.u32(o->address);
            w.i32(pos.x);
            w.i32(pos.z);
            w.u32(static_cast<uint32_t>(bytes.size()));
            w.data.insert(w.data.end(), bytes.begin(), bytes.end());
        }
    }
    // The move is spelled out because a member of a local object is not moved implicitly on
    // return.
    return std::move(w.data);
}

bool stagePreviewPayload(const DimensionTable& t, const PortalOpening& first, const PortalOpening& second,
                         const std::vector<uint8_t>& payload, std::deque<PortalChunkStage>& staged)
{
    if (payload.empty() || payload[0] != kPreviewChunks)
        return false;
    ByteReader r(payload);
    r.u8();
    // Records gather here first, so a bad one late in the payload cannot leave earlier ones in the
    // caller's queue.
    std::vector<PortalChunkStage> records;
    for (int i = 0; i < kPreviewChunks; ++i) {
        // Records carry no marker for their opening; position decides, with 0 to 8 belonging to
        // the first and 9 to 17 to the second.
        const PortalOpening& o = i < 9 ? first : second;
        if (r.remaining() < kRecordHeader || dimensionForOpening(t, o) == nullptr)
            return false;
        const uint8_t dim = r.u8();
        const uint32_t instance = r.u32();
        // Braces evaluate left to right, so x is read before z, as it was written.
        const ChunkPos pos{r.i32(), r.i32()};
        const uint32_t length = r.u32();
        const ChunkPos centre = chunkOfCentre(o);
        if (static_cast<int32_t>(dim) != o.dim || instance != o.address)
            return false;
        // Widened to 64 bits so that an extreme received coordinate cannot overflow the
        // subtraction.
        if (std::abs(static_cast<int64_t>(pos.x) - centre.x) > 1 || std::abs(static_cast<int64_t>(pos.z) - centre.z) > 1)
            return false;
        // Must come before the copy below, whose iterators would otherwise run past the payload's
        // end.
        if (length > r.remaining())
            return false;
        PortalChunkStage s{o, pos, std::vector<uint8_t>(payload.begin() + static_cast<std::ptrdiff_t>(r.pos),
                                                       payload.begin() + static_cast<std::ptrdiff_t>(r.pos + length))};
        // The chunk bytes were copied straight from the payload, so the reader has to be moved
        // past them by hand.
        r.pos += length;
        records.push_back(std::move(s));
    }
    for (PortalChunkStage& s : records)
        staged.push_back(std::move(s));
    return true;
}

namespace {

constexpr float kCarrierReach = 4.0f;

// The opening still stands where it was placed in that dimension.
bool openingStands(Dimension& d, const PortalOpening& o)
{
    const glm::ivec3 c = glm::ivec3(glm::floor(o.center));
    const std::shared_ptr<Chunk> chunk = d.world.getChunk(ChunkPos{c.x >> 4, c.z >> 4});
    if (!chunk || static_cast<int>(chunk->state()) <= 1)
        return false;
    if (o.anchorEntity != 0) {
        const Entity* e = d.entities ? d.entities->entityByNetId(o.anchorEntity) : nullptr;
        // The opening is compared with the entity's present position plus the stored offset, which
        // allows up to 4 blocks of drift.
        if (e == nullptr || !e->alive || glm::length(o.center - (e->pos + o.anchorOffset)) > kCarrierReach)
            return false;
    }
    // An opening with no support cells passes here on its loaded chunk and any anchor alone.
    for (int i = 0; i < o.supportCount && i < PortalOpening::kMaxSupports; ++i) {
        const glm::ivec3& s = o.supports[i];
        if (!d.world.isSolid(s.x, s.y, s.z))
            return false;
    }
    return true;
}

} // namespace

bool openingOnItsBlocks(Dimension& d, const PortalOpening& o)
{
    // The anchor test comes first, so an opening on an entity is refused without a chunk lookup.
    return o.anchorEntity == 0 && openingStands(d, o);
}

bool remoteCrossingAllowed(const CrossingCheck& c, const PortalOpening& a, const PortalOpening& b, const glm::vec3& q)
{
    if (!previewAllowed(a, b, c.arkUnlocked) || !c.dimensionFor)
        return false;
    Dimension* da = c.dimensionFor(a);
    Dimension* db = c.dimensionFor(b);
    if (da == nullptr || db == nullptr || !openingStands(*da, a) || !openingStands(*db, b))
        return false;
    // q is the middle of the feet: at (10, 64, 5) the box runs from (9.7, 64, 4.7) to (10.3, 65.8,
    // 5.3).
    const AABB body{glm::vec3(q.x - 0.3f, q.y, q.z - 0.3f), glm::vec3(q.x + 0.3f, q.y + 1.8f, q.z + 0.3f)};
    // A body that walks through comes out still part-way in the exit's wall,
    // whose cells the pair opens for it as the guest's own physics does.
    AABB holes[2];
    int holeCount = 0;
    holes[holeCount++] = portalHole(b);
    // The collision test runs in the exit's world, so the entrance's hole applies only when both
    // openings lie in that same dimension.
    if (da == db)
        holes[holeCount++] = portalHole(a);
    return !Physics::boxCollides(Physics::MoveContext(db->world, holes, holeCount), body);
}

} // namespace tevak2
