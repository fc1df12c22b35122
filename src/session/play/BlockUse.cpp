// What using a block does: doors, currents, beds, the sewer stations, the Jade
// gate, the yoga-ball bucket, campfires, and every container and machine that
// opens a screen. A client asks the host with the block's own state plus the
// use flag and shows the row's client line; the host or a single player
// changes the world at once, records the edit and refreshes light and mesh.

#include "session/play/UseActions.h"
#include "session/play/UseCommon.h"

#include "audio/AudioManager.h"
#include "world/SoundId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ZodazedFlow.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "server/DeathPlaces.h"
#include "server/GuestEdits.h"
#include "server/GuestGifts.h"
#include "server/GuestJobs.h"
#include "server/WorldEdits.h"
#include "entity/Player.h"
#include "game/sidemodes/LunarRelics.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "collision/Physics.h"
#include "world/Bed.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Fluid.h"
#include "world/machines/Campfire.h"
#include "world/machines/JadeMachines.h"
#include "level/LevelData.h"
#include "net/SessionRecords.h"
#include "world/machines/PoweredMachines.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/themed/SchoolDoor.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

using use::askHost;
using use::hitBlock;
using use::hitState;

// Added to c.now to give c.state.travelReadyAt, which the Jade gate and the yoga-ball trip share,
// so a trip by either one holds back the other too. A gate used at 10.0 sets 11.0, and a use at
// 10.4 is not taken.
constexpr double kTravelCooldown = 1.0;

// What a block hands a joined player is the host's to hand: its game asks with
// the block's cell and the outcome, and the answer brings the stacks.
void askBlockGift(UseContext& c, net::BlockGiftOutcome outcome, const glm::ivec3& cell, const char* line)
{
    // The left test keeps an unset callback from being called, and both that case and a refused
    // request end in the [HOST] line. The request carries the middle of the cell, so cell (4, 64,
    // -2) is sent as (4.5, 64.5, -1.5), and the outcome travels as one byte.
    const bool asked = c.requestGameplay &&
                       c.requestGameplay(net::GameplayActionKind::BlockGift, ITEM_NONE, 0,
                                         glm::vec3(cell) + glm::vec3(0.5f), 0.0f, static_cast<uint8_t>(outcome), 0);
    use::say(c, asked ? line : "[HOST] The host could not be asked yet; use it again.");
}

// Story props

bool crucibleLabsPedestal(UseContext& c)
{
    // A spectator gets false here, so the pedestal neither gives nor answers and the use stays
    // open to whatever the caller tries next.
    if (hitBlock(c) != BlockId::CruciblePedestal || c.player.mode == GameMode::Spectator)
        return false;
    // The count is tested before the client branch, so a joined player who already carries the
    // device sends no request. It also keeps a second use from handing out a second device.
    if (c.inventory.count(items::PortalGun) > 0) {
        use::say(c, "[CRUCIBLE LABS] You already carry a handheld portal device.");
        return true;
    }
    if (c.client) {
        askBlockGift(c, net::BlockGiftOutcome::CrucibleDevice, c.hit.cell,
                     "[CRUCIBLE LABS] Asking the host for the portal device...");
        return true;
    }
    c.inventory.addCollected(items::PortalGun, 1);
    use::sound(c, SoundId::CrucibleEquip, 0.8f);
    use::burst(c, glm::vec3(c.hit.cell) + glm::vec3(0.5f, 1.0f, 0.5f), {0.4f, 0.7f, 1.0f}, 30);
    use::say(c, kDeviceLine);
    // The loan mark is set only while the labs are unfinished. Once crucibleComplete is true the
    // pedestal still gives a device, but crucibleLoanerOut is left as it was.
    if (!c.level.crucibleComplete) {
        c.level.crucibleLoanerOut = true;
        use::say(c, kDeviceLoanLine);
    }
    return true;
}

// Reading the inscription changes no block and asks no host: it marks the Forge target as
// discovered in this game's own level data and prints two lines. The mark is OR-ed in, so reading
// it again changes nothing and the other targets' bits stay.
bool forgeInscription(UseContext& c)
{
    if (hitBlock(c) != BlockId::ForgeInscription)
        return false;
    c.level.guidance.discovered |= 1u << static_cast<int>(ArkProgression::Target::Forge);
    use::say(c, "[FORGE] Bring four diamonds. The cache holds a Fire Ant and four Inferno bricks. Repair this broken "
                "forge at a crafting table and carry it with you.");
    use::say(c, "[FORGE] Steel tools first. Then two wailer tears, six emberkin rods and sixteen Inferno bricks make "
                "the Inferno shard. Use the return warp to leave.");
    return true;
}

// Doors, currents, beds

