/*
 * Starts and ends a scripted walk by writing the forward key's held state straight into the input.
 */
#include "session/story/ChamberQa.h"

#include "platform/Input.h"

namespace tevak2 {

namespace {

constexpr int32_t kFirstUnwrittenKey = 349;

} // namespace

void beginChamberQaWalk(ChamberQaStaging& qa, Input& input, int32_t forwardKey)
{
    qa.walkActive = true;
    if (forwardKey < 0 || forwardKey >= kFirstUnwrittenKey)
        return;
    const auto k = static_cast<size_t>(forwardKey);
    input.heldKeys[k] = 1;
    input.keyNow[k] = 1;
}

void endChamberQaWalk(ChamberQaStaging& qa, Input& input, int32_t forwardKey)
{
    // Without a staged walk the key is left alone, so a player's own key press is not released.
    if (!qa.walkActive)
        return;
    // Cleared before the key check, so the walk ends even when the key cannot be written.
    qa.walkActive = false;
    if (forwardKey < 0 || forwardKey >= kFirstUnwrittenKey)
        return;
    const auto k = static_cast<size_t>(forwardKey);
    input.heldKeys[k] = 0;
    input.keyNow[k] = 0;
}

} // namespace tevak2
