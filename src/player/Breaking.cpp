/*
 * Decides whether a held item may break a block, how long that takes and what the player is told
 * when it fails, then carries out the break. Control starts in breakStep, which asks
 * canBreakInMode, adds up progress on the target cell and calls breakAction once it is full. That
 * fells a whole tree or clears the target and its tool area, each cell through
 * destroyBlockAndNotify and editBlock, which also see to light, meshes and fluids. The free
 * functions at the top hold the rules of each mode and dimension. Progress, cooldown and the last
 * refusal told live in the controller between steps.
 */
#include "player/PlayerController.h"

#include "block/BlockDropRules.h"
#include "block/BlockRegistry.h"
#include "block/FaceSteps.h"
#include "block/ItemRegistry.h"
#include "world/GameRules.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "settings/Settings.h"
#include "util/KeyCodes.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/dynamics/Fluid.h"
#include "world/Lighting.h"
#include "world/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

namespace tevak2 {

namespace {

// Two bounds on one felling: the total number of cells, and the distance from the start along each
// axis. The reach alone would allow a cube 49 cells wide, far more than 4096, so a dense forest is
// stopped by the count.
constexpr int kFellLimit = 4096;
constexpr int kFellReach = 24;

bool isBlade(const ItemDef& item) { return item.tool == ToolType::Sword || item.tool == ToolType::Shears; }

// Leaves, cloth and plants (materials 12 to 14), cobweb and glass need a blade.
bool needsBlade(BlockId block, const BlockDef& def)
{
    const auto m = static_cast<uint8_t>(def.sfxMaterial);
    return (m >= 12 && m <= 14) || block == BlockId::Cobweb || block == BlockId::Glass;
}

// Schist takes ten times as long for anything but a pickaxe that mines iron.
bool schistWithoutIron(BlockId block, const ItemDef& item)
{
    return block == BlockId::Schist && !(item.tool == ToolType::Pickaxe && toolTierCanMine(item.toolTier, tier::Iron));
}

// The ten elemental bricks: only an elemental tool of an element breaks them.
bool elementalBrick(BlockId block)
{
    const auto id = static_cast<uint16_t>(block);
    return id >= 290 && id <= 299;
}

// The blade rule comes first and overrides the block's own tool class. A block with a class needs
// a tool of that class and of sufficient tier. A block with neither is left to noClassBreaks:
// Scare mode passes false, so such a block stays whole there, and the dungeon passes true.
bool toolRule(BlockId block, ItemId held, bool noClassBreaks)
{
    const BlockDef& def = BlockRegistry::get(block);
    const ItemDef& item = ItemRegistry::get(held);
    if (needsBlade(block, def))
        return isBlade(item);
    if (def.bestTool != ToolType::None)
        return item.tool == def.bestTool && toolTierCanMine(item.toolTier, def.minTier);
    return noClassBreaks;
}

bool dungeonSoftBlock(BlockId b)
{
    switch (b) {
    case BlockId::SakuraPlanks:
    case BlockId::BerrySapling:
    case BlockId::GoldwoodSapling:
    case BlockId::NylonCloth:
    case BlockId::YarnBlock:
    case BlockId::SakuraGrass:
    case BlockId::SakuraWood:
    case BlockId::SakuraLeaves: return true;
    default: return false;
    }
}

// The first rule that matches decides. Soft blocks give way to anything, and an empty hand is
// settled before any tool is looked at: it breaks blocks without a tool class, and others up to a
// hardness of 0.8. The named ores follow, and the rest goes to toolRule.
bool dungeonBreak(BlockId block, ItemId held, bool alternate)
{
    const BlockDef& def = BlockRegistry::get(block);
    if (dungeonSoftBlock(block))
        return true;
    if (held == ITEM_NONE)
        return def.bestTool == ToolType::None || def.hardness <= 0.8f;
    const ItemDef& item = ItemRegistry::get(held);
    if (block == BlockId::SiliconCrystal)
        return (item.tool == ToolType::Pickaxe && toolTierCanMine(item.toolTier, tier::Rubber)) ||
               held == items::RubberPickaxe;
    // Returns either way, so no other pickaxe gets through on its tier. The electric one counts
    // only when the caller sets alternate.
    if (block == BlockId::KineticOre)
        return held == items::KineticPickaxe || (alternate && held == items::ElectricPickaxe);
    if (block == BlockId::BlockOfConductivity && (held == items::WireStrippers || held == items::LunarPliers))
        return true;
    return toolRule(block, held, true);
}

// A negative hardness marks a block that cannot be broken. The elemental bricks are tested before
// the dimension, so they keep their rule even in Jade, where everything else gives way. Outside
// Jade and the dungeon only Scare mode demands the right tool; in other modes a wrong tool still
// breaks the block, and matters only for speed and drops.
bool survivalBreak(GameMode mode, BlockId block, ItemId held, DimId dim, bool alternate)
{
    const BlockDef& def = BlockRegistry::get(block);
    if (def.shape == BlockShape::Empty || def.hardness < 0.0f)
        return false;
    if (elementalBrick(block)) {
        const ItemDef& item = ItemRegistry::get(held);
        return item.toolTier == tier::Elemental && item.tool != ToolType::None && item.element != 0;
    }
    if (dim == DimId::Jade)
        return true;
    if (dim != DimId::Dungeon)
        return mode == GameMode::Scare ? toolRule(block, held, false) : true;
    return dungeonBreak(block, held, alternate);
}

bool isTreeBlock(BlockId b)
{
    switch (b) {
    case BlockId::WoodOak:
    case BlockId::WoodBirch:
    case BlockId::WoodSpruce:
    case BlockId::LeavesOak:
    case BlockId::LeavesBirch:
    case BlockId::SpruceLeaves:
    case BlockId::JungleWood:
    case BlockId::JungleLeaves:
    case BlockId::PalmWood:
    case BlockId::PalmLeaves:
    case BlockId::RetiredRubberLog:
    case BlockId::RubberWood:
    case BlockId::RubberLeaves:
    case BlockId::VeinWood:
    case BlockId::VeinyLeaves:
    case BlockId::SakuraWood:
    case BlockId::SakuraLeaves:
    case BlockId::GoldwoodLog:
    case BlockId::GoldwoodLeaves:
    case BlockId::MistwoodLog:
    case BlockId::MistwoodLeaves:
    case BlockId::ZodazedBark:
    case BlockId::ZodazedCanopy:
    case BlockId::ZodazedGlowcap: return true;
    default: return false;
    }
}

// The block kind is not enough: the top bit of its state must be set too. A log without that bit
// is neither felled nor passed through while a tree is collected.
bool grownTree(const World& w, const glm::ivec3& c)
{
    return isTreeBlock(w.getBlock(c.x, c.y, c.z)) && (w.getBlockState(c.x, c.y, c.z) & 0x80) != 0;
}

struct CellHash {
    size_t operator()(const glm::ivec3& c) const
    {
        // Negative coordinates wrap around when cast to size_t, which is well defined. Two cells
        // with the same hash cost only time, as the set still compares the cells themselves.
        return static_cast<size_t>(c.x) * 73856093u ^ static_cast<size_t>(c.y) * 19349663u ^
               static_cast<size_t>(c.z) * 83492791u;
    }
};

// The connected grown tree cells around the start, leaves first, each group top down.
std::vector<glm::ivec3> collectTree(const World& w, const glm::ivec3& start)
{
    // The list is both the result and the queue of a breadth-first walk: i moves along it while
    // new cells join at the end. The start goes in unchecked, so callers test it with grownTree
    // first.
    std::vector<glm::ivec3> cells{start};
    std::unordered_set<glm::ivec3, CellHash> seen{start};
    for (size_t i = 0; i < cells.size() && cells.size() < kFellLimit; ++i) {
        for (const glm::ivec3& d : kNeighbourSteps) {
            const glm::ivec3 n = cells[i] + d;
            const glm::ivec3 off = glm::abs(n - start);
            // The reach and the seen set are tested before grownTree, which has to look into the
            // world.
            if (off.x > kFellReach || off.y > kFellReach || off.z > kFellReach || seen.count(n) || !grownTree(w, n))
                continue;
            seen.insert(n);
            cells.push_back(n);
            if (cells.size() >= kFellLimit)
                break;
        }
    }
    auto leaves = [&w](const glm::ivec3& c) {
        return static_cast<uint8_t>(BlockRegistry::get(w.getBlock(c.x, c.y, c.z)).sfxMaterial) == 12;
    };
    // Leaves at heights 70 and 72 with a log at 71 come out as 72, 70, 71. The comparison reads
    // blocks from the world, so the sort has to be finished before the first cell is removed.
    std::stable_sort(cells.begin(), cells.end(), [&](const glm::ivec3& a, const glm::ivec3& b) {
        const bool la = leaves(a);
        const bool lb = leaves(b);
        if (la != lb)
            return la;
        return a.y > b.y;
    });
    return cells;
}

// "iron_ore" as a sentence starts it: "Iron ore".
std::string blockWords(BlockId block)
{
    std::string out = BlockRegistry::get(block).name;
    for (char& c : out)
        c = c == '_' ? ' ' : c;
    // toupper is undefined for a negative char, hence the cast through unsigned char.
    if (!out.empty())
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

const char* toolWord(ToolType tool)
{
    switch (tool) {
    case ToolType::Pickaxe: return "pickaxe";
    case ToolType::Axe: return "axe";
    case ToolType::Shovel: return "shovel";
    case ToolType::Sword: return "sword";
    case ToolType::Shears: return "shears";
    case ToolType::None: break;
    }
    return "tool";
}

std::string withArticle(const std::string& noun)
{
    // Goes by the first letter alone: "iron pickaxe" gets "an", "shovel" gets "a".
    const bool vowel = !noun.empty() && std::string("aeiouAEIOU").find(noun[0]) != std::string::npos;
    return (vowel ? "an " : "a ") + noun;
}

// The least tool that does it: "an iron pickaxe or better", or "a shovel".
std::string leastTool(ToolType tool, uint8_t minTier)
{
    // The same range test as in toolTierCanMine: outside 1 to 15 the block asks for no tier, so
    // naming the class is enough.
    if (minTier == 0 || minTier > 15)
        return withArticle(toolWord(tool));
    // An element's own tool names one of many that do.
    for (ItemId id = 0; id < ItemRegistry::count(); ++id) {
        const ItemDef& item = ItemRegistry::get(id);
        // The tier must match exactly, and the lowest item id that fits gives the name.
        if (item.tool != tool || item.toolTier != minTier || item.element != 0)
            continue;
        std::string name = item.name;
        for (char& c : name)
            c = c == '_' ? ' ' : c;
        return withArticle(name) + " or better";
    }
    // No item has this class and tier, so the name is put together from the two: a tier called
    // "Iron" and a pickaxe give "an iron pickaxe or better".
    std::string tierName = toolTierName(minTier);
    for (char& c : tierName)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return withArticle(tierName + " " + toolWord(tool)) + " or better";
}

// For a tool that harvests nothing: slower than its own speed, being of the
// block's class below its tier, or anything but an iron pickaxe on schist.
bool slowedFor(BlockId block, ItemId held)
{
    const BlockDef& def = BlockRegistry::get(block);
    const ItemDef& item = ItemRegistry::get(held);
    if (schistWithoutIron(block, item))
        return true;
    return held != ITEM_NONE && item.tool != ToolType::None && item.tool == def.bestTool && def.minTier >= 1 &&
           def.minTier <= 15;
}

// The tests run from the strictest rule to the loosest, with the elemental bricks ahead of the
// blade rule as in survivalBreak, so the line names the condition that really stopped the break.
// The last line serves refusals that have no single tool to name.
std::string refusedBreak(BlockId block, ItemId held)
{
    const BlockDef& def = BlockRegistry::get(block);
    const std::string name = blockWords(block);
    if (def.hardness < 0.0f)
        return "[MINING] " + name + " cannot be broken.";
    if (elementalBrick(block))
        return "[MINING] " + name + " cannot be broken without an elemental tool.";
    // A blade breaks these wherever anything does.
    if (needsBlade(block, def))
        return "[MINING] " + name + " cannot be broken without a sword or shears.";
    const ItemDef& item = ItemRegistry::get(held);
    if (def.bestTool != ToolType::None &&
        !(held != ITEM_NONE && item.tool == def.bestTool && toolTierCanMine(item.toolTier, def.minTier)))
        return "[MINING] " + name + " cannot be broken without " + leastTool(def.bestTool, def.minTier) + ".";
    return "[MINING] " + name + " cannot be broken with this tool.";
}

} // namespace

// Compares ranks from toolTierRank rather than the tier numbers, so a higher number need not mean
// a stronger tool. A minimum of 0 or above 15 asks for nothing and passes for any tool.
bool toolTierCanMine(uint8_t toolTier, uint8_t minTier)
{
    if (minTier == 0 || minTier > 15)
        return true;
    return toolTierRank(toolTier) >= toolTierRank(minTier);
}

bool PlayerController::fellableCell(const World& world, const glm::ivec3& cell)
{
    return grownTree(world, cell);
}

// An empty list means the start is no grown tree cell; otherwise the start is among the cells
// returned.
std::vector<glm::ivec3> PlayerController::fellingCells(const World& world, const glm::ivec3& start)
{
    return grownTree(world, start) ? collectTree(world, start) : std::vector<glm::ivec3>{};
}

bool PlayerController::canBreakInMode(GameMode mode, BlockId block, ItemId held, DimId dim, bool alternate)
{
    if (dim == DimId::Crucible)
        return false;
    switch (mode) {
    case GameMode::Creative:
        // Hardness is not looked at, so Creative also breaks blocks that survival cannot. A sword
        // breaks nothing here except in Jade.
        return BlockRegistry::get(block).shape != BlockShape::Empty &&
               !(ItemRegistry::get(held).tool == ToolType::Sword && held != ITEM_NONE && dim != DimId::Jade);
    case GameMode::Adventure:
    case GameMode::Spectator: return false;
    default:
        return gmSurvivalRules(mode) && survivalBreak(mode, block, held, dim, alternate);
    }
}

bool PlayerController::canHarvestDrop(BlockId block, ItemId held)
{
    return harvestsDrops(block, held);
}

std::string PlayerController::miningRefusal(GameMode mode, BlockId block, ItemId held, DimId dim)
{
    // Chambers are walls by design, Creative breaks what it may at once, and
    // Adventure and Spectator break nothing.
    if (!gmSurvivalRules(mode) || mode == GameMode::Adventure || dim == DimId::Crucible)
        return {};
    const BlockDef& def = BlockRegistry::get(block);
    if (def.shape == BlockShape::Empty)
        return {};
    // A block that cannot be broken is reported before one that breaks but yields nothing. An
    // empty string means there is nothing to tell.
    if (!canBreakInMode(mode, block, held, dim))
        return refusedBreak(block, held);
    if (harvestsDrops(block, held))
        return {};
    return "[MINING] " + blockWords(block) + " drops nothing without " + leastTool(def.bestTool, def.minTier) +
           (slowedFor(block, held) ? ", and breaks slowly without one." : ".");
}

// Gives a multiplier in which 1 is the bare hand; a tool of the wrong class is no faster. A tool
// without a speed of its own takes the default of its tier. A tool of the right class but too low
// a tier works at a quarter: a speed of 8 becomes 2.
float PlayerController::miningSpeedFor(BlockId block, ItemId held)
{
    const BlockDef& def = BlockRegistry::get(block);
    const ItemDef& item = ItemRegistry::get(held);
    if (held == ITEM_NONE || item.tool == ToolType::None || item.tool != def.bestTool)
        return 1.0f;
    float speed = item.toolSpeed > 0.0f ? item.toolSpeed : toolTierDefaultSpeed(item.toolTier);
    if (def.minTier >= 1 && def.minTier <= 15 && toolTierRank(def.minTier) > toolTierRank(item.toolTier))
        speed *= 0.25f;
    return speed;
}

// In the dungeon a held item that is not jadeNative deals no damage, while the bare hand keeps its
// full strength.
float PlayerController::weaponDamageScale(ItemId held, DimId dim)
{
    return dim == DimId::Dungeon && held != ITEM_NONE && !ItemRegistry::get(held).jadeNative ? 0.0f : 1.0f;
}

// Seconds between two breaks: a speed of 1 gives 0.2 and a speed of 2 gives 0.1. The limits meet
// the formula at its ends, 0.2 / 0.25 = 0.8 and 0.2 / 4 = 0.05, so there is no jump. Zero and
// negative speeds end at 0.8 and never reach the division; NaN and infinity count as 1.
float PlayerController::creativeBreakInterval(float speed)
{
    if (!std::isfinite(speed))
        speed = 1.0f;
    if (speed < 0.25f)
        return 0.8f;
    if (speed > 4.0f)
        return 0.05f;
    return 0.2f / speed;
}

// In Creative the game rule, divided by 20 to give seconds, replaces the player's own setting when
// rules are present. A rule of 5 gives 0.25 s, and a BreakSpeed of 2 halves that to 0.125 s. The
// floor of 0.001 keeps a zero attribute from dividing by zero.
float PlayerController::instantBreakInterval() const
{
    const float base = player.mode == GameMode::Creative && rules
                           ? static_cast<float>(rules->creativeBlockBreakingSpeed) / 20.0f
                           : creativeBreakInterval(settings ? settings->miningSpeed : 1.0f);
    return base / std::max(player.attributes.get(AttributeId::BreakSpeed), 0.001f);
}

float PlayerController::chiselCarveInterval() const
{
    if (player.mode == GameMode::Creative)
        return instantBreakInterval();
    const float c = player.attributes.get(AttributeId::BreakSpeed) * player.miningMultiplier();
    // At a factor of 1 a carve takes 0.11 s. The fixed value for tiny factors is about what the
    // formula gives at 0.001, so the wait stays finite and does not jump.
    return c <= 0.001f ? 109.99999f : 0.11f / c;
}

// The shift by 4 rounds towards negative infinity, so x = -1 lies in chunk -1 and not in chunk 0.
// States are compared by number, so a chunk passes from Generated onwards. The world can still
// refuse the single cell.
bool PlayerController::canEditLoadedCell(const World& world, const glm::ivec3& cell)
{
    if (cell.y < 0 || cell.y > 255)
        return false;
    const std::shared_ptr<Chunk> c = world.getChunk({cell.x >> 4, cell.z >> 4});
    if (!c || static_cast<uint8_t>(c->state()) < static_cast<uint8_t>(Chunk::State::Generated))
        return false;
    return !world.editRefused(cell.x, cell.y, cell.z);
}

// False means that nothing was changed. The old block is read before the write because the light
// repair needs both the old and the new one.
bool PlayerController::editBlock(const glm::ivec3& cell, BlockId block, uint8_t state)
{
    if (!world || !canEditLoadedCell(*world, cell))
        return false;
    const BlockId old = world->getBlock(cell.x, cell.y, cell.z);
    world->setBlockWithState(cell.x, cell.y, cell.z, block, state);
    const ChunkPos chunk{cell.x >> 4, cell.z >> 4};
    if (Lighting::incrementalEnabled())
        Lighting::editLight(*world, cell.x, cell.y, cell.z, old, block);
    else
        world->queueRelight(chunk);
    // Only after the light is repaired: a mesh copied in between would show the
    // new block beside old light, and the urgent mark drops any such copy.
    if (onRemeshChunk) {
        onRemeshChunk(chunk);
        // A cell on a chunk's edge also shows in the mesh next door. For x = 31 the chunk is 1 and
        // lx is 15, so chunk 2 is remeshed as well. A corner cell marks both side neighbours but
        // not the diagonal one.
        const int lx = cell.x & 15;
        const int lz = cell.z & 15;
        if (lx == 0)
            onRemeshChunk({chunk.x - 1, chunk.z});
        else if (lx == 15)
            onRemeshChunk({chunk.x + 1, chunk.z});
        if (lz == 0)
            onRemeshChunk({chunk.x, chunk.z - 1});
        else if (lz == 15)
            onRemeshChunk({chunk.x, chunk.z + 1});
    }
    // Neighbouring fluid may now have room to flow, or have lost it.
    if (fluid)
        fluid->scheduleAround(cell, now);
    return true;
}

bool PlayerController::destroyBlockAndNotify(const glm::ivec3& cell)
{
    if (!world)
        return false;
    const BlockId old = world->getBlock(cell.x, cell.y, cell.z);
    if (old == BlockId::Air)
        return false;
    // Read before the edit, which clears it, since the callback is given the state the block had.
    const uint8_t state = world->getBlockState(cell.x, cell.y, cell.z);
    if (old != BlockId::Bed) {
        if (!editBlock(cell, BlockId::Air, 0))
            return false;
        if (onBlockBroken)
            onBlockBroken(cell, old, state);
        return true;
    }
    static constexpr glm::ivec3 kBedStep[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    // Bits 1 and 2 of a bed's state hold the facing and bit 3 marks the head; kBedStep leads from
    // head to foot. State 10 is a head with facing 1, so the foot lies at x + 1.
    const int facing = (state >> 1) & 3;
    const glm::ivec3 d = kBedStep[facing];
    const glm::ivec3 foot = (state & 8) ? cell + d : cell;
    const glm::ivec3 head = foot - d;
    for (const glm::ivec3& half : {foot, head}) {
        // A half that is no longer a bed is left alone, so whatever stands there survives.
        if (world->getBlock(half.x, half.y, half.z) == BlockId::Bed)
            editBlock(half, BlockId::Air, 0);
    }
    // Called once for the whole bed, with the foot's cell and a state that carries the facing
    // alone, whichever half was hit. Facing 1 gives state 2.
    if (onBlockBroken)
        onBlockBroken(foot, BlockId::Bed, static_cast<uint8_t>(2 * facing));
    return true;
}

// The survival progress on the target, or the instant rules.
void PlayerController::breakStep(const Input& input, float dt, bool entityTargeted)
{
    Player& p = player;
    const ItemId held = heldItem();
    const BlockId block = target.hit ? world->getBlock(target.cell.x, target.cell.y, target.cell.z) : BlockId::Air;
    // Letting go of the button clears the wait, so a fresh click in Creative breaks at once
    // instead of sitting out the last interval.
    if (!input.mouseDown(0))
        creativeBreakCooldown = 0.0f;
    // Ages on every step, even with no target, because tellMiningRefusal measures its silence by
    // it.
    miningToldAge += std::max(dt, 0.0f);
    if (!entityTargeted && target.hit && input.mouseDown(0))
        tellMiningRefusal(block, held);
    // Releasing the button, losing the target, an entity in the way or a change to a tool that may
    // not break the block throws away the progress made so far.
    if (entityTargeted || !target.hit || !canBreakInMode(p.mode, block, held, dimension) || !input.mouseDown(0)) {
        breakProgress = 0.0f;
        return;
    }
    const BlockDef& def = BlockRegistry::get(block);
    const bool shears = held == items::HedgeTrimmers && static_cast<uint8_t>(def.sfxMaterial) == 12;
    const bool wireTool = (held == items::WireStrippers || held == items::LunarPliers) &&
                          (block == BlockId::Wire || block == BlockId::BlockOfConductivity ||
                           block == BlockId::ItemTransferWire);
    if (p.mode == GameMode::Creative) {
        if (creativeBreakCooldown <= 0.0f) {
            breakAction(input);
            creativeBreakCooldown = instantBreakInterval();
        }
        return;
    }
    // These tools cut their own blocks in a single step, with no progress and no mining stat.
    if (shears || wireTool) {
        breakAction(input);
        return;
    }

    // Progress belongs to one cell. Without the reset, work done on one block would carry over to
    // the next one looked at.
    if (target.cell != breakCell) {
        breakCell = target.cell;
        breakProgress = 0.0f;
    }
    const float h = def.hardness;
    if (h < 0.0f) {
        breakProgress = 0.0f;
        return;
    }
    const ItemDef& item = ItemRegistry::get(held);
    float limit = p.difficulty == Difficulty::Nightmare ? 2.0f * h : h;
    if (schistWithoutIron(block, item))
        limit *= 10.0f;
    const bool shift = input.keyDown(kKeyLeftShift) || input.keyDown(kKeyRightShift);
    // Shift narrows the break to the target, so its neighbours must not slow it down then.
    // Otherwise the hardest block that would go along sets the time for the whole area.
    if (!shift && item.tool != ToolType::None && (item.toolTier == tier::Steel || item.toolTier == tier::Elemental)) {
        for (const glm::ivec3& c : breakArea(held, block)) {
            const BlockId other = world->getBlock(c.x, c.y, c.z);
            const BlockDef& od = BlockRegistry::get(other);
            if (od.shape != BlockShape::Empty && (c == target.cell || canBreakInMode(p.mode, other, held, dimension)))
                limit = std::max(limit, od.hardness);
        }
    }
    // With BreakSpeed and the multiplier at 1, hardness 1.5 and a tool speed of 6 take 1.5 / 6 =
    // 0.25 s. The floor of 0.05 avoids a division by zero for blocks of hardness 0.
    breakProgress += p.attributes.get(AttributeId::BreakSpeed) * miningSpeedFor(block, held) * p.miningMultiplier() *
                     dt / std::max(limit, 0.05f);
    if (breakProgress >= 1.0f) {
        // A block of hardness 2 earns 0.5 * (1 + 3) = 2. Creative and the one-step tools have
        // returned by now and earn nothing.
        p.gainStat(StatKind::Mining, 0.5f * (1.0f + 1.5f * std::max(h, 0.0f)));
        breakAction(input);
    }
}

void PlayerController::tellMiningRefusal(BlockId block, ItemId held)
{
    constexpr float kRetellSeconds = 30.0f;
    const bool sameAsTold = !miningToldLine.empty() && player.mode == miningToldMode && block == miningToldBlock &&
                            held == miningToldHeld && dimension == miningToldDim;
    // breakStep calls this on each step while the button is held, so an unchanged situation
    // returns here before any text is built.
    if (sameAsTold && miningToldAge < kRetellSeconds)
        return;
    const std::string line = miningRefusal(player.mode, block, held, dimension);
    // The same sentence can come from a different block or item, so the text is compared too. A
    // different sentence is told at once, without waiting for the 30 seconds. An empty one leaves
    // the memory untouched.
    if (line.empty() || (line == miningToldLine && miningToldAge < kRetellSeconds))
        return;
    miningToldLine = line;
    miningToldAge = 0.0f;
    miningToldMode = player.mode;
    miningToldBlock = block;
    miningToldHeld = held;
    miningToldDim = dimension;
    if (onMiningRefused)
        onMiningRefused(line);
}

// The target is always the first entry, and breakAction relies on that when it starts its loop at
// index 1. Neighbours are picked by tool class only; whether each may be broken is left to the
// caller.
std::vector<glm::ivec3> PlayerController::breakArea(ItemId held, BlockId block) const
{
    std::vector<glm::ivec3> area{target.cell};
    const ItemDef& item = ItemRegistry::get(held);
    const BlockDef& def = BlockRegistry::get(block);
    if (item.tool == ToolType::None || item.tool != def.bestTool ||
        (item.toolTier != tier::Steel && item.toolTier != tier::Elemental))
        return area;
    // The radius around the target: steel gives 1, a square of 3 by 3. For elemental tools an
    // aoeSize of 5 gives 2, and an even size rounds down, so 4 acts like 3.
    const int r = item.toolTier == tier::Steel ? 1 : (aoeSize - 1) / 2;
    int normalAxis = 1;
    for (int i = 0; i < 3; ++i) {
        if (target.normal[i] != 0)
            normalAxis = i;
    }
    // a and b are the two axes that lie in the face that was hit. A hit on the top gives x and z,
    // and a hit on a side facing z gives x and y. With a zero normal the area lies flat.
    const int a = normalAxis == 0 ? 1 : 0;
    const int b = normalAxis == 2 ? 1 : 2;
    for (int u = -r; u <= r; ++u) {
        for (int v = -r; v <= r; ++v) {
            if (u == 0 && v == 0)
                continue;
            glm::ivec3 c = target.cell;
            c[a] += u;
            c[b] += v;
            if (BlockRegistry::get(world->getBlock(c.x, c.y, c.z)).bestTool == def.bestTool)
                area.push_back(c);
        }
    }
    return area;
}

// True means the break has been dealt with and breakAction must do nothing more, even if some
// cells were not allowed to go. The cells are collected in full before the first is removed, since
// the walk needs the tree still connected.
bool PlayerController::fellTree(const Input& input)
{
    const ItemId held = heldItem();
    if (held != items::LeafAxe || input.keyDown(kKeyLeftShift) || input.keyDown(kKeyRightShift) ||
        !grownTree(*world, target.cell))
        return false;
    for (const glm::ivec3& c : collectTree(*world, target.cell)) {
        if (canBreakInMode(player.mode, world->getBlock(c.x, c.y, c.z), held, dimension))
            destroyBlockAndNotify(c);
    }
    return true;
}

void PlayerController::breakAction(const Input& input)
{
    breakProgress = 0.0f;
    if (fellTree(input))
        return;
    const ItemId held = heldItem();
    const bool shift = input.keyDown(kKeyLeftShift) || input.keyDown(kKeyRightShift);
    const BlockId block = world->getBlock(target.cell.x, target.cell.y, target.cell.z);
    // Worked out while the target still stands, as the area depends on the target's block. The
    // neighbours are checked again one by one, because breakStep has tested only the target.
    const std::vector<glm::ivec3> area =
        shift ? std::vector<glm::ivec3>{target.cell} : breakArea(held, block);
    destroyBlockAndNotify(target.cell);
    for (size_t i = 1; i < area.size(); ++i) {
        const glm::ivec3& c = area[i];
        if (canBreakInMode(player.mode, world->getBlock(c.x, c.y, c.z), held, dimension))
            destroyBlockAndNotify(c);
    }
}

} // namespace tevak2
