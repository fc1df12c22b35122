#pragma once

// The player's portal guns as the level file keeps them. Declared with no
// effect until the portal gun lands: the record writes and reads nothing.

#include "collision/PortalOpening.h"

#include <array>

namespace tevak2 {

struct ByteReader;
struct ByteWriter;

// Nine guns of two openings each; a default arsenal has every opening empty.
struct PortalArsenal {
    std::array<PortalPair, 9> guns{};

    void clear()
    {
        for (PortalPair& g : guns)
            g.clear();
    }
    bool operator==(const PortalArsenal&) const = default;
};

// Appends the portal-gun record.
void writePortalArsenal(ByteWriter&, const PortalArsenal&);
// Reads the record back; false on a malformed record.
bool readPortalArsenal(ByteReader&, PortalArsenal&);

} // namespace tevak2
