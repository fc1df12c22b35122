#include "server/HeistWorld.h"

#include "world/SoundId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "game/progression/Achievements.h"
#include "game/sidemodes/Cars.h"
#include "net/Host.h"
#include "server/WorldSession.h"
#include "world/structures/Structures.h"

namespace tevak2 {

namespace {

constexpr int kCaseShells = 12; // the shells that lie in the case with the gun

} // namespace

void heistDealershipSite(WorldStepState& w, const Dimension& overworld)
{
    const WorldGen& gen = overworld.generator();
    if (w.dealershipGenerator == &gen && w.dealershipSeed == gen.seed())
        return;
    w.dealershipGenerator = &gen;
    w.dealershipSeed = gen.seed();
    w.dealershipSite = glm::ivec3(0);
    w.dealershipFound = Structures::evcoDealershipSite(gen, w.dealershipSite);
}

void lockHeistDifficulty(WorldSession& w, HeistTarget target)
{
    if (w.level.nightmareLocked)
        return;
    w.level.nightmareLocked = true;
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
    if (w.level.dealershipShotgunTaken)
        return;
    w.level.dealershipShotgunTaken = true;
    w.inventory.add(items::Shotgun, 1);
    w.inventory.add(items::ShotgunShell, kCaseShells);
    // The gun comes loaded.
    w.worldState.shotgun = ShotgunState{};
    w.worldState.shotgun.shells = kShotgunCapacity;
    lockHeistDifficulty(w, HeistTarget::Shotgun);
    w.events.say("[SHOTGUN] Loaded. LMB fires, R reloads, RMB shoulders it.");
    w.events.sound(SoundId::ShotgunPump, 0.8f);
}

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
        out.caseEmpty = true;
        return out;
    }
    const glm::vec3 at = dealershipDisplayCase(w.worldState.dealershipSite, dealershipFloor(w));
    if (!(showroomDistanceSq(feet, at) <= kGuestCaseReach * kGuestCaseReach)) {
        out.refusal = "the display case is out of the guest's reach";
        return out;
    }
    w.level.dealershipShotgunTaken = true;
    w.host->sendStackGrant(client, ItemStack(items::Shotgun, 1));
    w.host->sendStackGrant(client, ItemStack(items::ShotgunShell, kCaseShells));
    // The gun comes loaded: its tube's shells are the guest's until shots spend them.
    w.host->noteItemGiven(client, items::ShotgunShell, kShotgunCapacity);
    lockHeistDifficulty(w, HeistTarget::Shotgun);
    return out;
}

float dealershipFloor(const WorldSession& w)
{
    const Dimension* overworld = w.dimensions[0].get();
    const glm::ivec3& site = w.worldState.dealershipSite;
    return overworld ? static_cast<float>(overworld->generator().terrainHeightAt(site.x, site.z))
                     : static_cast<float>(site.y);
}

float showroomDistanceSq(const glm::vec3& a, const glm::vec3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

int nearestShowroomSlot(const glm::ivec3& site, bool found, uint8_t taken, const glm::vec3& feet)
{
    if (!found)
        return -1;
    int best = -1;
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

glm::vec3 dealershipDisplayCase(const glm::ivec3& site, float floor)
{
    return {static_cast<float>(site.x), floor + 2.18f, static_cast<float>(site.z) + 5.5f};
}

} // namespace tevak2
