#include "world/themed/SecondContent.h"

namespace tevak2::SecondContent {

// No dressing exists yet; the bare islands stay as generated.
void generateChunk(Chunk&, uint32_t)
{
}

} // namespace tevak2::SecondContent
