#include "server/GuestEdits.h"

#include "block/BlockRegistry.h"
#include "collision/Physics.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "server/GameplayRequests.h"
#include "server/GuestMoves.h"
#include "server/GuestShots.h"
#include "world/dynamics/Flora.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "server/BlockDrops.h"
#include "server/DimensionWiring.h"
#include "server/HostWorld.h"
#include "server/HostBreakEffects.h"
#include "server/GuestChecks.h"
#include "server/HostTravel.h"
#include "server/HeartCarving.h"
#include "server/HeistWorld.h"
#include "server/SurvivalItems.h"
#include "dimension/PortalFrames.h"
#include "world/themed/GatewayFrames.h"
#include "server/WorldEdits.h"
#include "server/WorldEvents.h"
#include "server/WorldSession.h"
#include "net/Host.h"
#include "player/PlayerController.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/machines/JadeMachines.h"
#include "world/Chisel.h"
#include "world/Bed.h"
#include "world/World.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace tevak2 {

namespace {

// The game's own longest reach (a player of the highest mining level), and a
// margin for the host's view of the guest lagging behind it.
constexpr float kLongestReach = 5.0f + 0.0625f * static_cast<float>(kStatMaxLevel);
constexpr float kLatencyMargin = 2.0f;
// A felled tree's cells lie up to this far from the log the guest broke.
constexpr float kFellSpread = 24.0f;
constexpr float kHalfBodyReach2 = 9.0f;
constexpr float kReach2 = 36.0f;
constexpr uint8_t kUseFlag = 0x80;
constexpr uint8_t kLockerPlaced = 0x40;
constexpr uint8_t kTreasureOpened = 0x04;
// Bodies are judged this much smaller than they are: touching is not being inside.
constexpr float kBodyInset = 0.05f;
// How far the host's view of a guest's feet may trail them: a step's height.
constexpr float kOwnFeetLag = 0.6f;


// The state rules of the few blocks whose state a guest may not choose freely.
bool stateAllowed(BlockId requested, uint8_t state, BlockId current, uint8_t currentState)
{
    switch (requested) {
    case BlockId::Bed: return (state & kUseFlag) == 0;
    case BlockId::ZodazedFall:
    case BlockId::CompactZodazedFall: return state < 6;
    case BlockId::ZodazedSchoolLocker:
        return current == BlockId::ZodazedSchoolLocker ? state == currentState : state == kLockerPlaced;
    // The Weed altar's challenge moves on only by the host's answer to a win.
    case BlockId::WeedFunAltar: return current == BlockId::WeedFunAltar ? state == currentState : state == 0;
    // An opened treasure chest stays opened: its treasure is given once.
    case BlockId::CirrusTreasureChest:
        return current != BlockId::CirrusTreasureChest || (currentState & kTreasureOpened) == 0 ||
               (state & kTreasureOpened) != 0;
    default: return true;
    }
}

void relightAround(Dimension& d, const glm::ivec3& cell)
{
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const ChunkPos c{(cell.x + dx) >> 4, (cell.z + dz) >> 4};
            d.world.queueRelight(c);
            d.cm->markUrgentRemesh(c);
        }
}

// While one guest edit is handled, the world's edit path acts on the edit's
// dimension; the context before is put back afterwards.
class EditContextScope {
public:
    EditContextScope(WorldEdits& edits, Dimension& d) : edits_(edits), active_(edits.currentDimension), dim_(edits.currentDim)
    {
        Dimension* target = &d;
        const DimId id = d.id;
        edits.currentDimension = [target] { return target; };
        edits.currentDim = [id] { return id; };
    }
    ~EditContextScope()
    {
        edits_.currentDimension = std::move(active_);
        edits_.currentDim = std::move(dim_);
    }
    EditContextScope(const EditContextScope&) = delete;
    EditContextScope& operator=(const EditContextScope&) = delete;

private:
    WorldEdits& edits_;
    std::function<Dimension*()> active_;
    std::function<DimId()> dim_;
};

} // namespace

float editReach2(float bodyScale, bool fellingTree)
{
    const float scale = std::isfinite(bodyScale) && bodyScale > 0.0f ? bodyScale : 1.0f;
    const float reach = kLongestReach * scale + kLatencyMargin + (fellingTree ? kFellSpread : 0.0f);
    return reach * reach;
}

const char* editRefusalText(EditRefusal r)
{
    switch (r) {
    case EditRefusal::None: return "taken";
    case EditRefusal::Guarded: return "the cell is guarded";
    case EditRefusal::SenderAbsent: return "the host does not see the guest in that world";
    case EditRefusal::OutOfReach: return "the cell is out of the guest's reach";
    case EditRefusal::UseUnmatched: return "no use of that block matched";
    case EditRefusal::ModeCannotPlace: return "the guest's mode places nothing";
    case EditRefusal::StateRule: return "that block may not take that state";
    case EditRefusal::HandDoesNotPlace: return "the item in the guest's hand does not place that block";
    case EditRefusal::NotInPack: return "the guest's pack holds no such block";
    case EditRefusal::DealershipUnlocked: return "the dealership stands until the world is locked";
    case EditRefusal::ToolNotInPack: return "the guest's pack holds no such tool";
    case EditRefusal::NoWholeFrame: return "no whole portal frame holds the cell";
    case EditRefusal::CellTaken: return "the cell holds a block that is not replaced";
    case EditRefusal::LockedState: return "a block no Survival break removes keeps its state";
    case EditRefusal::ModeCannotBreak: return "the guest's mode and hand do not break that block";
    case EditRefusal::Unbreakable: return "no Survival break removes that block";
    case EditRefusal::TooSoon: return "sooner than the guest's hand breaks that block";
    case EditRefusal::HandNotHoldable: return "the guest's hand holds an item a Survival player cannot hold";
    case EditRefusal::NoFace: return "no face the guest could aim at holds the block";
    case EditRefusal::IntoBody: return "the block would stand in a player's or creature's body";
    case EditRefusal::NoFirstHalf: return "the half it belongs to is not there";
    }
    return "refused";
}

