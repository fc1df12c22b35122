#include "main/PlayInput.h"

namespace tevak2 {

// The held-item and block use actions land with their own task; until then
// nothing applies and the world input goes on to the hotbar and drops.
bool useActions(Session&)
{
    return false;
}

} // namespace tevak2
