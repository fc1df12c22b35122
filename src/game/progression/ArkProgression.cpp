#include "game/progression/ArkProgression.h"

namespace tevak2 {

bool ArkProgression::protectedBlock(BlockId id)
{
    return isArkGateBlock(id);
}

} // namespace tevak2
