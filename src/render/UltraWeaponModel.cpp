/*
 * Draws the held weapon as a handful of coloured boxes, all from one cube mesh. renderUltraWeapon
 * sets the uniforms shared by the whole weapon, builds one matrix from hand pose and recoil, then
 * has ultraParts list the boxes and issues a draw for each. Slot, variant and form alone decide
 * the list, which is rebuilt on every call. The parts differ just in uniforms, so a new part needs
 * a table row and no new geometry.
 */
#include "render/MobRenderer.h"

#include "player/UltraArsenal.h"
#include "player/ViewBob.h"
#include "render/rhi/Rhi.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace tevak2 {

namespace {

constexpr glm::vec3 kUltraDark(0.055f, 0.06f, 0.075f);
constexpr glm::vec3 kUltraSteel(0.36f, 0.39f, 0.43f);
constexpr glm::vec3 kUltraBright(0.74f, 0.78f, 0.82f);

// One box in the weapon's own space, where -z runs ahead of the viewer. The size scales the cube
// before pos moves it, so pos is in plain units and does not grow with size.
struct UltraPart {
    glm::vec3 pos;
    glm::vec3 size;
    glm::vec3 color;
    // Handed unchanged to uPattern. The rows with pattern 0 carry a black accent.
    int pattern;
    glm::vec3 accent;
};

// Blue for 0, green for 1 and red for every other value, so an unexpected variant still gets a
// colour.
glm::vec3 ultraVariantColor(uint8_t variant)
{
    if (variant == 0)
        return {0.16f, 0.56f, 1.0f};
    if (variant == 1)
        return {0.2f, 0.92f, 0.3f};
    return {1.0f, 0.14f, 0.1f};
}

// The parts of one weapon in drawing order; none for a slot above the last.
std::vector<UltraPart> ultraParts(int slot, uint8_t variant, bool alternate)
{
    const glm::vec3 V = ultraVariantColor(variant);
    const glm::vec3 none(0.0f);
    std::vector<UltraPart> p;
    switch (slot) {
    case 0: {
        // Form 1 widens along x alone: the body goes from 0.24 to 0.3072, with height and length
        // kept. The grip row has no f and stays as it is.
        const float f = alternate ? 1.28f : 1.0f;
        p = {{{0, 0, -0.22f}, {0.24f * f, 0.22f, 0.62f}, kUltraDark, 6, V},
             {{0, 0.01f, -0.78f}, {0.13f * f, 0.13f, 0.58f}, kUltraSteel, 0, none},
             {{0, -0.26f, 0.04f}, {0.17f, 0.42f, 0.18f}, kUltraDark, 0, none},
             {{0, 0.16f, -0.34f}, {0.19f * f, 0.045f, 0.54f}, V, 7, kUltraBright}};
        if (variant == 1)
            p.push_back({{0, 0.25f, -0.04f}, {0.08f, 0.08f, 0.08f}, {1.0f, 0.82f, 0.16f}, 0, none});
        break;
    }
    case 1:
        // 0.6068 is 0.74 * 0.82: form 1 has a shorter body along z, with the same width and
        // height.
        p = {{{0, 0, -0.22f}, {0.46f, 0.25f, alternate ? 0.6068f : 0.74f}, kUltraDark, 5, V},
             {{-0.17f, 0.04f, -0.85f}, {0.13f, 0.13f, 0.78f}, kUltraBright, 0, none},
             {{0.17f, 0.04f, -0.85f}, {0.13f, 0.13f, 0.78f}, kUltraBright, 0, none},
             {{0, 0.2f, -0.28f}, {0.38f, 0.055f, 0.54f}, V, 7, kUltraBright},
             {{0, -0.3f, 0.02f}, {0.22f, 0.42f, 0.2f}, kUltraDark, 0, none}};
        // The form wins over the variant: variant 2 gets its extra side box in form 0 only,
        // because form 1 takes the first branch.
        if (alternate) {
            p.push_back({{0, -0.02f, -1.2f}, {0.3f, 0.3f, 0.18f}, kUltraSteel, 0, none});
            p.push_back({{0, -0.02f, -1.36f}, {0.11f, 0.11f, 0.26f}, V, 0, none});
        } else if (variant == 2) {
            p.push_back({{0.4f, -0.03f, -0.56f}, {0.13f, 0.13f, 0.64f}, V, 5, kUltraBright});
        }
        break;
    case 2:
        p = {{{0, 0, -0.25f}, {0.52f, 0.32f, 0.74f}, kUltraDark, 6, V},
             {{-0.25f, -0.19f, -0.22f}, {0.25f, 0.34f, 0.4f}, kUltraSteel, 0, none},
             {{0.25f, -0.19f, -0.22f}, {0.25f, 0.34f, 0.4f}, kUltraSteel, 0, none},
             {{-0.16f, 0.06f, -0.96f}, {0.1f, 0.1f, 0.86f}, kUltraBright, 0, none},
             {{0.16f, 0.06f, -0.96f}, {0.1f, 0.1f, 0.86f}, kUltraBright, 0, none},
             {{0, 0.27f, -0.34f}, {0.42f, 0.055f, 0.62f}, V, 7, kUltraBright}};
        // The form adds one box here and leaves the six base rows as they are.
        if (alternate)
            p.push_back({{0, 0.04f, -1.36f}, {0.48f, 0.08f, 0.48f}, V, 5, kUltraBright});
        break;
    // This slot and the next do not read alternate; the caller passes false for them anyway.
    case 3:
        p = {{{0, 0, -0.32f}, {0.48f, 0.32f, 0.92f}, {0.34f, 0.38f, 0.1f}, 7, V},
             {{-0.28f, 0.05f, -1.1f}, {0.1f, 0.12f, 1.02f}, kUltraBright, 0, none},
             {{0.28f, 0.05f, -1.1f}, {0.1f, 0.12f, 1.02f}, kUltraBright, 0, none},
             {{0, 0.05f, -1.12f}, {0.08f, 0.08f, 1.08f}, V, 7, kUltraBright},
             {{0, -0.31f, 0.02f}, {0.22f, 0.42f, 0.2f}, kUltraDark, 0, none}};
        break;
    case 4:
        p = {{{0, 0, -0.4f}, {0.48f, 0.44f, 1.25f}, {0.25f, 0.29f, 0.12f}, 7, V},
             {{0, 0, -1.34f}, {0.4f, 0.36f, 0.25f}, kUltraBright, 0, none},
             {{0, 0.32f, -0.46f}, {0.38f, 0.055f, 0.74f}, V, 7, kUltraBright},
             {{0, -0.34f, 0}, {0.23f, 0.4f, 0.22f}, kUltraDark, 0, none}};
        if (variant == 1)
            p.push_back({{0.34f, -0.05f, -0.68f}, {0.18f, 0.18f, 0.54f}, {0.18f, 0.18f, 0.18f}, 0, none});
        break;
    // An empty list makes the caller's loop draw nothing.
    default: break;
    }
    return p;
}

} // namespace

