#include "server/ChamberQa.h"

#include "input/Input.h"

namespace tevak2 {

namespace {

constexpr int32_t kFirstUnwrittenKey = 349;

// The walk's key held and pressed, or both let go; a key outside the table is left alone.
void writeWalkKey(Input& input, int32_t key, uint8_t down)
{
    if (key < 0 || key >= kFirstUnwrittenKey)
        return;
    const auto k = static_cast<size_t>(key);
    input.heldKeys[k] = down;
    input.keyNow[k] = down;
}

} // namespace

void beginChamberQaWalk(ChamberQaStaging& qa, Input& input, int32_t forwardKey)
{
    qa.walkActive = true;
    writeWalkKey(input, forwardKey, 1);
}

void endChamberQaWalk(ChamberQaStaging& qa, Input& input, int32_t forwardKey)
{
    if (!qa.walkActive)
        return;
    qa.walkActive = false;
    writeWalkKey(input, forwardKey, 0);
}

} // namespace tevak2
