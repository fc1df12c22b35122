/*
 * Builds a one-line summary of a pocket from its genome's fields; a legacy genome gets only its
 * profile name, recomputed from the address.
 */
#include "world/gen/JorvGenome.h"

namespace tevak2 {

std::string JorvGenome::describe() const
{
    if (legacy())
        return std::string("LEGACY ") + jorvPocketProfileName(address);

    static constexpr const char* kStrangeness[] = {"ORDINARY", "ODD", "STRANGE", "SURREAL", "INCOMPREHENSIBLE"};
    std::string text = kStrangeness[weirdness > 4 ? 4 : weirdness];
    text += ' ';
    text += jorvTerrainName(static_cast<JorvTerrain>(terrainA));
    if (blend != 0 && terrainB != terrainA) {
        text += " x ";
        text += jorvTerrainName(static_cast<JorvTerrain>(terrainB));
    }
    text += " | ";
    text += jorvSourceName(static_cast<JorvSource>(primary));
    if (secondary != primary) {
        text += " + ";
        text += jorvSourceName(static_cast<JorvSource>(secondary));
    }
    int named = 0;
    // Bits are read from the lowest up and naming stops at three, so bits 0, 5, 8 and 10 give " |
    // warped, chasms, terraced" and megaflora goes unmentioned.
    for (int bit = 0; bit < jorvfx::kCount && named < 3; ++bit) {
        if ((transforms & (1u << bit)) == 0)
            continue;
        text += named == 0 ? " | " : ", ";
        text += jorvTransformName(bit);
        ++named;
    }
    return text;
}

} // namespace tevak2
