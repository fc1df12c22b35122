#version 410 core

layout(location = 0) in vec3 aPos;      // world position
layout(location = 1) in vec2 aQuad;     // -1..1 across the mark; its centre is (0, 0)
layout(location = 2) in float aStrength;

uniform mat4 uVP;

out vec2 vQuad;
out float vStrength;

void main()
{
    vQuad = aQuad;
    vStrength = aStrength;
    gl_Position = uVP * vec4(aPos, 1.0);
}
