// The gear the item in hand decides: the liquid dispersal gun's volleys, the
// Jorv portal gun's samples and shots, lubricant, the handheld portal device,
// flint and steel on TNT, the fishing rod, the sewer stronghold map, the Eye
// of the Second, the bus key, the elemental carving tools and the crafting
// viewer. The objects behind several of them live in their own systems; the
// triggers, requests and lines are kept here.

#include "session/play/UseActionList.h"
#include "session/play/UseCommon.h"

#include "audio/AudioManager.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "world/dynamics/Fluid.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/FishingGame.h"
#include "game/portalguns/JorvPortalShot.h"
#include "game/portalguns/JorvSample.h"
#include "collision/LiquidGun.h"
#include "game/portalguns/PortalGun.h"
#include "game/explosives/TntSystem.h"
#include "server/WorldEdits.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "ui/InventoryPalette.h"
#include "world/themed/ScatlingCatch.h"
#include "dimension/Dimension.h"
#include "world/machines/ElementalGear.h"
#include "level/LevelData.h"
#include "world/structures/Structures.h"
#include "world/gen/WorldGen.h"
#include "world/Chisel.h"
#include "world/dynamics/ChiselCarving.h"
#include "game/progression/Achievements.h"
#include "net/SessionRecords.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

// At most 20 volleys a second while the button is held.
constexpr double kGunInterval = 0.05;
// Used by the Jorv gun and the portal device, each with its own time of last shot, so firing one
// does not delay the other.
constexpr double kJorvInterval = 0.3;
constexpr double kElementalRepeat = 0.12;

BlockId blockAt(const UseContext& c, const glm::ivec3& cell)
{
    return c.dim.world.getBlock(cell.x, cell.y, cell.z);
}

bool spectator(const UseContext& c)
{
    return c.player.mode == GameMode::Spectator;
}

// What an empty tank of modes 0, 1 and 4 says when no ammunition is carried.
const char* gelAmmoMissing(uint8_t mode)
{
    // Mode 4 has no case of its own and gets the default text, as would a mode added without one.
    switch (mode) {
    case 0:
        return "[LIQUID DISPERSAL] Out of propulsion gel. Boil bottled latte water into powder, then mix it into "
               "repulsion gel.";
    case 1:
        return "[LIQUID DISPERSAL] Out of repulsion gel. Craft 30 from Zodazed bark, Zodazed soil, a Numeral Sol and "
               "compact Zodazed fall.";
    default:
        return "[LIQUID DISPERSAL] Out of slipstream lubricant. Cut propulsion gel with second stone.";
    }
}

// Where a volley leaves the gun: a little right of and below the eye.
glm::vec3 gunMuzzle(const UseContext& c)
{
    const glm::vec3 front = c.player.camera.front();
    // Looking along (0, 0, -1), the cross product with up gives right as (1, 0, 0), so the muzzle
    // sits at the eye plus (0.2, -0.17, -0.62).
    const glm::vec3 right = glm::normalize(glm::cross(front, glm::vec3(0.0f, 1.0f, 0.0f)));
    return c.player.eyePos() + front * 0.62f + right * 0.2f - glm::vec3(0.0f, 0.17f, 0.0f);
}

// A joined game waits this long for the host's answer before it asks for the next parcel.
constexpr double kParcelAnswerWait = 0.3;

void launchBlob(UseContext& c, uint8_t mode, bool visualOnly = false)
{
    // At kMaxGelBlobs the new blob is dropped and the caller is not told, which bounds the list
    // however long the button is held.
    if (c.gun == nullptr || c.gun->blobs.size() >= kMaxGelBlobs)
        return;
    GelBlob b;
    b.pos = gunMuzzle(c);
    b.vel = c.player.camera.front() * kLiquidGunMuzzleSpeed;
    b.mode = mode;
    b.gel = gelOfLiquidMode(mode);
    // Marks a blob that just shows a fluid parcel, as opposed to one that is the volley itself.
    b.visualOnly = visualOnly;
    if (visualOnly && c.dim.fluid)
        b.gravity = c.dim.fluid->gravity(); // it falls as the parcel it shows
    c.gun->blobs.push_back(b);
}

