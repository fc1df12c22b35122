// The no-op body of the pocket swap until the pocket worlds land.

#include "session/travel/JorvPocket.h"

namespace tevak2 {

void swapJorvPocket(Session&)
{
}

} // namespace tevak2
