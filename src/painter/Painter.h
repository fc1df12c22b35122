#pragma once

// The painting kit: the pixel operations from which every procedural 16 x 16 atlas
// layer is made. All of them are deterministic (the only variation is a hash of the
// coordinates and a seed), touch only their Painter's layer and keep no state.

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

// The lowbias32 finaliser: the integer mixer under every hash of the kit.
uint32_t mix32(uint32_t v);
// x*374761393 + y*668265263 + seed*2246822519, mixed; arguments as two's complement.
uint32_t cellHash(int32_t x, int32_t y, int32_t seed);

// One 16 x 16 RGBA layer of an atlas pixel array: layer t begins at byte t*1024 and
// pixel (x, y) sits at y*64 + x*4 within it. The vector outlives the Painter; no
// operation resizes it or touches another layer.
struct Painter {
    std::vector<uint8_t>& pixels;
    int32_t tile;

    // All 1024 bytes of the layer become 0.
    void clear();
    // One pixel, channels clamped to 0..255; nothing outside 0..15.
    void px(int x, int y, int r, int g, int b, int a);
    // Every pixel opaque, (r, g, b) plus one hashed brightness offset of +-amplitude.
    void fillNoise(int r, int g, int b, int amplitude, int seed);
    uint8_t* layer() { return pixels.data() + static_cast<size_t>(tile) * 1024; }
};

// One colour of a character template.
struct Ink {
    char symbol;
    int32_t r, g, b;
};

// Tileable value noise in 0..1 with `cells` lattice cells across the 16-pixel layer.
float vnoise16(int x, int y, int seed, int cells);
// Whole layer, opaque: the colour scaled by a two-octave shade near 1, quantised to
// 1/levels steps, plus a per-pixel jitter of +-amplitude.
void fillShaded(Painter& p, int r, int g, int b, int seed, float contrast, int levels, int amplitude);
// Five small ore blobs over what the layer holds.
void oreBlobs(Painter& p, int r, int g, int b, int seed);
// Whole layer translucent: value noise around the colour plus six glints.
void gelCoat(Painter& p, int r, int g, int b, int alpha, int seed);
// Clears, then draws a 16 x 16 tool template ("o h w g" fixed, "m l s" material shades).
void toolSprite(Painter& p, int r, int g, int b, const char* const rows[16]);
// Clears, then draws a character template; the last ink of a symbol wins.
void stampTemplate(Painter& p, const char* const rows[16], const Ink* inks, int inkCount);
// Whole layer: a vertical cable, blue when variant is true, copper when false.
void paintCable(Painter& p, bool variant);
// Copies an asset image, scaled to 16 x 16 by nearest neighbour; false (layer
// untouched) when it cannot be read.
bool paintAssetTile(Painter& p, const std::string& relativePath);
// The missing-texture image, or an 8-pixel magenta and near-black checker.
void missingTexture(Painter& p);

// Local operations of the block tile painter, bound to its Painter.
void opaquePx(Painter& p, int x, int y, int r, int g, int b);
// A filled disc of hashed grey; nothing when radius < 0, clipped to the layer.
void greyDisc(Painter& p, int cx, int cy, int radius);
// One peach pixel, lighter on every fourth diagonal.
void twoToneDot(Painter& p, int x, int y);

} // namespace tevak2