// A bucket's worth of water or lava flies as a parcel of the world's fluids;
// false when the fluid refuses it (the muzzle in a wall).
bool launchParcel(UseContext& c, bool water)
{
    if (!c.dim.fluid)
        return false;
    FluidParcel parcel;
    parcel.fluid = water ? BlockId::Water : BlockId::Lava;
    parcel.volume = water ? 16 : 4;
    parcel.pos = gunMuzzle(c);
    // Same muzzle, direction and speed as launchBlob, and launchBlob copies the fluid's gravity
    // for a visual blob. The drawn blob follows the real parcel only while these agree.
    parcel.vel = c.player.camera.front() * kLiquidGunMuzzleSpeed;
    return c.dim.fluid->launch(parcel, c.now);
}

} // namespace

namespace userows {

// Fires while the button is held, spaced by gunReadyAt. That time is moved on before ammunition is
// looked at, so an empty gun repeats its message no faster than it would fire. Past the first test
// the result is true in all cases, so the press goes no further even when nothing leaves the gun.
bool liquidGunFire(UseContext& c)
{
    if (c.held() != items::LiquidDispersalGun || !c.useHeld || spectator(c) || c.inVehicle ||
        c.gunReadyAt == nullptr || c.now < *c.gunReadyAt)
        return false;
    *c.gunReadyAt = c.now + kGunInterval;
    const uint8_t mode = c.gunMode;
    // Modes 5 and 6 use whole buckets from the inventory and have no tank. Creative mode needs the
    // bucket as well.
    if (mode == 5 || mode == 6) {
        const bool water = mode == 5;
        const ItemId full = water ? items::WaterBucket : items::LavaBucket;
        if (c.inventory.count(full) == 0) {
            use::say(c, water ? "[LIQUID DISPERSAL] Carry a water bucket to spray water."
                              : "[LIQUID DISPERSAL] Carry a lava bucket to spray lava.");
            return true;
        }
        // A joined game's parcel is the host's to throw: its answer swaps the buckets.
        if (c.client) {
            // One asked at a time, as its bucket is still in hand until the answer.
            if (c.now - c.state.liquidVolleyAt < kParcelAnswerWait)
                return true;
            // The blob and the waiting time start only when the request was accepted; after a
            // refusal the gun may ask again at its next interval.
            if (c.requestParcel && c.requestParcel(full, gunMuzzle(c), c.player.camera.front())) {
                launchBlob(c, mode, true);
                c.state.liquidVolleyAt = c.now;
            }
            return true;
        }
        // The parcel is launched before the buckets are touched, so a refusal by the fluid costs
        // nothing.
        if (!launchParcel(c, water))
            return true;
        launchBlob(c, mode, true);
        c.state.liquidVolleyAt = c.now;
        // The full bucket is removed first, which can free a slot for the empty one.
        c.inventory.remove(full, 1);
        c.inventory.addCollected(items::Bucket, 1);
        return true;
    }
    const ItemId ammo = liquidModeAmmo(mode);
    const int tankIndex = liquidModeTank(mode);
    // A mode without ammunition or without a tank, shown by a negative index, skips this block and
    // sprays at no cost.
    if (ammo != ITEM_NONE && tankIndex >= 0) {
        // Creative sprays freely: its volleys leave the saved tank as it was.
        float& tank = c.level.gelSpray[static_cast<size_t>(tankIndex)];
        // Lets drawGelVolley take one carried item when it needs it; true means that exactly one
        // was removed.
        const auto takeGelUnit = [&] { return c.inventory.remove(ammo, 1) == 1; };
        // The mode is tested first because drawGelVolley has side effects: in Creative mode it is
        // not called, so no ammunition is used up either.
        if (c.player.mode != GameMode::Creative && !drawGelVolley(tank, takeGelUnit)) {
            use::say(c, gelAmmoMissing(mode));
            return true;
        }
    }
    launchBlob(c, mode);
    c.state.liquidVolleyAt = c.now;
    return true;
}

// A sneaking left press on a block also meets the conditions of jorvShot. This action has to be
// tried first, or the press would fire the gun and take no sample.
bool jorvSampling(UseContext& c)
{
    if (c.held() != items::JorvsPortalGun || !c.sneak || !c.attackPressed || !c.hit.hit || spectator(c))
        return false;
    const JorvSample sample = sampleJorvEnvironment(c.dim.world, &c.dim.generator(), c.dimId(), c.hit.cell, c.shown);
    addJorvSample(c.level.jorvSamples, sample);
    use::sound(c, SoundId::JorvShot, 0.25f);
    use::burst(c, glm::vec3(c.hit.cell) + glm::vec3(0.5f), {0.3f, 1.0f, 0.4f}, 10);
    use::say(c, "[JORV PORTAL] Sampled " + describeJorvSample(sample) + ". Press " + c.jorvWheelKey +
                    " to tune it in.");
    return true;
}

bool jorvShot(UseContext& c)
{
    if (c.held() != items::JorvsPortalGun || !(c.usePressed || c.attackPressed) || spectator(c) || c.inVehicle ||
        c.now - c.state.lastJorvShot < kJorvInterval)
        return false;
    // Noted before the seal is tested, so a sealed dimension gives its message at the same pace as
    // shots.
    c.state.lastJorvShot = c.now;
    if (sealsPortalTravel(c.dimId())) {
        use::say(c, "[JORV PORTAL] This dimension seals ordinary portal travel.");
        return true;
    }
    // A way home takes both the right button and the pocket dimension. A left press there, or
    // either button elsewhere, asks for a new dimension.
    const bool home = c.usePressed && c.dimId() == DimId::JorvPocket;
    const glm::vec3 front = c.player.camera.front();
    if (c.jorvShot)
        c.jorvShot->fire(c.player.eyePos() + front * 0.35f, front, static_cast<int>(c.dimId()), home, c.player.modeScale());
    use::sound(c, SoundId::JorvShot, 0.7f);
    use::say(c, home ? "[JORV PORTAL] Walk into green to return home."
                     : "[JORV PORTAL] Walk into green for a new dimension. Right-click there opens a way home.");
    return true;
}

bool lubricant(UseContext& c)
{
    if (c.held() != items::Lubricant || !c.usePressed || spectator(c))
        return false;
    bool armour = false;
    // One filled slot of the four is enough. With none the press ends below before the item is
    // spent.
    for (int i = 0; i < 4; ++i)
        armour = armour || !c.inventory.armor(i).empty();
    if (!armour) {
        use::say(c, "[LUBRICANT] Wear some armour first. It needs something to coat.");
        return true;
    }
    coatArmourWithLubricant(c.player.lubricantCoat);
    // The flag follows from the coat and has to be worked out after the coat has been added to, or
    // it would lag one use behind.
    c.player.lubricated = c.player.lubricantCoat > kArmourLubricatedAbove;
    use::spendHeld(c);
    use::sound(c, SoundId::Splash, 0.45f);
    use::burst(c, c.player.pos + glm::vec3(0.0f, 0.6f, 0.0f), {0.8f, 0.9f, 0.3f}, 12);
    // Rounded to the nearest whole percent: a coat of 0.756 reads as 76%.
    std::string line = "[LUBRICANT] Armour " + std::to_string(static_cast<int>(std::lround(c.player.lubricantCoat * 100.0f))) +
                       "% lubricated.";
    if (c.player.lubricated)
        line += " No speed cap. Only soap will get it off.";
    use::say(c, line);
    return true;
}

// With both buttons pressed in the same frame the left one wins and portal 0 is fired. The time of
// the shot is noted whether or not a portal results.
bool portalDeviceShot(UseContext& c)
{
    if (c.held() != items::PortalGun || !(c.usePressed || c.attackPressed) || spectator(c) || c.inVehicle ||
        c.now - c.state.lastPortalShot < kJorvInterval)
        return false;
    c.state.lastPortalShot = c.now;
    // Blue on the left button, orange on the right.
    if (c.firePortal)
        c.firePortal(c.attackPressed ? 0 : 1);
    return true;
}

// The left button carves and the held right button fills from the offhand. Own world and joined
// game work out the same target; then the stroke is either applied here with its cost and refund,
// or sent to the host without touching the inventory.
bool chiselCarve(UseContext& c)
{
    if (c.held() != items::Chisel || !c.hit.hit || c.controller == nullptr)
        return false;
    const ItemId off = c.inventory.usableOffhand().id;
    // Filling needs a block in the offhand that can be chiselled. Otherwise the right button is
    // left to other uses.
    const bool adding = c.useHeld && off != ITEM_NONE && Chisel::chiselable(blockOfItem(off));
    if (!(c.attackHeld || adding) || c.now < c.state.chiselReadyAt)
        return false;
    // Set before the outcome is known, so a stroke that changes nothing also waits out the
    // interval.
    c.state.chiselReadyAt = c.now + c.controller->chiselCarveInterval();
    const int size = chiselTipBits(c.state.chiselTip);
    // With both buttons held, carving wins.
    const bool carving = c.attackHeld;
    const Chisel::Target target = carving ? Chisel::carveTarget(c.hit.cell, c.hit.normal, c.hit.point, size)
                                          : Chisel::placeTarget(c.hit.cell, c.hit.normal, c.hit.point, size);
    if (c.client) {
        // The host makes a joined game's strokes and settles the cost and refund.
        if (!carving && c.chiselFillInTheWay) {
            // Null means the way is clear. Otherwise no request is sent, and the reason is given
            // only on the first press, so that holding the button does not fill the chat.
            if (const char* line = c.chiselFillInTheWay(Chisel::groupBox(target))) {
                if (c.usePressed)
                    use::say(c, line);
                return true;
            }
        }
        // An item of ITEM_NONE tells the host that the stroke carves; for filling it names the
        // offhand material.
        if (c.requestChiselStroke)
            c.requestChiselStroke(target.cell, target.group, target.size, carving ? ITEM_NONE : off);
        return true;
    }
    const bool creative = c.player.mode == GameMode::Creative;
    const BlockId material = carving ? BlockId::Air : blockOfItem(off);
    const Chisel::StrokeResult r = c.edits.applyChiselStroke(c.dim, c.dimId(), target, material, true);
    // Nothing has changed, so nothing is paid, refunded or heard, yet the press is used up.
    if (!r.applied)
        return true;
    if (!creative) {
        // Air as the cost means that this stroke takes no block from the hand.
        if (r.cost != BlockId::Air) {
            ItemStack& hand = c.inventory.offhand();
            hand.count -= 1;
            // An emptied hand is reset to a blank stack, so the old item id does not stay behind
            // with a count of 0.
            if (hand.count <= 0)
                hand = ItemStack{};
        }
        // One block is given back per entry, so a stroke that frees several gives them back one at
        // a time.
        for (const BlockId b : r.refund)
            c.inventory.addCollected(static_cast<ItemId>(b), 1);
    }
    use::sound(c, carving ? SoundId::BreakStone : SoundId::Place, 0.35f);
    return true;
}

bool tntFuse(UseContext& c)
{
    if (c.held() != items::FlintAndSteel || !c.usePressed || !c.hit.hit || !TntSystem::isTnt(blockAt(c, c.hit.cell)))
        return false;
    if (c.client) {
        // The request goes out as an edit that keeps the block and sets the top bit of its state:
        // state 3 is sent as 0x83. The local world is not changed, so the fuse waits for the host.
        c.edits.recordBlockEdit(c.dimId(), c.hit.cell, blockAt(c, c.hit.cell),
                                static_cast<uint8_t>(c.dim.world.getBlockState(c.hit.cell.x, c.hit.cell.y,
                                                                               c.hit.cell.z) |
                                                     0x80),
                                0);
        use::say(c, "[TNT] Asking the host to light the fuse...");
        return true;
    }
    // Read before the ignition, which may take the block out of the world; the message needs the
    // kind afterwards.
    const BlockId kind = blockAt(c, c.hit.cell);
    if (c.dim.tnt && c.dim.tnt->ignite(c.hit.cell, -1.0f))
        use::say(c, std::string("[TNT] Primed ") + std::string(TntSystem::spec(kind).name) + " \xE2\x80\x94 run!");
    return true;
}

void landCatch(UseContext& c, int grade)
{
    // The grade becomes an item count and a score below, so it is held to 1, 2 or 3 first.
    grade = std::clamp(grade, 1, 3);
    const glm::vec3 bobber = c.fishing ? c.fishing->bobber() : c.player.pos;
    if (c.client) {
        // A joined game's catch is the host's to hand out, with its score; the
        // catch counts here once the host's answer brings it.
        if (!c.requestGameplay || !c.requestGameplay(net::GameplayActionKind::FishingCatch, ITEM_NONE, 0, bobber, 0.0f,
                                                     static_cast<uint8_t>(grade), 0))
            use::say(c, "[FISHING] The host could not be asked for the catch.");
        return;
    }
    catchGains(c.player, grade);
    use::burst(c, c.fishing ? bobber : c.player.eyePos(), {0.5f, 0.8f, 1.0f}, 24);
    use::sound(c, SoundId::Pickup, 0.8f);
    ItemId item = items::RawFish;
    // The catch counter goes into the draw and is raised with it, so two catches at the same spot
    // do not ask for the same draw. Other dimensions give plain raw fish.
    if (c.dimId() == DimId::Poop)
        item = ScatlingContent::fishingReward(c.worldSeed, bobber, c.state.fishingCatches++);
    // A stronghold map is one of a kind: it never comes in a bunch.
    const int count = item == items::ScatlingStrongholdMap ? 1 : grade;
    c.inventory.addCollected(item, count);
    // Grades 1, 2 and 3 give 2, 6 and 12 points.
    c.player.xp += grade * (grade + 1); // the fishing score
    use::say(c, catchLine(grade, item, count));
}

// A press hooks while the line is out and begins a charge when it is not. In the remaining phases
// it returns false; the cast itself happens in fishingPass when the button is let go.
bool fishingRod(UseContext& c)
{
    if (c.held() != items::FishingRod || c.fishing == nullptr || !c.usePressed)
        return false;
    FishingGame& f = *c.fishing;
    const FishingGame::Phase phase = f.phase();
    if (phase == FishingGame::Phase::Waiting || phase == FishingGame::Phase::Bite) {
        // The phase was read before this call, since hooking can move the game on. An outcome that
        // is neither catch nor miss is used up without a message.
        const FishingGame::HookResult r = f.hook();
        if (r.outcome == FishingGame::Outcome::Catch) {
            landCatch(c, static_cast<int>(r.reward));
        } else if (r.outcome == FishingGame::Outcome::Miss) {
            use::say(c, "[FISHING] The fish got away. Wait for the splash, then hit the green zone!");
            use::sound(c, SoundId::Hurt, 0.28f);
        }
        return true;
    }
    if (phase == FishingGame::Phase::Idle || phase == FishingGame::Phase::Resolved) {
        f.beginCharge();
        return true;
    }
    return false;
}

void fishingPass(UseContext& c, bool rightReleased, float dt)
{
    if (c.fishing == nullptr)
        return;
    FishingGame& f = *c.fishing;
    // Switching to another item ends the game in whatever phase it is, so no bite can arrive with
    // the rod put away.
    if (c.held() != items::FishingRod) {
        f.reset();
        return;
    }
    // Comparing the phase from before and after the update finds the moment of change, so the
    // splash and the message for a lost fish come once and not on each pass.
    const FishingGame::Phase before = f.phase();
    f.update(dt);
    if (before == FishingGame::Phase::Waiting && f.phase() == FishingGame::Phase::Bite) {
        use::burst(c, f.bobber(), {0.55f, 0.8f, 1.0f}, 30);
        use::sound(c, SoundId::Pickup, 0.5f);
    } else if (before == FishingGame::Phase::Bite && f.phase() == FishingGame::Phase::Resolved) {
        use::say(c, "[FISHING] Too slow\xE2\x80\x94the fish slipped off the hook.");
        use::sound(c, SoundId::Hurt, 0.28f);
    }
    if (f.phase() != FishingGame::Phase::Charging || !rightReleased)
        return;
    const glm::vec3 front = c.player.camera.front();
    // The time in milliseconds varies the seed between casts in one world: 12.345 s adds 12345 to
    // the mix.
    const uint32_t seed = c.worldSeed ^ static_cast<uint32_t>(c.now * 1000.0);
    // A refused cast explains itself and leaves out the splash and the sound.
    if (!f.cast(c.dim.world, c.player.eyePos(), front, seed)) {
        use::say(c, "[FISHING] Aim toward open water and try a different cast power.");
        return;
    }
    use::burst(c, f.bobber(), {0.8f, 0.8f, 0.8f}, 12);
    use::sound(c, SoundId::BowShoot, 0.32f);
}

bool strongholdMap(UseContext& c)
{
    if (c.held() != items::ScatlingStrongholdMap || !c.usePressed || c.dimId() != DimId::Poop)
        return false;
    glm::ivec3 portal{0};
    // Rounded down, so that negative coordinates land in the right cell as well.
    const glm::ivec3 at = glm::ivec3(glm::floor(c.player.pos));
    if (!c.dim.cm || !Structures::nearestStronghold(c.dim.generator(), at.x, at.z, portal))
        return false;
    // The differences keep their sign: "-40 blocks east" means 40 blocks to the west, and a
    // negative south means north.
    use::say(c, "[MAP] Stronghold portal: " + std::to_string(portal.x - at.x) + " blocks east, " +
                    std::to_string(portal.z - at.z) + " blocks south.");
    use::sound(c, SoundId::Pickup, 0.55f);
    return true;
}

bool eyeOfTheSecond(UseContext& c)
{
    if (c.held() != items::EyeOfTheSecond || !c.usePressed)
        return false;
    // On a frame of The Second the eyes go into the frame: the hands' placement opens the ring.
    if (c.hit.hit && blockAt(c, c.hit.cell) == BlockId::SecondPortalFrame)
        return false;
    if (c.dimId() != DimId::Poop) {
        use::say(c, "[EYE] The Eye of the Second goes still. Strongholds are in the Scatling Dimension.");
        use::sound(c, SoundId::Hurt, 0.25f);
        return true;
    }
    const glm::ivec3 at = glm::ivec3(glm::floor(c.player.pos));
    glm::ivec3 found{0};
    // Finding no stronghold ends the press before the draw below, so it cannot cost the Eye.
    if (!c.dim.cm || !Structures::nearestStronghold(c.dim.generator(), at.x, at.z, found)) {
        use::say(c, "[EYE] No stronghold answers this world seed.");
        return true;
    }
    const int dx = found.x - at.x;
    const int dz = found.z - at.z;
    // The straight distance over the ground: 300 east and 400 north give 500. The products are
    // formed as double, since squares of far coordinates would overflow an int.
    const int distance = static_cast<int>(std::lround(std::sqrt(double(dx) * dx + double(dz) * dz)));
    use::say(c, eyeVisionLine(dx, dz, distance));
    const uint32_t draw = c.worldSeed ^ static_cast<uint32_t>(c.now * 1000.0);
    // Creative mode is tested first and never loses the Eye. The vision has already been told by
    // now, so a cracked Eye has still given its answer.
    if (c.player.mode != GameMode::Creative && eyeCracksAfterVision(draw)) {
        use::spendHeld(c);
        use::say(c, "[EYE] The Eye of the Second cracks after the vision.");
    }
    return true;
}

bool clampy(UseContext& c)
{
    // The item works on the top face of an Overworld block only, as the bus is set on the ground
    // that was clicked.
    if (c.held() != items::DovUreziviBus || !c.usePressed || !c.hit.hit || c.dimId() != DimId::Overworld ||
        c.hit.normal != glm::ivec3(0, 1, 0))
        return false;
    // These blocks are left out so that the press stays free for a use of their own.
    switch (blockAt(c, c.hit.cell)) {
    case BlockId::Furnace:
    case BlockId::Chest:
    case BlockId::MetalFoundry:
    case BlockId::MarbleFurnace:
    case BlockId::Distiller:
    case BlockId::CombustionChamber:
        return false;
    default:
        break;
    }
    const glm::ivec3 above = c.hit.cell + glm::ivec3(0, 1, 0);
    // Both cells above the ground must be free of solid blocks; otherwise the press is passed on
    // and the item kept.
    if (BlockRegistry::get(blockAt(c, above)).solid || BlockRegistry::get(blockAt(c, above + glm::ivec3(0, 1, 0))).solid)
        return false;
    // The middle of the cell's floor: a free cell at (4, 70, 9) gives (4.5, 70, 9.5).
    const glm::vec3 at = glm::vec3(above) + glm::vec3(0.5f, 0.0f, 0.5f);
    if (c.client) {
        // The item is not spent on this side in a joined game; in one's own world it is spent once
        // placeBus reports success.
        if (c.requestVehicle)
            c.requestVehicle(static_cast<net::VehicleAction>(2), 1, at, c.player.camera.yaw);
        use::say(c, "[BUS] Asking the host to place the bus...");
        return true;
    }
    if (c.placeBus && c.placeBus(at, c.player.camera.yaw))
        use::spendHeld(c);
    use::sound3D(c, SoundId::Place, above, 0.75f);
    return true;
}

bool elementalTools(UseContext& c)
{
    const ItemId held = c.held();
    // A fresh press or a held button both count, with the last use and the 0.12 s interval handed
    // to the repeat rule, so holding the tool carves block after block.
    if ((held != items::IceShovel && held != items::FirePickaxe) || !c.hit.hit ||
        !ElementalGear::shouldRepeatUse(c.usePressed || c.useHeld, c.usePressed, c.now, c.state.lastElementalUse,
                                        kElementalRepeat))
        return false;
    // The plan is looked up before the time is noted. A block these tools cannot change therefore
    // neither delays the next use nor takes the press.
    const ElementalGear::Transform plan = ElementalGear::planBlockUse(c.dim.world, c.hit.cell, held);
    if (!plan.handled)
        return false;
    c.state.lastElementalUse = c.now;
    // The host carves with the tool it sees in this player's hand.
    if (c.client)
        use::askHost(c, false, nullptr);
    else if (c.carve)
        c.carve(c.hit.cell, held);
    use::sound(c, held == items::FirePickaxe ? SoundId::FireCrackle : SoundId::Place, 0.74f);
    use::burst(c, glm::vec3(c.hit.cell) + glm::vec3(0.5f), {1.0f, 0.6f, 0.3f}, 18);
    return true;
}

// Sneaking passes the press on, so the item in hand does not block other uses.
bool craftingViewer(UseContext& c)
{
    if (c.held() != items::CraftingViewer || !c.usePressed || c.sneak || !c.openCraftingViewer)
        return false;
    c.openCraftingViewer();
    use::afterScreen(c);
    return true;
}

} // namespace userows

