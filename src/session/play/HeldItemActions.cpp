// What the item in hand does on a right click: bottles, soap, the test cube,
// the chisel tip, flint and steel, spawn eggs, buckets, balls, seeds, tools on
// blocks, thrown and shot items and the dimensional jumps. Eating and placing
// blocks stay with the controller's hands. Nothing is used up by a refused
// action; a client never changes the world itself.

#include "session/play/UseActions.h"
#include "collision/LiquidGun.h"
#include "session/play/UseCommon.h"

#include "audio/AudioManager.h"
#include "audio/SoundBank.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "block/SpawnEggs.h"
#include "game/progression/Achievements.h"
#include "server/GuestJobs.h"
#include "server/SaplingGrowth.h"
#include "server/WorldEdits.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "net/HeldShots.h"
#include "collision/Physics.h"
#include "dimension/Dimension.h"
#include "world/dynamics/ChiselCarving.h"
#include "world/structures/ScatlingLandmarks.h"
#include "world/dynamics/Flora.h"
#include "world/dynamics/FloraSystem.h"
#include "world/themed/GatewayFrames.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"
#include "level/LevelData.h"
#include "net/SessionRecords.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/VoroRadeveve.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Cooldown in the unit of c.now. The bucket flush and the dimensional jumps share it through
// c.state.travelReadyAt, so using one also holds back the other.
constexpr double kTravelCooldown = 1.0;
// Single bits OR-ed into c.level.journalSignals. This one is bit 29 and kArmourWashed is bit 25;
// the two literals differ by just one zero, so count the digits before changing either.
constexpr uint32_t kLatteBottled = 0x20000000u;
constexpr uint32_t kArmourWashed = 0x2000000u;
// Achievement number passed to unlockAchievement when a fire is lit; kThrower is its counterpart
// for a thrown pebble.
constexpr int kLighter = 44;
constexpr int kThrower = 21;
// Gameplay requests a client sends instead of spawning.
constexpr auto kGameplayPlaceBall = static_cast<net::GameplayActionKind>(9);
// First and last numeric EntityType values, both inclusive, that takesDungeonElement accepts. The
// test compares raw numbers, so renumbering that enum means changing these two as well.
constexpr uint8_t kFirstDungeonKind = 126;
constexpr uint8_t kLastDungeonKind = 128;
// The one y level at which an egg hatches inside DimId::Dungeon; spawnEgg refuses cells above or
// below it there.
constexpr int kMazeFloor = 61;
constexpr uint8_t kGunWaterMode = 5;

BlockId cellBlock(const UseContext& c, const glm::ivec3& cell)
{
    return c.dim.world.getBlock(cell.x, cell.y, cell.z);
}

// Callers test c.hit.hit earlier in the same condition or in a check before it, because the cell
// means nothing when the ray reached no block. Keep that order when adding an action.
BlockId hitBlock(const UseContext& c)
{
    return cellBlock(c, c.hit.cell);
}

bool isSpectating(const UseContext& c)
{
    return c.player.mode == GameMode::Spectator;
}

bool creative(const UseContext& c)
{
    return c.player.mode == GameMode::Creative;
}

glm::vec3 front(const UseContext& c)
{
    return c.player.camera.front();
}

bool solidAt(const UseContext& c, const glm::ivec3& cell)
{
    return BlockRegistry::get(cellBlock(c, cell)).solid;
}

float yawToward(const UseContext& c)
{
    return c.player.camera.yaw;
}

// The display name of the biome under a point of this dimension.
std::string biomeNameAt(UseContext& c, const glm::vec3& at)
{
    // Flooring matters for negative coordinates: x = -0.5 belongs to column -1, while a plain cast
    // would cut it to 0 and read the neighbouring column.
    const Biome b = c.dim.generator().biomeAt(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.z)));
    return WorldGen::biomeStats(b).name;
}

// A joined game's fill is the host's: it checks the liquid and the pack, takes
// a bucket's cell and grants the filled vessel, which this game shows.
bool askFill(UseContext& c, uint8_t vessel)
{
    // An unset callback and a refused request both leave this false and lead to the same message.
    // The function answers true in either case, so the press ends here and no local fill is tried.
    // The position sent is the centre of the hit cell.
    const bool asked =
        c.requestGameplay && c.requestGameplay(net::GameplayActionKind::FillVessel, ITEM_NONE, 0,
                                               glm::vec3(c.hit.cell) + 0.5f, c.player.camera.yaw, vessel, 0);
    if (!asked)
        use::say(c, "[MULTIPLAYER] The previous request is still pending.");
    return true;
}

// Guns and soap

// Only the gun's water mode bottles; in any other mode a sneaking press fires.
bool latteBottling(UseContext& c)
{
    // Every condition must hold, and a miss on any of them returns false so that the press stays
    // free for other uses. An empty supply of glass bottles counts as such a miss, without a
    // message.
    if (c.held() != items::LiquidDispersalGun || c.gunMode != kGunWaterMode || c.dimId() != DimId::Latte ||
        !c.sneak || !c.usePressed || !c.hit.hit || hitBlock(c) != BlockId::Water ||
        c.inventory.count(items::GlassBottle) == 0)
        return false;
    // A joined game's bottle counts when the host's answer fills it.
    if (c.client)
        return askFill(c, kLatteBottle);
    // The gun is in hand here, so the bottle is taken from the pack by its id, unlike glassBottle,
    // which spends the held stack.
    c.inventory.remove(items::GlassBottle, 1);
    c.inventory.addCollected(items::LatteWaterBottle, 1);
    c.level.journalSignals |= kLatteBottled;
    use::sound3D(c, SoundId::Splash, c.hit.cell, 0.5f);
    return true;
}

