#version 410 core

in vec2 vNdc;

uniform vec3 uCamPos;     // eye in fractal space
uniform vec3 uCamForward;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform float uTime;      // journey seconds
uniform float uAspect;
uniform float uDissolve;  // 0..1: the world comes apart into a pale page
uniform vec2 uDrop;       // the drop, in screen fractions from the top-left
uniform vec2 uVelocity;   // its velocity in screen fractions per second
uniform float uImpact;    // 0..1 pulse when the drop lands
uniform float uMotion;    // 1, or less to calm every animation

out vec4 fragColor;

const int kSteps = 96;
const float kFar = 60.0;
const vec3 kPage = vec3(0.94, 0.94, 0.87);

float hash(vec3 p)
{
    p = fract(p * 0.1031);
    p += dot(p, p.zyx + 31.32);
    return fract((p.x + p.y) * p.z);
}

float noise(vec3 p)
{
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float lo = mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                   mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y);
    float hi = mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                   mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y);
    return mix(lo, hi, f.z);
}

mat2 rot(float a)
{
    float c = cos(a);
    float s = sin(a);
    return mat2(c, s, -s, c);
}

// A lattice of slowly turning sponge-like folds, one per 10-unit cell; the cells
// are offset so that the journey's starting eye stands in the open between them.
float fractalDist(vec3 p, out float trap)
{
    float t = uTime * uMotion;
    vec3 q = p - vec3(5.0, 0.0, 5.0);
    q = mod(q + 5.0, 10.0) - 5.0;
    q.xz = rot(0.05 * t) * q.xz;
    float scale = 1.0;
    trap = 1e9;
    q /= 3.0;
    for (int i = 0; i < 5; ++i) {
        q = abs(q);
        if (q.x < q.y)
            q.xy = q.yx;
        if (q.x < q.z)
            q.xz = q.zx;
        if (q.y < q.z)
            q.yz = q.zy;
        q.xy = rot(0.11 + 0.04 * sin(t * 0.13)) * q.xy;
        q.yz = rot(0.07 + 0.03 * cos(t * 0.09)) * q.yz;
        q = q * 3.0 - vec3(2.0, 2.0, 0.0);
        if (q.z > 1.0)
            q.z -= 2.0;
        scale *= 3.0;
        trap = min(trap, dot(q, q));
    }
    vec3 d = abs(q) - vec3(1.0);
    float box = length(max(d, 0.0)) + min(max(d.x, max(d.y, d.z)), 0.0);
    float dist = box / scale * 3.0;
    // Dissolving: the surface erodes into drifting holes.
    if (uDissolve > 0.0)
        dist += uDissolve * 0.35 * (noise(p * 2.5 + vec3(0.0, t * 0.3, 0.0)) - 0.25);
    return dist;
}

vec3 normalAt(vec3 p)
{
    const vec2 e = vec2(0.002, -0.002);
    float t;
    return normalize(e.xyy * fractalDist(p + e.xyy, t) + e.yyx * fractalDist(p + e.yyx, t) +
                     e.yxy * fractalDist(p + e.yxy, t) + e.xxx * fractalDist(p + e.xxx, t));
}

vec3 palette(float x)
{
    return 0.5 + 0.5 * cos(6.28318 * (x + vec3(0.0, 0.33, 0.67)));
}

void main()
{
    float t = uTime * uMotion;
    vec3 dir = normalize(uCamForward + vNdc.x * uAspect * 0.7 * uCamRight + vNdc.y * 0.7 * uCamUp);

    vec3 sky = mix(vec3(0.05, 0.03, 0.12), vec3(0.22, 0.12, 0.35), 0.5 + 0.5 * dir.y);
    sky += 0.08 * palette(dot(dir, vec3(0.3, 0.5, 0.2)) + t * 0.01);

    float travelled = 0.0;
    float trap = 0.0;
    int steps = 0;
    bool hit = false;
    for (int i = 0; i < kSteps; ++i) {
        float d = fractalDist(uCamPos + dir * travelled, trap);
        if (d < 0.0015 * max(travelled, 1.0)) {
            hit = true;
            break;
        }
        travelled += d * 0.9;
        steps = i;
        if (travelled > kFar)
            break;
    }

    vec3 col = sky;
    if (hit) {
        vec3 p = uCamPos + dir * travelled;
        vec3 n = normalAt(p);
        vec3 light = normalize(vec3(0.4, 0.8, -0.3));
        float diffuse = max(dot(n, light), 0.0);
        float occlusion = 1.0 - float(steps) / float(kSteps);
        vec3 base = palette(0.15 * log(trap + 1.0) + 0.02 * t);
        col = base * (0.25 + 0.75 * diffuse) * (0.35 + 0.65 * occlusion);
        col += pow(max(dot(reflect(dir, n), light), 0.0), 24.0) * 0.4;
        col = mix(col, sky, clamp(travelled / kFar, 0.0, 1.0));
    }

    float dissolve = clamp(uDissolve, 0.0, 1.0);
    col = mix(col, kPage, dissolve * 0.85);

    // The drop: a soft bead stretched along its motion, with a ring when it lands.
    vec2 screen = vec2(vNdc.x * 0.5 + 0.5, 0.5 - vNdc.y * 0.5);
    vec2 aspect = vec2(max(uAspect, 0.1), 1.0);
    vec2 rel = (screen - uDrop) * aspect;
    vec2 vel = uVelocity * aspect;
    float speed = length(vel);
    if (speed > 1e-4) {
        vec2 along = vel / speed;
        float stretch = 1.0 + min(speed * 2.0, 3.0);
        rel = vec2(dot(rel, along) / stretch, dot(rel, vec2(-along.y, along.x)));
    }
    float bead = exp(-dot(rel, rel) / (0.018 * 0.018));
    col = mix(col, vec3(0.62, 0.76, 0.80), bead * dissolve);
    float impact = clamp(uImpact, 0.0, 1.0);
    if (impact > 0.0) {
        float ring = abs(length((screen - uDrop) * aspect) - (1.0 - impact) * 0.35);
        col += vec3(0.5, 0.6, 0.62) * impact * exp(-ring * ring / 0.0004);
        col += 0.12 * impact;
    }

    fragColor = vec4(clamp(col, 0.0, 1.0), 1.0);
}