bool doorOverlapsPlayer(const UseContext& c, const glm::ivec3& cell, uint8_t state)
{
    // The body box is built from the feet position and the player's size, then tested against the
    // boxes the physics gives for the passed state. The door's stored state is not read, so the
    // caller can ask about a position the door has not taken yet.
    const AABB body = AABB::fromFeet(c.player.pos, c.player.size);
    AABB boxes[Physics::kMaxBlockBoxes];
    const int n = Physics::blockCollisionBoxes(BlockId::ZodazedSchoolDoor, state, cell, boxes);
    for (int i = 0; i < n; ++i)
        if (boxes[i].intersects(body))
            return true;
    return false;
}

// Toggles a two-block door from either half. The lower cell is worked out first, so both halves
// can be tested and remeshed whichever one was hit. A door blocked by the player still returns
// true: the use is taken, nothing moves, and no later handler acts on the same press.
bool schoolDoor(UseContext& c)
{
    if (hitBlock(c) != BlockId::ZodazedSchoolDoor)
        return false;
    const uint8_t state = hitState(c);
    const glm::ivec3 lower = (state & SchoolDoor::kUpper) ? c.hit.cell - glm::ivec3(0, 1, 0) : c.hit.cell;
    // XOR flips only the open bit, so the other bits of the state carry over into the tested
    // position.
    const uint8_t toggled = static_cast<uint8_t>(state ^ SchoolDoor::kOpen);
    // Swinging through the player would trap them: the door stays.
    for (int half = 0; half < 2; ++half) {
        // Each half is tested in both the present and the toggled position, four tests in all, and
        // one overlap is enough to stop. This runs before the client branch, so a joined player
        // standing in the door sends no request.
        const glm::ivec3 cell = lower + glm::ivec3(0, half, 0);
        if (doorOverlapsPlayer(c, cell, state) || doorOverlapsPlayer(c, cell, toggled))
            return true;
    }
    if (c.client) {
        askHost(c, false, nullptr);
        return true;
    }
    // Sound and remeshing depend on the edit reporting success. Both halves are remeshed, because
    // the visible change covers two cells and the hit cell is only one of them.
    if (c.edits.setSchoolDoorOpen(c.hit.cell, (state & SchoolDoor::kOpen) == 0)) {
        use::remeshAround(c, lower);
        use::remeshAround(c, lower + glm::ivec3(0, 1, 0));
        use::sound3D(c, SoundId::Place, lower, 0.45f);
    }
    return true;
}

// Turns a current block to its next direction. Block kind and upper state bits are written back as
// they were; only the direction in the low three bits moves on. A client sends the request without
// a line of its own and leaves the cell alone.
bool currentBlock(UseContext& c)
{
    const BlockId block = hitBlock(c);
    if (block != BlockId::ZodazedFall && block != BlockId::CompactZodazedFall)
        return false;
    const uint8_t state = hitState(c);
    const uint8_t next = nextCurrentFacing(state);
    if (c.client) {
        askHost(c, false, nullptr);
        return true;
    }
    use::writeCell(c, c.hit.cell, block, next);
    // The fluid around the cell is scheduled after the new state is written, so that its update
    // works from the new direction. A dimension without a fluid simulation skips this.
    if (c.dim.fluid)
        c.dim.fluid->scheduleAround(c.hit.cell, c.now);
    // The direction name is looked up with the low three bits of next, which nextCurrentFacing
    // keeps within 0 to 5.
    use::say(c, std::string("[CURRENT] ") + ZodazedFlow::directionName[next & 7] +
                    (block == BlockId::ZodazedFall ? " | 8 blocks/second" : " | 32 blocks/second") +
                    " | Use again to change direction.");
    use::sound3D(c, SoundId::Place, c.hit.cell, 0.35f);
    return true;
}

