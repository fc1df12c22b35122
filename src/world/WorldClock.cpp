/*
 * Keeps a world time that runs beside real time at a chosen speed, by gathering the gained or lost
 * seconds in an offset, and cuts each scaled step into bounded sub-steps.
 */
#include "world/WorldClock.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

WorldClock& WorldClock::get()
{
    static WorldClock clock;
    return clock;
}

WorldClock::Step WorldClock::advance(double now, double rawDelta, float stepLength)
{
    Step s;
    s.previousWorldTime = now - rawDelta + offset;
    if (scale != 1.0f)
        offset += rawDelta * (static_cast<double>(scale) - 1.0);
    s.worldTime = offset + now;
    s.offset = offset;
    s.scaledStep = scale * stepLength;
    if (s.scaledStep > 0.0f) {
        // The 0.001 keeps rounding noise from adding a sub-step: 0.0333334 gives 1, not 2. A step
        // of 1.0 asks for 30, gets 8, and is then capped at 0.05 each, so 0.4 is simulated.
        const double count = std::ceil(static_cast<double>(s.scaledStep) / 0.033333335 - 0.001);
        s.subSteps = static_cast<int32_t>(std::clamp(count, 1.0, 8.0));
        s.subStepLength = s.scaledStep / static_cast<float>(s.subSteps);
        if (s.subStepLength > 0.05f)
            s.subStepLength = 0.05f;
    }
    s.playerStep = affectPlayer ? std::min(std::max(stepLength, 0.1f), s.scaledStep) : stepLength;
    return s;
}

} // namespace tevak2
