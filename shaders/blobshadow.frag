#version 410 core

in vec2 vQuad;
in float vStrength;

out vec4 fragColor;

void main()
{
    float r = length(vQuad);
    if (r >= 1.0)
        discard;
    // A dark core with a soft rim; a blob shadow (strength up to 1) stays translucent,
    // a decal (strength up to 2) is almost opaque at its centre.
    float falloff = 1.0 - smoothstep(0.25, 1.0, r);
    float a = clamp(vStrength * 0.45 * falloff, 0.0, 0.95);
    if (a < 0.004)
        discard;
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
