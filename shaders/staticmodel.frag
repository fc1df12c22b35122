#version 410 core

in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;

uniform vec3 uCamPos;
uniform float uLight;   // brightness of the light cell the model stands in
uniform vec3 uFog;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec4 uTint;
uniform float uFlash;   // 0..1 towards white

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

// The same falloff as the CPU reference: colour * intensity * (1 - d^2 / r^2)^2.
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

void main()
{
    vec3 n = normalize(vNormal);
    // A fixed key light from above and a softer fill, so shapes read at any hour.
    float key = max(dot(n, normalize(vec3(0.35, 1.0, 0.25))), 0.0);
    float fill = max(dot(n, normalize(vec3(-0.4, 0.2, -0.6))), 0.0);
    float shade = 0.55 + 0.35 * key + 0.1 * fill;

    vec4 base = vColor * uTint;
    vec3 light = vec3(clamp(uLight, 0.0, 1.0) * shade) + dynLights();
    vec3 c = base.rgb * min(light, vec3(1.6));
    c = mix(c, vec3(1.0), clamp(uFlash, 0.0, 1.0));

    float dist = length(vWorld - uCamPos);
    float fog = clamp((dist - uFogStart) / max(uFogEnd - uFogStart, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(c, uFog, fog), base.a);
}
