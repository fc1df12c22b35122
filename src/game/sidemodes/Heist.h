#pragma once

// The car dealership heist: the dealership's grounds, the targets and their
// warning texts, and paying for a car in drug credits.

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

class Inventory;

enum class HeistTarget : uint8_t { None = 0, Car = 1, Shotgun = 2, Building = 3, Stock = 4 };

constexpr int kDealershipMinX = -11;
constexpr int kDealershipMaxX = 11;
constexpr int kDealershipMinZ = -9;
constexpr int kDealershipMaxZ = 8;
constexpr int64_t kEvcoCarDrugPrice = 4096;

// The column (x, z) against the grounds around the centre (x, z), every side
// widened by margin; bounds inclusive.
bool insideDealership(const glm::ivec2& centre, int x, int z, int margin = 0);

// Out-of-range targets read "NOTHING" and the generic headline.
const char* heistTargetNoun(HeistTarget target);
const char* heistTargetHeadline(HeistTarget target);
int heistWarningLineCount();
// An index outside 0..4 gives an empty line.
std::string heistWarningLine(int index, HeistTarget target);
std::string heistLockMessage(HeistTarget target);

int64_t evcoDrugBalance(const Inventory& inventory);
// Pays kEvcoCarDrugPrice from the most valuable drug down; removes nothing and
// returns false when the balance is short.
bool payEvcoDrugPrice(Inventory& inventory);
// What paying kEvcoCarDrugPrice takes out of a bag holding have(item) of each
// drug, most valuable first: (item, count) pairs; none when the balance is short.
std::vector<std::pair<uint16_t, int64_t>> evcoDrugPayment(const std::function<int64_t(uint16_t item)>& have);

} // namespace tevak2
