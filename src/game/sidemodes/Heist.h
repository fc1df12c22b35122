#pragma once

// The car heist of the side modes. Declared with no effect until the side modes
// land: no dealership site exists and no heist step acts.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

enum class HeistTarget : uint8_t { Car = 1, Shotgun = 2, Building = 3, Stock = 4 };

// The dealership of the car heist as the overworld keeps it.
struct DealershipSite {
    bool found = false;
    bool safeOpen = false;
};

// True when the column lies inside the dealership (widened by margin).
bool insideDealership(const DealershipSite&, int /*x*/, int /*z*/, int /*margin*/);

// Keeps the dealership site of the car heist up to date around the player.
class World;
void heistDealershipSite(DealershipSite& site, const World& world, uint32_t seed, const glm::vec3& player);

// Acts on a heist target (kind, slot or step, cell).
void heistStep(HeistTarget, int32_t, const glm::vec3&);

// The dealership's answers, declared with no effect until the side modes land:
// no shotgun is given, no car released, no price taken and the world never locks.
class Inventory;
void pickUpShotgun();
void buyOrReleaseDealershipCar(int32_t /*slot*/, bool /*paid*/);
void lockHeistDifficulty(HeistTarget);
bool payEvcoDrugPrice(Inventory&);
int64_t evcoDrugBalance(const Inventory&);

// The dealership's security notice: no heist, yet.
const char* heistTargetNoun(int target);
int heistWarningLineCount(int target);
const char* heistWarningLine(int target, int index);

// The car dealership robbery in progress.
struct DealershipHeistState {
    bool operator==(const DealershipHeistState&) const = default;
};

} // namespace tevak2
