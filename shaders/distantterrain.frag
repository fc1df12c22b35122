#version 410 core

in vec3 vRelPos;
in vec3 vColor;

uniform sampler2D uDetailMask; // one texel per chunk column; red 1 where real chunks are drawn
uniform vec2 uDetailOrigin;    // origin-relative block x, z of texel (0, 0)
uniform float uDetailSize;     // texels per side
uniform vec3 uCamera;          // origin-relative eye
uniform vec3 uFog;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uLight;          // daylight, 0.08..1

out vec4 fragColor;

void main()
{
    // The face's normal towards the eye; stepping half a block behind the face finds
    // the column the face belongs to, so side faces on a chunk border are not torn.
    vec3 n = cross(dFdx(vRelPos), dFdy(vRelPos));
    float len = length(n);
    vec3 probe = vRelPos;
    if (len > 1e-8)
        probe -= n / len * 0.5;
    vec2 cell = floor((probe.xz - uDetailOrigin) / 16.0);
    int size = int(uDetailSize + 0.5);
    if (cell.x >= 0.0 && cell.y >= 0.0 && cell.x < float(size) && cell.y < float(size)) {
        if (texelFetch(uDetailMask, ivec2(cell), 0).r > 0.5)
            discard;
    }

    vec3 c = vColor * clamp(uLight, 0.0, 1.0);
    float dist = length(vRelPos - uCamera);
    float fog = clamp((dist - uFogStart) / max(uFogEnd - uFogStart, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(c, uFog, fog), 1.0);
}
