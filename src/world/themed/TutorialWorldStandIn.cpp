// The no-op bodies of the tutorial stages until they land.

#include "world/themed/TutorialWorld.h"

namespace tevak2 {

std::string TutorialWorld::stageInstruction(int) { return {}; }

std::string TutorialWorld::stageTitle(int) { return {}; }

bool TutorialWorld::inFinaleLessonArea(const glm::vec3&) { return false; }

std::string TutorialWorld::finaleLessonLine(int) { return {}; }

glm::ivec3 TutorialWorld::finaleLessonAltarPosition() { return {0, 66, -4}; }

void TutorialWorld::stockContainers(ContainerStore&) {}

} // namespace tevak2
