/*
 * Copies the time-speed option into the world clock; a negative speed leaves it untouched, while 0
 * is stored.
 */
#include "server/WorldTime.h"

#include "server/Args.h"
#include "world/WorldClock.h"

#include <algorithm>

namespace tevak2 {

void applyTimeSpeedOption(const Args& args, WorldClock& clock)
{
    if (args.timeSpeed < 0.0f)
        return;
    clock.scale = std::min(args.timeSpeed, 1000.0f);
    clock.affectPlayer = args.timeSpeedPlayer;
}

} // namespace tevak2
