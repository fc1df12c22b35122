// The portal-gun record's no-op bodies until the portal gun lands.

#include "game/portalguns/PortalArsenal.h"

namespace tevak2 {

void writePortalArsenal(ByteWriter&, const PortalArsenal&) {}

bool readPortalArsenal(ByteReader&, PortalArsenal&)
{
    return true;
}

} // namespace tevak2