bool portalPlacementHolds(const World& world, DimId dim, const glm::ivec3& cell, BlockId block)
{
    switch (block) {
    case BlockId::InfernoPortal: return Portal::infernoFrameAround(world, cell);
    case BlockId::SecondPortal: return Portal::secondRingAround(world, cell);
    case BlockId::ZodazedPortal:
        return (dim == DimId::Overworld || dim == DimId::Zodazed) && !zodazedPortalInterior(world, cell).empty();
    default: return true;
    }
}

namespace {

// A stick held to a torch lights it in its cell.
bool lightsTorch(const net::ClientEdit& e, BlockId current)
{
    return e.heldItem == items::Stick && current == BlockId::Torch && static_cast<BlockId>(e.block) == BlockId::TorchLit;
}

// A placement's own rules, once the cell is known to be in reach.
EditRefusal judgePlacement(const net::ClientEdit& e, const World& world, GameMode mode, bool heldGiven)
{
    const auto requested = static_cast<BlockId>(e.block);
    const BlockId current = world.getBlock(e.x, e.y, e.z);
    const uint8_t currentState = world.getBlockState(e.x, e.y, e.z);
    if (mode == GameMode::Adventure || mode == GameMode::Spectator || mode == GameMode::Scare)
        return EditRefusal::ModeCannotPlace;
    if (!stateAllowed(requested, e.state, current, currentState))
        return EditRefusal::StateRule;
    const BlockDef& wanted = BlockRegistry::get(requested);
    if (mode != GameMode::Creative && requested == current) {
        // The state of a block no Survival break removes is not the guest's to
        // set; a pour into a liquid of its own kind refills it.
        const bool pour = wanted.liquid && heldItemPlaces(e.heldItem, requested);
        if (e.state != currentState && wanted.hardness < 0.0f && !pour)
            return EditRefusal::LockedState;
        // A crop or sapling grows a stage at a time, by bone meal in the hand.
        if (Flora::isCropOrSapling(requested) && e.state != currentState &&
            (e.heldItem != items::BoneMeal || e.state != currentState + 1))
            return EditRefusal::StateRule;
        return EditRefusal::None;
    }
    if (mode != GameMode::Creative) {
        // The guest's inventory lives on the guest, so the hand is its claim: it
        // must be an item a Survival player can hold (or one the host gave it)
        // that places this block, and a portal needs its frame.
        const bool given = heldGiven && e.heldItem < kBlockCount && ItemRegistry::get(e.heldItem).isBlock &&
                           PlayerController::placementBlockFor(blockOfItem(e.heldItem)) == requested;
        if (!given && !heldItemPlaces(e.heldItem, requested))
            return EditRefusal::HandDoesNotPlace;
        if (!portalPlacementHolds(world, static_cast<DimId>(e.dimension), glm::ivec3(e.x, e.y, e.z), requested))
            return EditRefusal::NoWholeFrame;
        // The state the hand's item places: a block item's as a pick gives it
        // (a facing, a half), a tool's plain (a crop fresh, a bucket's source).
        const bool blockItem = e.heldItem < kBlockCount && ItemRegistry::get(e.heldItem).isBlock;
        if (blockItem ? !PlayerController::placementStateHolds(requested, e.state) : e.state != 0)
            return EditRefusal::StateRule;
    }
    const BlockDef& there = BlockRegistry::get(current);
    if (requested != current && !there.isAir() && !there.replaceable && !lightsTorch(e, current))
        return EditRefusal::CellTaken;
    return EditRefusal::None;
}

} // namespace

