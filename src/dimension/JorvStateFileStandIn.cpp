// A pocket's state file. Declared with no effect until it lands: nothing is read
// or written, so nothing fails.

#include "dimension/Dimension.h"

namespace tevak2 {

bool Dimension::saveJorvState()
{
    return true;
}

void Dimension::restoreJorvState() {}

} // namespace tevak2
