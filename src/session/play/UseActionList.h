#pragma once

// The single use actions that the one order of UseActions.cpp names one by
// one; the grouped ones live in HeldItemActions.cpp and BlockUse.cpp.

#include "session/play/UseActions.h"

#include <string>

namespace tevak2 {
namespace userows {

// Held gear.
bool liquidGunFire(UseContext& c);
bool jorvSampling(UseContext& c);
bool jorvShot(UseContext& c);
bool lubricant(UseContext& c);
bool portalDeviceShot(UseContext& c);
bool chiselCarve(UseContext& c);
bool tntFuse(UseContext& c);
bool fishingRod(UseContext& c);
// A catch of grade 1 to 3: the fish (or the Scatling sea's find), the fishing
// score, the health stat, the achievement and the line; a joined game asks
// its host for the fish and the score, and the answer brings them.
void landCatch(UseContext& c, int grade);
bool strongholdMap(UseContext& c);
bool eyeOfTheSecond(UseContext& c);
bool clampy(UseContext& c);
bool elementalTools(UseContext& c);
bool craftingViewer(UseContext& c);

// Story and campaign blocks.
bool vantoshCageLock(UseContext& c);
bool crucibleButton(UseContext& c);
bool gateSockets(UseContext& c);
bool arkGate(UseContext& c);
bool arkAltar(UseContext& c);
bool tutorialAltar(UseContext& c);
bool pipeTerminal(UseContext& c);
bool grandPurifier(UseContext& c);
bool nesEmulator(UseContext& c);
bool weedFunAltar(UseContext& c);
bool homeroomAltar(UseContext& c);
bool catCreator(UseContext& c);
bool dungeonGateInMaze(UseContext& c);
bool lockedElementalChest(UseContext& c);
bool dungeonGateInJade(UseContext& c);

// The fishing rod's per-pass step while it is in hand (the game resets otherwise).
void fishingPass(UseContext& c, bool rightReleased, float dt);

} // namespace userows
} // namespace tevak2