EditVerdict judgeClientEdit(const net::ClientEdit& e, const World& world, const glm::vec3* eye, float bodyScale,
                            bool felled, bool heldGiven, EditRefusal* why)
{
    EditRefusal unused = EditRefusal::None;
    EditRefusal& reason = why != nullptr ? *why : unused;
    reason = EditRefusal::None;
    if (e.dimension >= kDimCount || e.block >= kBlockCount)
        return EditVerdict::Skip;
    const auto refuse = [&reason](EditRefusal r) {
        reason = r;
        return EditVerdict::Echo;
    };
    // The mode byte of a request is the host's record of its sender, stamped on receipt.
    const GameMode mode = gameModeFrom(e.gameMode, GameMode::Adventure);
    const BlockId current = world.getBlock(e.x, e.y, e.z);
    // The hand is the guest's word: no tool, block or egg it could not have.
    if (!guestMayHold(e.gameMode, e.heldItem, heldGiven))
        return refuse(EditRefusal::HandNotHoldable);
    // A guarded cell would refuse the write silently; the sender must hear so.
    if (world.editGuard && world.editGuard(glm::ivec3(e.x, e.y, e.z)))
        return refuse(EditRefusal::Guarded);
    if (eye == nullptr)
        return refuse(EditRefusal::SenderAbsent);
    const glm::vec3 centre(static_cast<float>(e.x) + 0.5f, static_cast<float>(e.y) + 0.5f,
                           static_cast<float>(e.z) + 0.5f);
    const glm::vec3 off = centre - *eye;
    const float d2 = glm::dot(off, off);
    if (!(d2 <= editReach2(bodyScale, felled)))
        return refuse(EditRefusal::OutOfReach);
    const auto requested = static_cast<BlockId>(e.block);
    // A use that no scripted interaction took changes nothing: its flag is not
    // a state to store in the block.
    if (requested == current && requested != BlockId::Air && (e.state & kUseFlag))
        return refuse(EditRefusal::UseUnmatched);
    const bool halfBody = mode == GameMode::DaloQuorrin;
    if (halfBody && d2 > kHalfBodyReach2)
        return refuse(EditRefusal::OutOfReach);
    if (requested != BlockId::Air) {
        const EditRefusal r = judgePlacement(e, world, mode, heldGiven);
        return r == EditRefusal::None ? EditVerdict::Place : refuse(r);
    }
    if (!PlayerController::canBreakInMode(mode, current, e.heldItem, static_cast<DimId>(e.dimension), false))
        return refuse(EditRefusal::ModeCannotBreak);
    if (mode != GameMode::Creative && BlockRegistry::get(current).hardness < 0.0f)
        return refuse(EditRefusal::Unbreakable);
    return EditVerdict::Break;
}

