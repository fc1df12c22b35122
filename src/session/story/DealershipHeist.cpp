/*
 * Handles the use press in the dealership and hands over its cars and shotgun. dealershipUse tries
 * a car, then the display case, then a chest, and heistTargetSound decides whether the taking goes
 * ahead or a warning is raised first. A client changes none of the taken state here and asks the
 * host instead. Car slots are tracked as bits in dealershipCarsTaken, which the handover and the
 * search for the nearest car both read.
 */
#include "session/story/DealershipHeist.h"

#include "world/SoundId.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "game/progression/Achievements.h"
#include "game/sidemodes/Cars.h"
#include "net/Client.h"
#include "server/DimensionTable.h"
#include "audio/AudioManager.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "session/story/StoryRefs.h"
#include "ui/Chat.h"

#include <cmath>

namespace tevak2 {

namespace {

constexpr auto kTakeCarAction = static_cast<net::VehicleAction>(3);
// Marks a paid car in the request byte. Slots end at 4, so the top bit is free: paid slot 3 is
// sent as 0x83.
constexpr uint8_t kPaidSlotBit = 0x80;

} // namespace

// Releases the car in a slot from 0 to 4; any other slot, or one already taken, is ignored. Paid
// or not, the host's player ends up in the car, but only an unpaid one locks the difficulty.
void buyOrReleaseDealershipCar(StoryRefs& s, int slot, bool paid)
{
    if (slot < 0 || slot > 4 || (s.world.level.dealershipCarsTaken & (1u << slot)) != 0)
        return;
    const glm::ivec3& site = s.world.worldState.dealershipSite;
    const glm::vec2 offset = dealershipCarOffset(slot);
    const glm::vec3 spot(static_cast<float>(site.x) + offset.x, dealershipFloor(s.world) + 1.03f,
                         static_cast<float>(site.z) + offset.y);
    if (s.frame.client) {
        const uint8_t arg = static_cast<uint8_t>(slot | (paid ? kPaidSlotBit : 0));
        if (s.frame.client->requestVehicle(kTakeCarAction, 0, spot, dealershipCarYaw(slot), arg))
            s.chat.addLine("[EVCO] Asking the host to release this car...");
        return;
    }
    // Set along with adding the car, so a second call for this slot stops at the check above.
    s.world.level.dealershipCarsTaken = static_cast<uint8_t>(s.world.level.dealershipCarsTaken | (1u << slot));
    Car car;
    // Showroom cars get ids 256 to 260, one fixed id per slot.
    car.id = 256u + static_cast<uint32_t>(slot);
    car.slot = static_cast<uint8_t>(slot);
    car.pos = spot;
    car.yaw = dealershipCarYaw(slot);
    car.model = static_cast<uint8_t>(dealershipCarModel(slot));
    car.nitro = 100.0f;
    s.world.cars.push_back(car);
    if (paid) {
        unlockAchievement(kJoyrideAchievement);
        s.chat.addLine("[EVCO] Payment accepted. The car is yours and Nightmare was not activated.");
        s.audio.play(SoundId::Pickup, 0.85f);
    } else {
        lockHeistDifficulty(s.world, HeistTarget::Car);
    }
    // Takes an index into the car list, so the car must already have been added; it is the last
    // entry.
    s.enterCar(static_cast<int>(s.world.cars.size()) - 1);
}

void takeDealershipShotgun(StoryRefs& s)
{
    if (!s.frame.client) {
        pickUpShotgun(s.world);
        return;
    }
    if (s.frame.client->requestGameplay(net::GameplayActionKind::TakeShotgun, 0, 0, ItemStack(), s.world.player.pos,
                                        glm::vec3(0.0f), 0.0f))
        s.chat.addLine("[EVCO] Asking the host to open the display case...");
}

// True when the caller may take the target at once, which is the case once Nightmare is locked.
// Otherwise it records a warning with the target and the current time, and returns false.
bool heistTargetSound(StoryRefs& s, HeistTarget target, int slot, const glm::ivec3& cell)
{
    if (s.world.level.nightmareLocked)
        return true;
    HeistWarning& w = s.play.screens.heist;
    // A pending warning keeps its first target and start time; further presses neither replace it
    // nor repeat the sound.
    if (w.pending)
        return false;
    w = HeistWarning{true, static_cast<uint8_t>(target), slot, cell, s.world.now};
    s.audio.play(SoundId::Hurt, 0.3f);
    return false;
}

// True means the press was used up, even if it only raised a warning.
bool dealershipUse(StoryRefs& s)
{
    if (!s.world.worldState.dealershipFound)
        return false;
    const glm::ivec3& site = s.world.worldState.dealershipSite;
    const int slot = nearestShowroomSlot(site, true, s.world.level.dealershipCarsTaken, s.world.player.pos);
    if (slot >= 0) {
        if (heistTargetSound(s, HeistTarget::Car, slot, glm::ivec3(0)))
            buyOrReleaseDealershipCar(s, slot, false);
        return true;
    }
    // Both sides are squared distances, which saves a square root.
    if (!s.world.level.dealershipShotgunTaken &&
        showroomDistanceSq(s.world.player.pos, dealershipDisplayCase(site, dealershipFloor(s.world))) <
            kDealershipReachSq) {
        if (heistTargetSound(s, HeistTarget::Shotgun, -1, glm::ivec3(0)))
            takeDealershipShotgun(s);
        return true;
    }
    const RaycastHit& hit = s.play.hit;
    // Once Nightmare is locked, chests no longer match here and the function returns false for
    // them.
    if (!s.world.level.nightmareLocked && hit.hit && insideDealership({site.x, site.z}, hit.cell.x, hit.cell.z)) {
        const Dimension* d = currentDimension(s.world);
        if (d != nullptr && d->world.getBlock(hit.cell.x, hit.cell.y, hit.cell.z) == BlockId::Chest) {
            // The result can be ignored: the lock was ruled out above, so this call can only warn.
            heistTargetSound(s, HeistTarget::Stock, -1, hit.cell);
            return true;
        }
    }
    return false;
}

} // namespace tevak2
