/*
 * Runs the dealership heist on the host: finding the site, guarding its blocks, handing out the
 * shotgun and locking the world to Nightmare. Most checks depend on the site cached in worldState,
 * so heistDealershipSite runs before dealershipFound or dealershipSite is read. The host's own
 * pickup, a guest's pickup and a guest's lock request all end in lockHeistDifficulty, which takes
 * effect once per world. The level's nightmareLocked and dealershipShotgunTaken flags keep either
 * event from happening twice.
 */
#include "server/HeistWorld.h"

#include "world/SoundId.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "game/progression/Achievements.h"
#include "game/sidemodes/Cars.h"
#include "entity/Player.h"
#include "net/Host.h"
#include "net/SessionRecords.h"
#include "server/WorldSession.h"
#include "world/structures/Structures.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr int kCaseShells = 12; // the shells that lie in the case with the gun
constexpr float kEyeHeight = 1.62f;

// Returns the first reason to refuse, or null when the lock may go ahead. The shotgun is not
// accepted as a target here, since guestTakesShotgun locks the difficulty itself.
const char* heistLockRefusal(WorldSession& w, const net::GameplayRequest& r, const GameplaySender& s)
{
    const auto target = static_cast<HeistTarget>(r.entityType);
    if (target != HeistTarget::Building && target != HeistTarget::Stock)
        return "no target the warning names this way";
    const Dimension* overworld = w.dimensions[0].get();
    if (r.dimension != static_cast<uint8_t>(DimId::Overworld) || overworld == nullptr)
        return "the dealership stands in the overworld";
    // Fills the cache that the next test and the site bounds below read.
    heistDealershipSite(w.worldState, *overworld);
    if (!w.worldState.dealershipFound)
        return "no dealership stands in that world";
    if (!s.present || !std::isfinite(s.pos.x) || !std::isfinite(s.pos.y) || !std::isfinite(s.pos.z))
        return "the guest is not there";
    if (gameModeFrom(s.gameMode, GameMode::Adventure) == GameMode::Spectator)
        return "a spectator takes nothing";
    const glm::ivec3 cell(glm::floor(r.pos));
    const glm::ivec3& site = w.worldState.dealershipSite;
    if (!insideDealership({site.x, site.z}, cell.x, cell.z) || cell.y < 0 || cell.y > 255)
        return "that block is not the dealership's";
    const BlockId block = overworld->world.getBlock(cell.x, cell.y, cell.z);
    // Stock must be a chest, while Building accepts whatever block is not air. The host's own
    // world decides, so the block must still stand there when the request is judged.
    if (target == HeistTarget::Stock ? block != BlockId::Chest : block == BlockId::Air)
        return target == HeistTarget::Stock ? "no stock cabinet stands there" : "nothing of the dealership stands there";
    const glm::vec3 eye = s.pos + glm::vec3(0.0f, kEyeHeight, 0.0f);
    // Measured from the eye to the block's centre. The negated comparison also refuses a distance
    // that is not a number.
    if (!(glm::distance(eye, glm::vec3(cell) + glm::vec3(0.5f)) <= kGuestHeistReach))
        return "that block is out of the guest's reach";
    return nullptr;
}

} // namespace

// Searches once per generator and seed and keeps the answer, including a failed search, so
// repeated calls are cheap. Either one changing starts a new search.
void heistDealershipSite(WorldStepState& w, const Dimension& overworld)
{
    const WorldGen& gen = overworld.generator();
    if (w.dealershipGenerator == &gen && w.dealershipSeed == gen.seed())
        return;
    w.dealershipGenerator = &gen;
    w.dealershipSeed = gen.seed();
    w.dealershipSite = glm::ivec3(0);
    w.dealershipFound = Structures::nearestEVCODealership(gen, 0, 0, w.dealershipSite);
}

bool dealershipGuarded(WorldSession& w, const Dimension& d, const glm::ivec3& cell)
{
    // Once the lock has fallen there is nothing left to guard. Testing it first also spares the
    // site search on later calls.
    if (w.level.nightmareLocked || d.id != DimId::Overworld)
        return false;
    heistDealershipSite(w.worldState, d);
    const glm::ivec3& site = w.worldState.dealershipSite;
    return w.worldState.dealershipFound && insideDealership({site.x, site.z}, cell.x, cell.z);
}

// Safe to call repeatedly: after the first time it returns before any message, sound or
// achievement.
void lockHeistDifficulty(WorldSession& w, HeistTarget target)
{
    if (w.level.nightmareLocked)
        return;
    w.level.nightmareLocked = true;
    // The level's and the player's difficulty are separate values and must change together.
    w.level.difficulty = static_cast<int32_t>(Difficulty::Nightmare);
    w.player.difficulty = Difficulty::Nightmare;
    w.events.say(heistLockMessage(target));
    w.events.say("[EVCO] Nightmare cannot be turned off. Good luck.");
    unlockAchievement(kJoyrideAchievement);
    w.events.sound(SoundId::Explode, 0.55f);
    w.events.sound(SoundId::Hurt, 0.35f);
}