bool soap(UseContext& c)
{
    if (c.held() != items::Soap || !c.usePressed || isSpectating(c))
        return false;
    // The coat lives on the body; the level file takes it from there at saving.
    const bool wasCoated = c.player.lubricantCoat > 0.0f;
    // wasCoated was read before the coat is cleared below; it decides this journal bit and later
    // whether the soap had anything to do.
    if (wasCoated)
        c.level.journalSignals |= kArmourWashed;
    c.player.lubricantCoat = 0.0f;
    c.player.lubricated = false;
    c.level.armorLube = 0.0f;
    int washed = 0;
    if (c.hit.hit) {
        // A client counts the gel cells without writing them, so the same count drives the host
        // request, the spending and the message in both kinds of game.
        for (const glm::ivec3& cell : gelCellsAround(c.dim.world, c.hit.cell)) {
            if (!c.client)
                use::writeCell(c, cell, BlockId::Air, 0);
            ++washed;
        }
    }
    // A guest's wash is the host's: it washes its world and takes the soap out of the pack.
    if (washed > 0 && c.client)
        use::askHost(c, false, nullptr);
    // One call covers the whole wash, whether it cleared one cell or many. Washing only the coat
    // off leaves washed at 0 and never gets here.
    if (washed > 0)
        use::spendHeld(c);
    // Both must be missing for the refusal. With no gel nearby but a coat on the armour, the code
    // goes on to the splash and the success line.
    if (washed == 0 && !wasCoated) {
        use::say(c, "[SOAP] Nothing here needs washing.");
        return true;
    }
    use::sound(c, SoundId::Splash, 0.6f);
    use::say(c, "[SOAP] Squeaky clean. Your armour has its grip back.");
    return true;
}

// The test chambers

bool testCube(UseContext& c)
{
    // A client gets false here, so the cube is neither spawned nor spent by this function in a
    // joined game.
    if (c.held() != items::WeightedCube || !c.usePressed || !c.hit.hit || isSpectating(c) || c.client)
        return false;
    const glm::ivec3 cell = faceCell(c.hit);
    // A blocked cell answers true: the press is used up but the cube stays in hand, since spending
    // comes after the spawn.
    if (solidAt(c, cell) || !c.dim.entities)
        return true;
    // The entity stands at the middle of the cell, lifted slightly off its floor. Cell (3, 64, -2)
    // gives (3.5, 64.02, -1.5).
    Entity& e = c.dim.entities->spawn(EntityType::CrucibleCube, glm::vec3(cell) + glm::vec3(0.5f, 0.02f, 0.5f));
    e.yaw = yawToward(c);
    use::spendHeld(c);
    return true;
}

// Tools

bool chiselTip(UseContext& c)
{
    if (c.held() != items::Chisel || !c.usePressed)
        return false;
    // The offhand and the sneak key together decide the stroke. A chiselable block without
    // sneaking leaves the press to carving; with sneaking, or with no such block, the tip changes.
    const ItemId off = c.inventory.usableOffhand().id;
    // Only a block the chisel can add makes the press an adding stroke.
    const bool chiselable = off != ITEM_NONE && Chisel::chiselable(blockOfItem(off));
    if (chiselable && !c.sneak)
        return false; // adding bits belongs to the carving repeat
    // The tip advances before the text is built, so the message names the new size. Going from
    // index 1 to 2 prints 4x4x4.
    c.state.chiselTip = nextChiselTip(c.state.chiselTip);
    const int32_t n = chiselTipBits(c.state.chiselTip);
    std::string line = "[CHISEL] Tip: " + std::to_string(n) + "x" + std::to_string(n) + "x" + std::to_string(n) + " bits";
    if (!chiselable)
        line += ". Hold a block in your offhand to add bits.";
    use::say(c, line);
    return true;
}

// Fire, eggs, buckets on manure, Jade tools

bool flintAndSteel(UseContext& c)
{
    // Obsidian is left out, so a press on it falls through to the later actions of the group and
    // lights no plain fire.
    if (c.held() != items::FlintAndSteel || !c.usePressed || !c.hit.hit || hitBlock(c) == BlockId::Obsidian)
        return false;
    const glm::ivec3 cell = faceCell(c.hit);
    // The face cell's centre lies within a block beyond the face the ray reached.
    const bool builds = PlayerController::buildsInMode(c.player.mode, c.dimId());
    if (!validFireIgnition(c.dim.world, cell, c.player.eyePos(), c.held(), builds, c.player.reachDistance() + 1.0f))
        return false;
    // The block under the fire picks its state: a fire at y = 70 looks at y = 69 and becomes
    // persistent if that is Ashrock, otherwise it gets 0.
    const uint8_t state = cellBlock(c, cell - glm::ivec3(0, 1, 0)) == BlockId::Ashrock ? FireSystem::kPersistent : 0;
    if (c.client) {
        // A client only records the wish for a fire; the write and the burn schedule below belong
        // to the game that owns the world.
        c.edits.recordBlockEdit(c.dimId(), cell, BlockId::Fire, state, 0);
        return true;
    }
    use::writeCell(c, cell, BlockId::Fire, state);
    // Scheduling follows the write, so the cell already holds fire when its first tick is queued.
    if (c.dim.fire)
        c.dim.fire->schedule(cell, c.now);
    unlockAchievement(kLighter);
    return true;
}

// The maze mobs (126 to 128) hatch in the element the player picked.
bool takesDungeonElement(EntityType kind)
{
    const auto k = static_cast<uint8_t>(kind);
    return k >= kFirstDungeonKind && k <= kLastDungeonKind;
}

