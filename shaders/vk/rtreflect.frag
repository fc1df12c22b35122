#version 460
#extension GL_EXT_ray_query : require

// Reflections of the sky and of nearby blocks on upward-facing surfaces,
// alpha-blended over the scene.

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

float hitDistance(vec3 origin, vec3 dir, float range)
{
    rayQueryEXT q;
    rayQueryInitializeEXT(q, scene, gl_RayFlagsOpaqueEXT, 0xFF, origin, 0.02, dir, range);
    while (rayQueryProceedEXT(q)) {
    }
    if (rayQueryGetIntersectionTypeEXT(q, true) == gl_RayQueryCommittedIntersectionNoneEXT)
        return -1.0;
    return rayQueryGetIntersectionTEXT(q, true);
}

layout(location = 0) in vec2 vUv;
layout(location = 0) out vec4 outColor;

void main()
{
    float strength = clamp(rt.sunReflect.w, 0.0, 1.0);
    float depth = texture(sceneDepth, vUv).r;
    if (depth >= 1.0 || strength <= 0.0) {
        outColor = vec4(0.0);
        return;
    }
    vec3 p = worldAt(vUv, depth);
    vec3 n = surfaceNormal(p);
    vec3 view = normalize(p - rt.cameraRange.xyz);
    if (n.y < 0.7 || length(p - rt.cameraRange.xyz) > rt.cameraRange.w) {
        outColor = vec4(0.0);
        return;
    }
    vec3 r = reflect(view, n);
    float fresnel = pow(1.0 - max(dot(-view, n), 0.0), 5.0);
    vec4 lighting = rt.lighting;
    vec3 sky = mix(rt.horizonShadow.rgb, rt.zenith.rgb, clamp(r.y, 0.0, 1.0));
    vec3 key = keyDirection();
    sky += lighting.rgb * pow(max(dot(r, key), 0.0), 64.0) * lighting.w;
    float hit = hitDistance(p + n * 0.03, r, 48.0);
    vec3 colour = hit < 0.0 ? sky : mix(rt.horizonShadow.rgb * 0.35, sky, clamp(hit / 48.0, 0.0, 1.0));
    outColor = vec4(colour, strength * (0.08 + 0.5 * fresnel));
}