// Sets the spawn point and, on an Overworld night, skips to morning. The spawn goes into the same
// campfireSpawn fields that a lit campfire writes, so whichever was used last is where the player
// respawns. The foot cell is stored whichever half was hit, so both halves give the same spawn.
bool bed(UseContext& c)
{
    if (hitBlock(c) != BlockId::Bed)
        return false;
    const glm::ivec3 foot = Bed::foot(c.hit.cell, hitState(c));
    // The rule the respawn checks: a bed it would refuse is never promised.
    bool whole = false;
    if (!spawnAnchorUsable(c.dim.world, foot, whole)) {
        use::say(c, "[BED] Spawn not set: the two blocks above this bed must be clear.");
        return true;
    }
    c.level.campfireSpawnValid = true;
    c.level.campfireSpawnDim = static_cast<int32_t>(c.dimId());
    c.level.campfireSpawnX = foot.x;
    c.level.campfireSpawnY = foot.y;
    c.level.campfireSpawnZ = foot.z;
    // Without a clock the time counts as 0.5. The dimension test in the next line means that night
    // is never true outside the Overworld, whatever the clock says.
    const float time = c.timeOfDay ? *c.timeOfDay : 0.5f;
    const bool night = c.dimId() == DimId::Overworld && bedNight(time);
    // The host keeps where a guest wakes: it hears of every bed used, in any world.
    if (c.client && !night)
        askHost(c, false, nullptr);
    // A client sends one request per accepted bed. By day or in another world it went out silently
    // above; on an Overworld night that one is skipped and the request here carries the line about
    // morning. Moving either call without the other would send two requests or none.
    if (c.dimId() != DimId::Overworld) {
        use::say(c, "[BED] Spawn set. Sleep only skips night in the Overworld.");
    } else if (!night) {
        use::say(c, "[BED] Spawn set. You can sleep here when night falls.");
    } else if (c.client) {
        askHost(c, false, "[BED] Spawn set. Asking the host to skip to morning.");
    } else {
        // The running clock, when there is one, and the saved level time are set to the same
        // value, so they agree after the skip.
        if (c.timeOfDay)
            *c.timeOfDay = 0.25f;
        c.level.timeOfDay = 0.25f;
        use::say(c, "[BED] Spawn set. Night skipped to morning.");
    }
    use::burst(c, glm::vec3(foot) + glm::vec3(0.5f, 0.8f, 0.5f), {1.0f, 0.95f, 0.8f}, 18);
    use::sound(c, SoundId::Pickup, 0.6f);
    return true;
}

// The sewer world's stations

// The slurry garden: the crop, its planter, the dungworm egg and the raft dock.
bool sewerGarden(UseContext& c, BlockId block, uint8_t state)
{
    // centre is the middle of the hit cell and the base for both spawn points below. For a cell at
    // y 10 it lies at 10.5, so the dungworm starts at 11.0, the top of the egg's cell, and the
    // raft at 9.65, a little below the stool's cell.
    const glm::vec3 centre = glm::vec3(c.hit.cell) + glm::vec3(0.5f);
    const glm::ivec3 above = c.hit.cell + glm::ivec3(0, 1, 0);
    switch (block) {
    case BlockId::MutantSlurryCrop: {
        const ItemId held = c.held();
        // Holding anything but fertilizer or an empty hand returns false, so the crop does not
        // swallow the use of another item.
        if (held != ITEM_NONE && held != items::SepticFertilizer)
            return false;
        if (c.client) {
            askHost(c, true, "[SLURRY GARDEN] Sending the shared crop action to the host...");
            // The low two bits are the growth stage. The client spends fertilizer only below stage
            // 2, since a ripe crop is harvested without using any. Spending it there too would
            // cost the player an item the harvest does not need.
            if (held == items::SepticFertilizer && (state & 3) < 2)
                use::spendHeld(c); // the host uses it on a growing crop, or hands it back
            return true;
        }
        const int stage = state & 3;
        if (stage < 2 && held == items::SepticFertilizer) {
            // Only the two stage bits are replaced. State 5 is stage 1 with bit 2 set: clearing
            // the low bits gives 4, adding 2 gives 6, which is stage 2 with bit 2 kept.
            use::writeCell(c, c.hit.cell, block, static_cast<uint8_t>((state & ~3u) | 2u));
            use::spendHeld(c);
            use::say(c, "[SLURRY GARDEN] The fertilizer mutates the crop instantly.");
        } else if (stage < 2) {
            // Returns at once, so a crop that is merely looked at gives a line but not the pickup
            // sound that fertilizing and harvesting share below.
            use::say(c, "[SLURRY GARDEN] Still growing. Septic Fertilizer will force a mutation.");
            return true;
        } else {
            // The yield is 2 to 4 and depends only on world seed and cell, so a replanted cell
            // gives the same amount again. With seed 0 at x 1, z 2 the mix is 34 + 31 = 65, 65 % 3
            // is 2, and the harvest is 4 corn. The unsigned cast lets negative coordinates wrap
            // instead of giving a negative remainder.
            const uint32_t mix = static_cast<uint32_t>(c.hit.cell.z * 17 + c.hit.cell.x * 31);
            const int corn = 2 + static_cast<int>((c.worldSeed ^ mix) % 3u);
            use::writeCell(c, c.hit.cell, BlockId::Air, 0);
            c.inventory.addCollected(items::MutantCorn, corn);
            c.inventory.addCollected(items::SlurryBulb, 1);
            use::say(c, "[SLURRY GARDEN] Harvested " + std::to_string(corn) + " mutant corn.");
        }
        use::sound(c, SoundId::Pickup, 0.65f);
        return true;
    }
    case BlockId::FloatingSlurryPlanter:
        if (c.held() != items::SlurryBulb)
            return false;
        if (c.client) {
            askHost(c, true, "[SLURRY GARDEN] Asking the host to plant the bulb...");
            use::spendHeld(c);
            return true;
        }
        // The bulb is spent only when the cell above takes a block. When it does not, the use is
        // still taken, but the bulb stays in hand and no line is shown.
        if (takesPlacement(c.dim.world.getBlock(above.x, above.y, above.z), false)) {
            use::writeCell(c, above, BlockId::MutantSlurryCrop, 0);
            use::spendHeld(c);
            use::say(c, "[SLURRY GARDEN] Slurry bulb planted.");
        }
        return true;
    case BlockId::DungwormEgg:
        if (c.client) {
            askHost(c, true, "[BURROW] Asking the host to hatch the egg...");
            return true;
        }
        if (c.dim.entities)
            c.dim.entities->spawn(EntityType::Dungworm, centre + glm::vec3(0.0f, 0.5f, 0.0f));
        use::writeCell(c, c.hit.cell, BlockId::Air, 0);
        use::say(c, "[BURROW] A dungworm uncurls from the egg.");
        return true;
    case BlockId::WateryStool:
        if (c.held() != items::ScatlingRaft)
            return false;
        if (c.client) {
            askHost(c, true, "[RAFT] Asking the host to launch the raft.");
            use::spendHeld(c);
            return true;
        }
        // The raft item is spent inside this test, so it is lost only when a raft was really
        // spawned. The raft takes the player's yaw and so points where the player looks.
        if (c.dim.entities) {
            Entity& raft = c.dim.entities->spawn(EntityType::ScatlingRaft, centre + glm::vec3(0.0f, -0.85f, 0.0f));
            raft.yaw = c.player.camera.yaw;
            use::spendHeld(c);
        }
        use::say(c, "[RAFT] Placed. Right-click it to board.");
        use::sound(c, SoundId::Splash, 1.0f);
        return true;
    default:
        return false;
    }
}

