#version 410 core

in vec4 vRelPosShade;
in vec4 vTexLight;
flat in int vFlags; // layer | explicit << 11 | flow << 12 | grass << 13 | grass side << 14 | foliage << 15 | water << 16
#ifdef LEAN
// The face's column tint as a + b x + c z + d x z over the column (see chunk.vert).
flat in vec3 vTintA;
flat in vec3 vTintB;
flat in vec3 vTintC;
flat in vec3 vTintD;
#endif

uniform vec3 uChunkOrigin;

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

// Unpacked once at the top of main.
vec3 relPos;
int layer;

uniform sampler2DArray uAtlas;
uniform float uDayLight;
uniform float uAmbient;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform int uFogMode; // 0 linear, 1 linear plus height-thinned exponential haze
uniform float uFogDensity;
uniform float uFogHeightFalloff;
uniform float uFlowTime;
uniform vec3 uCamPos;
uniform float uAlphaCutoff;
uniform float uTrip;
uniform float uTripTime;
uniform vec4 uTripFragA;
uniform vec4 uTripFragB;

uniform int uDynLightCount;
uniform vec4 uDynLightPosRadius0;
uniform vec4 uDynLightPosRadius1;
uniform vec4 uDynLightPosRadius2;
uniform vec4 uDynLightPosRadius3;
uniform vec4 uDynLightColor0;
uniform vec4 uDynLightColor1;
uniform vec4 uDynLightColor2;
uniform vec4 uDynLightColor3;

out vec4 fragColor;

// LEAN leaves out the trip and the dynamic lights: a software rasterizer runs
// both sides of every branch, so unused code still costs per pixel. It also
// takes the face's tint terms from the vertex stage rather than picking and
// blending twelve column tints per pixel. SOLID drops
// the alpha test, for faces without holes: the depth test can then run first.
// LINEAR_FOG drops the height haze, for views whose fog mode is 0.

// The same falloff as the CPU reference: colour * intensity * (1 - d^2 / r^2)^2.
vec3 dynLight(vec4 posRadius, vec4 color)
{
    vec3 d = relPos - posRadius.xyz;
    float f = max(1.0 - dot(d, d) / max(posRadius.w * posRadius.w, 1e-4), 0.0);
    return color.rgb * color.a * f * f;
}

vec3 dynLights()
{
    vec3 s = vec3(0.0);
    if (uDynLightCount > 0)
        s += dynLight(uDynLightPosRadius0, uDynLightColor0);
    if (uDynLightCount > 1)
        s += dynLight(uDynLightPosRadius1, uDynLightColor1);
    if (uDynLightCount > 2)
        s += dynLight(uDynLightPosRadius2, uDynLightColor2);
    if (uDynLightCount > 3)
        s += dynLight(uDynLightPosRadius3, uDynLightColor3);
    return min(s, vec3(2.0));
}

void main()
{
    relPos = vRelPosShade.xyz;
    layer = vFlags & 0x7FF;
    int explicitUv = vFlags & (1 << 11);
    bool flow = (vFlags & (1 << 12)) != 0;
    bool grass = (vFlags & (1 << 13)) != 0;
    bool grassSide = (vFlags & (1 << 14)) != 0;
    bool foliage = (vFlags & (1 << 15)) != 0;
    bool water = (vFlags & (1 << 16)) != 0;
    vec2 uv = vTexLight.xy;
    if (flow)
        uv.y -= uFlowTime * 1.5;
    // A face's own corners stay inside its tile, but a flowing one wraps down it or it would stop on its edge row.
    vec2 tile = explicitUv != 0 ? vec2(clamp(uv.x, 0.0, 1.0), flow ? fract(uv.y) : clamp(uv.y, 0.0, 1.0)) : fract(uv);
    // Gradients of the unwrapped coordinates: no mip seams where the tile repeats.
    vec4 c = textureGrad(uAtlas, vec3(tile, float(layer)), dFdx(uv), dFdy(uv));
#ifndef SOLID
    if (c.a < max(uAlphaCutoff, 0.004))
        discard;
#endif

    // The tint kind is decided per face; grass sides tint only their green
    // fringe, and water takes its tint at the tile's brightness.
    // Clamped: plants jittered across a column edge take the edge's tint.
    vec2 t = clamp((relPos.xz - uChunkOrigin.xz) / 16.0, 0.0, 1.0);
#ifdef LEAN
    vec3 tint = vTintA + t.x * vTintB + t.y * (vTintC + t.x * vTintD);
#else
    vec3 c00 = vec3(1.0);
    vec3 c10 = vec3(1.0);
    vec3 c01 = vec3(1.0);
    vec3 c11 = vec3(1.0);
    if (grass || grassSide) {
        c00 = uGrassTint00;
        c10 = uGrassTint10;
        c01 = uGrassTint01;
        c11 = uGrassTint11;
    } else if (foliage) {
        c00 = uFoliageTint00;
        c10 = uFoliageTint10;
        c01 = uFoliageTint01;
        c11 = uFoliageTint11;
    } else if (water) {
        c00 = uWaterTint00;
        c10 = uWaterTint10;
        c01 = uWaterTint01;
        c11 = uWaterTint11;
    }
    vec3 tint = mix(mix(c00, c10, t.x), mix(c01, c11, t.x), t.y);
#endif
    bool bare = grassSide && !(c.g > c.r && c.g > c.b);
    tint = bare ? vec3(1.0) : tint;
    c.rgb = (water ? vec3(0.7 + 0.9 * dot(c.rgb, vec3(0.3, 0.55, 0.15))) : c.rgb) * tint;

    float shade = vRelPosShade.w;
    vec3 light = max(vec3(vTexLight.z * uDayLight), vTexLight.w * vec3(1.0, 0.9, 0.74));
    light = max(light, vec3(uAmbient));
#ifndef LEAN
    light += dynLights();
#endif
    c.rgb *= min(light, vec3(1.6)) * shade;

#ifndef LEAN
    if (uTrip > 0.0) {
        float w = 0.5 + 0.5 * sin(uTripTime * uTripFragA.w + dot(relPos.xz, uTripFragB.xy));
        c.rgb = mix(c.rgb, c.gbr * uTripFragA.rgb + c.rgb * (1.0 - uTripFragA.rgb), clamp(uTrip * w, 0.0, 1.0));
    }
#endif

    float dist = length(relPos - uCamPos);
    float fog = clamp((dist - uFogStart) / max(uFogEnd - uFogStart, 1e-3), 0.0, 1.0);
#ifndef LINEAR_FOG
    if (uFogMode != 0) {
        float k = dist * uFogDensity / 3.0;
        float haze = (1.0 - exp(-k * k)) * exp(-max(relPos.y - 62.0, 0.0) * uFogHeightFalloff * 4.0);
        fog = max(fog, haze);
    }
#endif
    c.rgb = mix(c.rgb, uFogColor, fog);
    fragColor = vec4(c.rgb, uAlphaCutoff > 0.0 ? 1.0 : c.a);
}
