/*
 * Small view calculations without access to the session: the camera switch while the player is
 * ragdolled, the trip effect's strength, whether a frame needs post effects, and the size of their
 * target. The ragdoll step keeps its memory in the caller's state; the others depend on their
 * arguments alone.
 */
#include "main/ViewTarget.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

// Acts only on the change into or out of the ragdoll. A view that was already third person is not
// switched, and so is not restored either.
void stepRagdollCamera(RagdollCamera& state, bool ragdolled, bool defaultThird, bool forcedThird, bool& thirdPerson)
{
    if (ragdolled && !state.wasRagdolled) {
        state.rememberedThird = thirdPerson;
        state.switched = !thirdPerson && defaultThird;
        if (state.switched)
            thirdPerson = true;
    } else if (!ragdolled && state.wasRagdolled && state.switched) {
        thirdPerson = state.rememberedThird || forcedThird;
        state.switched = false;
    }
    state.wasRagdolled = ragdolled;
}

float tripStrength(int32_t level, int32_t stage)
{
    // Stages below 1 count as 1. Level 2 at stage 1 gives 2 x 0.25 x 0.70 = 0.35; level 4 at stage
    // 3 reaches 1.
    const float s = static_cast<float>(level) * 0.25f * (0.55f + 0.15f * static_cast<float>(std::max(stage, 1)));
    return std::clamp(s, 0.0f, 1.0f);
}

bool postEffectsNeeded(const PostEffectInputs& in)
{
    if (in.fractal)
        return false;
    constexpr float kEps = 0.001f;
    const float amounts[] = {in.damageTint,
                             in.tripVisual,
                             tripStrength(in.tripLevel, in.tripStage),
                             in.moonBlend,
                             in.sunBlend,
                             std::abs(in.exposure - 1.0f),
                             std::abs(in.warmth),
                             std::abs(in.vignette)};
    for (const float a : amounts) {
        // A value that is not a number asks for nothing.
        if (a > kEps)
            return true;
    }
    return in.tonemap || in.rayTracing;
}

glm::ivec2 postTargetSize(int32_t width, int32_t height, float renderScale)
{
    // A scale of 0.1 is raised to 0.25, and each side stays at least one pixel even for a
    // zero-sized window.
    const float scale = std::isfinite(renderScale) ? std::clamp(renderScale, 0.25f, 1.0f) : 1.0f;
    const auto side = [scale](int32_t v) {
        return std::max(static_cast<int32_t>(static_cast<float>(std::max(v, 0)) * scale), 1);
    };
    return {side(width), side(height)};
}

} // namespace tevak2