std::string eyeVisionLine(int dx, int dz, int distance)
{
    std::string direction;
    // Each axis has a band of 32 blocks either way that names no direction. An offset of (100,
    // -50) reads "north-east", (100, 20) just "east", and (20, 20) falls inside both bands and
    // reads "straight down".
    if (dz < -32)
        direction = "north";
    else if (dz > 32)
        direction = "south";
    const char* side = dx < -32 ? "west" : dx > 32 ? "east" : nullptr;
    if (side)
        direction += direction.empty() ? side : std::string("-") + side;
    if (direction.empty())
        direction = "straight down";
    // snprintf cuts the text at the buffer's size, so a longer message would be shortened and not
    // run past the end.
    char line[128];
    std::snprintf(line, sizeof line, "[EYE] The Eye of the Second pulls %s toward a stronghold (%d blocks).",
                  direction.c_str(), distance);
    return line;
}

bool eyeCracksAfterVision(uint32_t draw)
{
    // One vision in five costs the Eye; the draw's bits are mixed first, as the
    // seed and the time differ only in their low bits from one use to the next.
    uint32_t h = draw;
    // The shifts bring high bits down and the multiplications carry low bits up, wrapping as
    // unsigned numbers do. The steps can be undone one by one, so two different draws never mix to
    // the same value.
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // A mixed value of 10 cracks the Eye, while 11 to 14 leave it whole. The same draw gives the
    // same answer each time.
    return h % 5u == 0u;
}

bool sealsPortalTravel(DimId dim)
{
    // The maze lets no one out but through its central gate.
    return dim == DimId::Dungeon;
}

} // namespace tevak2
