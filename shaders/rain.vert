#version 410 core

// One end of a streak: camera-relative position in the 56 x 26 x 56 box the
// cloud was made in, w = 0 for the upper end, 1 for the lower end.
layout(location = 0) in vec4 aStreak;

uniform mat4 uVP;    // absolute view-projection
uniform vec3 uCam;   // camera position
uniform float uTime; // seconds, negated: the cloud scrolls downwards as it grows
uniform float uRain; // intensity 0..1
uniform float uSnow; // 1 snow, 0 rain

out float vAlpha;
out float vEnd;

const vec3 kBox = vec3(56.0, 26.0, 56.0);

float hash(vec3 p)
{
    p = fract(p * 0.1031);
    p += dot(p, p.yzx + 33.33);
    return fract((p.x + p.y) * p.z);
}

void main()
{
    vec3 seed = aStreak.xyz;
    float h = hash(seed);
    bool snow = uSnow > 0.5;

    // Each streak falls at its own speed; snow drifts slowly and sways.
    float speed = snow ? 1.6 + 1.2 * h : 13.0 + 6.0 * h;
    vec3 p = seed;
    p.y += uTime * speed;
    if (snow) {
        float t = -uTime;
        p.x += 0.6 * sin(t * (0.7 + h) + h * 40.0);
        p.z += 0.6 * cos(t * (0.6 + h) + h * 23.0);
    } else {
        // A slight slant, the same for every drop.
        p.xz += vec2(0.08, 0.05) * p.y;
    }

    // Wrap around the camera in world space, so the streaks stay put while it moves.
    vec3 local = mod(p - uCam + 0.5 * kBox, kBox) - 0.5 * kBox;
    vec3 world = uCam + local;

    float len = snow ? 0.07 : 0.55 + 0.35 * h;
    world.y -= aStreak.w * len;
    if (!snow)
        world.xz -= aStreak.w * len * vec2(0.08, 0.05);

    // Thin the cloud with the intensity and fade it towards the edges of the box.
    float visible = step(h, clamp(uRain, 0.0, 1.0) * 1.05);
    vec3 edge = abs(local) / (0.5 * kBox);
    float fade = 1.0 - smoothstep(0.65, 1.0, max(max(edge.x, edge.z), edge.y));
    vAlpha = visible * fade * (snow ? 0.85 : 0.32 + 0.25 * uRain);
    vEnd = aStreak.w;
    gl_Position = uVP * vec4(world, 1.0);
}