uint8_t dungeonElement(const UseContext& c)
{
    // Falls back to element 0 when the context has no controller to ask.
    return c.controller ? static_cast<uint8_t>(c.controller->dungeonSpawnElement()) : 0;
}

bool spawnEgg(UseContext& c)
{
    const ItemId held = c.held();
    if (!isSpawnEggItem(held) || !c.usePressed || !c.hit.hit)
        return false;
    const EntityType kind = entityForSpawnEgg(held);
    // COUNT stands for an egg with no mob. It has to be caught before the kind is sent to a host
    // or spawned, as it is not a real entity type.
    if (kind == EntityType::COUNT) {
        use::say(c, "[SPAWN EGG] This egg is empty.");
        return true;
    }
    const glm::ivec3 cell = faceCell(c.hit);
    const glm::vec3 at = glm::vec3(cell) + glm::vec3(0.5f, 0.05f, 0.5f);
    const bool dungeonKind = takesDungeonElement(kind);
    if (c.client) {
        // The host hatches it and takes the egg with its answer.
        if (c.requestGameplay)
            c.requestGameplay(net::GameplayActionKind::Summon, held, 1, at, yawToward(c), static_cast<uint8_t>(kind),
                              dungeonKind ? dungeonElement(c) : 0);
        use::say(c, "[SPAWN EGG] Asking the host to hatch this mob...");
        return true;
    }
    // Outside the dungeon this is true at once and the maze is never consulted. Inside, the cell
    // must lie on the maze floor and also pass validMobSpawnCell; a cell at y = 62 fails on height
    // alone.
    const bool mazeCell = c.dimId() != DimId::Dungeon ||
                          (cell.y == kMazeFloor && VoroRadeveve::validMobSpawnCell(c.dim.world, cell.x, cell.z));
    if (solidAt(c, cell) || !mazeCell || !c.dim.entities) {
        use::say(c, "[SPAWN EGG] No room to hatch that mob.");
        return true;
    }
    Entity& e = c.dim.entities->spawn(kind, at);
    // The half turn points the mob against the player's view direction, whereas cubes and balls
    // take the camera's yaw unchanged.
    e.yaw = yawToward(c) + 180.0f;
    if (dungeonKind)
        e.variant = dungeonElement(c);
    // Spent only after the spawn, so each refusal above leaves the egg in the stack.
    use::spendHeld(c);
    use::burst(c, glm::vec3(cell) + glm::vec3(0.5f), {0.9f, 0.9f, 0.7f}, 12);
    use::sound3D(c, SoundId::Place, cell, 0.65f);
    return true;
}

bool creativeBattery(UseContext& c)
{
    if (c.held() != items::CreativeBattery || !c.usePressed || !c.hit.hit)
        return false;
    // The refusal answers true rather than false, which keeps the other actions of the group from
    // trying the same press.
    if (!creative(c)) {
        use::say(c, "[CREATIVE BATTERY] This block is Creative-only.");
        return true;
    }
    const glm::ivec3 cell = faceCell(c.hit);
    // Passing false refuses liquid cells, so a battery cannot replace water, although a poured
    // bucket can.
    if (!takesPlacement(cellBlock(c, cell), false)) {
        use::say(c, "[CREATIVE BATTERY] No room to place the battery.");
        return true;
    }
    if (c.client) {
        c.edits.recordBlockEdit(c.dimId(), cell, BlockId::CreativeBatteryBlock, 0, 0);
        use::say(c, "[CREATIVE BATTERY] Asking the host to place the infinite source...");
        return true;
    }
    use::writeCell(c, cell, BlockId::CreativeBatteryBlock, 0);
    // An existing container in the cell is kept; an empty one is made only where none is stored.
    // This comes before the grid refresh, so the refresh finds both the block and its container.
    if (!c.dim.containers.get(cell))
        c.dim.containers.set(cell, {});
    PowerGrid::refreshConnections(c.dim.world, cell);
    use::say(c, "[CREATIVE BATTERY] Grid source online: 9,999,999 ELEN/tick.");
    return true;
}

bool flushBucket(UseContext& c)
{
    // The cooldown is tested along with the item. During it the press returns false and sets no
    // new waiting time.
    if (c.held() != items::Bucket || !c.usePressed || !c.hit.hit || c.now < c.state.travelReadyAt)
        return false;
    const BlockId block = hitBlock(c);
    const bool poop = c.dimId() == DimId::Poop;
    // In DimId::Poop the flush works on any hit block except water and lava, which are left for
    // buckets() to scoop up. Everywhere else it works on Manure alone.
    if (poop ? (block == BlockId::Water || block == BlockId::Lava) : block != BlockId::Manure)
        return false;
    // Set before the outcome is known, so a flush refused in DimId::Second or by c.travel also
    // waits. A press at 10.0 allows the next one from 11.0.
    c.state.travelReadyAt = c.now + kTravelCooldown;
    if (c.dimId() == DimId::Second) {
        use::say(c, "[POOP] The dimensional flush cannot open from The Second.");
        use::sound(c, SoundId::Hurt, 0.3f);
        return true;
    }
    use::sound(c, SoundId::Splash, 0.72f);
    // The way back keeps the player's x and z and sets the height to 92; the way out ignores the
    // position and goes to the fixed dock.
    const glm::vec3 arrival =
        poop ? glm::vec3(c.player.pos.x, 92.0f, c.player.pos.z) : Structures::scatlingDockArrival();
    const DimId target = poop ? DimId::Overworld : DimId::Poop;
    // With no travel callback, or when it declines, the press is still consumed but no arrival
    // line is shown.
    if (!c.travel || !c.travel(target, arrival))
        return true;
    const char* line = poop ? "[POOP] The bucket flushes you back to the Overworld."
                            : "[POOP] The manure liquefies into a dimensional flush.";
    // A joined player's flush is only asked: the line comes with the landing.
    if (c.client && c.afterLanding)
        c.afterLanding(target, line);
    else
        use::say(c, line);
    return true;
}

