#pragma once

// Who a village resident is, what it does at each hour and which blocks its
// work touches; the player's standing and the village's prosperity as names.
// Pure functions of the values passed in; callable from any thread.

#include "block/BlockId.h"

#include <cstdint>
#include <string>

namespace tevak2 {

enum class VillagerProfession : uint8_t { Farmer = 0, Miner = 1, Guard = 2, Merchant = 3, Mechanic = 4, Healer = 5 };

enum class VillagerPersonality : uint8_t { Kind = 0, Shy = 1, Bold = 2, Grumpy = 3, Curious = 4, Chaotic = 5 };

enum class VillagerRoutine : uint8_t { Sleep = 0, Breakfast = 1, Work = 2, Social = 3, Home = 4 };

struct VillagerProfile {
    std::string name; // first name, one space, surname
    VillagerProfession profession = VillagerProfession::Farmer;
    VillagerPersonality personality = VillagerPersonality::Kind;
};

namespace VillagerLife {

// The mix every identity rule uses.
uint32_t identityHash(uint32_t x);
VillagerProfile profile(uint32_t identity);
const char* professionName(VillagerProfession p);
const char* personalityName(VillagerPersonality p);
// Only the fraction of the day counts.
VillagerRoutine routineAt(float dayFraction);
// The first identity from start on (within 20,000) with that profession; start when none.
uint32_t identityWithProfession(VillagerProfession profession, uint32_t start = 1);

bool cropMature(BlockId block, uint8_t state);
bool plantSoil(BlockId block);
// The item a crop gives; 0xFFFF for none.
uint16_t harvestItem(BlockId block);
bool isOre(BlockId block);
bool quarryBlock(BlockId block);
bool workstation(BlockId block);
// The item a resident shows in its hand during work time; 0xFFFF beyond the
// known professions.
uint16_t workItem(VillagerProfession profession);

int32_t clampReputation(int32_t r);
const char* reputationName(int32_t r);
const char* prosperityName(int32_t p);

} // namespace VillagerLife

} // namespace tevak2
