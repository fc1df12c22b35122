// The rows of the joined-play table: what a row acts on and how it is played,
// with the helpers the row files share.

#pragma once

#include "support/JoinedPlayRig.h"

#include "block/ItemIds.h"
#include "collision/PortalOpening.h"
#include "entity/EntityKinds.h"
#include "game/progression/WinterQuest.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "player/UltraArsenal.h"
#include "player/UltraMoveset.h"
#include "session/run/ScreenWiring.h"
#include "settings/Settings.h"
#include "game/sidemodes/BusDrive.h"
#include "game/sidemodes/Cars.h"
#include "ui/InventoryScreen.h"
#include "ui/VillagerTradeScreen.h"
#include "util/KeyCodes.h"
#include "world/machines/Furnace.h"
#include "world/machines/MachineRecipeBook.h"
#include "world/machines/MachineSlots.h"
#include "session/run/ViewWiring.h"
#include "session/screens/ScreenRefs.h"
#include "session/screens/WorldScreens.h"
#include "session/state/DisasterView.h"
#include "session/state/HudState.h"
#include "session/view/FrameGrading.h"
#include "session/view/ViewRefs.h"
#include "world/machines/Campfire.h"
#include "world/structures/Structures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

namespace joinedplay {

using namespace tevak2;
using testsupport::JoinedPlayRig;

// What a row acts on, as the host's world names it.
struct Target {
    uint32_t id = 0;
    uint32_t other = 0;
    glm::ivec3 cell{0};
    float before = 0.0f;
};

struct Row {
    const char* what;
    bool alone; // the host's player plays it alone too, and must get the same
    std::function<Target(JoinedPlayRig&, Session& player)> setUp;
    std::function<void(JoinedPlayRig&, Session& player, Target&)> act;
    std::function<std::string(JoinedPlayRig&, Session& player, Target&)> onHost;
    std::string expect;
    // What the witness's game shows of it afterwards; none: nothing to see.
    std::function<std::string(JoinedPlayRig&, Target&)> seen;
    std::string expectSeen;
    std::string line; // a line the player reads; empty: none asked for
};

std::optional<Entity> seenBy(JoinedPlayRig& rig, Session& s, uint32_t id);
bool gone(JoinedPlayRig& rig, uint32_t id);
glm::vec3 centreOf(const Entity& e);
Target mobInFront(JoinedPlayRig& rig, Session& s, EntityType type, float ahead = 3.0f);
void useOn(JoinedPlayRig& rig, Session& s, uint32_t id, const ItemStack& held);
glm::ivec3 cellAhead(const Session& s);
uint8_t playerIdOf(Session& s);
std::string blockSeenBy(Session& s, const glm::ivec3& c);

// The rows of containers, machines, trades, vehicles and the quest.
Row chestTaken();
Row furnaceIngot();
Row villagerTrade();
Row donkeyRide();
Row busPlacedAndBoarded();
Row carDriven();
Row shotgunFromItsCase();
Row jadeMachineInput();
Row petRescue(const glm::ivec3& v);
Row coralClue(const glm::ivec3& v);
Row shovelPath();
Row shovelPathUnderATorch();
// Experience orbs: one by the player alone, one nearer the player than the host.
std::vector<Row> orbRows();
Row magnetReach();
// Heavy rain on the host and a strike of its lightning.
Row lightningOfTheHost();
// The host's difficulty and heist lock; a piece of the dealership struck and
// the warning taken; heist locks a guest asks for with nothing to show.
Row difficultyOfTheHost();
Row dealershipPieceTorn();
Row heistLocksForged();
// A showroom car paid for with drug credits, and one driven off unpaid.
Row showroomCarBought();
Row showroomCarStolen();
// A Vezava beside the player and its theft of the player's food; a pool of
// blood under the player and its curse.
Row vezavaTheft();
Row bloodCurse();
Row bloodPoolsDrawn();
// An Ultra parry of a fireball flying at the player.
Row ultraParry();
// The dealership beside the player, found or not, its showroom empty and the world unlocked.
void dealershipBeside(Session& s, bool found);
// A guest on chamber 1's lift in the test wing; what the lift and the host made of it.
std::string chamberLiftOfAGuest(JoinedPlayRig& rig);
// Then put out of chamber 2's bounds by the host; what its containment and the host made of it.
std::string chamberReturnOfAGuest(JoinedPlayRig& rig);
// Then dead near chamber 2's lift and respawned from the death screen; where it woke.
std::string chamberRespawnOfAGuest(JoinedPlayRig& rig);
// Then the host's cube put on a button of chamber 2; whether the guest's journal noted it.
std::string cubeOnAButtonBesideAGuest(JoinedPlayRig& rig);

// A container block two cells ahead holding the stacks, made by the host; a
// use on it and the pointer move the item's stack out into the hotbar; what is
// inside it and, given a carrier, what the carrier holds.
Target containerAhead(JoinedPlayRig& rig, Session& s, BlockId block, const std::vector<std::pair<int, ItemStack>>& stacks);
void moveOutOfContainer(JoinedPlayRig& rig, Session& s, const glm::ivec3& cell, ItemId item);
std::string containerAndCarried(Session& viewer, const glm::ivec3& cell, ItemId item, const Session* carrier);

// The ground two cells ahead of the player as it was before any row changed it.
void restoreGroundAhead(JoinedPlayRig& rig, const Session& player);

// All three go to the dimension and stand on a floor of its ground at x, z.
bool everyoneTo(JoinedPlayRig& rig, DimId where, float x, float z);

} // namespace joinedplay
