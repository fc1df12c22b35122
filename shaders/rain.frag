#version 410 core

in float vAlpha;
in float vEnd;

uniform float uSnow;

out vec4 fragColor;

void main()
{
    if (vAlpha < 0.004)
        discard;
    vec3 color = uSnow > 0.5 ? vec3(0.95, 0.97, 1.0) : vec3(0.62, 0.68, 0.78);
    // Rain streaks thin out towards their tail.
    float a = uSnow > 0.5 ? vAlpha : vAlpha * (1.0 - 0.6 * vEnd);
    fragColor = vec4(color, a);
}
