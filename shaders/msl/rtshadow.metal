// Ray-traced sun shadows, sky occlusion, reflections and light shafts over the
// drawn world. Three full-screen passes share one vertex function; each reads
// the frame's constants (buffer 0), the scene of instanced unit cubes
// (buffer 1) and the world's depth (texture 0, read without a sampler).

#include <metal_stdlib>
using namespace metal;
using namespace raytracing;

struct RtParams {
    float4x4 invViewProj;
    float4 cameraRange;   // camera position, ray range in blocks
    float4 sunReflect;    // sun direction, reflection strength
    float4 zenith;        // zenith colour
    float4 horizonShadow; // horizon colour, shadow strength
    float4 lighting;      // sun colour, day light
    float4 sunScreen;     // sun on screen (0..1, top-left origin), shaft strength, aspect
};

struct FullScreen {
    float4 position [[position]];
    float2 uv;
};

vertex FullScreen rtshadow_vs(uint vid [[vertex_id]])
{
    const float2 corner = float2(float((vid << 1) & 2), float(vid & 2));
    FullScreen out;
    out.position = float4(corner * 2.0 - 1.0, 0.0, 1.0);
    out.uv = float2(corner.x, 1.0 - corner.y);
    return out;
}

// The sun by day; the moon once the sun is below the horizon.
static float3 keyDirection(constant RtParams& rt)
{
    const float3 s = normalize(rt.sunReflect.xyz);
    return s.y < -0.02 ? -s : s;
}

static float3 worldAt(constant RtParams& rt, float2 uv, float depth)
{
    const float4 clip = float4(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0, depth, 1.0);
    const float4 w = rt.invViewProj * clip;
    return w.xyz / w.w;
}

// The surface normal from the screen-space slope of the position.
static float3 surfaceNormal(float3 p)
{
    const float3 dX = dfdx(p);
    const float3 dY = dfdy(p);
    const float3 n = cross(normalize(dX), normalize(dY));
    const float len = length(n);
    return len > 1e-5 ? n / len : float3(0.0, 1.0, 0.0);
}

static bool occluded(instance_acceleration_structure scene, float3 origin, float3 dir, float range)
{
    intersector<instancing, triangle_data> isect;
    isect.accept_any_intersection(true);
    ray r(origin, dir, 0.02, range);
    return isect.intersect(r, scene, 0xFF).type != intersection_type::none;
}

static float hitDistance(instance_acceleration_structure scene, float3 origin, float3 dir, float range)
{
    intersector<instancing, triangle_data> isect;
    ray r(origin, dir, 0.02, range);
    const auto hit = isect.intersect(r, scene, 0xFF);
    return hit.type == intersection_type::none ? -1.0 : hit.distance;
}

// Sample k of n on a disc, spread by the golden angle.
static float2 spiral(int k, int n, float turn)
{
    const float r = sqrt((float(k) + 0.5) / float(n));
    const float a = float(k) * 2.39996323 + turn;
    return r * float2(cos(a), sin(a));
}

static float pixelNoise(float2 p)
{
    return fract(52.9829189 * fract(dot(p, float2(0.06711056, 0.00583715))));
}

