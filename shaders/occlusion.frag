#version 410 core

// The farthest depth of this pixel's tile of the depth texture.
uniform sampler2D uDepth;
uniform vec2 uSize; // depth texture size in pixels
uniform int uTile;  // tile side in pixels

out vec4 fragColor;

void main()
{
    ivec2 base = ivec2(gl_FragCoord.xy) * uTile;
    ivec2 last = ivec2(uSize) - 1;
    float far = 0.0;
    for (int y = 0; y < uTile; ++y) {
        for (int x = 0; x < uTile; ++x)
            far = max(far, texelFetch(uDepth, min(base + ivec2(x, y), last), 0).r);
    }
    fragColor = vec4(far, 0.0, 0.0, 1.0);
}
