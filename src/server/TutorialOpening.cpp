/*
 * Resets the player, the level's tutorial progress and the given dimension's containers to the
 * state of stage 0, then sends the welcome and the first instruction, if there is one.
 */
#include "server/TutorialOpening.h"

#include "dimension/Dimension.h"
#include "server/WorldSession.h"
#include "world/themed/TutorialWorld.h"

#include <string>

namespace tevak2 {

void placeInTutorial(WorldSession& w, Dimension* active)
{
    Player& p = w.player;
    p.mode = GameMode::Survival;
    p.difficulty = Difficulty::Peaceful;
    w.level.difficulty = 0;
    p.pos = TutorialWorld::spawnPosition();
    p.vel = glm::vec3(0.0f);
    // The camera takes the new position first, then turns towards +z.
    p.syncCamera();
    p.camera.lookAt(p.pos + glm::vec3(0.0f, 1.0f, 12.0f));
    w.level.tutorialStage = 0;
    w.level.tutorialBridgeBlocks = 0; // the bridge course starts unrepaired
    if (active != nullptr) {
        // Emptied first, so nothing older remains beside the stocked items.
        active->containers.entries.clear();
        TutorialWorld::stockContainers(active->containers);
    }
    w.events.say("[TUTORIAL] Welcome to the Tutorial World. Complete the basic course to open the northern gate.");
    if (const std::string first = TutorialWorld::stageInstruction(0); !first.empty())
        w.events.say("[TUTORIAL] " + first);
}

} // namespace tevak2