// Multiplies the scene by twice the returned colour: 0.5 leaves a pixel unchanged.
fragment float4 rtshadow_fs(FullScreen in [[stage_in]], constant RtParams& rt [[buffer(0)]],
                            instance_acceleration_structure scene [[buffer(1)]],
                            depth2d<float, access::read> sceneDepth [[texture(0)]])
{
    const float depth = sceneDepth.read(uint2(in.position.xy));
    if (depth >= 1.0)
        return float4(0.5);
    const float3 p = worldAt(rt, in.uv, depth);
    const float3 n = surfaceNormal(p);
    const float dist = length(rt.cameraRange.xyz - p);
    const float range = rt.cameraRange.w;
    if (dist > range)
        return float4(0.5);
    const float3 origin = p + n * 0.03;
    const float3 key = keyDirection(rt);
    const float turn = pixelNoise(in.position.xy) * 6.2831853;

    // A soft sun: rays spread over a small cone around the key direction.
    const float3 t = normalize(abs(key.y) < 0.9 ? cross(key, float3(0.0, 1.0, 0.0)) : cross(key, float3(1.0, 0.0, 0.0)));
    const float3 b = cross(key, t);
    const int kSunRays = 4;
    float lit = 0.0;
    const float facing = dot(n, key);
    if (facing > 0.0) {
        for (int k = 0; k < kSunRays; ++k) {
            const float2 d = spiral(k, kSunRays, turn) * 0.02;
            lit += occluded(scene, origin, normalize(key + t * d.x + b * d.y), range) ? 0.0 : 1.0;
        }
        lit /= float(kSunRays);
    }
    const float sunShadow = 1.0 - lit * smoothstep(0.0, 0.2, facing);

    // How much of the sky above the surface is blocked.
    const int kSkyRays = 4;
    float skyBlock = 0.0;
    for (int k = 0; k < kSkyRays; ++k) {
        const float2 d = spiral(k, kSkyRays, turn + 1.7) * 0.85;
        const float3 dir = normalize(float3(d.x, 1.0, d.y) + n * 0.5);
        skyBlock += occluded(scene, origin, dir, 24.0) ? 1.0 : 0.0;
    }
    skyBlock /= float(kSkyRays);

    const float day = clamp(rt.lighting.w, 0.0, 1.0);
    const float fade = 1.0 - smoothstep(range * 0.75, range, dist);
    const float dark = rt.horizonShadow.w * fade * (0.55 * sunShadow * day + 0.25 * skyBlock);
    return float4(float3(0.5 * (1.0 - clamp(dark, 0.0, 0.85))), 1.0);
}

// Reflections of the sky and of nearby blocks on upward-facing surfaces.
fragment float4 rtreflect_fs(FullScreen in [[stage_in]], constant RtParams& rt [[buffer(0)]],
                             instance_acceleration_structure scene [[buffer(1)]],
                             depth2d<float, access::read> sceneDepth [[texture(0)]])
{
    const float strength = clamp(rt.sunReflect.w, 0.0, 1.0);
    const float depth = sceneDepth.read(uint2(in.position.xy));
    if (depth >= 1.0 || strength <= 0.0)
        return float4(0.0);
    const float3 p = worldAt(rt, in.uv, depth);
    const float3 n = surfaceNormal(p);
    const float3 view = normalize(p - rt.cameraRange.xyz);
    if (n.y < 0.7 || length(p - rt.cameraRange.xyz) > rt.cameraRange.w)
        return float4(0.0);
    const float3 r = reflect(view, n);
    const float fresnel = pow(1.0 - max(dot(-view, n), 0.0), 5.0);
    const float4 lighting = rt.lighting;
    float3 sky = mix(rt.horizonShadow.rgb, rt.zenith.rgb, clamp(r.y, 0.0, 1.0));
    sky += lighting.rgb * pow(max(dot(r, keyDirection(rt)), 0.0), 64.0) * lighting.w;
    const float hit = hitDistance(scene, p + n * 0.03, r, 48.0);
    const float3 colour = hit < 0.0 ? sky : mix(rt.horizonShadow.rgb * 0.35, sky, clamp(hit / 48.0, 0.0, 1.0));
    return float4(colour, strength * (0.08 + 0.5 * fresnel));
}

// Light shafts: open sky between the pixel and the sun on screen adds light.
fragment float4 rtshafts_fs(FullScreen in [[stage_in]], constant RtParams& rt [[buffer(0)]],
                            depth2d<float, access::read> sceneDepth [[texture(0)]])
{
    const float4 sunScreen = rt.sunScreen;
    const float strength = sunScreen.z;
    if (strength <= 0.001)
        return float4(0.0);
    const float2 size = float2(sceneDepth.get_width(), sceneDepth.get_height());
    float2 toSun = sunScreen.xy - in.uv;
    toSun.x *= sunScreen.w;
    const int kSteps = 24;
    const float turn = pixelNoise(in.position.xy);
    float open = 0.0;
    for (int k = 0; k < kSteps; ++k) {
        const float t = (float(k) + turn) / float(kSteps);
        const float2 uv = in.uv + (sunScreen.xy - in.uv) * t;
        if (uv.x < 0.0 || uv.y < 0.0 || uv.x >= 1.0 || uv.y >= 1.0)
            continue;
        open += sceneDepth.read(uint2(uv * size)) >= 1.0 ? 1.0 - t : 0.0;
    }
    open /= float(kSteps);
    const float3 light = rt.lighting.rgb * open * exp(-3.0 * length(toSun)) * strength * 0.6;
    return float4(light, 0.0);
}