bool jadeTools(UseContext& c)
{
    if (!c.usePressed || !c.hit.hit || c.dimId() != DimId::Jade)
        return false;
    const BlockId block = hitBlock(c);
    if (c.held() == items::Saturator && c.inventory.usableOffhand().id == items::Berry &&
        (block == BlockId::LavenderMarble || block == BlockId::SakuraWood)) {
        // Only two blocks pass the test above, so the second branch is always Sakura wood. The
        // berry is not lost each time: uniform() * 5 is cut to an integer and must be 0, so a draw
        // of 0.1 costs the berry and 0.3, cut from 1.5 to 1, does not.
        const BlockId next = block == BlockId::LavenderMarble ? BlockId::SoftLavenderMarble : BlockId::RubberWood;
        // A joined game asks to use the block; the host converts it.
        if (c.client)
            use::askHost(c, false, nullptr);
        else
            use::writeCell(c, c.hit.cell, next, 0);
        // A joined game's berry is the host's draw: it takes the berry it used.
        if (!c.client && !creative(c) && c.dim.entities && static_cast<int>(c.dim.entities->uniform() * 5.0f) == 0)
            c.inventory.removeOne(Inventory::OFFHAND);
        use::sound(c, SoundId::Splash, 0.5f);
        use::say(c, block == BlockId::LavenderMarble ? "[SATURATOR] Berry extract softens the Lavender Marble."
                                                     : "[SATURATOR] The Sakura log vulcanizes into Rubber Wood.");
        return true;
    }
    // Tilling needs a hit on the top face; from the side the function falls through and returns
    // false.
    if (c.held() == items::FlintTiller && block == BlockId::SakuraGrass && c.hit.normal == glm::ivec3(0, 1, 0)) {
        if (c.client)
            use::askHost(c, false, nullptr);
        else
            use::writeCell(c, c.hit.cell, BlockId::TilledSakuraGrass, 0);
        use::sound3D(c, SoundId::BreakGrass, c.hit.cell, 0.55f);
        return true;
    }
    return false;
}

// Bottles and buckets

bool glassBottle(UseContext& c)
{
    if (c.held() != items::GlassBottle || !c.usePressed || !c.hit.hit || hitBlock(c) != BlockId::Water)
        return false;
    // Ordinary water gets an explanation and consumes the press, leaving the bottle empty.
    if (c.dimId() != DimId::Latte) {
        use::say(c, "[LATTE] That is only water. Latte water comes from the Liminal Latte sea.");
        return true;
    }
    if (c.client)
        return askFill(c, kLatteBottle);
    c.level.journalSignals |= kLatteBottled;
    use::spendHeld(c);
    c.inventory.addCollected(items::LatteWaterBottle, 1);
    use::sound3D(c, SoundId::Splash, c.hit.cell, 0.45f);
    return true;
}

// The bucket stack in hand becomes `next` (one of a stack of buckets splits off).
void swapBucket(UseContext& c, ItemId next)
{
    // This is a reference to the real slot, so assigning to it changes the inventory directly.
    ItemStack& held = c.heldStack();
    // Creative keeps the bucket it holds, full or empty, and gains no second one.
    if (creative(c))
        return;
    if (held.count <= 1) {
        held = ItemStack(next, 1);
        return;
    }
    // From three empty buckets, filling one leaves two in hand and adds one full bucket to the
    // pack. A lone bucket was replaced in its own slot above. Pouring uses the same path the other
    // way round.
    --held.count;
    c.inventory.addCollected(next, 1);
}

// Water poured into a built frame: a lumenite frame stays dark (its way lies
// elsewhere), a lapis frame lights up as a Zodazed gateway.
void gatewayFrames(UseContext& c, const glm::ivec3& cell)
{
    const DimId dim = c.dimId();
    // This message does not end the function: the lapis test below still runs for the same cell.
    if (dim == DimId::Overworld && !cirrusPortalInterior(c.dim.world, cell).empty())
        use::say(c, "[LIMINAL LATTE] The lumenite frame stays dark. The way to Liminal Latte is a gateway somewhere in "
                    "THE ZODAZED.");
    if (dim != DimId::Overworld && dim != DimId::Zodazed)
        return;
    // The whole interior is collected before the first portal block is written, so the writes
    // cannot disturb the search for the frame.
    const std::vector<glm::ivec3> inside = zodazedPortalInterior(c.dim.world, cell);
    if (inside.empty())
        return;
    for (const glm::ivec3& p : inside) {
        if (c.client)
            c.edits.recordBlockEdit(dim, p, BlockId::ZodazedPortal, 0, 0);
        else
            use::writeCell(c, p, BlockId::ZodazedPortal, 0);
    }
    use::say(c, "[THE ZODAZED] The lapis frame floods with blue light.");
}