// At a shiny moon crystal wire strippers and rose flint shears in the two
// hands, or the two heart swords with the three relics in the hotbar, fuse.
// A joined player asks the host, which fuses in its count of the pack; its
// game makes the fusion on the answer.
bool moonFusion(UseContext& c)
{
    const BlockId block = hitBlock(c);
    // The client only looks at what is held and leaves the pack unchanged; the parts go when the
    // answer comes. Pliers are tested first, and the same flag later picks the outcome sent to the
    // host, so test and request cannot disagree.
    if (c.client) {
        const bool pliers = LunarPliers::holdingParts(c.inventory);
        if (block != BlockId::ShinyMoonCrystal ||
            (!pliers && !(LunarTrinity::holdingHeartSwords(c.inventory) && LunarTrinity::hotbarHasCatalysts(c.inventory))))
            return false;
        const bool asked = c.requestGameplay && c.requestGameplay(net::GameplayActionKind::MoonFusion, ITEM_NONE, 0,
                                                                  glm::vec3(c.hit.cell) + 0.5f, c.player.camera.yaw,
                                                                  pliers ? kPliersFusion : kGiftFusion, 0);
        use::say(c, asked ? "[MOON] Asking the host to fuse at the crystal..." : "[MOON] The host could not be asked.");
        return true;
    }
    // Both fusions share this cue. The burst rises from the player's position by the cue's lift,
    // not from the crystal.
    const auto cue = [&c](const FusionCue& f) {
        use::sound(c, SoundId::Pickup, f.volume);
        use::burst(c, c.player.pos + glm::vec3(0.0f, f.lift, 0.0f), f.colour, f.sparks);
    };
    // tryFuse is handed the block, so no crystal test comes before it. tryCraftGift sees only the
    // inventory, so the block must be tested first: the || then stops before any relic can be used
    // up at some other block.
    if (LunarPliers::tryFuse(c.inventory, block)) {
        cue(kPliersFusionCue);
        use::say(c, "[MOON] The strippers and Rose Flint Shears fuse into Lunar Pliers.");
        return true;
    }
    if (block != BlockId::ShinyMoonCrystal || !LunarTrinity::tryCraftGift(c.inventory))
        return false;
    cue(kGiftFusionCue);
    use::say(c, "[MOON] The dual hearts and your hotbar relics fuse into the Lunar Trinity's Gift.");
    return true;
}

