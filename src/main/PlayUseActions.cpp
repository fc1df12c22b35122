/*
 * Forwards useActions to sessionUseActions and returns its answer unchanged.
 */
#include "main/PlayInput.h"
#include "main/UseActions.h"

namespace tevak2 {

bool useActions(Session& s)
{
    return sessionUseActions(s);
}

} // namespace tevak2