bool buckets(UseContext& c)
{
    const ItemId held = c.held();
    if (!c.usePressed || !c.hit.hit)
        return false;
    const BlockId block = hitBlock(c);
    if (held == items::Bucket && (block == BlockId::Water || block == BlockId::Lava)) {
        // The client leaves before the cell or the bucket changes, since the host grants the
        // filled vessel.
        if (c.client)
            return askFill(c, block == BlockId::Water ? kWaterBucket : kLavaBucket);
        // The source is removed first and the surroundings are scheduled afterwards, so
        // neighbouring fluid reacts to the emptied cell.
        use::writeCell(c, c.hit.cell, BlockId::Air, 0);
        if (c.dim.fluid)
            c.dim.fluid->scheduleAround(c.hit.cell, c.now);
        // Uses the block read before the cell was cleared; calling hitBlock again here would find
        // Air and choose the lava bucket.
        swapBucket(c, block == BlockId::Water ? items::WaterBucket : items::LavaBucket);
        return true;
    }
    if (held != items::WaterBucket && held != items::LavaBucket)
        return false;
    const glm::ivec3 cell = faceCell(c.hit);
    // Passing true lets a bucket be poured into a cell that already holds a replaceable liquid.
    if (!takesPlacement(cellBlock(c, cell), true))
        return false;
    const BlockId fluid = held == items::WaterBucket ? BlockId::Water : BlockId::Lava;
    if (c.client) {
        c.edits.recordBlockEdit(c.dimId(), cell, fluid, 0, 0);
    } else {
        use::writeCell(c, cell, fluid, 0);
        if (c.dim.fluid)
            c.dim.fluid->scheduleAround(cell, c.now);
    }
    // Pouring swaps the bucket on a client too, unlike filling, where the client returned earlier.
    // The fluid was chosen before this, so the gateway test below is not affected by the changed
    // hand.
    swapBucket(c, items::Bucket);
    if (fluid == BlockId::Water)
        gatewayFrames(c, cell);
    use::sound3D(c, SoundId::Place, cell, 0.55f);
    return true;
}

// Balls

bool balls(UseContext& c)
{
    const ItemId held = c.held();
    const bool physics = held == items::PhysicsBall;
    // The range test relies on the softbody item ids from SoftbodyI to SoftbodyL being
    // consecutive; an unrelated id placed between them would be taken for a ball.
    const bool soft = held == items::SoftbodyBall || (held >= items::SoftbodyI && held <= items::SoftbodyL);
    if ((!physics && !soft) || !c.usePressed || !c.hit.hit)
        return false;
    const EntityType kind = physics ? EntityType::PhysicsBall : EntityType::SoftbodyBall;
    const glm::ivec3 cell = faceCell(c.hit);
    const glm::vec3 at = glm::vec3(cell) + glm::vec3(0.5f, 0.05f, 0.5f);
    if (c.client) {
        // The host places the ball and takes the item with its answer.
        if (c.requestGameplay)
            c.requestGameplay(kGameplayPlaceBall, held, 1, at, yawToward(c), static_cast<uint8_t>(kind), 0);
        use::sound3D(c, SoundId::Place, cell, 0.65f);
        return true;
    }
    if (!c.dim.entities)
        return true;
    Entity& e = c.dim.entities->spawn(kind, at);
    e.yaw = yawToward(c);
    // The item decides the shape, which travels on the entity as its variant. Physics balls keep
    // the variant they were spawned with.
    if (soft)
        e.variant = softbodyItemShape(held);
    use::spendHeld(c);
    use::sound3D(c, SoundId::Place, cell, 0.65f);
    return true;
}

// Throwing, shooting, dashing and jumping between worlds

bool dimensionalJumps(UseContext& c)
{
    const ItemId held = c.held();
    // Parsed as a press with one of two items and the cooldown over. Because the first call sets
    // the cooldown, the same press cannot jump there and straight back.
    if (!c.usePressed || (held != items::RetroWeed && held != items::HappyBobDimensionalGun) ||
        c.now < c.state.travelReadyAt)
        return false;
    c.state.travelReadyAt = c.now + kTravelCooldown;
    const glm::vec3 at = c.player.pos;
    if (held == items::RetroWeed) {
        // True means the player is in the item's own world and goes back to the Overworld.
        // Standing at (12, 70, -5) in Weed leads to (12, 92, -5) in the Overworld; from any other
        // dimension the target is Weed at height 86.
        const bool home = c.dimId() == DimId::Weed;
        use::travelTo(c, home ? DimId::Overworld : DimId::Weed, {at.x, home ? 92.0f : 86.0f, at.z});
        use::sound(c, SoundId::Pickup, 0.75f);
    } else {
        const bool home = c.dimId() == DimId::RevavAri;
        use::travelTo(c, home ? DimId::Overworld : DimId::RevavAri, {at.x, home ? 92.0f : 88.0f, at.z});
        use::sound(c, SoundId::RevavariBlast, 0.9f);
        use::sound(c, SoundId::PortalWhoosh, 0.55f);
    }
    return true;
}

bool tailless(UseContext& c)
{
    // Needs ground contact, so the leap cannot be repeated in mid-air, and a controller, which
    // does the launching.
    if (c.held() != items::FoxbladeSword || !c.usePressed || !c.player.onGround || !c.controller)
        return false;
    c.controller->launchTailless(15.5f);
    use::sound(c, SoundId::Pickup, 0.65f);
    return true;
}

// The projectile kinds the host launches for a joined game's held weapons.
enum : uint8_t { kShotArrow = 0, kShotPebble = 1, kShotTwilight = 2, kShotMint = 3 };

