#version 410 core

in vec2 vOval;
in vec4 vClip;

uniform sampler2D uView;   // the world seen through the linked portal, or black
uniform vec3 uTint;
uniform float uHasView;    // 1 when uView holds a view
uniform float uGlowPass;   // 0 the opaque surface and cup, 1 the blended halo
uniform float uTime;
uniform float uOpen;       // 0..1 how far the portal has opened
uniform float uStyle;      // 0 the two-colour portal, 1 the green vortex
uniform float uSeed;       // per-portal phase

out vec4 fragColor;

float hash(vec2 p)
{
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}

float noise(vec2 p)
{
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float lo = mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x);
    float hi = mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x);
    return mix(lo, hi, f.y);
}

// atan is undefined at the centre itself.
float angleOf(vec2 q)
{
    return dot(q, q) < 1e-10 ? 0.0 : atan(q.y, q.x);
}

// Spiralling bands turning around the centre.
float swirl(vec2 q, float t)
{
    float r = length(q);
    float a = angleOf(q);
    float s = sin(a * 3.0 + r * 9.0 - t * 2.4 + uSeed);
    return 0.5 + 0.5 * s * (0.6 + 0.4 * noise(q * 4.0 + t * 0.5));
}

void main()
{
    float t = uTime;
    float open = clamp(uOpen, 0.0, 1.0);
    float r = length(vOval);
    bool jorv = uStyle > 0.5;

    if (uGlowPass < 0.5) {
        if (jorv) {
            // A boiling edge: the fan reaches to 1.14, the noise decides how far it shows.
            float a = angleOf(vOval);
            float edge = 1.0 + 0.1 * (noise(vec2(a * 3.0 + uSeed, t * 2.2)) - 0.3) + 0.03 * sin(a * 11.0 + t * 6.0);
            if (r > edge)
                discard;
            float s = swirl(vOval, t * 1.6);
            vec3 c = mix(uTint * 0.35, uTint * 1.4 + vec3(0.35, 0.4, 0.2), s);
            c = mix(c, vec3(0.85, 1.0, 0.7), smoothstep(edge - 0.12, edge, r) * 0.8);
            fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
            return;
        }
        if (r > 1.0)
            discard;
        vec2 screen = vClip.xy / vClip.w * 0.5 + 0.5;
        vec3 view = texture(uView, screen).rgb;
        vec3 closed = uTint * (0.25 + 0.55 * swirl(vOval, t));
        // The geometry already grows with the opening; the view fades in as it does,
        // inside a ring of tint.
        float shown = uHasView * (1.0 - smoothstep(0.82, 0.97, r)) * smoothstep(0.05, 0.5, open);
        vec3 c = mix(closed, view, shown);
        c = mix(c, uTint * 1.3, smoothstep(0.86, 1.0, r) * 0.7);
        fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
        return;
    }

    // Halo: brightest on the rim, fading outwards and slightly inwards.
    float inner = jorv ? 0.78 : 0.95;
    float flicker = 0.85 + 0.15 * noise(vec2(angleOf(vOval) * 4.0 + uSeed, t * 3.0));
    float outside = max(r - 1.0, 0.0);
    float glow = exp(-outside * (jorv ? 3.0 : 9.0)) * smoothstep(inner, 1.0, r) * flicker;
    float a = clamp(glow * (0.35 + 0.65 * open), 0.0, 1.0);
    if (a < 0.004)
        discard;
    vec3 c = mix(uTint * 1.2, vec3(1.0), 0.35 * glow);
    fragColor = vec4(clamp(c, 0.0, 1.0), a);
}
