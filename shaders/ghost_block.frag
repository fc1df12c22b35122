#version 410 core

in vec2 vUv;

uniform sampler2DArray uAtlas;
uniform float uLayer; // the block's -Z face tile, shown on every face
uniform float uAlpha; // the preview's opacity

out vec4 fragColor;

void main()
{
    vec4 c = texture(uAtlas, vec3(vUv, uLayer));
    // Cut-out texels (leaves, glass frames) stay holes in the preview too.
    if (c.a < 0.1)
        discard;
    // A little lighter than the real block, so the preview reads as a preview.
    fragColor = vec4(mix(c.rgb, vec3(1.0), 0.15), c.a * uAlpha);
}
