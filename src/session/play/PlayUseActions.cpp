/*
 * Passes the session straight to sessionUseActions and returns its result unchanged.
 */
#include "session/play/PlayInput.h"
#include "session/play/UseActions.h"

namespace tevak2 {

bool useActions(Session& s)
{
    return sessionUseActions(s);
}

} // namespace tevak2