// Handles the stations of one dimension and passes every other block there to sewerGarden. For the
// pump, pedestal and vent, state 0 means unused and anything else used. The host writes state 1 in
// the same branch that counts or pays out, so a second use finds the station spent and cannot
// count or pay twice.
bool sewerStations(UseContext& c)
{
    if (c.dimId() != DimId::Poop)
        return false;
    const BlockId block = hitBlock(c);
    const uint8_t state = hitState(c);
    // A reference into the level data, so the counts below change the stored campaign. Only the
    // host or a single player reaches those calls; a client's branch just asks.
    ScatlingCampaignState& camp = c.level.scatlingCampaign;
    switch (block) {
    case BlockId::PumpStation:
        if (state != 0)
            use::say(c, "[PUMP] This station is already holding pressure.");
        else if (c.client)
            askHost(c, true, "[PUMP] Sending the repair to the host...");
        else {
            use::writeCell(c, c.hit.cell, block, 1);
            ScatlingCampaign::countPumpRepaired(camp);
            use::say(c, "[SCATLING] STEP 1 COMPLETE. The Pipe Terminal beside this pump starts the Sewer World Cup.");
            use::burst(c, glm::vec3(c.hit.cell) + glm::vec3(0.5f, 1.0f, 0.5f), {0.5f, 0.8f, 0.4f}, 38);
            use::sound(c, SoundId::Place, 0.9f);
        }
        return true;
    case BlockId::PreFlushPedestal:
        if (state != 0)
            use::say(c, "[RELIC] The pedestal has already been documented.");
        else if (c.client)
            askHost(c, true, "[RELIC] Asking the host to recover it...");
        else {
            use::writeCell(c, c.hit.cell, block, 1);
            ScatlingCampaign::countRelicRecovered(camp);
            c.inventory.addCollected(items::PreFlushRelic, 1);
            use::say(c, "[RELIC] Pre-Flush artifact recovered and logged.");
            use::sound(c, SoundId::Pickup, 0.9f);
        }
        return true;
    case BlockId::PipeValve:
        if (c.client) {
            askHost(c, true, "[VALVE] Asking the host to turn the valve.");
        } else {
            // Bit 0 is the open flag and flips with each use: 0 becomes 1 and reads as open, 1
            // becomes 0 and reads as closed. The line is chosen from next, the state just written.
            const uint8_t next = static_cast<uint8_t>(state ^ 1u);
            use::writeCell(c, c.hit.cell, block, next);
            use::burst(c, glm::vec3(c.hit.cell) + glm::vec3(0.5f, 1.0f, 0.5f), {0.6f, 0.5f, 0.3f}, 10);
            use::say(c, (next & 1) ? "[VALVE] Open. The septic pressure drops." : "[VALVE] Closed. Pressure rises again.");
        }
        return true;
    case BlockId::MethaneVent:
        // Without an empty canister the vent returns false, even while it is recharging, so the
        // recharge line appears only to a player who could have filled one.
        if (c.held() != items::EmptyCanister)
            return false;
        if (state != 0)
            use::say(c, "[METHANE] This vent is recharging. Come back after the next cloudburst.");
        else if (c.client) {
            askHost(c, true, "[METHANE] Filling canister through the host...");
            use::spendHeld(c); // the host grants the filled one, or hands this back
        } else {
            use::writeCell(c, c.hit.cell, block, 1);
            use::spendHeld(c);
            c.inventory.addCollected(items::MethaneCanister, 1);
            use::say(c, "[METHANE] Canister filled. It produces 2,400 ELEN ticks in a Combustion Chamber.");
            use::sound(c, SoundId::Pickup, 1.0f);
        }
        return true;
    default:
        return sewerGarden(c, block, state);
    }
}

// Altars

bool livingOf(const UseContext& c, EntityType kind)
{
    // A dimension without entities has no living one, so false is returned. Callers that go on to
    // spawn must therefore test the entity manager themselves.
    if (!c.dim.entities)
        return false;
    for (const Entity& e : c.dim.entities->entities())
        if (e.type == kind && e.alive)
            return true;
    return false;
}

// Wakes the boss for one crystal. The wrong item gives a hint and still takes the use. The host or
// single player checks for a living star before spawning, so there is at most one from this altar
// at a time and a crystal offered too early stays in hand.
bool sleepyStarAltar(UseContext& c)
{
    if (hitBlock(c) != BlockId::SleepyStarAltar || c.dimId() != DimId::RevavAri)
        return false;
    if (!EntityManager::canSummonSleepyStar(c.dimId(), BlockId::SleepyStarAltar, c.held())) {
        use::say(c, "[ALTAR] A star-shaped socket waits for a Star Crystal.");
        return true;
    }
    if (c.client) {
        askHost(c, false, "[ALTAR] Sending the Star Crystal to the host...");
        use::spendHeld(c);
        return true;
    }
    // livingOf also answers false when there is no entity manager, so the second test is what
    // keeps the spawn below from going through a null pointer.
    if (livingOf(c, EntityType::SleepyStar) || !c.dim.entities) {
        use::say(c, "[ALTAR] Sleepy Star is already awake.");
        return true;
    }
    c.dim.entities->spawn(EntityType::SleepyStar, glm::vec3(c.hit.cell) + glm::vec3(0.5f, 1.0f, 0.5f));
    use::spendHeld(c);
    use::say(c, "[ALTAR] The Star Crystal cracks. Sleepy Star awakens!");
    return true;
}

