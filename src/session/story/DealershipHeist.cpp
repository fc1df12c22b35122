#include "session/story/DealershipHeist.h"

#include "world/SoundId.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "game/progression/Achievements.h"
#include "game/sidemodes/Cars.h"
#include "net/Client.h"
#include "session/Session.h"
#include "session/play/VehicleDriving.h"
#include "session/world/Streaming.h"
#include "world/structures/Structures.h"

#include <cmath>

namespace tevak2 {

namespace {

constexpr int kJoyrideAchievement = 55;
constexpr uint8_t kTakeCarAction = 3;
constexpr uint8_t kPaidSlotBit = 0x80;
constexpr float kDealershipReachSq = 3.6f * 3.6f;

float dealershipFloor(Session& s)
{
    const Dimension* overworld = s.world.dimensions[0].get();
    const glm::ivec3& site = s.world.worldState.dealershipSite;
    return overworld ? static_cast<float>(overworld->generator().terrainHeightAt(site.x, site.z))
                     : static_cast<float>(site.y);
}

float horizontalSq(const glm::vec3& a, const glm::vec3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

} // namespace

void resolveDealershipSite(WorldStepState& w, const Dimension& overworld)
{
    const WorldGen& gen = overworld.generator();
    if (w.dealershipGenerator == &gen && w.dealershipSeed == gen.seed())
        return;
    w.dealershipGenerator = &gen;
    w.dealershipSeed = gen.seed();
    w.dealershipSite = glm::ivec3(0);
    w.dealershipFound = Structures::evcoDealershipSite(gen, w.dealershipSite);
}

void lockHeistWorld(Session& s, HeistTarget target)
{
    if (s.world.level.nightmareLocked)
        return;
    s.world.level.nightmareLocked = true;
    s.world.level.difficulty = static_cast<int32_t>(Difficulty::Nightmare);
    s.world.player.difficulty = Difficulty::Nightmare;
    s.chat.addLine(heistLockMessage(target));
    s.chat.addLine("[EVCO] Nightmare cannot be turned off. Good luck.");
    unlockAchievement(kJoyrideAchievement);
    s.audio.play(SoundId::Explode, 0.55f);
    s.audio.play(SoundId::Hurt, 0.35f);
}

void takeShowroomCar(Session& s, int slot, bool paid)
{
    if (slot < 0 || slot > 4 || (s.world.level.dealershipCarsTaken & (1u << slot)) != 0)
        return;
    const glm::ivec3& site = s.world.worldState.dealershipSite;
    const glm::vec2 offset = dealershipCarOffset(slot);
    const glm::vec3 spot(static_cast<float>(site.x) + offset.x, dealershipFloor(s) + 1.03f,
                         static_cast<float>(site.z) + offset.y);
    if (s.frame.client) {
        const uint8_t arg = static_cast<uint8_t>(slot | (paid ? kPaidSlotBit : 0));
        if (s.frame.client->requestVehicle(kTakeCarAction, 0, spot, dealershipCarYaw(slot), arg))
            s.chat.addLine("[EVCO] Asking the host to release this car...");
        return;
    }
    s.world.level.dealershipCarsTaken = static_cast<uint8_t>(s.world.level.dealershipCarsTaken | (1u << slot));
    Car car;
    car.id = 256u + static_cast<uint32_t>(slot);
    car.slot = static_cast<uint8_t>(slot);
    car.pos = spot;
    car.yaw = dealershipCarYaw(slot);
    car.model = static_cast<uint8_t>(dealershipCarModel(slot));
    car.nitro = 100.0f;
    s.cars.push_back(car);
    if (paid) {
        unlockAchievement(kJoyrideAchievement);
        s.chat.addLine("[EVCO] Payment accepted. The car is yours and Nightmare was not activated.");
        s.audio.play(SoundId::Pickup, 0.85f);
    } else {
        lockHeistWorld(s, HeistTarget::Car);
    }
    enterCar(s, static_cast<int>(s.cars.size()) - 1);
}

void takeDealershipShotgun(Session& s)
{
    if (s.world.level.dealershipShotgunTaken)
        return;
    s.world.level.dealershipShotgunTaken = true;
    s.world.inventory.add(items::Shotgun, 1);
    s.world.inventory.add(items::ShotgunShell, 12);
    // The gun comes loaded.
    s.world.worldState.shotgun = ShotgunState{};
    s.world.worldState.shotgun.shells = kShotgunCapacity;
    lockHeistWorld(s, HeistTarget::Shotgun);
    s.chat.addLine("[SHOTGUN] Loaded. LMB fires, R reloads, RMB shoulders it.");
    s.audio.play(SoundId::ShotgunPump, 0.8f);
}

bool openHeistWarning(Session& s, HeistTarget target, int slot, const glm::ivec3& cell)
{
    if (s.world.level.nightmareLocked)
        return true;
    HeistWarning& w = s.play.screens.heist;
    if (w.pending)
        return false;
    w = HeistWarning{true, static_cast<uint8_t>(target), slot, cell, s.world.now};
    s.audio.play(SoundId::Hurt, 0.3f);
    return false;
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
        const float d = horizontalSq(feet, at);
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

bool dealershipUse(Session& s)
{
    if (!s.world.worldState.dealershipFound)
        return false;
    const glm::ivec3& site = s.world.worldState.dealershipSite;
    const int slot = nearestShowroomSlot(site, true, s.world.level.dealershipCarsTaken, s.world.player.pos);
    if (slot >= 0) {
        if (openHeistWarning(s, HeistTarget::Car, slot, glm::ivec3(0)))
            takeShowroomCar(s, slot, false);
        return true;
    }
    if (!s.world.level.dealershipShotgunTaken &&
        horizontalSq(s.world.player.pos, dealershipDisplayCase(site, dealershipFloor(s))) < kDealershipReachSq) {
        if (openHeistWarning(s, HeistTarget::Shotgun, -1, glm::ivec3(0)))
            takeDealershipShotgun(s);
        return true;
    }
    const RaycastHit& hit = s.play.hit;
    if (!s.world.level.nightmareLocked && hit.hit && insideDealership({site.x, site.z}, hit.cell.x, hit.cell.z)) {
        const Dimension* d = currentDimension(s.world);
        if (d != nullptr && d->world.getBlock(hit.cell.x, hit.cell.y, hit.cell.z) == BlockId::Chest) {
            openHeistWarning(s, HeistTarget::Stock, -1, hit.cell);
            return true;
        }
    }
    return false;
}

} // namespace tevak2
