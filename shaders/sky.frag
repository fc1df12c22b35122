#version 410 core

in vec2 vNdc;
#if defined(NO_DUSK) && defined(NO_STARS)
in vec4 vFar;
#endif

uniform mat4 uInvVP; // inverse of projection times the rotation-only view
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uStarAlpha;
uniform float uDayLight;
uniform vec3 uSunsetTint;
uniform float uSunsetAmt;
uniform float uCloudAmt;
uniform float uFancySky;
uniform float uSkyTime;
uniform float uCamY;
uniform float uCelestialVisibility;

out vec4 fragColor;

// NO_STARS and NO_CLOUDS leave out what a frame without them would add
// nothing from: a software rasterizer runs the body of every branch for
// every pixel, taken or not. NO_DUSK leaves out the sunset band and the moon,
// for a frame with no sunset and full daylight, where both add exactly nothing;
// the midday sky also takes cheaper arithmetic, the same within rounding.

float hash(vec3 p)
{
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float noise2(vec2 p)
{
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = hash(vec3(i, 0.0));
    float b = hash(vec3(i + vec2(1.0, 0.0), 0.0));
    float c = hash(vec3(i + vec2(0.0, 1.0), 0.0));
    float d = hash(vec3(i + vec2(1.0, 1.0), 0.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

void main()
{
#if defined(NO_DUSK) && defined(NO_STARS)
    vec4 far = vFar;
#else
    vec4 far = uInvVP * vec4(vNdc, 1.0, 1.0);
#endif
    vec3 dir = normalize(far.xyz / far.w);

    // Horizon colour at and below the horizon, where it meets fogged terrain; the
    // zenith colour overhead.
    float up = clamp(dir.y, -1.0, 1.0);
    float t = pow(clamp(up, 0.0, 1.0), 0.55);
    vec3 col = mix(uHorizon, uZenith, t);

    vec3 sun = normalize(uSunDir);
#ifndef NO_DUSK
    // Warm band near the horizon on the sun's side at sunrise and sunset.
    float sunSide = max(dot(normalize(vec3(dir.x, 0.0, dir.z) + 1e-5), normalize(vec3(sun.x, 0.0, sun.z) + 1e-5)), 0.0);
    float band = exp(-abs(up) * 7.0) * (0.35 + 0.65 * sunSide * sunSide);
    col = mix(col, uSunsetTint, clamp(uSunsetAmt * band, 0.0, 1.0));
#endif

    float vis = clamp(uCelestialVisibility, 0.0, 1.0);
#ifndef NO_STARS
    // Stars on a fixed grid of directions, fading in at night.
    if (uStarAlpha > 0.0 && up > -0.05) {
        vec3 cell = floor(dir * 220.0);
        float h = hash(cell);
        float star = step(0.9965, h) * (0.5 + 0.5 * sin(uSkyTime * 0.05 + h * 60.0));
        col += vec3(star) * uStarAlpha * vis * clamp(up * 8.0 + 0.4, 0.0, 1.0);
    }
#endif

    // Sun disc and glow; the moon opposite it.
    float s = dot(dir, sun);
    float disc = smoothstep(0.9985, 0.9992, s);
#ifdef NO_DUSK
    // The glow's 48th power by squaring: six multiplies where a power is a
    // logarithm and an exponential, each a long polynomial here.
    float s3 = max(s, 0.0);
    s3 = s3 * s3 * s3;
    s3 *= s3;
    s3 *= s3;
    s3 *= s3;
    s3 *= s3;
    float glow = s3 * 0.45;
#else
    float glow = pow(max(s, 0.0), 48.0) * 0.45;
#endif
    col += uSunColor * (disc * 1.6 + glow) * vis;
#ifndef NO_DUSK
    float m = dot(dir, -sun);
    col += vec3(0.82, 0.86, 0.95) * smoothstep(0.9991, 0.9995, m) * vis * (1.0 - clamp(uDayLight, 0.0, 1.0));
#endif

#ifndef NO_CLOUDS
    // Clouds on a plane above the camera, only on the detailed sky.
    if (uFancySky > 0.5 && uCloudAmt > 0.0 && up > 0.02) {
        float height = max(192.0 - uCamY, 24.0);
        vec2 p = dir.xz / up * height / 96.0 + vec2(uSkyTime * 0.002, 0.0);
        float n = noise2(p) * 0.6 + noise2(p * 2.3) * 0.3 + noise2(p * 5.1) * 0.1;
        float cover = smoothstep(1.0 - uCloudAmt, 1.0 - uCloudAmt + 0.25, n);
        vec3 cloudCol = mix(vec3(0.35), vec3(1.0), clamp(uDayLight, 0.0, 1.0));
        col = mix(col, cloudCol, cover * clamp(up * 6.0, 0.0, 1.0) * 0.9);
    }
#endif

    fragColor = vec4(col, 1.0);
}
