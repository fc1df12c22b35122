// The no-op body of the tutorial world's start until the tutorial lands.

#include "session/story/TutorialStart.h"

namespace tevak2 {

void startTutorialWorld(Session& s, double now)
{
}

} // namespace tevak2
