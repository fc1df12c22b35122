#include "main/ClientEdits.h"

#include "block/BlockRegistry.h"
#include "main/DimensionTable.h"
#include "main/Startup.h"
#include "main/WorldEdits.h"
#include "net/Session.h"
#include "player/PlayerController.h"
#include "world/ChunkManager.h"
#include "world/Dimension.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <functional>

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

float eyeHeightFor(GameMode mode)
{
    return 1.62f * (mode == GameMode::DaloQuorrin ? 0.5f : 1.0f);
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
    const std::vector<net::PlayerState> senders = h.remoteStates();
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
        glm::vec3 eye(0.0f);
        bool found = false;
        for (const net::PlayerState& p : senders) {
            if (p.playerId == e.clientId && p.dimension == e.dimension) {
                eye = p.pos + glm::vec3(0.0f, eyeHeightFor(senderMode(e.gameMode)), 0.0f);
                found = true;
                break;
            }
        }
        const EditVerdict v = judgeClientEdit(e, d->world, found ? &eye : nullptr);
        const glm::ivec3 cell(e.x, e.y, e.z);
        switch (v) {
        case EditVerdict::Skip: break;
        case EditVerdict::Echo:
            h.recordEditEcho(e, static_cast<uint16_t>(d->world.getBlock(e.x, e.y, e.z)),
                             d->world.getBlockState(e.x, e.y, e.z));
            break;
        case EditVerdict::Place:
        case EditVerdict::Break: {
            const auto block = v == EditVerdict::Place ? static_cast<BlockId>(e.block) : BlockId::Air;
            const uint8_t state = v == EditVerdict::Place ? e.state : 0;
            d->world.setBlockWithState(e.x, e.y, e.z, block, state);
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