// A shot starts here, or as a joined game's request for the host to launch it.
void launch(UseContext& c, uint8_t kind, const glm::vec3& from, const glm::vec3& vel)
{
    // The kind is sent to the host as a plain number, and ranged() uses the same numbers to index
    // net::kHeldShots. Reordering the enum would therefore change both.
    if (c.client) {
        if (c.sendShot)
            c.sendShot(kind, from, vel, 1.0f);
        return;
    }
    EntityManager* em = c.dim.entities.get();
    if (em == nullptr)
        return;
    const uint8_t owner = 0;
    // The mint volley is the default branch, so a new shot kind without a case of its own would
    // fly as one.
    switch (kind) {
    case kShotArrow: em->spawnArrow(from, vel, owner, 0, 1.0f, false).playerShot = true; break;
    case kShotPebble: em->spawnPebble(from, vel, owner, 1.0f, false); break;
    case kShotTwilight: em->spawnTwilightShard(from, vel, owner, 1.0f); break;
    default: em->spawnMintVolley(from, vel, owner, 1.0f); break;
    }
}

// Shots and throws.
bool ranged(UseContext& c)
{
    const ItemId held = c.held();
    if (!c.usePressed)
        return false;
    // Eye and direction are taken once for all weapons. Each shot starts a little ahead of the eye
    // along the view, and its speed comes from the shared net::kHeldShots table.
    const glm::vec3 eye = c.player.eyePos();
    const glm::vec3 dir = front(c);
    if (held == items::DuskSword) {
        // Too early a press returns false before anything is stamped, so hurried clicks do not
        // prolong the wait.
        if (c.now - c.state.lastDuskShot < net::kHeldShots[kShotTwilight].interval)
            return false;
        c.state.lastDuskShot = c.now;
        launch(c, kShotTwilight, eye + dir * 0.65f, dir * net::kHeldShots[kShotTwilight].speed);
        use::sound(c, SoundId::BowShoot, 0.58f);
        use::burst(c, eye + dir, {0.7f, 0.5f, 1.0f}, 10);
        return true;
    }
    if (held == items::MintSpear) {
        // Every weapon has its own timestamp, so firing the bow does not delay the spear.
        if (c.now - c.state.lastSpearThrow < net::kHeldShots[kShotMint].interval)
            return false;
        c.state.lastSpearThrow = c.now;
        launch(c, kShotMint, eye + dir * 0.75f, dir * net::kHeldShots[kShotMint].speed);
        use::sound(c, SoundId::BowShoot, 0.52f);
        return true;
    }
    if (held == items::Bow) {
        if (c.now - c.state.lastBowShot < net::kHeldShots[kShotArrow].interval)
            return false;
        c.state.lastBowShot = c.now;
        launch(c, kShotArrow, eye + dir * 0.75f, dir * net::kHeldShots[kShotArrow].speed);
        use::sound(c, SoundId::BowShoot, 0.65f);
        return true;
    }
    if (held == items::Pebble) {
        if (c.now - c.state.lastPebble < net::kHeldShots[kShotPebble].interval)
            return false;
        c.state.lastPebble = c.now;
        launch(c, kShotPebble, eye + dir * 0.5f, dir * net::kHeldShots[kShotPebble].speed);
        c.player.gainStat(StatKind::Attack, 0.12f);
        // The host answers no throw: the pebble thrown is gone either way.
        use::spendHeld(c);
        unlockAchievement(kThrower);
        use::sound(c, SoundId::BowShoot, 0.5f);
        return true;
    }
    return false;
}

bool foxTail(UseContext& c)
{
    if (c.held() != items::FoxTail || !c.usePressed || c.now - c.state.lastDash < 0.45)
        return false;
    c.state.lastDash = c.now;
    // Dropping the vertical part and normalising gives the same push whether the player looks
    // level or steeply up. Looking straight up leaves almost no length, and the check below then
    // avoids dividing by zero, so the dash only lifts.
    glm::vec3 flat(front(c).x, 0.0f, front(c).z);
    if (glm::length(flat) > 1e-4f)
        flat = glm::normalize(flat);
    // The horizontal push adds to the current speed, but the lift is only a minimum: a fall of -3
    // becomes 5.5, while a rise of 7 stays 7.
    c.player.vel.x += flat.x * 8.0f;
    c.player.vel.z += flat.z * 8.0f;
    c.player.vel.y = std::max(c.player.vel.y, 5.5f);
    // Taking the larger value means a dash never shortens a timer that is already running longer.
    if (c.dashTimer)
        *c.dashTimer = std::max(*c.dashTimer, 8.0f);
    c.player.gainStat(StatKind::Speed, 0.5f);
    // The counter rises before the test: the first dash gives 1 and costs nothing, the second
    // gives 2 and spends a tail, so one tail serves two dashes.
    if (++c.state.dashes % 2 == 0)
        use::spendHeld(c);
    use::sound(c, SoundId::Pickup, 0.55f);
    return true;
}

// Torches, seeds, paths, cages

bool stickOnTorch(UseContext& c)
{
    // A torch that is already TorchLit does not match, so a second press on it spends no further
    // stick.
    if (c.held() != items::Stick || !c.usePressed || !c.hit.hit || hitBlock(c) != BlockId::Torch)
        return false;
    if (c.client)
        c.edits.recordBlockEdit(c.dimId(), c.hit.cell, BlockId::TorchLit, 0, 0);
    else
        use::writeCell(c, c.hit.cell, BlockId::TorchLit, c.dim.world.getBlockState(c.hit.cell.x, c.hit.cell.y,
                                                                                    c.hit.cell.z));
    use::spendHeld(c);
    use::sound3D(c, SoundId::Place, c.hit.cell, 0.7f);
    return true;
}

// Plants the crop in the cell and uses one seed.
bool plant(UseContext& c, const glm::ivec3& cell, BlockId crop)
{
    // Returns false before anything is written or spent, which lets the callers choose between a
    // message and passing the press on. Liquid cells are refused.
    if (!takesPlacement(cellBlock(c, cell), false))
        return false;
    if (c.client)
        c.edits.recordBlockEdit(c.dimId(), cell, crop, 0, 0);
    else
        use::writeCell(c, cell, crop, 0);
    use::spendHeld(c);
    use::sound3D(c, SoundId::Place, cell, 0.55f);
    return true;
}

