#version 410 core

layout(location = 0) in vec3 aPos;  // world position
layout(location = 1) in vec2 aOval; // the portal's own frame: the rim is the unit circle

uniform mat4 uVP;

out vec2 vOval;
out vec4 vClip; // for the view texture, which was rendered with the same screen framing

void main()
{
    vOval = aOval;
    vClip = uVP * vec4(aPos, 1.0);
    gl_Position = vClip;
}
