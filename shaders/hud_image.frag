#version 410 core

in vec2 vUv;

uniform sampler2D uTex;
uniform vec4 uTint;

out vec4 fragColor;

void main()
{
    fragColor = texture(uTex, vUv) * uTint;
}
