#version 410 core

layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aColor;

uniform mat4 uMVP;
uniform float uSize; // point size at one block away; triangles ignore it

out vec3 vColor;

void main()
{
    vColor = aColor;
    gl_Position = uMVP * vec4(aPos, 1.0);
    gl_PointSize = clamp(uSize * 0.1 / max(gl_Position.w, 0.1), 1.0, 48.0);
}
