/*
 * Keeps the hand's swing as a clock that advance moves and progress reads as a fraction.
 */
#include "session/state/Hands.h"

namespace tevak2 {

void SwingTimer::advance(double dt, bool click)
{
    timer += dt;
    if (timer >= kSwingSeconds && click)
        timer = 0.0;
}

float SwingTimer::progress() const
{
    return timer < kSwingSeconds ? static_cast<float>(timer / kSwingSeconds) : 0.0f;
}

} // namespace tevak2
