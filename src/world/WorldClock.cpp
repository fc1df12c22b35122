#include "world/WorldClock.h"

namespace tevak2 {

WorldClock& WorldClock::get()
{
    static WorldClock clock;
    return clock;
}

} // namespace tevak2
