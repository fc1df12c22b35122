#pragma once

// The player's own screens of the progression: stats, achievements, the
// adventure journal and the Jorv tuning wheel. Declared with no effect until
// the progression and the pocket guns land: none of them ever opens, so the
// world keeps the input.

#include "game/JorvSample.h"

#include <cstdint>
#include <vector>

namespace tevak2 {

class Inventory;

struct StatsScreen {
    bool isOpen() const { return false; }
    void open() {}
};

struct AchievementsScreen {
    bool isOpen() const { return false; }
    void open(int32_t page) {}
};

// The facts the journal reads, taken fresh when it opens.
struct AdventureContext {};
// The quest the journal tracks next.
struct AdventureQuest {
    int32_t id = -1;
};
struct AdventureJournalState {};
inline AdventureQuest nextAdventureStep(AdventureJournalState&, AdventureContext&)
{
    return {};
}

struct AdventureJournalScreen {
    bool isOpen() const { return false; }
    void open(const AdventureQuest& quest) {}
};

struct JorvTuningWheel {
    bool isOpen() const { return false; }
    void open(const std::vector<JorvSample>& samples, Inventory& inventory, double now) {}
};

} // namespace tevak2
