#version 410 core

// One packed 64-bit chunk vertex, read as two words (low word first).
layout(location = 0) in uvec2 aPacked;

uniform mat4 uMVP;
uniform vec3 uChunkOrigin; // origin-relative block position of the column
uniform float uWaveAmp;
uniform float uFlowTime;
uniform float uTrip;
uniform float uTripTime;
uniform vec4 uTripVertA;
uniform vec4 uTripVertB;
uniform vec4 uTripSwapFrom0;
uniform vec4 uTripSwapTo0;
uniform vec4 uTripSwapFrom1;
uniform vec4 uTripSwapTo1;
uniform int uLightingStyle; // 0 classic, 1 soft faces, 2 flat
uniform int uZodazedFallLayer;
uniform int uZodazedFallUpLayer;
uniform int uZodazedFallNorthLayer;
uniform int uCompactFallLayer;
uniform int uCompactFallUpLayer;
uniform int uGrassTopLayer;
uniform int uGrassSideLayer;
uniform int uLeavesFirstLayer;
uniform int uLeavesLastLayer;
uniform int uJungleLeavesLayer;
uniform int uTallGrassLayer;
uniform int uGrassPlantFirstLayer;
uniform int uGrassPlantLastLayer;

const int kWaterLayer = 18;

out vec4 vRelPosShade; // origin-relative world position; face shade
out vec4 vTexLight;    // tile coordinates (or the corner's uv); sky and block light after the curve
// layer | explicit << 11 | flow << 12 | grass << 13 | grass side << 14 | foliage << 15 | water << 16
flat out int vFlags;
#ifdef LEAN
// The column tints, picked here once per face for its kind.
uniform vec3 uGrassTint00;
uniform vec3 uGrassTint10;
uniform vec3 uGrassTint01;
uniform vec3 uGrassTint11;
uniform vec3 uFoliageTint00;
uniform vec3 uFoliageTint10;
uniform vec3 uFoliageTint01;
uniform vec3 uFoliageTint11;
uniform vec3 uWaterTint00;
uniform vec3 uWaterTint10;
uniform vec3 uWaterTint01;
uniform vec3 uWaterTint11;
// The bilinear blend of the face's four corner tints as a + b x + c z + d x z:
// three multiply-adds a pixel, where the picking and the blends cost many more.
flat out vec3 vTintA;
flat out vec3 vTintB;
flat out vec3 vTintC;
flat out vec3 vTintD;
#endif
// Little goes from here to the pixels: a software rasterizer sets up and bins
// every output of every triangle on the thread that draws, while its pixel
// threads wait. The tint is found per pixel; which tint (and whether the tile
// flows) is the face's, so it is decided here and rides in the flat flags.

// LEAN: no trip sway and no trip layer swaps (see chunk.frag), and the tint terms.

// 0.8 ^ (15 - level) for the 16 light levels: a table read per vertex instead
// of a power per pixel.
const float kLightCurve[16] = float[16](0.035184, 0.043980, 0.054976, 0.068719, 0.085899, 0.107374, 0.134218,
                                        0.167772, 0.209715, 0.262144, 0.327680, 0.409600, 0.512000, 0.640000,
                                        0.800000, 1.000000);

int swapLayer(int layer, vec4 from, vec4 to)
{
    for (int i = 0; i < 4; ++i) {
        if (from[i] >= 0.0 && layer == int(from[i] + 0.5))
            return int(to[i] + 0.5);
    }
    return layer;
}

