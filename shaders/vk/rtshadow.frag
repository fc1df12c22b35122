#version 460
#extension GL_EXT_ray_query : require

// Sun shadows and sky occlusion. The pass multiplies the scene by twice its
// colour: 0.5 leaves a pixel unchanged, less darkens it.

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

// The sun by day; the moon once the sun is below the horizon.
vec3 keyDirection()
{
    vec3 s = normalize(rt.sunReflect.xyz);
    return s.y < -0.02 ? -s : s;
}

vec3 worldAt(vec2 uv, float depth)
{
    vec4 clip = vec4(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0, depth * 2.0 - 1.0, 1.0);
    vec4 w = rt.invViewProj * clip;
    return w.xyz / w.w;
}

// The surface normal from the screen-space slope of the position.
vec3 surfaceNormal(vec3 p)
{
    vec3 dX = dFdx(p);
    vec3 dY = dFdy(p);
    vec3 n = cross(normalize(dX), normalize(dY));
    float len = length(n);
    return len > 1e-5 ? n / len : vec3(0.0, 1.0, 0.0);
}

bool occluded(vec3 origin, vec3 dir, float range)
{
    rayQueryEXT q;
    rayQueryInitializeEXT(q, scene, gl_RayFlagsTerminateOnFirstHitEXT | gl_RayFlagsOpaqueEXT, 0xFF, origin, 0.02,
                          dir, range);
    while (rayQueryProceedEXT(q)) {
    }
    return rayQueryGetIntersectionTypeEXT(q, true) != gl_RayQueryCommittedIntersectionNoneEXT;
}

// Sample k of n on a disc, spread by the golden angle.
vec2 spiral(int k, int n, float turn)
{
    float r = sqrt((float(k) + 0.5) / float(n));
    float a = float(k) * 2.39996323 + turn;
    return r * vec2(cos(a), sin(a));
}

float pixelNoise(vec2 p)
{
    return fract(52.9829189 * fract(dot(p, vec2(0.06711056, 0.00583715))));
}

layout(location = 0) in vec2 vUv;
layout(location = 0) out vec4 outColor;

void main()
{
    float depth = texture(sceneDepth, vUv).r;
    if (depth >= 1.0) {
        outColor = vec4(0.5);
        return;
    }
    vec3 p = worldAt(vUv, depth);
    vec3 n = surfaceNormal(p);
    vec3 toCamera = rt.cameraRange.xyz - p;
    float dist = length(toCamera);
    float range = rt.cameraRange.w;
    if (dist > range) {
        outColor = vec4(0.5);
        return;
    }
    vec3 origin = p + n * 0.03;
    vec3 key = keyDirection();
    float turn = pixelNoise(gl_FragCoord.xy) * 6.2831853;

    // A soft sun: rays spread over a small cone around the key direction.
    vec3 t = normalize(abs(key.y) < 0.9 ? cross(key, vec3(0.0, 1.0, 0.0)) : cross(key, vec3(1.0, 0.0, 0.0)));
    vec3 b = cross(key, t);
    const int kSunRays = 4;
    float lit = 0.0;
    float facing = dot(n, key);
    if (facing > 0.0) {
        for (int k = 0; k < kSunRays; ++k) {
            vec2 d = spiral(k, kSunRays, turn) * 0.02;
            lit += occluded(origin, normalize(key + t * d.x + b * d.y), range) ? 0.0 : 1.0;
        }
        lit /= float(kSunRays);
    }
    float sunShadow = 1.0 - lit * smoothstep(0.0, 0.2, facing);

    // How much of the sky above the surface is blocked.
    const int kSkyRays = 4;
    float skyBlock = 0.0;
    for (int k = 0; k < kSkyRays; ++k) {
        vec2 d = spiral(k, kSkyRays, turn + 1.7) * 0.85;
        vec3 dir = normalize(vec3(d.x, 1.0, d.y) + n * 0.5);
        skyBlock += occluded(origin, dir, 24.0) ? 1.0 : 0.0;
    }
    skyBlock /= float(kSkyRays);

    float day = clamp(rt.lighting.w, 0.0, 1.0);
    float strength = rt.horizonShadow.w;
    float fade = 1.0 - smoothstep(range * 0.75, range, dist);
    float dark = strength * fade * (0.55 * sunShadow * day + 0.25 * skyBlock);
    outColor = vec4(vec3(0.5 * (1.0 - clamp(dark, 0.0, 0.85))), 1.0);
}
