#pragma once

// The story's references over the session, with its hooks into travel, play,
// netplay, the world's saving and warm-up, and the world steps' references.

#include "session/story/StoryRefs.h"

namespace tevak2 {

struct Session;

StoryRefs storyRefs(Session& s);

} // namespace tevak2
