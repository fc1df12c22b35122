#include "main/ClientEdits.h"

#include "block/BlockRegistry.h"
#include "main/DimensionTable.h"
#include "main/HostGlue.h"
#include "main/Startup.h"
#include "main/WorldEdits.h"
#include "net/Session.h"
#include "player/PlayerController.h"
#include "world/ChunkManager.h"
#include "world/Dimension.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <functional>
#include <optional>

namespace tevak2 {

namespace {

constexpr float kFarthest2 = 96.0f * 96.0f;
constexpr float kHalfBodyReach2 = 9.0f;
constexpr uint8_t kUseFlag = 0x80;
constexpr uint8_t kLockerPlaced = 0x40;

GameMode senderMode(uint8_t mode)
{
    return mode >= 10 ? GameMode::Adventure : static_cast<GameMode>(mode);
}

// The state rules of the few blocks whose state a guest may not choose freely.
bool stateAllowed(BlockId requested, uint8_t state, BlockId current, uint8_t currentState)
{
    switch (requested) {
    case BlockId::Bed: return (state & kUseFlag) == 0;
    case BlockId::ZodazedFall:
    case BlockId::CompactZodazedFall: return state < 6;
    case BlockId::ZodazedSchoolLocker:
        return current == BlockId::ZodazedSchoolLocker ? state == currentState : state == kLockerPlaced;
    default: return true;
    }
}

// The half-size mode's body, and so its eye, is half as tall.
float bodyHeightScale(GameMode mode)
{
    return mode == GameMode::DaloQuorrin ? 0.5f : 1.0f;
}

void refreshAround(Dimension& d, const glm::ivec3& cell)
{
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const ChunkPos c{(cell.x + dx) >> 4, (cell.z + dz) >> 4};
            d.world.queueRelight(c);
            d.cm->markUrgentRemesh(c);
        }
}

// While one guest edit is handled, the session's edit path acts on the edit's
// dimension; the context before is put back afterwards.
class EditContextScope {
public:
    EditContextScope(WorldEdits& edits, Dimension& d) : m_edits(edits), m_active(edits.activeDimension), m_dim(edits.currentDim)
    {
        Dimension* target = &d;
        const DimId id = d.id;
        edits.activeDimension = [target] { return target; };
        edits.currentDim = [id] { return id; };
    }
    ~EditContextScope()
    {
        m_edits.activeDimension = std::move(m_active);
        m_edits.currentDim = std::move(m_dim);
    }
    EditContextScope(const EditContextScope&) = delete;
    EditContextScope& operator=(const EditContextScope&) = delete;

private:
    WorldEdits& m_edits;
    std::function<Dimension*()> m_active;
    std::function<DimId()> m_dim;
};

} // namespace

EditVerdict judgeClientEdit(const net::ClientEdit& e, const World& world, const glm::vec3* eye)
{
    if (e.dimension >= kDimCount || e.block >= kBlockCount)
        return EditVerdict::Skip;
    const GameMode mode = senderMode(e.gameMode);
    const BlockId current = world.getBlock(e.x, e.y, e.z);
    const uint8_t currentState = world.getBlockState(e.x, e.y, e.z);
    // A guarded cell would refuse the write silently; the sender must hear so.
    if (world.editGuard && world.editGuard(glm::ivec3(e.x, e.y, e.z)))
        return EditVerdict::Echo;
    if (eye == nullptr)
        return EditVerdict::Echo;
    const glm::vec3 centre(static_cast<float>(e.x) + 0.5f, static_cast<float>(e.y) + 0.5f,
                           static_cast<float>(e.z) + 0.5f);
    const glm::vec3 off = centre - *eye;
    const float d2 = glm::dot(off, off);
    if (!(d2 <= kFarthest2))
        return EditVerdict::Echo;
    const auto requested = static_cast<BlockId>(e.block);
    // Block uses are the scripted interactions of themed content; none is built
    // yet, so a use changes nothing.
    if (requested == current && requested != BlockId::Air && (e.state & kUseFlag))
        return EditVerdict::Echo;
    const bool halfBody = mode == GameMode::DaloQuorrin;
    if (requested != BlockId::Air) {
        if (mode == GameMode::Adventure || mode == GameMode::Spectator || mode == GameMode::Scare)
            return EditVerdict::Echo;
        if (halfBody && d2 > kHalfBodyReach2)
            return EditVerdict::Echo;
        if (!stateAllowed(requested, e.state, current, currentState))
            return EditVerdict::Echo;
        const BlockDef& there = BlockRegistry::get(current);
        if (requested != current && !there.isAir() && !there.replaceable)
            return EditVerdict::Echo;
        return EditVerdict::Place;
    }
    if (halfBody && d2 > kHalfBodyReach2)
        return EditVerdict::Echo;
    if (!PlayerController::canBreakInMode(mode, current, e.heldItem, static_cast<DimId>(e.dimension), false))
        return EditVerdict::Echo;
    if (mode != GameMode::Creative && BlockRegistry::get(current).hardness < 0.0f)
        return EditVerdict::Echo;
    return EditVerdict::Break;
}

