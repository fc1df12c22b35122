#include "world/gen/Decorator.h"

namespace tevak2 {

// No decoration passes exist yet: the shaped terrain stays as it is.
void Decorator::decorate(const WorldGen&, Chunk&)
{
}

} // namespace tevak2
