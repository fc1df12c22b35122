// The no-op bodies of the Sol lives until they land.

#include "session/sim/SolLives.h"

namespace tevak2 {

void solLivesBookkeeping(Session&)
{
}

void resetForfeitedWorld(Session&)
{
}

} // namespace tevak2
