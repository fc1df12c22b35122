/*
 * Records an early end in the caller's FrameState, or reads from it which state and creatures
 * apply.
 */
#include "session/state/FrameState.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"

namespace tevak2 {

void endRunAtOnce(FrameState& frame, int32_t status)
{
    frame.exitStatus = status;
    frame.endAtOnce = true;
}

int32_t steppedState(const FrameState& frame)
{
    // Settings opened from the main menu stay SettingsMenu.
    const bool overPause =
        frame.gameState == GameState::SettingsMenu && frame.settingsReturnState == GameState::Paused;
    return overPause ? GameState::Paused : frame.gameState;
}

const std::vector<Entity>* entitiesShown(const FrameState& frame, const Dimension* d)
{
    if (frame.client)
        return &frame.client->entities;
    // A dimension without an entity manager also gives null.
    return d != nullptr && d->entities ? &d->entities->entities() : nullptr;
}

} // namespace tevak2
