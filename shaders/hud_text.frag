#version 410 core

in vec2 vUv;

uniform sampler2D uFont;
uniform vec4 uColor;
uniform vec4 uOutline;       // alpha 0: no outline
uniform float uFieldPerTexel; // change of the stored distance across one atlas texel

out vec4 fragColor;

const float kEdge = 0.5;
const float kOutlineWidth = 0.12;

// Fill and outline cover of one sample, each smoothed over the given half width.
vec2 cover(vec2 uv, float w)
{
    float d = texture(uFont, uv).a;
    float fill = smoothstep(kEdge - w, kEdge + w, d);
    float ring = smoothstep(kEdge - kOutlineWidth - w, kEdge - kOutlineWidth + w, d);
    return vec2(fill, ring);
}

void main()
{
    // White ink with the distance in alpha (0.5 on the outline); the built-in
    // fallback atlas stores plain ink (1) and background (0) the same way.
    // The smoothing width comes from how many texels one pixel spans, not from
    // the distance's own derivative: that vanishes on the ridge of a stroke
    // thinner than a pixel, and the stroke then drops out entirely.
    vec2 texels = vec2(textureSize(uFont, 0));
    vec2 dx = dFdx(vUv);
    vec2 dy = dFdy(vUv);
    float span = max(length(dx * texels), length(dy * texels));
    vec2 c;
    // UNSHRUNK and SHRUNK keep one branch, for draws the caller knows take only
    // that one: the software rasterizer runs both bodies of a branch per pixel.
#if defined(UNSHRUNK)
    c = cover(vUv, max(0.5 * uFieldPerTexel * span, 1.0 / 255.0));
#elif defined(SHRUNK)
    float w = max(0.25 * uFieldPerTexel * span, 1.0 / 255.0);
    c = 0.25 * (cover(vUv + 0.25 * (-dx - dy), w) + cover(vUv + 0.25 * (dx - dy), w) +
                cover(vUv + 0.25 * (-dx + dy), w) + cover(vUv + 0.25 * (dx + dy), w));
#else
    if (span <= 1.0) {
        c = cover(vUv, max(0.5 * uFieldPerTexel * span, 1.0 / 255.0));
    } else {
        // Shrunk text: four samples spread over the pixel, each smoothed over
        // half a pixel, so a thin stroke between two samples still adds its share.
        float w = max(0.25 * uFieldPerTexel * span, 1.0 / 255.0);
        c = 0.25 * (cover(vUv + 0.25 * (-dx - dy), w) + cover(vUv + 0.25 * (dx - dy), w) +
                    cover(vUv + 0.25 * (-dx + dy), w) + cover(vUv + 0.25 * (dx + dy), w));
    }
#endif

    float fillA = c.x * uColor.a;
    float ringA = uOutline.a > 0.0 ? c.y * uOutline.a * uColor.a : 0.0;

    // The fill laid over its outline, as straight (not premultiplied) alpha.
    float a = fillA + ringA * (1.0 - fillA);
    if (a <= 0.0)
        discard;
    vec3 rgb = (uColor.rgb * fillA + uOutline.rgb * ringA * (1.0 - fillA)) / a;
    fragColor = vec4(rgb, a);
}
