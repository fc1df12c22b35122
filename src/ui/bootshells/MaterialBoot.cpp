/*
 * Plays a boot animation in theme colours: four dots hop in a wave, gather at the centre and
 * dissolve into a growing disk that carries the title. Each stage is a ramp over t, and
 * neighbouring stages share their boundary times, so they have to be retimed together.
 */
#include "ui/bootshells/BootShells.h"

#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/bootshells/BootDraw.h"

#include <algorithm>
#include <cmath>

namespace tevak2::material {

namespace {

using bootdraw::ramp;
using MaterialRoleOfBoot = menukit::MaterialRole;

constexpr float kMaterialCues[] = {0.3f, 2.5f, 3.25f};

} // namespace

float bootDuration()
{
    return 4.6f;
}

int toneStep(float t)
{
    return bootdraw::stepOf(t, kMaterialCues, 3);
}

void boot(HudRenderer& hud, float t)
{
    const float W = hud.width, H = hud.height;
    // Lengths scale from the shorter side: m = 1000 gives u = 22, so dots sit 70.4 apart and the
    // outer ones 105.6 from the centre.
    const float cx = W * 0.5f, cy = H * 0.5f, m = std::min(W, H), u = 0.022f * m;
    bootdraw::fill(hud, menukit::mdColor(MaterialRoleOfBoot::Surface));
    const float offsets[4] = {-1.5f, -0.5f, 0.5f, 1.5f};
    const MaterialRoleOfBoot roles[4] = {MaterialRoleOfBoot::Primary, MaterialRoleOfBoot::Secondary,
                                         MaterialRoleOfBoot::Tertiary, MaterialRoleOfBoot::Error};
    const float a = ramp(t, 0.3f, 0.7f);
    const float spread = 1.0f - ramp(t, 2.5f, 2.95f);
    const float fade = 1.0f - ramp(t, 2.95f, 3.45f);
    for (int k = 0; k < 4; ++k) {
        const float x = cx + 3.2f * u * offsets[k] * spread;
        float y = cy;
        // Clipping the sine at 0 makes dots rest between hops, and the 0.7 phase step sends the
        // hop along the row. Scaling by spread brings them down to cy as they gather.
        if (!menukit::reducedMotion())
            y = cy - 2.2f * u * std::max(std::sin(6.0f * t - 0.7f * static_cast<float>(k)), 0.0f) * spread;
        if (a > 0.0f && fade > 0.0f)
            hud.disk(x, y, a * u, menukit::mdColor(roles[k], fade));
    }
    // Runs over the same interval as the dots' fade, so the disk replaces them just as they meet.
    const float g = ramp(t, 2.95f, 3.45f);
    if (g > 0.0f) {
        hud.disk(cx, cy, u + 0.2f * m * g, menukit::mdColor(MaterialRoleOfBoot::PrimaryContainer, std::min(1.4f * g, 1.0f)));
        bootdraw::centredText(hud, cx, cy - 20.0f, 3.0f,
                              menukit::mdColor(MaterialRoleOfBoot::OnPrimaryContainer, ramp(t, 3.25f, 3.75f)),
                              "TEVAK 2");
    }
    const float f = ramp(t, 4.2f, 4.6f);
    if (f > 0.0f)
        bootdraw::fill(hud, menukit::mdColor(MaterialRoleOfBoot::Surface, f));
}

} // namespace tevak2::material
