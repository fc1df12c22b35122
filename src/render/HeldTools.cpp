/*
 * Builds held tools from coloured cubes. drawHeldTool derives a small palette from the tool's
 * tier, places a frame in the hand, then sends the common handle and the tool's own part list
 * through drawToolParts, which looks up each part's colour by its tone. It relies on its caller
 * having bound the cube mesh and the pipeline. The tables share one space, with +y running up the
 * handle, so a head part must be positioned against kHandleParts.
 */
#include "render/MobRenderer.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "render/rhi/Rhi.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace tevak2 {

namespace {

using glm::vec3;

// Indexed by tool tier; drawHeldTool caps the tier at 15, so the cap and this size belong
// together.
const vec3 kToolMaterials[16] = {
    {0.7f, 0.74f, 0.79f}, {0.52f, 0.31f, 0.14f}, {0.4f, 0.44f, 0.49f},   {0.73f, 0.8f, 0.86f},
    {0.23f, 0.83f, 0.87f}, {0.96f, 0.72f, 0.2f}, {0.44f, 0.52f, 0.6f},   {0.4f, 0.89f, 0.39f},
    {0.95f, 0.56f, 0.7f}, {0.66f, 0.51f, 0.86f}, {0.86f, 0.66f, 0.26f},  {0.21f, 0.23f, 0.29f},
    {0.64f, 0.76f, 0.83f}, {0.29f, 0.73f, 1.0f}, {0.91f, 0.46f, 0.25f},  {0.75f, 0.91f, 1.0f},
};

// Head to Fuller follow the tier's palette, while the remaining tones are fixed colours in
// toneColor.
enum class ToolTone : uint8_t { Head, Light, Dark, Fuller, Handle, Highlight, Grip, Guard, Loop };

// Centre, size and a turn about z in degrees, where positive is counter-clockwise.
struct ToolPart {
    vec3 pos, size;
    ToolTone tone;
    float angle;
};

// The five grip bands are 0.034 apart and slightly wider than the shaft, so they stand out from it
// instead of sharing its faces.
const ToolPart kHandleParts[] = {
    {{0, 0.13f, 0}, {0.068f, 0.48f, 0.078f}, ToolTone::Handle, 0},
    {{-0.025f, 0.19f, -0.031f}, {0.012f, 0.34f, 0.012f}, ToolTone::Highlight, 0},
    {{0, -0.06f, 0}, {0.078f, 0.014f, 0.088f}, ToolTone::Grip, 0},
    {{0, -0.026f, 0}, {0.078f, 0.014f, 0.088f}, ToolTone::Grip, 0},
    {{0, 0.008f, 0}, {0.078f, 0.014f, 0.088f}, ToolTone::Grip, 0},
    {{0, 0.042f, 0}, {0.078f, 0.014f, 0.088f}, ToolTone::Grip, 0},
    {{0, 0.076f, 0}, {0.078f, 0.014f, 0.088f}, ToolTone::Grip, 0},
    {{0, 0.34f, 0}, {0.092f, 0.065f, 0.095f}, ToolTone::Dark, 0},
    {{0, -0.12f, 0}, {0.09f, 0.038f, 0.1f}, ToolTone::Dark, 0},
};

// The arms turn by opposite angles, so both slope down away from the shaft, and the tips are
// steeper at 48 degrees.
const ToolPart kPickaxeParts[] = {
    {{0, 0.46f, 0}, {0.34f, 0.1f, 0.105f}, ToolTone::Head, 0},
    {{0, 0.495f, -0.015f}, {0.31f, 0.025f, 0.082f}, ToolTone::Light, 0},
    {{-0.22f, 0.42f, 0}, {0.18f, 0.07f, 0.076f}, ToolTone::Head, 26},
    {{-0.31f, 0.36f, 0}, {0.09f, 0.037f, 0.045f}, ToolTone::Light, 48},
    {{0.22f, 0.42f, 0}, {0.18f, 0.07f, 0.076f}, ToolTone::Head, -26},
    {{0.31f, 0.36f, 0}, {0.09f, 0.037f, 0.045f}, ToolTone::Light, -48},
    {{0, 0.455f, -0.062f}, {0.04f, 0.04f, 0.025f}, ToolTone::Dark, 0},
};

const ToolPart kAxeParts[] = {
    {{0.035f, 0.46f, 0}, {0.24f, 0.15f, 0.13f}, ToolTone::Head, 0},
    {{0.18f, 0.48f, 0}, {0.2f, 0.3f, 0.075f}, ToolTone::Head, -12},
    {{0.29f, 0.46f, 0}, {0.042f, 0.31f, 0.055f}, ToolTone::Light, -12},
    {{0.2f, 0.35f, 0}, {0.15f, 0.055f, 0.052f}, ToolTone::Light, 24},
    {{0.015f, 0.46f, -0.072f}, {0.033f, 0.033f, 0.018f}, ToolTone::Light, 0},
};

// The second part is a square turned by 45 degrees. Its half diagonal is about 0.081, so it
// reaches 0.741 and forms a point above the blade, which ends at 0.655.
const ToolPart kShovelParts[] = {
    {{0, 0.52f, 0}, {0.22f, 0.27f, 0.07f}, ToolTone::Head, 0},
    {{0, 0.66f, 0}, {0.115f, 0.115f, 0.06f}, ToolTone::Light, 45},
    {{-0.09f, 0.53f, -0.008f}, {0.025f, 0.22f, 0.066f}, ToolTone::Light, 0},
    {{0, 0.37f, 0}, {0.1f, 0.09f, 0.1f}, ToolTone::Head, 0},
};

// The light strip is 0.064 deep against the blade's 0.055, and the fuller sits just proud of the
// -z face. Flush faces would flicker from equal depths.
const ToolPart kSwordParts[] = {
    {{0, 0.55f, 0}, {0.12f, 0.66f, 0.055f}, ToolTone::Head, 0},
    {{0.012f, 0.56f, -0.029f}, {0.018f, 0.52f, 0.008f}, ToolTone::Fuller, 0},
    {{-0.045f, 0.55f, -0.003f}, {0.026f, 0.65f, 0.064f}, ToolTone::Light, 0},
    {{0, 0.91f, 0}, {0.083f, 0.1f, 0.048f}, ToolTone::Light, 45},
    {{0, 0.23f, 0}, {0.31f, 0.055f, 0.09f}, ToolTone::Guard, 0},
    {{0, -0.14f, 0}, {0.1f, 0.075f, 0.1f}, ToolTone::Head, 0},
};

// The blades lean outwards towards the top, and the loops below turn the opposite way.
const ToolPart kShearsParts[] = {
    {{-0.065f, 0.38f, 0}, {0.055f, 0.42f, 0.065f}, ToolTone::Head, 12},
    {{-0.07f, 0.1f, 0}, {0.09f, 0.17f, 0.1f}, ToolTone::Loop, -10},
    {{0.065f, 0.38f, 0}, {0.055f, 0.42f, 0.065f}, ToolTone::Head, -12},
    {{0.07f, 0.1f, 0}, {0.09f, 0.17f, 0.1f}, ToolTone::Loop, 10},
    {{0, 0.24f, -0.04f}, {0.08f, 0.08f, 0.04f}, ToolTone::Light, 0},
};

struct ToolColors {
    vec3 head, light, dark, fuller;
};

// Loop has no case of its own and takes the default colour, as would a new tone added without a
// case.
vec3 toneColor(ToolTone tone, const ToolColors& c)
{
    switch (tone) {
    case ToolTone::Head: return c.head;
    case ToolTone::Light: return c.light;
    case ToolTone::Dark: return c.dark;
    case ToolTone::Fuller: return c.fuller;
    case ToolTone::Handle: return {0.32f, 0.2f, 0.12f};
    case ToolTone::Highlight: return {0.58f, 0.38f, 0.2f};
    case ToolTone::Grip: return {0.46f, 0.31f, 0.19f};
    case ToolTone::Guard: return {0.66f, 0.48f, 0.23f};
    default: return {0.63f, 0.17f, 0.14f};
    }
}

// The array's length is deduced, so a table can grow without a count to update. Each box is scaled
// before it is turned, which keeps its corners square.
template <size_t N>
void drawToolParts(rhi::CommandEncoder& enc, const glm::mat4& B, const ToolPart (&parts)[N], const ToolColors& c)
{
    for (const ToolPart& p : parts) {
        enc.setUniformVec4("uColor", glm::vec4(toneColor(p.tone, c), 1.0f));
        glm::mat4 m = glm::rotate(glm::translate(B, p.pos), glm::radians(p.angle), vec3(0, 0, 1));
        enc.setUniformMat4("uModel", glm::scale(m, p.size));
        enc.draw(36, 0);
    }
}

} // namespace