void pickUpShotgun(WorldSession& w)
{
    // The flag is shared with guestTakesShotgun, so the case gives one gun per world, to the host
    // or to a guest.
    if (w.level.dealershipShotgunTaken)
        return;
    w.level.dealershipShotgunTaken = true;
    w.inventory.add(items::Shotgun, 1);
    w.inventory.add(items::ShotgunShell, kCaseShells);
    // The gun comes loaded.
    w.worldState.shotgun = ShotgunState{};
    // The loaded shells come on top of the twelve added to the inventory.
    w.worldState.shotgun.shells = kShotgunCapacity;
    lockHeistDifficulty(w, HeistTarget::Shotgun);
    w.events.say("[SHOTGUN] Loaded. LMB fires, R reloads, RMB shoulders it.");
    w.events.sound(SoundId::ShotgunPump, 0.8f);
}

// The guest's counterpart of pickUpShotgun: the items go out as grants through the host instead of
// into the host's inventory. A refusal fills in the reason and leaves the level unchanged.
GameplayWorld::ShotgunTake guestTakesShotgun(WorldSession& w, uint8_t client, const glm::vec3& feet)
{
    // The host's view of the guest trails it a little: a step past the case's own reach.
    constexpr float kGuestCaseReach = 4.5f;
    GameplayWorld::ShotgunTake out;
    const Dimension* overworld = w.dimensions[0].get();
    if (overworld != nullptr)
        heistDealershipSite(w.worldState, *overworld);
    if (overworld == nullptr || !w.worldState.dealershipFound || !w.host) {
        out.refusal = "no dealership stands in that world";
        return out;
    }
    if (w.level.dealershipShotgunTaken) {
        out.refusal = "the shotgun is gone from its case";
        // Set for this refusal alone, so the caller can tell an emptied case from a guest standing
        // too far off.
        out.caseEmpty = true;
        return out;
    }
    const glm::vec3 at = dealershipDisplayCase(w.worldState.dealershipSite, dealershipFloor(w));
    // Both sides are squared, so the limit is 20.25: 3 blocks across and 3 along give 18 and pass,
    // 4 and 3 give 25 and fail.
    if (!(showroomDistanceSq(feet, at) <= kGuestCaseReach * kGuestCaseReach)) {
        out.refusal = "the display case is out of the guest's reach";
        return out;
    }
    // Marked before the grants, so a later request finds the case empty.
    w.level.dealershipShotgunTaken = true;
    w.host->sendStackGrant(client, ItemStack(items::Shotgun, 1));
    w.host->sendStackGrant(client, ItemStack(items::ShotgunShell, kCaseShells));
    // The gun comes loaded: its tube's shells are the guest's until shots spend them.
    w.host->noteItemGiven(client, items::ShotgunShell, kShotgunCapacity);
    lockHeistDifficulty(w, HeistTarget::Shotgun);
    return out;
}

net::GameplayResult answerHeistLock(WorldSession& w, const net::GameplayRequest& r, const GameplaySender& sender,
                                    const char** why)
{
    net::GameplayResult out = answerTo(r);
    // Set ahead of the checks, so a refusal names its target too.
    out.entityNetId = r.entityType;
    if (const char* refusal = heistLockRefusal(w, r, sender))
        return refusedWith(out, refusal, why);
    // If the world is already locked this does nothing, and the guest still gets a success.
    lockHeistDifficulty(w, static_cast<HeistTarget>(r.entityType));
    out.success = 1;
    return out;
}

// Reads the cached site without looking for it, so heistDealershipSite must have run. With no
// overworld loaded it falls back to the site's own height.
float dealershipFloor(const WorldSession& w)
{
    const Dimension* overworld = w.dimensions[0].get();
    const glm::ivec3& site = w.worldState.dealershipSite;
    return overworld ? static_cast<float>(overworld->generator().terrainHeightAt(site.x, site.z))
                     : static_cast<float>(site.y);
}

// Ignores height and stays squared, so compare it only with a squared reach.
float showroomDistanceSq(const glm::vec3& a, const glm::vec3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Gives the nearest untaken slot within reach, or -1 when there is none or no site was found.
int nearestShowroomSlot(const glm::ivec3& site, bool found, uint8_t taken, const glm::vec3& feet)
{
    if (!found)
        return -1;
    int best = -1;
    // Starting from the reach makes one comparison do both jobs. It is strict, so a car exactly at
    // the limit does not count, and of two equally near the lower slot wins.
    float bestSq = kDealershipReachSq;
    for (int slot = 0; slot < 5; ++slot) {
        if ((taken & (1u << slot)) != 0)
            continue;
        const glm::vec2 o = dealershipCarOffset(slot);
        const glm::vec3 at(static_cast<float>(site.x) + o.x, feet.y, static_cast<float>(site.z) + o.y);
        const float d = showroomDistanceSq(feet, at);
        if (d < bestSq) {
            bestSq = d;
            best = slot;
        }
    }
    return best;
}

// Site x 100, z 40 and floor 64 give the point (100, 66.18, 45.5). The floor is passed in because
// the site's own y is not used.
glm::vec3 dealershipDisplayCase(const glm::ivec3& site, float floor)
{
    return {static_cast<float>(site.x), floor + 2.18f, static_cast<float>(site.z) + 5.5f};
}

} // namespace tevak2
