#version 410 core

in vec2 vUv;

uniform sampler2DArray uAtlas;
uniform float uLayer;
uniform float uShade; // face brightness of isometric block icons
uniform vec4 uTint;

out vec4 fragColor;

void main()
{
    vec4 c = texture(uAtlas, vec3(vUv, uLayer));
    c.rgb *= uShade;
    fragColor = c * uTint;
}
