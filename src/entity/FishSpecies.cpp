/*
 * Holds the constant table of fish species and draws from it by weight. A species number is simply
 * its row, both in the lookup and in the result of a draw. The draw counts only the rows that live
 * in the given water, and the same habitat test feeds the weight total and the walk through the
 * table, so the two can't disagree.
 */
#include "entity/FishSpecies.h"

namespace tevak2 {

namespace {

constexpr uint32_t kAny = 0;
constexpr uint32_t kSalt = 1;
constexpr uint32_t kFresh = 2;

// Row order must match the FishSpecies enum, since the number is used as the index; a row put in
// the middle would renumber those after it. The last column is the weight.
constexpr std::array<FishSpeciesDef, kFishSpeciesCount> kSpecies = {{
    {"Fish", kAny, {0.32f, 0.55f, 0.85f}, {0.9f, 0.7f, 0.3f}, 1.0f, 2, 4, ITEM_NONE, 0.0f, 10},
    {"Fry Depot Fish", kAny, {0.86f, 0.58f, 0.24f}, {0.98f, 0.8f, 0.16f}, 1.25f, 2, 3, items::FryDepot, 0.35f, 7},
    {"Coffee Fish", kAny, {0.93f, 0.9f, 0.84f}, {0.42f, 0.24f, 0.12f}, 1.15f, 2, 3, items::CoffeeCup, 0.4f, 7},
    {"Clownfish", kSalt, {0.98f, 0.46f, 0.08f}, {0.98f, 0.98f, 0.96f}, 0.8f, 3, 5, ITEM_NONE, 0.0f, 8},
    {"Pufferfish", kSalt, {0.92f, 0.82f, 0.38f}, {0.36f, 0.3f, 0.16f}, 0.95f, 1, 2, ITEM_NONE, 0.0f, 5},
    {"Jellyfish", kSalt, {0.88f, 0.54f, 0.94f}, {0.98f, 0.84f, 1.0f}, 1.2f, 3, 6, ITEM_NONE, 0.0f, 6},
    {"Googly Fish", kAny, {0.46f, 0.86f, 0.52f}, {0.98f, 0.98f, 0.98f}, 0.9f, 2, 4, ITEM_NONE, 0.0f, 6},
    {"Bread Fish", kFresh, {0.9f, 0.72f, 0.44f}, {0.62f, 0.38f, 0.16f}, 1.0f, 2, 4, items::Bread, 0.3f, 6},
    {"Sock Fish", kAny, {0.94f, 0.94f, 0.96f}, {0.86f, 0.2f, 0.24f}, 0.95f, 1, 3, ITEM_NONE, 0.0f, 4},
    {"Blobfish", kSalt, {0.96f, 0.66f, 0.7f}, {0.82f, 0.46f, 0.52f}, 1.1f, 1, 2, ITEM_NONE, 0.0f, 3},
    {"Fish With Legs", kAny, {0.56f, 0.66f, 0.76f}, {0.95f, 0.76f, 0.62f}, 1.1f, 1, 2, ITEM_NONE, 0.0f, 3},
    {"Goldfish In A Bag", kFresh, {0.98f, 0.56f, 0.1f}, {0.86f, 0.95f, 1.0f}, 0.95f, 1, 2, ITEM_NONE, 0.0f, 4},
    {"Banana Fish", kAny, {0.98f, 0.88f, 0.26f}, {0.3f, 0.22f, 0.1f}, 1.1f, 2, 3, ITEM_NONE, 0.0f, 4},
    {"Cardboard Fish", kAny, {0.7f, 0.52f, 0.32f}, {0.1f, 0.1f, 0.12f}, 1.0f, 1, 2, ITEM_NONE, 0.0f, 3},
    {"Tiny Sharky", kSalt, {0.52f, 0.6f, 0.7f}, {0.94f, 0.94f, 0.96f}, 1.3f, 1, 2, ITEM_NONE, 0.0f, 3},
    {"Seahorse", kSalt, {0.98f, 0.7f, 0.22f}, {0.98f, 0.86f, 0.5f}, 0.8f, 1, 3, ITEM_NONE, 0.0f, 4},
    {"Squid", kSalt, {0.7f, 0.24f, 0.3f}, {0.96f, 0.7f, 0.72f}, 1.25f, 1, 3, ITEM_NONE, 0.0f, 4},
    {"Sea Turtle", kSalt, {0.36f, 0.58f, 0.3f}, {0.56f, 0.42f, 0.24f}, 1.6f, 1, 1, ITEM_NONE, 0.0f, 2},
}};

constexpr bool livesIn(const FishSpeciesDef& s, bool salt) { return s.habitat == kAny || s.habitat == (salt ? kSalt : kFresh); }

constexpr uint32_t totalWeight(bool salt)
{
    uint32_t sum = 0;
    for (const FishSpeciesDef& s : kSpecies)
        sum += livesIn(s, salt) ? s.weight : 0;
    return sum;
}

// Fixes the totals, so a change of weight or habitat has to be acknowledged here. The kAny rows
// add 44 to both waters, the salt rows 35 and the fresh rows 10.
static_assert(totalWeight(true) == 79 && totalWeight(false) == 54);

} // namespace

const std::array<FishSpeciesDef, kFishSpeciesCount>& fishSpeciesDefs() { return kSpecies; }

const FishSpeciesDef& fishSpecies(uint8_t id) { return kSpecies[id < kFishSpeciesCount ? id : 0]; }

// Reduces the roll to the total weight, then subtracts each row's weight until the remainder falls
// inside one. In fresh water a roll of 65 leaves 11; Fish takes off 10, and the remaining 1 is
// below the 7 of Fry Depot Fish, so the result is 1.
uint8_t fishSpeciesForWater(bool salt, uint32_t roll)
{
    uint32_t k = roll % totalWeight(salt);
    for (size_t i = 0; i < kSpecies.size(); ++i) {
        if (!livesIn(kSpecies[i], salt))
            continue;
        if (kSpecies[i].weight > k)
            return static_cast<uint8_t>(i);
        k -= kSpecies[i].weight;
    }
    // Not reached in practice: k starts below the sum of the very weights the loop walks through.
    return 0;
}

} // namespace tevak2