void MobRenderer::renderUltraWeapon(float aspect, const UltraArsenal& arsenal, const HandPose& pose)
{
    // Pipeline id 0 marks a failed creation, so there is nothing to bind.
    if (device == nullptr || opaquePipeline.id == 0)
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(opaquePipeline);
    resetMaterial(enc);
    // A projection without a view matrix: uModel places the parts straight in eye space, so the
    // weapon does not shift with the world camera. The far plane of 10 is enough for parts this
    // close.
    enc.setUniformMat4("uMVP", glm::perspective(glm::radians(70.0f), aspect, 0.01f, 10.0f));
    enc.setUniformVec3("uFog", glm::vec3(0.0f));
    enc.setUniformFloat("uFogAmt", 0.0f);
    enc.setUniformFloat("uLight", 1.0f);
    enc.setUniformInt("uDynLightCount", 0);
    enc.setUniformInt("uTextured", 0);
    enc.setUniformInt("uPattern", 0);
    enc.bindVertexBuffer(cubeMesh);
    const float k = arsenal.recoil;
    // Recoil k pulls the weapon back and tilts it: k = 0 gives z = -0.82 and -7 degrees, k = 1
    // gives z = -0.66 and -16 degrees. Each glm call multiplies on the right, so the rotations
    // turn the weapon about its own origin, after the offset, and not about the hand's.
    glm::mat4 W = glm::translate(handPoseMatrix(pose), glm::vec3(0.28f, -0.18f, 0.16f * k - 0.82f));
    W = glm::rotate(W, glm::radians(-9.0f * k - 7.0f), glm::vec3(1, 0, 0));
    W = glm::rotate(W, glm::radians(-4.0f), glm::vec3(0, 1, 0));
    const int slot = static_cast<int>(arsenal.slot);
    // Checked before either array is indexed; the short-circuit below relies on it too. An unknown
    // slot falls back to variant 0 and the plain form.
    const bool known = slot >= 0 && slot < kUltraWeaponSlots;
    const uint8_t variant = known ? arsenal.variants[slot] : 0;
    const bool alternate = known && slot <= 2 && arsenal.forms[slot] == 1;
    for (const UltraPart& part : ultraParts(slot, variant, alternate)) {
        enc.setUniformVec4("uColor", glm::vec4(part.color, 1.0f));
        enc.setUniformVec3("uAccent", part.accent);
        enc.setUniformInt("uPattern", part.pattern);
        enc.setUniformMat4("uModel", glm::scale(glm::translate(W, part.pos), part.size));
        // 36 vertices are the 12 triangles of a cube.
        enc.draw(36, 0);
    }
    // The last part may leave a pattern and accent set, for example 7 and kUltraBright for slot 0
    // in variant 0. Without this reset, later draws that do not set them would inherit both.
    enc.setUniformInt("uPattern", 0);
    enc.setUniformVec3("uAccent", glm::vec3(0.0f));
}

} // namespace tevak2
