#version 410 core

in vec2 vUv;

uniform sampler2DArray uAtlas;
uniform float uLayer; // one of the ten crack stages of the block atlas

out vec4 fragColor;

void main()
{
    vec4 c = texture(uAtlas, vec3(vUv, uLayer));
    if (c.a < 0.01)
        discard;
    fragColor = c;
}