// Gates and props

bool jadeGate(UseContext& c)
{
    // The caller does not test usePressed for gates, so it is tested here; a held button would
    // otherwise travel again each time the cooldown ran out. During the cooldown the result is
    // false and the use is not taken.
    if (hitBlock(c) != BlockId::JadeDimensionalGate || !c.usePressed || c.now < c.state.travelReadyAt)
        return false;
    c.state.travelReadyAt = c.now + kTravelCooldown;
    // From Jade the gate leads to the Overworld, from any other dimension to Jade. The player's x
    // and z go along unchanged: from x 12, z -5 the target is (12, 92, -5).
    const DimId target = c.dimId() == DimId::Jade ? DimId::Overworld : DimId::Jade;
    use::travelTo(c, target, {c.player.pos.x, 92.0f, c.player.pos.z});
    use::sound(c, SoundId::PortalWhoosh, 0.8f);
    return true;
}

// The crystal bookcase's page and the vibraphone's keyboard open over play.
bool pageOrKeyboard(UseContext& c)
{
    const BlockId block = hitBlock(c);
    // A sneaking player gets false, so sneak and use on these blocks stays free for other actions.
    if (c.sneak || (block != BlockId::CrystalBookcase && block != BlockId::VibraphoneBlock))
        return false;
    const bool bookcase = block == BlockId::CrystalBookcase;
    const auto& open = bookcase ? c.openBookcasePage : c.openInstrument;
    // An unset callback returns false before the pointer is released or a sound played, so the
    // player is not left with a free cursor and no page.
    if (!open)
        return false;
    open();
    // The pointer is released once the page is open, because both need a cursor on the screen.
    if (c.capturePointer)
        c.capturePointer(false);
    use::sound(c, SoundId::Pickup, bookcase ? 0.62f : 0.45f);
    return true;
}

// Two uses share this function. A yoga ball in hand goes into an empty bucket at any time; the
// stick starts the trip only at a bucket that already holds its ball and only after the shared
// cooldown. With another item in hand the result is false.
bool yogaBucket(UseContext& c)
{
    const BlockId block = hitBlock(c);
    if (block == BlockId::BucketBlock && c.held() == itemOfBlock(BlockId::YogaBall)) {
        // The host sets the ball into its bucket out of the pack, or hands it back.
        if (c.client) {
            askHost(c, false, nullptr);
            use::spendHeld(c);
            return true;
        }
        use::writeCell(c, c.hit.cell, BlockId::YogaBall, 0);
        use::spendHeld(c);
        use::say(c, "[WEED] The yoga ball settles into the bucket.");
        return true;
    }
    if ((block != BlockId::BucketBlock && block != BlockId::YogaBall) || c.held() != items::Kith09Stick ||
        c.now < c.state.travelReadyAt)
        return false;
    if (block != BlockId::YogaBall) {
        use::say(c, "[WEED] Put a yoga ball in the bucket first.");
        return true;
    }
    c.state.travelReadyAt = c.now + kTravelCooldown;
    // A weed is added only when the pack has none, so repeated trips do not pile them up.
    if (c.inventory.count(items::RetroWeed) == 0) {
        if (c.client) // asked before the trip leaves, from beside the ball
            askBlockGift(c, net::BlockGiftOutcome::YogaWeed, c.hit.cell, "[WEED] Asking the host for a retro weed...");
        else
            c.inventory.addCollected(items::RetroWeed, 1);
    }
    use::travelTo(c, DimId::Weed, {c.player.pos.x, 86.0f, c.player.pos.z});
    return true;
}

// Campfires

// One raw food onto the fire's first free slot; a full fire takes nothing and
// keeps the food in hand. A client spends it as it asks the host, which puts it
// on its fire or hands it back.
void cookingFood(UseContext& c, ItemId food)
{
    if (c.client) {
        askHost(c, false, nullptr);
        use::spendHeld(c);
        use::sound(c, SoundId::Place, 0.55f);
        return;
    }
    // A null result means that this fire has no slots stored yet. An empty set is stored and
    // looked up again, because addFood must write to the stored slots and not to a local copy.
    ContainerStore::Slots* slots = c.dim.containers.get(c.hit.cell);
    if (!slots) {
        c.dim.containers.set(c.hit.cell, ContainerStore::Slots{});
        slots = c.dim.containers.get(c.hit.cell);
    }
    // The return comes before spendHeld, so food that found no slot is neither spent nor heard.
    if (!Campfire::addFood(*slots, food))
        return;
    use::spendHeld(c);
    use::sound(c, SoundId::Place, 0.55f);
}

