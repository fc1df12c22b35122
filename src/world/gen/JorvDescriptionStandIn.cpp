// The pocket's arrival line, declared with no effect until the pocket guns land.

#include "world/gen/JorvGenome.h"

namespace tevak2 {

std::string JorvGenome::describe() const { return "an uncharted pocket"; }

} // namespace tevak2