bool seeds(UseContext& c)
{
    const ItemId held = c.held();
    if (!c.usePressed || !c.hit.hit)
        return false;
    const BlockId block = hitBlock(c);
    const glm::ivec3 above = c.hit.cell + glm::ivec3(0, 1, 0);
    if ((held == items::BerrySeeds || held == items::GoldenAppleSeeds) && c.dimId() == DimId::Jade) {
        if (block != BlockId::TilledSakuraGrass) {
            use::say(c, "[JADE FARMING] These seeds need tilled Sakura Grass.");
            return true;
        }
        // The result of plant() is not used: in the Jade dimension the press ends here even when
        // the cell above is taken, and in that case no seed is spent.
        plant(c, above, held == items::BerrySeeds ? BlockId::BerrySapling : BlockId::GoldwoodSapling);
        return true;
    }
    if (held == items::SweetPotatoSeeds) {
        // The soil test comes first, so plant() never runs on other ground. A false answer hands
        // the press to the next action of the group.
        const bool soil = block == BlockId::Grass || block == BlockId::Dirt || block == BlockId::OhioGrass ||
                          block == BlockId::CursedDirt || block == BlockId::Manure;
        return soil && plant(c, faceCell(c.hit), BlockId::SweetPotatoCrop0);
    }
    if (held == items::GarlicSeeds) {
        // The short circuit plants only on Sakura Grass. The line appears both for the wrong
        // ground and for an occupied cell above it.
        if (block != BlockId::SakuraGrass || !plant(c, above, BlockId::GarlicCrop))
            use::say(c, "[GARLIC] Garlic only grows on Sakura Grass.");
        return true;
    }
    return false;
}

bool boneMeal(UseContext& c)
{
    if (c.held() != items::BoneMeal || !c.usePressed || !c.hit.hit)
        return false;
    // Stays an empty function when the dimension has no c.dim.cm. Otherwise it holds a plain
    // pointer to the dimension's generator, so it must not outlive that generator.
    std::function<Biome(int, int)> biomeAtActive;
    if (c.dim.cm) {
        const WorldGen* gen = &c.dim.generator();
        biomeAtActive = [gen](int x, int z) { return gen->biomeAt(x, z); };
    }
    // The clock in thousandths is mixed with the world seed, so repeated uses vary: 12.345
    // contributes 12345. Going through a 64-bit integer lets large times wrap, where converting an
    // oversized double straight to 32 bits would be undefined.
    const uint32_t seed = c.worldSeed ^ static_cast<uint32_t>(static_cast<int64_t>(c.now * 1000.0));
    Flora::TickOutput out;
    // When nothing can grow, the meal is kept and the press passes on to shovelPath.
    if (!Flora::applyBoneMeal(c.dim.world, c.hit.cell, biomeAtActive, seed, out))
        return false;
    // The same seed goes along, so any tree grown from this output uses the value the flora step
    // was given.
    applyBoneMealOutput(c, out, seed);
    use::spendHeld(c);
    use::sound3D(c, SoundId::Place, c.hit.cell, 0.5f);
    return true;
}

bool shovelPath(UseContext& c)
{
    const ItemId held = c.held();
    // ITEM_NONE is ruled out before the registry lookup, so an empty hand is never looked up as a
    // tool.
    if (!c.usePressed || !c.hit.hit || held == ITEM_NONE || ItemRegistry::get(held).tool != ToolType::Shovel)
        return false;
    const BlockId block = hitBlock(c);
    // DirtPath is not in this list, so a finished path is not worked again.
    if (block != BlockId::Grass && block != BlockId::Dirt && block != BlockId::CoarseDirt && block != BlockId::Podzol)
        return false;
    const glm::ivec3 above = c.hit.cell + glm::ivec3(0, 1, 0);
    // Only a plant rooted in the ground goes with it; a torch or a wire on it stays.
    const bool rooted = Flora::isRootedPlant(cellBlock(c, above));
    if (c.client) {
        use::askHost(c, false, nullptr); // the host makes the path
    } else {
        use::writeCell(c, c.hit.cell, BlockId::DirtPath, 0);
        if (rooted)
            use::writeCell(c, above, BlockId::Air, 0);
    }
    if (c.audio)
        c.audio->play3D(SoundBank::breakFor(SfxMaterial::Dirt), glm::vec3(c.hit.cell) + glm::vec3(0.5f), 0.55f);
    return true;
}

bool cagedAnimal(UseContext& c)
{
    // A reference to the slot itself, because the release below replaces the stack in place.
    ItemStack& held = c.heldStack();
    if (held.id != items::AnimalCage || !c.usePressed || !c.hit.hit || !held.hasCagedAnimal())
        return false;
    const glm::vec3 at = glm::vec3(faceCell(c.hit)) + glm::vec3(0.5f, 0.05f, 0.5f);
    if (c.client) {
        // One release at a time: the cage empties when the host's answer comes.
        if (c.requestCageRelease && !c.requestCageRelease(at, held.caged)) {
            use::say(c, "[CAGE] Waiting for the host to finish the current release.");
            return true;
        }
        use::say(c, "[CAGE] Asking the host to release this animal...");
        return true;
    }
    // The same room the host asks of a guest's release: the animal's own body.
    const glm::vec3 box = EntityManager::cagedAnimalSize(held.caged);
    // The order matters: releaseAnimal does the actual release, so it runs only after the entity
    // manager exists and the animal's box is found free. Any failure keeps the animal in the cage.
    if (!c.dim.entities || Physics::boxCollides(c.dim.world, AABB::fromFeet(at, box)) ||
        !c.dim.entities->releaseAnimal(held.caged, at)) {
        use::say(c, "[CAGE] There is not enough room to release this animal.");
        return true;
    }
    // The cage stays behind, empty; Creative keeps the animal in its cage.
    if (!creative(c))
        held = ItemStack(items::EmptyAnimalCage, 1);
    use::say(c, std::string("[CAGE] Animal released in ") + biomeNameAt(c, at));
    return true;
}

} // namespace