// The held item decides, in this order: cookable food goes on the fire, an empty hand sets the
// respawn at a campfire that counts as an anchor, and biomass opens the reactor screen. Anything
// else returns false, so a block in hand can still be placed against the fire.
bool campfire(UseContext& c)
{
    const BlockId block = hitBlock(c);
    if (!Campfire::isCampfireBlock(block))
        return false;
    const ItemStack& held = c.heldStack();
    if (!held.empty() && Campfire::cookResult(held.id) != ITEM_NONE) {
        cookingFood(c, held.id);
        return true;
    }
    if (held.empty() && Campfire::isSpawnAnchor(block)) {
        bool bed = false;
        // The same check as the bed's, run before any field is written, so a refused campfire
        // leaves the earlier respawn point in force.
        if (!spawnAnchorUsable(c.dim.world, c.hit.cell, bed)) {
            use::say(c, "[SPAWN] Respawn not set: the two blocks above this campfire must be clear.");
            return true;
        }
        c.level.campfireSpawnValid = true;
        c.level.campfireSpawnDim = static_cast<int32_t>(c.dimId());
        c.level.campfireSpawnX = c.hit.cell.x;
        c.level.campfireSpawnY = c.hit.cell.y;
        c.level.campfireSpawnZ = c.hit.cell.z;
        if (c.client)
            askHost(c, false, nullptr); // the host keeps where a guest wakes
        use::say(c, "[SPAWN] Respawn set at this lit campfire.");
        use::sound(c, SoundId::Pickup, 0.65f);
        return true;
    }
    if (held.id == items::Biomass && c.screen) {
        use::openContainer(c, [&](ItemStack* slots) { c.screen->openFurnace(slots, MachineMode::Reactor); });
        return true;
    }
    return false;
}

// Containers and machines

bool gadgetFactoryOrMultiblock(UseContext& c, BlockId block)
{
    // Returns true when a structure is incomplete: the use ends with a hint and machines() opens
    // no screen. False means that the block passed or is neither kind, and the caller goes on to
    // its own switch.
    if (block == BlockId::GadgetFactoryFront && !JadeMachines::gadgetFactoryComplete(c.dim.world, c.hit.cell)) {
        use::say(c, "[GADGET FACTORY] Missing rear block. Place a Gadget Factory Rear directly beside this front "
                    "before loading a recipe.");
        return true;
    }
    // The controller's state keeps the facing it was placed with.
    if (JadeMachines::isMultiblockController(block) &&
        !JadeMachines::structureComplete(c.dim.world, c.hit.cell, block, hitState(c) & 3)) {
        use::say(c, "[MULTIBLOCK] Structure incomplete. Shift-right-click its item on the ground for a hologram.");
        return true;
    }
    return false;
}

