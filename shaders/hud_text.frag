#version 410 core

in vec2 vUv;

uniform sampler2D uFont;
uniform vec4 uColor;
uniform vec4 uOutline; // alpha 0: no outline

out vec4 fragColor;

const float kEdge = 0.5;
const float kOutlineWidth = 0.12;

void main()
{
    // White ink with the distance in alpha (0.5 on the outline); the built-in
    // fallback atlas stores plain ink (1) and background (0) the same way.
    float d = texture(uFont, vUv).a;
    float w = max(fwidth(d) * 0.75, 1.0 / 255.0);

    float fill = smoothstep(kEdge - w, kEdge + w, d);
    float fillA = fill * uColor.a;
    float ringA = 0.0;
    if (uOutline.a > 0.0)
        ringA = smoothstep(kEdge - kOutlineWidth - w, kEdge - kOutlineWidth + w, d) * uOutline.a * uColor.a;

    // The fill laid over its outline, as straight (not premultiplied) alpha.
    float a = fillA + ringA * (1.0 - fillA);
    if (a <= 0.0)
        discard;
    vec3 rgb = (uColor.rgb * fillA + uOutline.rgb * ringA * (1.0 - fillA)) / a;
    fragColor = vec4(rgb, a);
}
