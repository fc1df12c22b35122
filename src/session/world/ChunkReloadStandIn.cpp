// The no-op body of the chunk reload until it lands.

#include "session/world/ChunkReload.h"

namespace tevak2 {

void chunkReloadTick(Session&, double now)
{
    (void)now;
}

} // namespace tevak2
