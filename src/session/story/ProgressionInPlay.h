#pragma once

// How ordinary play turns into progression, once per frame while a world is
// active: achievements unlocked from what the player carries, wears and where
// the player stands; the journal's update with its announcements and chapter
// rewards; and the end of the tutorial campus.

#include "game/progression/AdventureJournal.h"

#include "world/DimId.h"

#include <glm/vec2.hpp>

namespace tevak2 {

struct LevelData;
struct Session;

// blankRoom: the player stands in the white space biome.
void progressionAchievementChecks(Session& s, bool blankRoom);
// The facts the journal's rules read, taken now.
AdventureContext adventureContextOf(const Session& s);
// raidDefeated: the caller has just seen the last raider of the raid fall.
void journalUpdate(Session& s, bool raidDefeated);
void tutorialCampusCompletion(Session& s);
// The "--journal" capture: the journal opens at the next adventure step, or at
// the page of "--journal-page" (page 1, the dimension guides, for
// "--journal-dimensions").
void openJournalForCapture(Session& s);
// The landmark site of a gate-progression target and the dimension it stands
// in; the gate's for Gate and None.
struct ArkTargetSite {
    ArkProgression::Site site;
    DimId dim = DimId::Overworld;
};
ArkTargetSite arkTargetSite(const LevelData& level, ArkProgression::Target target);
// Where the quest points in the player's dimension: the (x, z) of its landmark
// site once that is known; false when it points nowhere here.
bool questTargetXZ(const Session& s, AdventureQuest q, glm::vec2& out);

} // namespace tevak2
