#pragma once

// How ordinary play turns into progression, once per frame while a world is
// active: achievements unlocked from what the player carries, wears and where
// the player stands; the journal's update with its announcements and chapter
// rewards; and the end of the tutorial campus.

#include "game/progression/AdventureJournal.h"

#include "world/DimId.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace tevak2 {

class Dimension;
struct LevelData;
struct SurfaceStructureSite;
struct WorldSession;

// active: the dimension the player stands in (may be null); blankRoom: the
// player stands in the white space biome; joined: this game is joined to a host.
void progressionAchievementChecks(WorldSession& w, Dimension* active, bool blankRoom, bool joined);
// Whether the column under pos is the white space biome in that dimension,
// whichever dimension it is (null: no).
bool standsInBlankRoom(const Dimension* d, const glm::vec3& pos);
// The facts the journal's rules read, taken now.
AdventureContext adventureContextOf(const WorldSession& w);
// raidDefeated: the caller has just seen the last raider of the raid fall;
// playing: the game is in play, so a pending journal note's clock runs;
// joined: this game is joined to a host, which alone hands out items.
void grantChapterRewards(WorldSession& w, bool raidDefeated, bool playing, bool joined);
// joined: this game is joined to a host, which alone opens the course gate.
void tutorialCampusCompletion(WorldSession& w, bool joined);
// The landmark site of a gate-progression target and the dimension it stands
// in; the gate's for Gate and None.
struct ArkTargetSite {
    ArkProgression::Site site;
    DimId dim = DimId::Overworld;
};
ArkTargetSite arkTargetSite(const LevelData& level, ArkProgression::Target target);
// Where the quest points in the player's dimension: the (x, z) of its landmark
// site once that is known, or of the themed world's guide marker; false when it
// points nowhere here. visitedLair: the last Sleepy Star lair stood in, as the
// Revav Ari guide card has it.
bool questTargetXZ(const WorldSession& w, AdventureQuest q, const glm::ivec2& visitedLair, glm::vec2& out);
// Whether any truck stop among the sites has its centre within 20 blocks of the
// feet across the ground; the sites may come in any order.
bool truckStopWithinReach(const std::vector<SurfaceStructureSite>& sites, const glm::ivec3& feet);

} // namespace tevak2
