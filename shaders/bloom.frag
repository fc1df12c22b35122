#version 410 core

// The bright parts of a wide ring of samples around each pixel of a
// quarter-size target; the post pass reads it back once per pixel.
in vec2 vUv;

uniform sampler2D uTex;   // the frame rendered offscreen
uniform vec2 uResolution; // the frame's size in pixels

out vec4 fragColor;

void main()
{
    vec2 texel = 1.0 / max(uResolution, vec2(1.0));
    vec3 glow = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.785398;
        vec2 o = vec2(cos(a), sin(a)) * texel * 6.0;
        vec3 s = texture(uTex, clamp(vUv + o, vec2(0.0), vec2(1.0))).rgb +
                 texture(uTex, clamp(vUv + o * 2.2, vec2(0.0), vec2(1.0))).rgb;
        glow += max(s - vec3(0.62), vec3(0.0));
    }
    fragColor = vec4(glow / 16.0, 1.0);
}
