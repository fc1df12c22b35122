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
uniform int uZodazedFallLayer;
uniform int uZodazedFallUpLayer;
uniform int uZodazedFallNorthLayer;
uniform int uCompactFallLayer;
uniform int uCompactFallUpLayer;

out vec3 vRelPos;   // origin-relative world position
out vec2 vTexPos;   // position mode: unwrapped tile coordinates; explicit mode: the corner's uv
out vec2 vColumnUv; // 0..1 across the column, for the corner tints
out float vShade;
out float vSky;   // sky light after the light curve
out float vBlock; // block light after the light curve
flat out int vLayer;
flat out int vExplicit;
flat out int vFlow; // animated falls scroll their tile

// LEAN: no trip sway and no trip layer swaps (see chunk.frag).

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
    vShade = float((hi >> 12) & 0x3Fu) / 63.0;
    vSky = kLightCurve[(hi >> 18) & 0xFu];
    vBlock = kLightCurve[(hi >> 22) & 0xFu];
    uint axis = (hi >> 26) & 3u;
    bool explicitUv = ((hi >> 28) & 1u) != 0u;
    float uBit = float((hi >> 29) & 1u);
    float vBit = float((hi >> 30) & 1u);

    vec3 world = uChunkOrigin + local;
    // Liquid surfaces sit a little low and ripple.
    if (explicitUv && (axis & 1u) != 0u && uWaveAmp > 0.0) {
        float phase = uFlowTime * 1.7 + world.x * 0.9 + world.z * 0.7;
        world.y += uWaveAmp * (0.035 * sin(phase) + 0.02 * sin(phase * 1.9 + world.z) - 0.06);
    }
#ifndef LEAN
    if (uTrip > 0.0) {
        float w = sin(uTripTime * uTripVertA.w + dot(world.xz, uTripVertB.xy) + uTripVertB.z);
        world += uTrip * uTripVertA.xyz * w;
    }
#endif

    if (explicitUv) {
        vTexPos = vec2(uBit, vBit);
    } else {
        // The in-plane axes of the face; the mirror flag keeps +x and -z faces
        // reading left to right from outside. v runs down the tile.
        bool mirror = uBit > 0.5;
        if (axis == 0u)
            vTexPos = vec2(mirror ? -local.z : local.z, -local.y);
        else if (axis == 1u)
            vTexPos = vec2(local.x, local.z);
        else
            vTexPos = vec2(mirror ? -local.x : local.x, -local.y);
    }

#ifndef LEAN
    layer = swapLayer(layer, uTripSwapFrom0, uTripSwapTo0);
    layer = swapLayer(layer, uTripSwapFrom1, uTripSwapTo1);
#endif
    vLayer = layer;
    vExplicit = explicitUv ? 1 : 0;
    vFlow = (layer == uZodazedFallLayer || layer == uZodazedFallUpLayer || layer == uZodazedFallNorthLayer ||
             layer == uCompactFallLayer || layer == uCompactFallUpLayer) ? 1 : 0;
    vColumnUv = local.xz / 16.0;
    vRelPos = world;
    gl_Position = uMVP * vec4(world, 1.0);
}