void main()
{
    uint lo = aPacked.x;
    uint hi = aPacked.y;
    vec3 local = vec3(float(lo & 0x3FFu), float((lo >> 20) | ((hi & 0x3u) << 12)), float((lo >> 10) & 0x3FFu)) / 32.0;
    int layer = int(((hi >> 2) & 0x3FFu) | (((hi >> 31) & 1u) << 10));
    float shade = float((hi >> 12) & 0x3Fu) / 63.0;
    float sky = kLightCurve[(hi >> 18) & 0xFu];
    float block = kLightCurve[(hi >> 22) & 0xFu];
    vec2 texPos;
    uint axis = (hi >> 26) & 3u;
    bool explicitUv = ((hi >> 28) & 1u) != 0u;
    float uBit = float((hi >> 29) & 1u);
    float vBit = float((hi >> 30) & 1u);

    vec3 world = uChunkOrigin + local;
#ifndef SOLID
    // Liquid surfaces sit a little low and ripple: a corner with the surface bit.
    if (explicitUv && (axis & 1u) != 0u && uWaveAmp > 0.0) {
        float phase = uFlowTime * 1.7 + world.x * 0.9 + world.z * 0.7;
        world.y += uWaveAmp * (0.035 * sin(phase) + 0.02 * sin(phase * 1.9 + world.z) - 0.06);
    }
#endif
#ifndef LEAN
    if (uTrip > 0.0) {
        float w = sin(uTripTime * uTripVertA.w + dot(world.xz, uTripVertB.xy) + uTripVertB.z);
        world += uTrip * uTripVertA.xyz * w;
    }
#endif

    if (explicitUv) {
        texPos = vec2(uBit, vBit);
    } else {
        // The in-plane axes of the face; the mirror flag keeps +x and -z faces
        // reading left to right from outside. v runs down the tile.
        bool mirror = uBit > 0.5;
        if (axis == 0u)
            texPos = vec2(mirror ? -local.z : local.z, -local.y);
        else if (axis == 1u)
            texPos = vec2(local.x, local.z);
        else
            texPos = vec2(mirror ? -local.x : local.x, -local.y);
    }

#ifndef LEAN
    layer = swapLayer(layer, uTripSwapFrom0, uTripSwapTo0);
    layer = swapLayer(layer, uTripSwapFrom1, uTripSwapTo1);
#endif
    shade = uLightingStyle == 2 ? 1.0 : uLightingStyle == 1 ? mix(shade, 1.0, 0.5) : shade;
    bool flow = layer == uZodazedFallLayer || layer == uZodazedFallUpLayer || layer == uZodazedFallNorthLayer ||
                layer == uCompactFallLayer || layer == uCompactFallUpLayer;
    bool grass = layer == uGrassTopLayer || layer == uTallGrassLayer ||
                 (layer >= uGrassPlantFirstLayer && layer <= uGrassPlantLastLayer);
    bool grassSide = !grass && layer == uGrassSideLayer;
    bool foliage = !grass && !grassSide &&
                   ((layer >= uLeavesFirstLayer && layer <= uLeavesLastLayer) || layer == uJungleLeavesLayer);
    bool water = !grass && !grassSide && !foliage && layer == kWaterLayer;
    vFlags = layer | (explicitUv ? 1 << 11 : 0) | (flow ? 1 << 12 : 0) | (grass ? 1 << 13 : 0) |
             (grassSide ? 1 << 14 : 0) | (foliage ? 1 << 15 : 0) | (water ? 1 << 16 : 0);
#ifdef LEAN
    bool grassy = grass || grassSide;
    vec3 c00 = grassy ? uGrassTint00 : foliage ? uFoliageTint00 : water ? uWaterTint00 : vec3(1.0);
    vec3 c10 = grassy ? uGrassTint10 : foliage ? uFoliageTint10 : water ? uWaterTint10 : vec3(1.0);
    vec3 c01 = grassy ? uGrassTint01 : foliage ? uFoliageTint01 : water ? uWaterTint01 : vec3(1.0);
    vec3 c11 = grassy ? uGrassTint11 : foliage ? uFoliageTint11 : water ? uWaterTint11 : vec3(1.0);
    vTintA = c00;
    vTintB = c10 - c00;
    vTintC = c01 - c00;
    vTintD = c11 - c10 - c01 + c00;
#endif
    vRelPosShade = vec4(world, shade);
    vTexLight = vec4(texPos, sky, block);
    gl_Position = uMVP * vec4(world, 1.0);
}