// Runs the actions of one group in turn. True means the press was dealt with, which includes
// refusals with a message; false means no action of the group claimed it. Since || stops at the
// first true, one press triggers at most one action.
bool heldItemAction(UseContext& c, ItemGroup group)
{
    switch (group) {
    case ItemGroup::Latte:
        return latteBottling(c);
    case ItemGroup::Soap:
        return soap(c);
    case ItemGroup::TestCube:
        return testCube(c);
    case ItemGroup::ChiselTip:
        return chiselTip(c);
    case ItemGroup::Farming:
        // The flush belongs to this group while scooping belongs to Liquids, though both use the
        // empty bucket. The block tests inside flushBucket keep the two apart.
        return flintAndSteel(c) || creativeBattery(c) || spawnEgg(c) || flushBucket(c) || jadeTools(c);
    case ItemGroup::RetroWeed:
        // dimensionalJumps accepts two items, so the item is checked here as well; otherwise the
        // gun from the Throwing group would also jump from this one.
        return c.held() == items::RetroWeed && dimensionalJumps(c);
    case ItemGroup::Tailless:
        return tailless(c);
    case ItemGroup::Liquids:
        return glassBottle(c) || buckets(c);
    case ItemGroup::Balls:
        return balls(c);
    case ItemGroup::Throwing:
        return (c.held() == items::HappyBobDimensionalGun && dimensionalJumps(c)) || ranged(c) || foxTail(c);
    case ItemGroup::Growing:
        return stickOnTorch(c) || seeds(c) || boneMeal(c) || shovelPath(c);
    case ItemGroup::Cage:
        return cagedAnimal(c);
    }
    return false;
}

// Turns the flora step's proposals into world changes. Edits and crop stages go through put on
// both sides, while full trees are grown only by the game that owns the world.
void applyBoneMealOutput(UseContext& c, const Flora::TickOutput& out, uint32_t seed)
{
    const auto put = [&c](const glm::ivec3& cell, BlockId block, uint8_t state) {
        if (c.client)
            c.edits.recordBlockEdit(c.dimId(), cell, block, state, 0);
        else
            use::writeCell(c, cell, block, state);
    };
    // An edit is applied only if its cell still holds the block it was planned against. If an
    // earlier edit in the list has changed that cell, the later one is skipped.
    for (const Flora::Edit& e : out.edits)
        if (c.dim.world.getBlock(e.pos.x, e.pos.y, e.pos.z) == e.expect)
            put(e.pos, e.block, 0);
    // A crop keeps its block and only its state moves to the new stage, so the current block is
    // read back and written again.
    for (const auto& [pos, stage] : out.cropGrown)
        put(pos, c.dim.world.getBlock(pos.x, pos.y, pos.z), stage);
    if (c.client) {
        if (!out.readyTrees.empty())
            use::askHost(c, false, nullptr); // the host grows the tree
        return;
    }
    // growSapling has already changed the world when it returns its cells, so what remains is to
    // remesh, relight and record each one, not to write it.
    for (const auto& [pos, sapling] : out.readyTrees)
        for (const glm::ivec3& cell : growSapling(c.dim.world, pos, sapling, seed)) {
            use::remeshAround(c, cell);
            // The shift turns block coordinates into 16-wide chunk coordinates and rounds down for
            // negatives: 35 gives 2 and -1 gives -1, where dividing by 16 would give 0.
            c.dim.world.queueRelight({cell.x >> 4, cell.z >> 4});
            // Block and state are read back from the world, so the record holds what the tree
            // really left in that cell.
            c.edits.recordBlockEdit(c.dimId(), cell, c.dim.world.getBlock(cell.x, cell.y, cell.z),
                                    c.dim.world.getBlockState(cell.x, cell.y, cell.z), 0);
        }
}

glm::ivec3 faceCell(const RaycastHit& hit)
{
    // The normal points out of the face that was hit, so this is the neighbouring cell on the
    // player's side. Hitting the top of (4, 64, 4) gives (4, 65, 4).
    return hit.cell + hit.normal;
}

uint8_t nextChiselTip(uint8_t index)
{
    // Cycles through 0, 1, 2, 3 and back to 0. The 4 must match the mask in chiselTipBits.
    return static_cast<uint8_t>((index + 1) % 4);
}

int32_t chiselTipBits(uint8_t index)
{
    // Indexes 0 to 3 give edges of 1, 2, 4 and 8 bits. The mask keeps a larger stored index in
    // range: 5 is read as 1 and gives 2.
    return 1 << (index & 3);
}

bool takesPlacement(BlockId block, bool allowLiquid)
{
    // Air is always free and needs no registry entry to say so.
    if (block == BlockId::Air)
        return true;
    const BlockDef& def = BlockRegistry::get(block);
    // A block must be replaceable in either case; allowLiquid only decides whether a replaceable
    // liquid counts too. Water defined as replaceable would take a poured bucket but not a seed.
    return def.replaceable && (allowLiquid || !def.liquid);
}

} // namespace tevak2
