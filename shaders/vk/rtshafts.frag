#version 460
#extension GL_EXT_ray_query : require

// Light shafts: open sky between the pixel and the sun on screen adds light.

// The frame's constants, the scene's boxes and the depth of the drawn world.
layout(set = 0, binding = 0) uniform RtParams {
    mat4 invViewProj;
    vec4 cameraRange;   // camera position, ray range in blocks
    vec4 sunReflect;    // sun direction, reflection strength
    vec4 zenith;        // zenith colour
    vec4 horizonShadow; // horizon colour, shadow strength
    vec4 lighting;      // sun colour, day light
    vec4 sunScreen;     // sun on screen (0..1, top-left origin), shaft strength, aspect
} rt;

layout(set = 0, binding = 1) uniform accelerationStructureEXT scene;
layout(set = 0, binding = 2) uniform sampler2D sceneDepth;

float pixelNoise(vec2 p)
{
    return fract(52.9829189 * fract(dot(p, vec2(0.06711056, 0.00583715))));
}

layout(location = 0) in vec2 vUv;
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 sunScreen = rt.sunScreen;
    float strength = sunScreen.z;
    if (strength <= 0.001) {
        outColor = vec4(0.0);
        return;
    }
    vec2 toSun = sunScreen.xy - vUv;
    toSun.x *= sunScreen.w;
    const int kSteps = 24;
    float turn = pixelNoise(gl_FragCoord.xy);
    float open = 0.0;
    for (int k = 0; k < kSteps; ++k) {
        float t = (float(k) + turn) / float(kSteps);
        vec2 uv = vUv + (sunScreen.xy - vUv) * t;
        if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0)
            continue;
        open += texture(sceneDepth, uv).r >= 1.0 ? 1.0 - t : 0.0;
    }
    open /= float(kSteps);
    float falloff = exp(-3.0 * length(toSun));
    vec3 light = rt.lighting.rgb * open * falloff * strength * 0.6;
    outColor = vec4(light, 0.0);
}