namespace {

bool portalBlock(BlockId b)
{
    return b == BlockId::InfernoPortal || b == BlockId::SecondPortal || b == BlockId::ZodazedPortal;
}

constexpr glm::ivec3 kFaceSteps[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// The pick aims at a plant in the cell (placing replaces it), or at a face of
// a block beside the cell; in sight unless the placement needs none.
bool pickReaches(const World& world, const glm::ivec3& cell, const glm::vec3& feet, float scale, bool sight)
{
    const BlockDef& here = BlockRegistry::get(world.getBlock(cell.x, cell.y, cell.z));
    if (here.selectable && here.replaceable && !here.liquid && here.shape == BlockShape::Cross)
        for (const glm::ivec3& d : kFaceSteps)
            if (!sight || guestSeesFace(world, feet, scale, cell, d))
                return true;
    for (const glm::ivec3& d : kFaceSteps) {
        const glm::ivec3 n = cell + d;
        if (BlockRegistry::get(world.getBlock(n.x, n.y, n.z)).selectable &&
            (!sight || guestSeesFace(world, feet, scale, n, -d)))
            return true;
    }
    return false;
}

} // namespace

EditRefusal judgePlacementPick(const net::ClientEdit& e, const World& world, const glm::vec3& feet, float bodyScale,
                               std::span<const AABB> bodies)
{
    const auto requested = static_cast<BlockId>(e.block);
    const glm::ivec3 cell(e.x, e.y, e.z);
    if (gameModeFrom(e.gameMode, GameMode::Adventure) == GameMode::Creative || requested == BlockId::Air ||
        portalBlock(requested) || requested == world.getBlock(cell.x, cell.y, cell.z))
        return EditRefusal::None;
    const bool grown = e.heldItem == items::BoneMeal && (Flora::isFlower(requested) || Flora::isGroundCover(requested));
    if (!pickReaches(world, cell, feet, bodyScale, !grown))
        return EditRefusal::NoFace;
    AABB boxes[Physics::kMaxBlockBoxes];
    const int n = Physics::blockCollisionBoxes(requested, e.state, cell, boxes);
    for (int k = 0; k < n; ++k)
        for (const AABB& body : bodies)
            if (boxes[k].intersects(body))
                return EditRefusal::IntoBody;
    return EditRefusal::None;
}

EditRefusal judgeChiselFill(const World& world, const glm::ivec3& cell, const glm::ivec3& sub, int resolution,
                            const glm::vec3& feet, float bodyScale, std::span<const AABB> bodies)
{
    const BlockDef& here = BlockRegistry::get(world.getBlock(cell.x, cell.y, cell.z));
    const bool plant = here.selectable && here.replaceable && !here.liquid && here.shape == BlockShape::Cross;
    bool faced = false;
    for (const glm::ivec3& d : kFaceSteps) {
        if (plant) {
            faced = faced || guestSeesFace(world, feet, bodyScale, cell, d);
            continue;
        }
        // The pick puts the sub-cells just off the face it hits: they touch that side of the cell.
        const int axis = d.x != 0 ? 0 : d.y != 0 ? 1 : 2;
        const bool touching = d[axis] < 0 ? sub[axis] == 0 : sub[axis] + resolution >= 16;
        const glm::ivec3 n = cell + d;
        if (touching && BlockRegistry::get(world.getBlock(n.x, n.y, n.z)).selectable &&
            guestSeesFace(world, feet, bodyScale, n, -d))
            faced = true;
    }
    if (!faced)
        return EditRefusal::NoFace;
    const AABB group = Chisel::groupBox(Chisel::Target{cell, sub, resolution});
    for (const AABB& body : bodies)
        if (group.intersects(body))
            return EditRefusal::IntoBody;
    return EditRefusal::None;
}

float senderBodyScale(uint8_t gameMode, float pocketScale)
{
    const float scale = gameModeFrom(gameMode, GameMode::Adventure) == GameMode::DaloQuorrin ? 0.5f : 1.0f;
    return scale * (std::isfinite(pocketScale) && pocketScale > 0.0f ? pocketScale : 1.0f);
}

namespace {

// The world a guest's edit lands in: the sender's own pocket or dungeon run
// for those two, else the shared dimension, opened on demand. Null: dropped.
Dimension* editDimension(WorldSession& w, const net::ClientEdit& e)
{
    if (e.dimension >= kDimCount)
        return nullptr;
    const auto dim = static_cast<DimId>(e.dimension);
    if (dim == DimId::JorvPocket || dim == DimId::Dungeon)
        return dimensionForRemotePlayer(w.hostPlayers, w.dungeons, e.clientId, dim, {});
    return getOrCreateDimension(w, dim, true);
}

float pocketScaleOf(const Dimension& d)
{
    if (d.id != DimId::JorvPocket)
        return 1.0f;
    const std::shared_ptr<const JorvGenome> g = d.generator().jorvGenome();
    return g ? g->env.playerScale : 1.0f;
}

uint32_t senderRun(const WorldSession& w, uint8_t client)
{
    const auto it = w.hostPlayers.dungeonGroupOfPlayer.find(client);
    return it != w.hostPlayers.dungeonGroupOfPlayer.end() ? it->second : 0;
}

// Replication of a written cell. A generic placement or break in a dungeon run
// reaches everybody in the sender's run; the rest goes where replicateEdit sends it.
void replicate(WorldSession& w, const HostSink& sink, const net::ClientEdit& e, const Dimension& d,
               const glm::ivec3& cell, BlockId block, uint8_t state, bool generic)
{
    if (generic && d.id == DimId::Dungeon) {
        const uint32_t run = senderRun(w, e.clientId);
        if (run != 0 && sink.recordEditForGroup) {
            sink.recordEditForGroup(run, cell, block, state, d.id);
            return;
        }
    }
    replicateEdit(sink, e.clientId, d.id == DimId::JorvPocket ? d.seed : 0, d.id, cell, block, state);
}

// Refused: the host's block goes back to the sender, with the spent item outside Creative.
void echo(const HostSink& sink, const net::ClientEdit& e, const Dimension& d, ItemId refund)
{
    const glm::ivec3 cell(e.x, e.y, e.z);
    revertClientEdit(sink, e.clientId, d.id, cell, d.world.getBlock(e.x, e.y, e.z), d.world.getBlockState(e.x, e.y, e.z));
    if (refund != ITEM_NONE && gameModeFrom(e.gameMode, GameMode::Adventure) != GameMode::Creative && sink.sendRefund)
        sink.sendRefund(e.clientId, refund, 1);
}

// Writes one cell the host's way: block, light, fluids around it.
void writeCell(WorldSession& w, Dimension& d, const glm::ivec3& cell, BlockId block, uint8_t state)
{
    writeEdit(d, cell.x, cell.y, cell.z, block, state, w.now);
    relightAround(d, cell);
}

void applyScripted(WorldSession& w, const HostSink& sink, const net::ClientEdit& e, Dimension& d,
                   const ScriptedOutcome& o)
{
    const glm::ivec3 cell(e.x, e.y, e.z);
    if (o.spawnAnchor)
        w.hostState.travel.spawnAnchors[e.clientId] = GuestSpawnAnchor{e.dimension, *o.spawnAnchor};
    if (o.write) {
        writeCell(w, d, cell, o.block, o.state);
        replicate(w, sink, e, d, cell, o.block, o.state, o.toRunGroup);
    }
    if (o.writeAbove) {
        const glm::ivec3 above = cell + glm::ivec3(0, 1, 0);
        writeCell(w, d, above, o.blockAbove, 0);
        replicate(w, sink, e, d, above, o.blockAbove, 0, false);
    }
    for (const glm::ivec3& c : o.cleared) {
        writeCell(w, d, c, BlockId::Air, 0);
        replicate(w, sink, e, d, c, BlockId::Air, 0, false);
    }
    for (const auto& [item, count] : o.grants)
        creditLoot(&sink, e.clientId, item, count);
    if (o.echo)
        echo(sink, e, d, o.refund);
}

// A placement that passed: the edit applier, a machine's type in its
// container, and the vacuum machine's carving follow-up.
void applyPlacement(WorldSession& w, const HostSink& sink, const net::ClientEdit& e, Dimension& d)
{
    const glm::ivec3 cell(e.x, e.y, e.z);
    const auto block = static_cast<BlockId>(e.block);
    writeCell(w, d, cell, block, e.state);
    if (JadeMachines::isMachine(block)) {
        if (!d.containers.get(cell))
            d.containers.set(cell, ContainerStore::Slots{});
        JadeMachines::rememberType(*d.containers.get(cell), block);
    }
    if (block == BlockId::SuperSuckyMachine)
        applyCarvedCell(d, d.id, cell, w.now, sink.recordEdit);
}

// A break that passed: what the block leaves behind comes first, then air.
void applyBreak(WorldSession& w, const HostSink& sink, const net::ClientEdit& e, Dimension& d)
{
    const glm::ivec3 cell(e.x, e.y, e.z);
    const BlockId old = d.world.getBlock(e.x, e.y, e.z);
    const uint8_t oldState = d.world.getBlockState(e.x, e.y, e.z);
    HostBreakContext ctx{d, d.id, w.level, &w.events, w.dropRandom, w.seed, {}};
    ctx.recordRemoval = [&](const glm::ivec3& at, BlockId block, uint8_t state) {
        replicate(w, sink, e, d, at, block, state, true);
    };
    ClientBreak brk;
    brk.cell = cell;
    brk.tool = e.heldItem;
    brk.gameMode = e.gameMode;
    brk.playerId = e.clientId;
    applyClientEditEffects(ctx, brk, old, oldState);
    writeCell(w, d, cell, BlockId::Air, 0);
    // A carved block's volume is handed back only once its cell is overwritten.
    if (old == BlockId::ChiseledBlock)
        dropChiselMaterials(d, cell, e.clientId != 0 && e.gameMode != 1);
}

// A break by the Survival progress comes no sooner than the held tool takes on
// that block; the cells of a fell come with the fell.
bool breakTimely(WorldSession& w, const net::Host& h, const net::ClientEdit& e, BlockId block, bool felled)
{
    if (felled || !breakIsTimed(gameModeFrom(e.gameMode, GameMode::Adventure)))
        return true;
    return judgeBreakTime(w.hostPlayers.mining, e, block, w.now, h.joinedAt(e.clientId).value_or(w.now));
}

bool packBounds(GameMode mode)
{
    return mode != GameMode::Creative;
}

// A break outside Creative is made with what the guest's pack holds: a tool it
// does not hold, or the shotgun with no drilling shell for the shot, breaks
// (in time and in what drops) as the empty hand.
net::ClientEdit packedBreak(WorldSession& w, net::Host& h, const net::ClientEdit& sent)
{
    net::ClientEdit e = sent;
    if (e.block != 0 || !packBounds(gameModeFrom(e.gameMode, GameMode::Adventure)) || e.heldItem == ITEM_NONE ||
        e.heldItem == 0)
        return e;
    if (!guestPackHolds(e.gameMode, e.heldItem, h.givenCount(e.clientId, e.heldItem) > 0))
        e.heldItem = ITEM_NONE;
    else if (e.heldItem == items::Shotgun &&
             !spendShotgunShell(w.hostPlayers.shots, e.clientId, ShotPart::Drill, w.now, hostShotPack(h, e.clientId)))
        e.heldItem = ITEM_NONE;
    return e;
}

// A full bucket poured as its own liquid: the pack's bucket is an empty one after.
bool pouredBucket(const net::ClientEdit& e)
{
    return (e.heldItem == items::WaterBucket && static_cast<BlockId>(e.block) == BlockId::Water) ||
           (e.heldItem == items::LavaBucket && static_cast<BlockId>(e.block) == BlockId::Lava);
}

// A refused pour: the guest's game already swapped its full bucket for an
// empty one. The full one comes back as far as the pack holds it, and the
// empty one, which the pack never got, goes.
void undoRefusedPour(net::Host& h, const net::ClientEdit& e)
{
    if (h.givenCount(e.clientId, e.heldItem) > 0)
        h.sendRefund(e.clientId, e.heldItem, 1);
    h.sendAdminAction(e.clientId, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Take), items::Bucket, 1, 0});
}