void handleClientEdits(Session& s)
{
    net::Host& h = *s.frame.host;
    const std::vector<net::ClientEdit> edits = h.drainClientEdits();
    if (edits.empty())
        return;
    const HostSink sink = hostSink(h);
    for (const net::ClientEdit& e : edits) {
        // Pockets and dungeon runs of guests, and dimensions not open yet, wait for
        // the session's dimension table.
        if (e.dimension >= kDimCount || e.dimension == static_cast<uint8_t>(DimId::JorvPocket) ||
            e.dimension == static_cast<uint8_t>(DimId::Dungeon))
            continue;
        // A shared world nobody opened yet opens for the guest's edit.
        Dimension* d = getOrCreateDimension(s, static_cast<DimId>(e.dimension), true);
        if (d == nullptr)
            continue;
        const std::optional<glm::vec3> eye =
            clientEyePosition(h.players, e.clientId, d->id, bodyHeightScale(senderMode(e.gameMode)));
        const EditVerdict v = judgeClientEdit(e, d->world, eye ? &*eye : nullptr);
        const glm::ivec3 cell(e.x, e.y, e.z);
        const BlockId oldBlock = d->world.getBlock(e.x, e.y, e.z);
        const uint8_t oldState = d->world.getBlockState(e.x, e.y, e.z);
        switch (v) {
        case EditVerdict::Skip: break;
        case EditVerdict::Echo: revertClientEdit(sink, e.clientId, d->id, cell, oldBlock, oldState); break;
        case EditVerdict::Place:
        case EditVerdict::Break: {
            const auto block = v == EditVerdict::Place ? static_cast<BlockId>(e.block) : BlockId::Air;
            const uint8_t state = v == EditVerdict::Place ? e.state : 0;
            if (v == EditVerdict::Break) {
                // What the broken block leaves behind; a bed's or door's other half
                // is removed for the clients of the edit's own dimension.
                HostBreakContext effects{*d, d->id, s.level, &s.chat, s.frame.dropRandom, s.seed, {}};
                const DimId dim = d->id;
                effects.recordRemoval = [&sink, dim](const glm::ivec3& p, BlockId b, uint8_t st) {
                    if (sink.recordEdit)
                        sink.recordEdit(dim, p, b, st);
                };
                applyClientEditEffects(effects, ClientBreak{cell, e.heldItem, e.gameMode, e.clientId}, oldBlock,
                                       oldState);
            }
            EditTarget target{*d, false, nullptr};
            applyEdit(target, e.x, e.y, e.z, block, state, s.frame.now);
            refreshAround(*d, cell);
            // Replicated through the same path as the host's own edits.
            const EditContextScope scope(s.edits, *d);
            s.edits.recordBlockEdit(d->id, cell, block, state, 0);
            break;
        }
        }
    }
}

} // namespace tevak2
