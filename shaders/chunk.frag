#version 410 core

in vec3 vRelPos;
in vec2 vTexPos;
in vec2 vColumnUv;
in float vShade;
in float vSky;
in float vBlock;
flat in int vLayer;
flat in int vExplicit;
flat in int vFlow;

uniform sampler2DArray uAtlas;
uniform float uDayLight;
uniform float uAmbient;
uniform int uLightingStyle; // 0 classic, 1 soft faces, 2 flat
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
uniform int uGrassTopLayer;
uniform int uGrassSideLayer;
uniform int uLeavesFirstLayer;
uniform int uLeavesLastLayer;
uniform int uJungleLeavesLayer;
uniform int uTallGrassLayer;
uniform int uGrassPlantFirstLayer;
uniform int uGrassPlantLastLayer;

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
// both sides of every branch, so unused code still costs per pixel. SOLID drops
// the alpha test, for faces without holes: the depth test can then run first.

const int kWaterLayer = 18;

vec3 corners(vec3 c00, vec3 c10, vec3 c01, vec3 c11)
{
    vec2 t = clamp(vColumnUv, 0.0, 1.0);
    return mix(mix(c00, c10, t.x), mix(c01, c11, t.x), t.y);
}

// The same falloff as the CPU reference: colour * intensity * (1 - d^2 / r^2)^2.
vec3 dynLight(vec4 posRadius, vec4 color)
{
    vec3 d = vRelPos - posRadius.xyz;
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
    vec2 uv = vTexPos;
    if (vFlow != 0)
        uv.y -= uFlowTime * 1.5;
    vec2 tile = vExplicit != 0 ? clamp(uv, 0.0, 1.0) : fract(uv);
    // Gradients of the unwrapped coordinates: no mip seams where the tile repeats.
    vec4 c = textureGrad(uAtlas, vec3(tile, float(vLayer)), dFdx(uv), dFdy(uv));
#ifndef SOLID
    if (c.a < max(uAlphaCutoff, 0.004))
        discard;
#endif

    if (vLayer == uGrassTopLayer || vLayer == uTallGrassLayer ||
        (vLayer >= uGrassPlantFirstLayer && vLayer <= uGrassPlantLastLayer)) {
        c.rgb *= corners(uGrassTint00, uGrassTint10, uGrassTint01, uGrassTint11);
    } else if (vLayer == uGrassSideLayer) {
        // Only the grass fringe of the side tile, not the dirt below it.
        if (c.g > c.r && c.g > c.b)
            c.rgb *= corners(uGrassTint00, uGrassTint10, uGrassTint01, uGrassTint11);
    } else if ((vLayer >= uLeavesFirstLayer && vLayer <= uLeavesLastLayer) || vLayer == uJungleLeavesLayer) {
        c.rgb *= corners(uFoliageTint00, uFoliageTint10, uFoliageTint01, uFoliageTint11);
    } else if (vLayer == kWaterLayer) {
        float luma = dot(c.rgb, vec3(0.3, 0.55, 0.15));
        c.rgb = corners(uWaterTint00, uWaterTint10, uWaterTint01, uWaterTint11) * (0.7 + 0.9 * luma);
    }

    float shade = vShade;
    if (uLightingStyle == 1)
        shade = mix(shade, 1.0, 0.5);
    else if (uLightingStyle == 2)
        shade = 1.0;
    vec3 light = max(vec3(vSky * uDayLight), vBlock * vec3(1.0, 0.9, 0.74));
    light = max(light, vec3(uAmbient));
#ifndef LEAN
    light += dynLights();
#endif
    c.rgb *= min(light, vec3(1.6)) * shade;

#ifndef LEAN
    if (uTrip > 0.0) {
        float w = 0.5 + 0.5 * sin(uTripTime * uTripFragA.w + dot(vRelPos.xz, uTripFragB.xy));
        c.rgb = mix(c.rgb, c.gbr * uTripFragA.rgb + c.rgb * (1.0 - uTripFragA.rgb), clamp(uTrip * w, 0.0, 1.0));
    }
#endif

    float dist = length(vRelPos - uCamPos);
    float fog = clamp((dist - uFogStart) / max(uFogEnd - uFogStart, 1e-3), 0.0, 1.0);
    if (uFogMode != 0) {
        float k = dist * uFogDensity / 3.0;
        float haze = (1.0 - exp(-k * k)) * exp(-max(vRelPos.y - 62.0, 0.0) * uFogHeightFalloff * 4.0);
        fog = max(fog, haze);
    }
    c.rgb = mix(c.rgb, uFogColor, fog);
    fragColor = vec4(c.rgb, uAlphaCutoff > 0.0 ? 1.0 : c.a);
}
