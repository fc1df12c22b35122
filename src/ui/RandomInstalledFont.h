#pragma once

// One line of text in a font picked by a seed from the fonts installed on the
// machine (the TrueType and OpenType files of the system's font folders),
// rendered white on transparent into a 1400 x 180 RGBA buffer.

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class RandomInstalledFont {
public:
    struct RasterizedLine {
        std::vector<uint8_t> pixels; // RGBA, premultiplied, top row first; empty when nothing was drawn
        int32_t width = 1400;
        int32_t height = 180;
        std::string fontName; // "Installed font" when unreadable, empty when none was chosen
        bool ok = false;
    };

    static RasterizedLine rasterize(const std::string& text, uint64_t seed);
    // The font files found, sorted, so that one seed picks one font on one machine.
    static std::vector<std::string> installedFontFiles();
    // The SplitMix64 output mix that turns the seed into the font's index.
    static uint64_t pickMix(uint64_t seed);
};

} // namespace tevak2
