// The no-op body of the Scatling dock until the sewer's content lands.

#include "session/sim/ScatlingDock.h"

namespace tevak2 {

void ensureScatlingDock(Session&)
{
}

} // namespace tevak2
