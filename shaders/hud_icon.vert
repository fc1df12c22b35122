#version 410 core

layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;

uniform mat4 uProj;

out vec2 vUv;

void main()
{
    vUv = aUv;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
