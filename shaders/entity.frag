#version 410 core

in vec3 vWorld;
in vec3 vLocal;
in vec2 vUv;
in float vShade;
in vec3 vNormal;

uniform sampler2DArray uAtlas;
uniform sampler2D uEntityTexture;
uniform int uTextured; // 0 flat colour, 1 an atlas layer, 2 the entity texture
uniform float uLayer;
uniform vec4 uColor;
uniform vec3 uAccent;
uniform int uPattern;
uniform float uLight;
uniform vec3 uFog;
uniform float uFogAmt;

uniform int uMaterial; // 0 boxes, 1 the lit material of the gun models
uniform vec4 uMatParams; // diffuse wrap, shininess, specular, rim
uniform vec4 uEmissive;
uniform vec3 uEye;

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

// PLAIN leaves out the lit material, the patterns and the dynamic lights, for
// draws that use none of them (the first-person view): a software rasterizer
// runs both sides of every branch, so code a draw does not use still costs per
// pixel. SKIN (with PLAIN) reads only the entity texture, for uTextured 2.

vec3 dynLight(vec4 posRadius, vec4 color)
{
    vec3 d = vWorld - posRadius.xyz;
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

float cellNoise(vec3 p)
{
    return fract(sin(dot(floor(p), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

// How much of the accent shows at this point of the box, by pattern code.
float patternWeight(int code)
{
    vec3 p = vLocal + 0.5;
    if (code == 2) // fleece and fur: soft tufts
        return smoothstep(0.35, 0.9, cellNoise(p * 6.0)) * 0.8;
    if (code == 3) // bristled bands
        return step(0.5, fract(p.z * 4.0)) * 0.6 + cellNoise(p * 12.0) * 0.2;
    if (code == 5) // mottled patches
        return step(0.62, cellNoise(p * 5.0));
    if (code == 6) // jelly: darker towards the core
        return clamp(1.0 - length(vLocal) * 1.6, 0.0, 1.0);
    if (code == 7) // embers: a flickering glow
        return smoothstep(0.2, 1.0, cellNoise(p * 7.0 + vec3(0.0, floor(vWorld.y * 3.0), 0.0)));
    return cellNoise(p * 8.0) * 0.5;
}

void main()
{
#ifndef PLAIN
    if (uMaterial == 1) {
        vec3 n = normalize(vNormal);
        vec3 l = normalize(vec3(0.35, 1.0, 0.45));
        vec3 v = normalize(uEye - vWorld);
        float wrap = clamp(uMatParams.x, 0.0, 2.2);
        float diffuse = max((dot(n, l) + wrap * 0.5) / (1.0 + wrap * 0.5), 0.0);
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), max(uMatParams.y, 1.0)) * uMatParams.z;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uMatParams.w * 0.25;
        vec3 lit = uColor.rgb * (0.25 + 0.75 * diffuse) * clamp(uLight, 0.0, 1.5) + dynLights() * uColor.rgb;
        vec3 c = lit + vec3(spec + rim) * uLight + uEmissive.rgb * uEmissive.a;
        fragColor = vec4(c, uColor.a);
        return;
    }
#endif
    vec4 base = uColor;
#ifdef SKIN
    base = texture(uEntityTexture, vUv);
    if (base.a < 0.1)
        discard;
#else
    if (uTextured == 1) {
        base = texture(uAtlas, vec3(vUv, uLayer));
        if (base.a < 0.3)
            discard;
    } else if (uTextured == 2) {
        base = texture(uEntityTexture, vUv);
        if (base.a < 0.1)
            discard;
    }
#ifndef PLAIN
    else if (uPattern != 0) {
        base.rgb = mix(base.rgb, uAccent, clamp(patternWeight(uPattern), 0.0, 1.0));
    }
#endif
#endif
#ifdef PLAIN
    vec3 light = vec3(clamp(uLight, 0.0, 4.0) * vShade);
#else
    vec3 light = vec3(clamp(uLight, 0.0, 4.0) * vShade) + dynLights();
#endif
    vec3 c = base.rgb * min(light, vec3(3.5));
    c = mix(c, uFog, clamp(uFogAmt, 0.0, 1.0));
    fragColor = vec4(c, base.a);
}
