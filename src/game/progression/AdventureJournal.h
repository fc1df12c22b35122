#pragma once

// The adventure journal's progress. Declared with no effect until the journal
// lands: the plain record the level file keeps, and a count that reads none.

#include <array>
#include <cstdint>

namespace tevak2 {

class Inventory;

struct AdventureJournalState {
    uint64_t completed = 0;
    uint32_t signals = 0;
    std::array<uint8_t, 64> observed{};
    uint64_t completedHi = 0;
    std::array<uint8_t, 64> observedHi{};

    bool operator==(const AdventureJournalState&) const = default;
};

// Grants the Jade shard without entering Jade; false when not possible. Declared
// with no effect until the journal lands: never granted.
bool claimJadeHiatusShard(AdventureJournalState&, Inventory&);

// The facts the journal reads, taken fresh when it opens.
struct AdventureContext {};

// The number of completed quests.
int adventureQuestsCompleted(const AdventureJournalState&);

} // namespace tevak2