// The eyes a ring of The Second takes, all at once when its first cell opens.
constexpr uint32_t kEyesOfARing = 12;

// Whether the cell opens a ring of The Second none of whose cells is open yet
// (any two cells of one ring's 3x3 lie within two of each other).
bool opensSecondRing(const net::ClientEdit& e, const World& world)
{
    if (e.heldItem != items::EyeOfTheSecond || static_cast<BlockId>(e.block) != BlockId::SecondPortal)
        return false;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dz = -2; dz <= 2; ++dz)
            if (world.getBlock(e.x + dx, e.y, e.z + dz) == BlockId::SecondPortal)
                return false;
    return true;
}

// The head of a bed or the upper half of a door: it comes with its other
// half, out of the one item that half spent.
bool secondHalf(const net::ClientEdit& e)
{
    const auto block = static_cast<BlockId>(e.block);
    return (block == BlockId::Bed || block == BlockId::ZodazedSchoolDoor) && (e.state & 8) != 0;
}

// The half a second half stands against is there, as the placement made it.
bool firstHalfStands(const net::ClientEdit& e, const World& world)
{
    const glm::ivec3 cell(e.x, e.y, e.z);
    const auto block = static_cast<BlockId>(e.block);
    const glm::ivec3 first = block == BlockId::Bed ? Bed::foot(cell, e.state) : cell - glm::ivec3(0, 1, 0);
    return world.getBlock(first.x, first.y, first.z) == block &&
           world.getBlockState(first.x, first.y, first.z) == (e.state & ~8);
}

// The block is new in its cell: another was there, or a slab goes onto its like
// and makes it whole (a second slab spent).
bool newInCell(const net::ClientEdit& e, const World& world)
{
    const auto block = static_cast<BlockId>(e.block);
    const BlockId there = world.getBlock(e.x, e.y, e.z);
    if (there != block)
        return true;
    return block != BlockId::Bed && BlockRegistry::get(block).shape == BlockShape::Slab && (e.state & 2) != 0 &&
           (world.getBlockState(e.x, e.y, e.z) & 2) == 0;
}

