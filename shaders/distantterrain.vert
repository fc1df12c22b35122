#version 410 core

layout(location = 0) in vec3 aPos;   // tile-local x and z (0..128), absolute y
layout(location = 1) in vec3 aColor; // linear RGB

uniform mat4 uVP;         // projection times the origin-relative view
uniform vec3 uTileOrigin; // origin-relative corner of the tile

out vec3 vRelPos; // origin-relative world position
out vec3 vColor;

void main()
{
    vRelPos = uTileOrigin + aPos;
    vColor = aColor;
    gl_Position = uVP * vec4(vRelPos, 1.0);
}
