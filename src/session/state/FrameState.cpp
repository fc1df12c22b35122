#include "session/state/FrameState.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"

namespace tevak2 {

void endRunAtOnce(FrameState& frame, int32_t status)
{
    frame.exitStatus = status;
    frame.endAtOnce = true;
}

const std::vector<Entity>* entitiesShown(const FrameState& frame, const Dimension* d)
{
    if (frame.client)
        return &frame.client->entities;
    return d != nullptr && d->entities ? &d->entities->entities() : nullptr;
}

} // namespace tevak2
