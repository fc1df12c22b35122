/*
 * Tests whether a column lies on the dealership's grounds, builds the warning and lock texts for a
 * heist target, and settles a car's price in drugs. Balance and payment share one credit table.
 * payEvcoDrugPrice lets evcoDrugPayment work out the whole payment from the counts first and then
 * removes it, so a short balance leaves the inventory untouched.
 */
#include "game/sidemodes/Heist.h"

#include "block/ItemIds.h"
#include "inventory/Inventory.h"

#include <algorithm>

namespace tevak2 {

namespace {

struct DrugCredit {
    ItemId item;
    int64_t credits;
};
// Must stay sorted from most to least valuable, because evcoDrugPayment spends in table order.
constexpr DrugCredit kDrugCredits[8] = {
    {items::PCP, 64},      {items::Amphetamine, 48}, {items::MagicMushroom, 24}, {items::RetroWeed, 16},
    {items::FlyAgaric, 12}, {items::Ephedrine, 8},    {items::Mushroom, 4},      {items::EphedrineInfusedAnimalUrine, 2},
};

constexpr const char* kHeistWarningTail[4] = {
    "THE MOMENT YOU DO, THIS WORLD LOCKS INTO NIGHTMARE DIFFICULTY.",
    "HOSTILE MOBS SPAWN CONSTANTLY, HIT TWICE AS HARD, AND HUNT YOU BY SCENT.",
    "IT CANNOT BE TURNED BACK OFF. NOT BY A COMMAND, NOT BY A MENU, NOT EVER.",
    "THERE IS EXACTLY ONE EVCO DEALERSHIP IN THIS WORLD. THIS IS IT.",
};

} // namespace

bool insideDealership(const glm::ivec2& centre, int x, int z, int margin)
{
    // centre.y holds the world z. The grounds are not symmetric in z: offsets run from -9 to 8,
    // and a margin of 2 widens that to -11 to 10.
    const int dx = x - centre.x, dz = z - centre.y;
    return dx >= kDealershipMinX - margin && dx <= kDealershipMaxX + margin && dz >= kDealershipMinZ - margin &&
           dz <= kDealershipMaxZ + margin;
}

const char* heistTargetNoun(HeistTarget target)
{
    switch (target) {
    case HeistTarget::Car: return "CAR";
    case HeistTarget::Shotgun: return "SHOTGUN";
    case HeistTarget::Building: return "BUILDING";
    case HeistTarget::Stock: return "STOCK";
    default: return "NOTHING";
    }
}

const char* heistTargetHeadline(HeistTarget target)
{
    switch (target) {
    case HeistTarget::Car: return "YOU ARE ABOUT TO DRIVE OFF IN A CAR YOU DID NOT PAY FOR.";
    case HeistTarget::Shotgun: return "YOU ARE ABOUT TO TAKE THE SHOTGUN OUT OF ITS DISPLAY CASE.";
    case HeistTarget::Building: return "YOU ARE ABOUT TO TEAR A PIECE OFF THE DEALERSHIP.";
    case HeistTarget::Stock: return "YOU ARE ABOUT TO EMPTY THE DEALERSHIP'S STOCK CABINET.";
    default: return "YOU ARE ABOUT TO TAKE SOMETHING THAT IS NOT YOURS.";
    }
}

int heistWarningLineCount()
{
    // The headline for the target plus the four fixed lines of kHeistWarningTail; heistWarningLine
    // must cover the same range.
    return 5;
}

std::string heistWarningLine(int index, HeistTarget target)
{
    if (index == 0)
        return heistTargetHeadline(target);
    if (index >= 1 && index <= 4)
        return kHeistWarningTail[index - 1];
    return {};
}

std::string heistLockMessage(HeistTarget target)
{
    return std::string("[EVCO] You took the ") + heistTargetNoun(target) +
           ". This world is locked in NIGHTMARE difficulty.";
}

int64_t evcoDrugBalance(const Inventory& inventory)
{
    int64_t total = 0;
    for (const DrugCredit& d : kDrugCredits)
        total += static_cast<int64_t>(inventory.count(d.item)) * d.credits;
    return total;
}

std::vector<std::pair<uint16_t, int64_t>> evcoDrugPayment(const std::function<int64_t(uint16_t item)>& have)
{
    int64_t balance = 0;
    // A negative count is treated as none, so it cannot lower the balance.
    for (const DrugCredit& d : kDrugCredits)
        balance += std::max<int64_t>(have(d.item), 0) * d.credits;
    std::vector<std::pair<uint16_t, int64_t>> taken;
    if (balance < kEvcoCarDrugPrice)
        return taken;
    int64_t remaining = kEvcoCarDrugPrice;
    for (const DrugCredit& d : kDrugCredits) {
        if (remaining <= 0)
            break;
        // Rounds up, so the last drug taken may overpay and no change is given. With 63 PCP worth
        // 4032, 64 credits remain and two Amphetamine worth 96 cover them.
        const int64_t take = std::min(std::max<int64_t>(have(d.item), 0), (remaining + d.credits - 1) / d.credits);
        if (take <= 0)
            continue;
        taken.emplace_back(d.item, take);
        remaining -= take * d.credits;
    }
    return taken;
}

bool payEvcoDrugPrice(Inventory& inventory)
{
    const auto taken = evcoDrugPayment([&inventory](uint16_t item) { return int64_t{inventory.count(item)}; });
    // The narrowing to int is harmless: one entry takes at most 4096 / 2 = 2048 items.
    for (const auto& [item, n] : taken)
        inventory.remove(item, static_cast<int>(n));
    // The price is above zero, so a covered payment has at least one entry and an empty list means
    // the balance was short.
    return !taken.empty();
}

} // namespace tevak2