// A block item in the hand that places its own block, seeds that plant their
// crop or a stick that lights a torch: one of it leaves the pack, as one
// leaves the guest's hand.
bool placesOwnBlock(const net::ClientEdit& e)
{
    const auto block = static_cast<BlockId>(e.block);
    if (block == BlockId::Air || secondHalf(e))
        return false;
    if ((e.heldItem == items::SweetPotatoSeeds && block == BlockId::SweetPotatoCrop0) ||
        (e.heldItem == items::GarlicSeeds && block == BlockId::GarlicCrop) ||
        (e.heldItem == items::Stick && block == BlockId::TorchLit))
        return true;
    return e.heldItem < kBlockCount && ItemRegistry::get(e.heldItem).isBlock &&
           PlayerController::placementBlockFor(blockOfItem(e.heldItem)) == block;
}

} // namespace

EditRefusal judgePlacementPack(const net::ClientEdit& e, uint32_t inPack)
{
    if (inPack != 0)
        return EditRefusal::None;
    if (placesOwnBlock(e))
        return EditRefusal::NotInPack;
    // Flint and steel lights a portal without being spent: it must be in the
    // pack too. (The other tools that place are spent, and counted, as they do.)
    return e.heldItem == items::FlintAndSteel && static_cast<BlockId>(e.block) != BlockId::Air
               ? EditRefusal::ToolNotInPack
               : EditRefusal::None;
}

bool placementSpendsPack(const net::ClientEdit& e)
{
    return packBounds(gameModeFrom(e.gameMode, GameMode::Adventure)) && placesOwnBlock(e);
}

namespace {

void refuseEdit(WorldSession& w, const net::ClientEdit& e, EditRefusal why)
{
    char what[96];
    std::snprintf(what, sizeof what, "%s at (%d, %d, %d)", e.block == 0 ? "break" : "placement", e.x, e.y, e.z);
    noteGuestRefusal(w.hostPlayers.refusals, e.clientId, GuestRequestKind::Edit, what, editRefusalText(why), w.now);
}

// The runs, the host's moves of its guests and the sewer campaign, as the
// dungeon and sewer rows reach them.
ScriptedReach scriptedReach(WorldSession& w, net::Host& h)
{
    ScriptedReach r;
    r.dungeons = &w.dungeons;
    r.runOfClient = &w.hostPlayers.dungeonGroupOfPlayer;
    r.level = &w.level;
    r.localDim = w.activeDim;
    r.dimensionFor = [&w](DimId id) { return getOrCreateDimension(w, id, true); };
    r.createDungeonRunDimension = [&w](const std::shared_ptr<Dimension>& d, uint32_t run) { wireDungeonDimension(w, d, run); };
    r.setClientGroup = [&h](uint8_t client, uint32_t group) { h.setClientDungeonGroup(client, group); };
    r.transitionClient = [&h](uint8_t client, DimId dim, const glm::vec3& at) {
        return h.transitionClient(client, dimByte(dim), at);
    };
    r.broadcastContainer = [&h](DimId dim, const glm::ivec3& at, const ContainerStore::Slots& slots, uint8_t kind) {
        h.broadcastContainerState(dimByte(dim), at, slots, kind, 0);
    };
    r.moveCompanions = [&w](uint8_t client, EntityManager& from, EntityManager& to, DimId dim,
                            const glm::vec3& fromPos, const glm::vec3& toPos) {
        moveCompanions(w.hostPlayers, client, from, to, dim, fromPos, toPos);
    };
    r.leaveRun = [&w](uint8_t client) { leaveDungeonRun(w, client); };
    return r;
}

} // namespace

namespace {

// The bodies a placed block may not stand in: the host's own player's, every
// guest's in that world (the walking body the host judges it by) and every
// living creature's, each a hair smaller, so that touching is no overlap.
std::vector<AABB> gatherBodies(WorldSession& w, const std::vector<net::PlayerState>& guests, uint8_t sender,
                               Dimension& d)
{
    std::vector<AABB> out;
    const auto add = [&out](AABB b) {
        b.min += glm::vec3(kBodyInset);
        b.max -= glm::vec3(kBodyInset);
        out.push_back(b);
    };
    if (!w.args.dedicated && currentDimension(w) == &d)
        add(AABB::fromFeet(w.player.pos, w.player.size));
    for (const net::PlayerState& p : guests)
        if (p.dimension < kDimCount && requestDimension(w, p.id, p.dimension) == &d && finiteVec(p.pos)) {
            AABB body = standingBodyBox(p.pos, pocketScaleOf(d));
            // A guest's own feet as the host holds them trail its jump: a block
            // put under them is a step up, as its game and the host's way judge take it.
            if (p.id == sender)
                body.min.y += std::min(kOwnFeetLag, 0.4f * (body.max.y - body.min.y));
            add(body);
        }
    if (d.entities)
        for (const Entity& m : d.entities->entities())
            if (m.alive && isMobType(m.type))
                add(AABB::fromFeet(m.pos, m.size));
    return out;
}

// Gathered once per world and sender a pass of edits reaches.
std::span<const AABB> bodiesIn(WorldSession& w, const std::vector<net::PlayerState>& guests, uint8_t sender,
                               std::map<std::pair<const Dimension*, uint8_t>, std::vector<AABB>>& known, Dimension& d)
{
    const auto found = known.find({&d, sender});
    if (found != known.end())
        return found->second;
    return known[{&d, sender}] = gatherBodies(w, guests, sender, d);
}

} // namespace