// s is the out-and-back swing value from renderHeld, so the pitch runs from -14 degrees at rest to
// 10 at the peak.
void MobRenderer::drawHeldTool(rhi::CommandEncoder& enc, const glm::mat4& hand, float s, uint16_t item)
{
    const ItemDef& def = ItemRegistry::get(item);
    const int tier = std::min<int>(def.toolTier, 15);
    ToolColors c;
    c.head = kToolMaterials[tier];
    c.light = c.head * 0.65f + vec3(0.35f);
    // Tier 1 has a fixed, lighter tone. Darkening its head colour would give about (0.30, 0.18,
    // 0.08), hard to tell from the handle's (0.32, 0.2, 0.12).
    c.dark = tier == 1 ? vec3(0.67f, 0.49f, 0.26f) : c.head * 0.58f;
    c.fuller = c.head * 0.55f;
    glm::mat4 B = glm::translate(hand, vec3(0.6f, -0.515f, -0.895f));
    B = glm::rotate(B, glm::radians(24.0f * s - 14.0f), vec3(1, 0, 0));
    B = glm::rotate(B, glm::radians(-24.0f), vec3(0, 1, 0));
    B = glm::rotate(B, glm::radians(-18.0f), vec3(0, 0, 1));
    B = glm::scale(B, vec3(0.88f));
    enc.setUniformInt("uTextured", 0);
    drawToolParts(enc, B, kHandleParts, c);
    // Any tool type without a case is drawn as shears. renderHeld filters out ToolType::None
    // beforehand.
    switch (def.tool) {
    case ToolType::Pickaxe: drawToolParts(enc, B, kPickaxeParts, c); break;
    case ToolType::Axe: drawToolParts(enc, B, kAxeParts, c); break;
    case ToolType::Shovel: drawToolParts(enc, B, kShovelParts, c); break;
    case ToolType::Sword: drawToolParts(enc, B, kSwordParts, c); break;
    default: drawToolParts(enc, B, kShearsParts, c); break;
    }
}

} // namespace tevak2
