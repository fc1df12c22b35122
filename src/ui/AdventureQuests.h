#pragma once

// The adventure quests the journal tracks: their titles, objectives and
// targets. Declared with no effect until the feature screens land: no quest
// exists.

#include "game/progression/AdventureJournal.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

// The quest the journal tracks next.
struct AdventureQuest {
    int32_t id = -1;
};
AdventureQuest nextAdventureStep(AdventureJournalState&, AdventureContext&);
// A quest's title and the number of its objectives.
struct AdventureQuestDef {
    const char* title = "";
    int32_t objectives = 0;
};
AdventureQuestDef adventureQuestDef(const AdventureQuest&);
bool adventureQuestComplete(const AdventureJournalState&, const AdventureQuest&);
bool adventureObjectiveDone(const AdventureJournalState&, const AdventureContext&, const AdventureQuest&, int);
// The objective's text with its progress, "" when the quest has no such objective.
std::string adventureObjectiveCount(const AdventureContext&, const AdventureQuest&, int);
// How to go on with a quest in a dimension.
std::string adventureHowLine(const AdventureQuest&, int32_t dim);
int adventureShardsSecured(const AdventureContext&);
// Where a quest leads: a kind (0 none), its dimension and its place.
struct AdventureTarget {
    int32_t kind = 0;
    int32_t dim = 0;
    glm::vec3 pos{0.0f};
};
AdventureTarget adventureTrackingTarget(const AdventureQuest&);

} // namespace tevak2