std::vector<AABB> placementBodies(WorldSession& w, Dimension& d, uint8_t sender)
{
    return w.host ? gatherBodies(w, w.host->clientStates(), sender, d) : std::vector<AABB>{};
}

const char* guestChiselFillRefusal(WorldSession& w, Dimension& d, uint8_t sender, const glm::ivec3& cell,
                                   const glm::ivec3& sub, int resolution)
{
    if (!w.host)
        return editRefusalText(EditRefusal::SenderAbsent);
    const std::vector<net::PlayerState> guests = w.host->clientStates();
    for (const net::PlayerState& p : guests) {
        if (p.id != sender || p.dimension >= kDimCount || requestDimension(w, p.id, p.dimension) != &d ||
            !finiteVec(p.pos))
            continue;
        const float scale = senderBodyScale(w.host->guestMode(sender).value_or(0), pocketScaleOf(d));
        const EditRefusal why =
            judgeChiselFill(d.world, cell, sub, resolution, p.pos, scale, gatherBodies(w, guests, sender, d));
        return why == EditRefusal::None ? nullptr : editRefusalText(why);
    }
    return editRefusalText(EditRefusal::SenderAbsent);
}

void handleClientEdits(WorldSession& w)
{
    net::Host& h = *w.host;
    const std::vector<net::ClientEdit> edits = h.drainClientEdits();
    if (edits.empty())
        return;
    std::vector<net::PlayerState> senders = h.clientStates();
    // An edit made in a world its sender has since been moved out of is judged
    // where the host last held the sender there.
    for (const net::ClientEdit& e : edits) {
        const bool there = std::any_of(senders.begin(), senders.end(), [&e](const net::PlayerState& p) {
            return p.id == e.clientId && p.dimension == e.dimension;
        });
        if (!there)
            if (const std::optional<net::PlayerState> left = h.leftWorldState(e.clientId, e.dimension))
                senders.push_back(*left);
    }
    const HostSink sink = hostSink(h);
    ScriptedReach reach = scriptedReach(w, h);
    std::map<std::pair<const Dimension*, uint8_t>, std::vector<AABB>> bodies;
    for (const net::ClientEdit& sent : edits) {
        const net::ClientEdit e = packedBreak(w, h, sent);
        Dimension* d = editDimension(w, e);
        if (d == nullptr || e.block >= kBlockCount) {
            refuseEdit(w, e, EditRefusal::SenderAbsent);
            continue;
        }
        // The world's edit path acts on the edit's world while it is handled.
        const EditContextScope scope(w.edits, *d);
        const GameMode mode = gameModeFrom(e.gameMode, GameMode::Adventure);
        const float scale = senderBodyScale(e.gameMode, pocketScaleOf(*d));
        const net::PlayerState* sender = nullptr;
        for (const net::PlayerState& p : senders)
            if (p.id == e.clientId && p.dimension == e.dimension) {
                sender = &p;
                break;
            }
        const std::optional<glm::vec3> eyeAt =
            clientEyePosition(senders, e.clientId, static_cast<DimId>(e.dimension), scale);
        const glm::vec3 eye = eyeAt.value_or(glm::vec3(0.0f));
        const glm::vec3* eyeOrNull = eyeAt ? &eye : nullptr;

        // The scripted interactions decide first, once the sender is known, near
        // enough and the cell not guarded.
        const glm::ivec3 cell(e.x, e.y, e.z);
        const bool guarded = d->world.editGuard && d->world.editGuard(cell);
        const glm::vec3 off = glm::vec3(cell) + glm::vec3(0.5f) - eye;
        const float d2 = glm::dot(off, off);
        // Asked of near cells too: a fell's first request finds the tree whole.
        const bool felled = sender != nullptr && !guarded &&
                            felledCell(w.hostPlayers.fellings, d->world, e, eye, scale, w.now);
        const float farthest2 = editReach2(scale, felled);
        const bool heldGiven = h.gaveItem(e.clientId, e.heldItem);
        const bool handHeld = guestMayHold(e.gameMode, e.heldItem, heldGiven);
        if (handHeld && !guarded && eyeOrNull != nullptr && d2 <= farthest2) {
            // The hand is the guest's word: outside Creative a tool the pack does
            // not hold is used as the empty hand, as a break is made with it.
            net::ClientEdit used = e;
            if (packBounds(mode) && !guestPackHolds(e.gameMode, e.heldItem, h.givenCount(e.clientId, e.heldItem) > 0))
                used.heldItem = ITEM_NONE;
            ScriptedEdit se{used, *d, mode, eyeOrNull};
            se.distance2 = d2;
            se.reach2 = mode == GameMode::DaloQuorrin ? kHalfBodyReach2 : kReach2;
            se.current = d->world.getBlock(e.x, e.y, e.z);
            se.currentState = d->world.getBlockState(e.x, e.y, e.z);
            se.replicatedHeld = sender->held;
            se.senderYaw = sender->yaw;
            se.worldSeed = w.seed;
            se.timeOfDay = &w.weather.timeOfDay;
            se.senderPos = sender->pos;
            se.reach = &reach;
            se.record = &sink.recordEdit;
            if (packBounds(mode))
                se.packCount = [&h, client = e.clientId](ItemId item) { return h.givenCount(client, item); };
            const float timeBefore = w.weather.timeOfDay;
            const ScriptedOutcome o = scriptedInteraction(se);
            if (w.weather.timeOfDay != timeBefore)
                w.level.timeOfDay = w.weather.timeOfDay; // a bed skipped the night
            if (o.matched) {
                applyScripted(w, sink, e, *d, o);
                if (o.spent != ITEM_NONE && packBounds(mode))
                    h.noteItemLeft(e.clientId, o.spent, 1, true);
                if (o.taken != ITEM_NONE && packBounds(mode) && h.givenCount(e.clientId, o.taken) > 0) {
                    h.noteItemLeft(e.clientId, o.taken, 1);
                    h.sendAdminAction(e.clientId,
                                      net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Take), o.taken, 1, 0});
                }
                continue;
            }
        }

        EditRefusal why = EditRefusal::None;
        EditVerdict verdict = judgeClientEdit(e, d->world, eyeOrNull, scale, felled, heldGiven, &why);
        if (verdict == EditVerdict::Place && sender != nullptr) {
            why = judgePlacementPick(e, d->world, sender->pos, scale, bodiesIn(w, senders, e.clientId, bodies, *d));
            if (why != EditRefusal::None)
                verdict = EditVerdict::Echo;
        }
        if (verdict == EditVerdict::Break && dealershipGuarded(w, *d, cell)) {
            verdict = EditVerdict::Echo;
            why = EditRefusal::DealershipUnlocked;
        }
        if (verdict == EditVerdict::Break && !breakTimely(w, h, e, d->world.getBlock(e.x, e.y, e.z), felled)) {
            verdict = EditVerdict::Echo;
            why = EditRefusal::TooSoon;
        }
        const bool freshCell = newInCell(e, d->world);
        if (verdict == EditVerdict::Place && packBounds(mode) && freshCell) {
            why = secondHalf(e) ? (firstHalfStands(e, d->world) ? EditRefusal::None : EditRefusal::NoFirstHalf)
                                : judgePlacementPack(e, h.givenCount(e.clientId, e.heldItem));
            if (why != EditRefusal::None)
                verdict = EditVerdict::Echo;
        }
        const bool opensRing = verdict == EditVerdict::Place && packBounds(mode) && opensSecondRing(e, d->world);
        if (opensRing && h.givenCount(e.clientId, e.heldItem) < kEyesOfARing) {
            why = EditRefusal::NotInPack;
            verdict = EditVerdict::Echo;
            // The guest's game took its twelve: it holds what the pack holds,
            // given back once a ring, at the cell of its north-west corner.
            const bool corner = d->world.getBlock(e.x - 1, e.y, e.z) == BlockId::SecondPortalFrame &&
                                d->world.getBlock(e.x, e.y, e.z - 1) == BlockId::SecondPortalFrame;
            if (const uint32_t eyes = h.givenCount(e.clientId, e.heldItem); eyes > 0 && corner)
                h.sendRefund(e.clientId, e.heldItem, static_cast<uint16_t>(std::min<uint32_t>(eyes, kEyesOfARing)));
        }
        // Bone meal grows what it touches only out of a pack that holds some.
        if (verdict == EditVerdict::Place && packBounds(mode) && (pouredBucket(e) || e.heldItem == items::BoneMeal) &&
            h.givenCount(e.clientId, e.heldItem) == 0) {
            why = EditRefusal::NotInPack;
            verdict = EditVerdict::Echo;
        }
        // The jade spade shatters as the guest's game breaks a block with it,
        // taken or not: it leaves the pack with that break.
        if (verdict != EditVerdict::Skip && e.block == 0 && e.heldItem == items::JadeSpade && packBounds(mode))
            h.noteItemLeft(e.clientId, items::JadeSpade, 1);
        switch (verdict) {
        case EditVerdict::Skip: break;
        case EditVerdict::Echo:
            refuseEdit(w, e, why);
            // The guest's game spent the block it placed; the pack kept it.
            echo(sink, e, *d,
                 packBounds(mode) && placesOwnBlock(e) && h.givenCount(e.clientId, e.heldItem) > 0 ? e.heldItem
                                                                                                  : ITEM_NONE);
            if (packBounds(mode) && pouredBucket(e))
                undoRefusedPour(h, e);
            break;
        case EditVerdict::Place:
            applyPlacement(w, sink, e, *d);
            replicate(w, sink, e, *d, cell, static_cast<BlockId>(e.block), e.state, true);
            notePlacement(w.hostPlayers.mining, e, w.now, e.heldBack);
            // The pack held it: the host waited for the craft or take that brought it.
            if (packBounds(mode) && freshCell && placesOwnBlock(e))
                h.noteItemLeft(e.clientId, e.heldItem, 1);
            if (opensRing)
                h.noteItemLeft(e.clientId, e.heldItem, kEyesOfARing);
            if (packBounds(mode) && pouredBucket(e)) {
                h.movePack(e.clientId, e.heldItem, -1);
                h.movePack(e.clientId, items::Bucket, 1);
            }
            break;
        case EditVerdict::Break:
            applyBreak(w, sink, e, *d);
            replicate(w, sink, e, *d, cell, BlockId::Air, 0, true);
            break;
        }
    }
}

void applyEdit(EditTarget& target, int x, int y, int z, BlockId block, uint8_t state, double t)
{
    if (block == BlockId::ChiseledBlock && target.isClient && target.chiselRefetch != nullptr)
        target.chiselRefetch->insert(ChunkPos{x >> 4, z >> 4});
    writeEdit(target.dim, x, y, z, block, state, t);
}

} // namespace tevak2
