#version 410 core

in vec2 vUv;

uniform sampler2D uTex;       // the frame rendered offscreen
uniform sampler2D uBloom;     // the glow of the frame at a quarter of its size
uniform float uMono;          // 0..1 towards a pale monochrome
uniform float uTonemap;       // 1: filmic curve and a little more colour
uniform float uTrip;          // mushroom trip strength
uniform vec4 uTripPost;       // trip layer strengths: wobble, hue drift, colour split, breathing zoom
uniform vec4 uTripPostB;      // trip layer strengths: saturation, pulsing vignette (z, w unused)
uniform float uPcp;           // PCP: double vision and a red, contrasty haze
uniform float uDungeonExposure; // sun curse (> 0) burns out, moon curse (< 0) darkens
uniform float uTime;
uniform vec4 uLighting;       // exposure, bloom glow, warm / cool tone, edge shading
uniform vec2 uResolution;     // the target's size in pixels

out vec4 fragColor;

// LEAN leaves out the trip, the PCP haze and the edge shading: a software
// rasterizer runs both sides of every branch, so code a frame does not use
// still costs per pixel.
// EXACT (with LEAN only) reads the frame texel for texel instead of filtering
// it, for a target of the back buffer's size.
// PLAIN (with LEAN only) leaves out the exposure and tone scales, the curses'
// exposure and the monochrome, for a frame whose values make them change nothing.

float luma(vec3 c)
{
    return dot(c, vec3(0.2126, 0.7152, 0.0722));
}

vec3 hueRotate(vec3 c, float angle)
{
    // Rotation about the grey axis.
    const vec3 k = vec3(0.57735);
    float s = sin(angle);
    float co = cos(angle);
    return c * co + cross(k, c) * s + k * dot(k, c) * (1.0 - co);
}

vec3 filmic(vec3 x)
{
    x = max(x, vec3(0.0));
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

vec3 sampleAt(vec2 uv)
{
    return texture(uTex, clamp(uv, vec2(0.0), vec2(1.0))).rgb;
}

void main()
{
    vec2 texel = 1.0 / max(uResolution, vec2(1.0));
    vec2 uv = vUv;
    float trip = clamp(uTrip, 0.0, 1.0);
    float pcp = clamp(uPcp, 0.0, 1.0);

#ifndef LEAN
    if (trip > 0.0) {
        float wobble = trip * 0.012 * uTripPost.x;
        uv += wobble * vec2(sin(uv.y * 9.0 + uTime * 1.1), cos(uv.x * 7.0 + uTime * 1.4));
        // Breathing: the picture swells and shrinks about the centre.
        float zoom = 1.0 - trip * uTripPost.w * 0.03 * (0.5 + 0.5 * sin(uTime * 0.8));
        uv = (uv - 0.5) * zoom + 0.5;
    }
    if (pcp > 0.0)
        uv += pcp * 0.004 * vec2(sin(uTime * 2.1), cos(uTime * 1.7));
#endif

#ifdef EXACT
    // The target has the back buffer's size: each pixel reads its own texel.
    vec3 c = texelFetch(uTex, ivec2(gl_FragCoord.xy), 0).rgb;
#else
    vec3 c = sampleAt(uv);
#endif

#ifndef LEAN
    if (trip > 0.0 && uTripPost.z > 0.0) {
        vec2 split = texel * 6.0 * trip * uTripPost.z * vec2(cos(uTime * 0.7), sin(uTime * 0.7));
        c.r = sampleAt(uv + split).r;
        c.b = sampleAt(uv - split).b;
    }
    if (pcp > 0.0) {
        // A drifting second image.
        vec2 ghost = vec2(0.012 + 0.008 * sin(uTime * 0.9), 0.004 * cos(uTime * 1.3)) * pcp;
        c = mix(c, sampleAt(uv + ghost), 0.45 * pcp);
    }

    float edge = max(uLighting.w, 0.0);
    if (edge > 0.001) {
        float gx = luma(sampleAt(uv + vec2(texel.x, 0.0))) - luma(sampleAt(uv - vec2(texel.x, 0.0)));
        float gy = luma(sampleAt(uv + vec2(0.0, texel.y))) - luma(sampleAt(uv - vec2(0.0, texel.y)));
        c *= 1.0 - clamp(edge * 4.0 * sqrt(gx * gx + gy * gy), 0.0, 0.8);
    }
#endif
    float bloom = max(uLighting.y, 0.0);
    if (bloom > 0.001)
        c += texture(uBloom, clamp(uv, vec2(0.0), vec2(1.0))).rgb * bloom * 2.0;

#ifndef PLAIN
    c *= max(uLighting.x, 0.0);
    float tone = clamp(uLighting.z, -1.0, 1.0);
    c *= vec3(1.0 + 0.12 * tone, 1.0 + 0.02 * tone, 1.0 - 0.12 * tone);

    float dungeon = clamp(uDungeonExposure, -1.0, 1.0);
    if (dungeon > 0.0)
        c = mix(c, c * 2.4 + vec3(0.18, 0.14, 0.05), dungeon);
    else if (dungeon < 0.0)
        c = mix(c, c * vec3(0.26, 0.3, 0.42), -dungeon);
#endif

#ifndef LEAN
    if (pcp > 0.0) {
        c = mix(c, (c - 0.5) * 1.35 + 0.5, pcp * 0.6);
        c = mix(c, c * vec3(1.25, 0.78, 0.72), pcp * 0.5);
    }

    if (trip > 0.0) {
        c = hueRotate(c, trip * uTripPost.y * sin(uTime * 0.25) * 3.14159);
        c = mix(vec3(luma(c)), c, 1.0 + trip * uTripPostB.x);
        vec2 q = vUv - 0.5;
        float pulse = 0.5 + 0.5 * sin(uTime * 1.3);
        c *= 1.0 - trip * uTripPostB.y * pulse * dot(q, q) * 1.6;
    }
#endif

    if (uTonemap > 0.0) {
        vec3 graded = filmic(c * 1.1);
        graded = mix(vec3(luma(graded)), graded, 1.12);
        c = mix(c, graded, clamp(uTonemap, 0.0, 1.0));
    }

#ifndef PLAIN
    float mono = clamp(uMono, 0.0, 1.0);
    if (mono > 0.0) {
        float l = luma(c);
        c = mix(c, vec3(0.18 + 0.82 * l), mono);
    }
#endif

    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
