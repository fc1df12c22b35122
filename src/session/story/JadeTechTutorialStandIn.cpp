// The no-op body of the Jade tech tutorial until it lands.

#include "session/story/JadeTechTutorial.h"

namespace tevak2 {

void jadeTechTutorialTick(Session&, double now)
{
    (void)now;
}

} // namespace tevak2