// Opens the screen that belongs to a block. Blocks with stored slots go through openContainer,
// which hands those slots to the lambda. The crafting table and the Inferno forge take no slots,
// so they open directly and call afterScreen and the sound themselves. The usePressed test is made
// here, as the caller makes none for this group.
bool machines(UseContext& c)
{
    const BlockId block = hitBlock(c);
    if (c.sneak || !c.screen || !c.usePressed)
        return false;
    InventoryScreen& screen = *c.screen;
    if (block == BlockId::CraftingTable) {
        if (c.gamepad)
            screen.openConsoleCrafting(true);
        else
            screen.open(true);
        use::afterScreen(c);
        use::sound3D(c, SoundId::Place, c.hit.cell, 0.5f);
        return true;
    }
    // This must come before the switch and the isMachine branch, or an unfinished structure would
    // open its screen like a finished one.
    if (gadgetFactoryOrMultiblock(c, block))
        return true;
    switch (block) {
    case BlockId::Chest:
    case BlockId::ZodazedSchoolLocker:
    case BlockId::ElementalChest:
        use::openContainer(c, [&](ItemStack* s) { screen.openChest(s); });
        return true;
    case BlockId::Furnace:
        use::openContainer(c, [&](ItemStack* s) { screen.openFurnace(s, MachineMode::Furnace); });
        return true;
    case BlockId::MarbleFurnace:
        use::openContainer(c, [&](ItemStack* s) { screen.openFurnace(s, MachineMode::MarbleFurnace); });
        return true;
    case BlockId::MetalFoundry:
        use::openContainer(c, [&](ItemStack* s) { screen.openMetalFoundry(s); });
        return true;
    case BlockId::Distiller:
        use::openContainer(c, [&](ItemStack* s) { screen.openFurnace(s, MachineMode::Distiller); });
        use::say(c, "[DISTILLER] Ephedra -> Ephedrine; infused urine -> 2 Ephedrine; biomass -> 2 charcoal.");
        return true;
    case BlockId::CombustionChamber:
        use::openContainer(c, [&](ItemStack* s) { screen.openFurnace(s, MachineMode::Combustion); });
        use::say(c, "[ELEN] Each fuel-burning tick produces 15 ELEN.");
        return true;
    case BlockId::OilDerrick:
        use::openContainer(c, [&](ItemStack* s) { screen.openTechMachine(s, MachineMode::Derrick); });
        // The reservoir search only picks the line. The screen opens over a dry hole as well.
        use::say(c, PoweredMachines::findReservoir(c.dim.world, c.hit.cell)
                        ? "[DERRICK] Reservoir struck. Run Wire from a Combustion Chamber to pump it."
                        : "[DERRICK] Dry hole. Place it over an underground oil reservoir.");
        return true;
    case BlockId::Refinery:
        use::openContainer(c, [&](ItemStack* s) { screen.openTechMachine(s, MachineMode::Refinery); });
        use::say(c, "[REFINERY] Oil Block -> Rubber. Needs ELEN over Wire.");
        return true;
    case BlockId::ElectricSmelter:
        use::openContainer(c, [&](ItemStack* s) { screen.openTechMachine(s, MachineMode::ElectricSmelter); });
        use::say(c, "[SMELTER] Smelts anything a furnace can, on ELEN instead of fuel.");
        return true;
    case BlockId::InfernoForge:
        screen.openInfernoForge();
        use::afterScreen(c);
        use::sound3D(c, SoundId::Place, c.hit.cell, 0.5f);
        return true;
    case BlockId::PowerPlant:
        use::openContainer(c, [&](ItemStack* s) { screen.openFurnace(s, MachineMode::Reactor); });
        return true;
    default:
        break;
    }
    // The dungeon gate in Jade has its own action, tried after the containers.
    if (block == BlockId::DungeonGate && c.dimId() == DimId::Jade)
        return false;
    // The rear half of the gadget factory is left out, so using it returns false; the structure
    // check above runs from the front.
    if (JadeMachines::isMachine(block) && block != BlockId::GadgetFactoryRear) {
        // The list is filled only for the management hub and stays empty for other machines. The
        // lambda refers to this local variable and moves from it, so it must run while this call
        // lasts and can deliver the list only once.
        std::vector<JadeMachines::MachineOverview> overview;
        if (block == BlockId::MachineManagementHub)
            overview = JadeMachines::machineManagementOverview(c.dim.world, c.dim.containers, c.dim.automationVaults,
                                                               c.hit.cell);
        use::openContainer(c, [&](ItemStack* s) { screen.openJadeMachine(s, block, std::move(overview)); });
        if (JadeMachines::isBattery(block))
            use::say(c, "[BATTERY] Click the mode control or type an exact ELEN/tick output limit.");
        return true;
    }
    return false;
}

} // namespace

// Runs the handlers of the one group the caller names. True means that the use is taken, even if
// it ended in a refusal line; false leaves it to the caller. The || chains stop at the first
// handler that takes it, so one press cannot trigger two. Each handler reads c.hit, hence the test
// before the switch.
bool blockUseAction(UseContext& c, BlockGroup group)
{
    if (!c.hit.hit)
        return false;
    switch (group) {
    case BlockGroup::Pedestal:
        return c.usePressed && crucibleLabsPedestal(c);
    case BlockGroup::Forge:
        return c.usePressed && forgeInscription(c);
    case BlockGroup::Blocks:
        if (!c.usePressed)
            return false;
        // Doors, currents and beds come before moonFusion, so using one of those blocks never
        // reaches the fusion test. The sewer stations come last and turn down any other dimension
        // themselves.
        return schoolDoor(c) || currentBlock(c) || bed(c) || moonFusion(c) || sewerStations(c);
    case BlockGroup::Altars:
        return c.usePressed && sleepyStarAltar(c);
    case BlockGroup::Gates:
        return jadeGate(c);
    case BlockGroup::Props:
        return c.usePressed && (pageOrKeyboard(c) || yogaBucket(c));
    case BlockGroup::Campfire:
        return c.usePressed && campfire(c);
    case BlockGroup::Machines:
        return machines(c);
    }
    return false;
}

// Steps through six directions in the low three bits and keeps the rest. State 13 is 8 plus
// direction 5: 5 + 1 wraps to 0 and the result is 8. A stored 6 or 7 comes back into range too, as
// 1 or 2.
uint8_t nextCurrentFacing(uint8_t state)
{
    return static_cast<uint8_t>((state & ~7u) | (((state & 7u) + 1u) % 6u));
}

} // namespace tevak2
