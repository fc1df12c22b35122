#pragma once

// The player's portal guns: one pair of openings per hotbar slot, and their
// record in the level file's "PORT" section.

#include "collision/PortalOpening.h"

#include <array>

namespace tevak2 {

struct ByteReader;
struct ByteWriter;

// Nine guns of two openings each; a new arsenal has every opening closed.
struct PortalArsenal {
    std::array<PortalPair, 9> gun{};

    // A negative slot wraps to the top.
    PortalPair& forSlot(int slot) { return gun[static_cast<size_t>(((slot % 9) + 9) % 9)]; }
    const PortalPair& forSlot(int slot) const { return gun[static_cast<size_t>(((slot % 9) + 9) % 9)]; }
    void clear()
    {
        for (PortalPair& g : gun)
            g.clear();
    }
    bool operator==(const PortalArsenal&) const = default;
};

// One opening: a single 0 byte when closed, 98 + 12 per support cell when open.
void writePortalOpeningRecord(ByteWriter& w, const PortalOpening& o);
// Reads one record into o; false on a short, malformed or invalid record (o is
// then unspecified). An opening read this way is fully open (openT 1) and waits
// for its anchor entity when it names one.
bool readPortalOpeningRecord(ByteReader& r, PortalOpening& o);

// The 18 openings in slot order, blue before orange.
void writePortalArsenal(ByteWriter& w, const PortalArsenal& arsenal);
// Reads the 18 records; on any failure returns false and leaves arsenal unchanged.
bool readPortalArsenal(ByteReader& r, PortalArsenal& arsenal);

} // namespace tevak2
