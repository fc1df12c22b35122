/*
 * Recognises gate blocks by one inclusive id range, so BlockId's order matters.
 */
#include "game/ArkProgression.h"

namespace tevak2 {

bool ArkProgression::protectedBlock(BlockId id)
{
    return id >= BlockId::ArkFrame && id <= BlockId::ArkSocketWeedFilled;
}

} // namespace tevak2
