/*
 * Keeps the menu look in one state object and turns it into colours and motion. Setters write
 * through kit(), and the colour getters read the skin again at each call, so a change shows in the
 * next colour asked for. Under Tonal 3 a text or accent colour comes from the scheme table through
 * mdColor; under the other skins it comes from a palette row through slot. The easing helpers
 * store no progress: the caller keeps position and velocity and passes them back in.
 */
#include "ui/MenuKit.h"

#include "render/Texture.h"
#include "ui/MenuKitTables.h"
#include "ui/MenuKitState.h"

#include <algorithm>
#include <cmath>

namespace tevak2::menukit {

namespace {

// The kit's state; main thread only.
struct KitState {
    Skin skin = Skin::Ribbonmenu;
    bool materialDark = true;
    int materialContrast = 0;
    bool reducedMotion = false;
    bool padPrompts = true; // the button hints show the pad's buttons, else the keys
    const Texture* dreamscape = nullptr;
    const Texture* hand = nullptr;
    const Texture* dirt = nullptr;
    const Texture* stone = nullptr;
};

KitState& kit()
{
    // Built on the first call, so a setter that runs during another source file's static
    // initialisation still finds a ready state.
    static KitState state;
    return state;
}

bool isTonal3()
{
    return skinNumber() == static_cast<int>(Skin::Tonal3);
}

// Palette row of a palette skin; 0 for Ribbonmenu and unknown values.
int paletteRow()
{
    // Tonal 3 has no palette row of its own, so the skins above it move down by one: CubeBoot is 4
    // and reads row 3.
    switch (skinNumber()) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    default: return 0;
    }
}

glm::vec4 slot(PaletteSlot s, bool keepAlpha)
{
    glm::vec4 c = kPal[paletteRow()][s];
    if (!keepAlpha)
        c.a = 1.0f;
    return c;
}

glm::vec4 unpack(uint32_t v, float alpha)
{
    // Reads v as 0xRRGGBB and ignores the top byte: 0x336699 becomes 0.2, 0.4, 0.6.
    return {static_cast<float>((v >> 16) & 255u) / 255.0f, static_cast<float>((v >> 8) & 255u) / 255.0f,
            static_cast<float>(v & 255u) / 255.0f, alpha};
}

// Reduced motion counts only under the skins whose screens follow the setting.
bool motionHonoured()
{
    const int s = skinNumber();
    return kit().reducedMotion && (s == 3 || s == 4);
}

} // namespace

Skin skinForBootShell(int bootShell)
{
    if (bootShell >= 3 && bootShell <= 7)
        return static_cast<Skin>(bootShell - 2);
    if (bootShell == 10)
        return Skin::Whitespace;
    return Skin::Ribbonmenu;
}

void setSkin(Skin s)
{
    kit().skin = s;
}

Skin skin()
{
    return kit().skin;
}

void configureTonal3(bool dark, int contrast, bool reduceMotion)
{
    kit().materialDark = dark;
    kit().materialContrast = std::clamp(contrast, 0, 2);
    kit().reducedMotion = reduceMotion;
}

bool materialDark()
{
    return kit().materialDark;
}

int materialContrast()
{
    return kit().materialContrast;
}

bool reducedMotion()
{
    return kit().reducedMotion;
}

void setPadPrompts(bool pad)
{
    kit().padPrompts = pad;
}

bool padPrompts()
{
    return kit().padPrompts;
}

void setDreamscape(const Texture* texture)
{
    kit().dreamscape = texture;
}

void setHand(const Texture* texture)
{
    kit().hand = texture;
}

void setCorvanelTiles(const Texture* dirt, const Texture* stone)
{
    kit().dirt = dirt;
    kit().stone = stone;
}

bool lightBackground()
{
    return skinNumber() == 1 || (isTonal3() && !kit().materialDark);
}

const Texture* availableTexture(KitTexture which)
{
    const Texture* t = nullptr;
    switch (which) {
    case KitTexture::Dreamscape: t = kit().dreamscape; break;
    case KitTexture::Hand: t = kit().hand; break;
    case KitTexture::Dirt: t = kit().dirt; break;
    case KitTexture::Stone: t = kit().stone; break;
    }
    // The handle is tested at each lookup, not when the pointer is set, so callers draw their
    // fallback for as long as the id is 0.
    return t != nullptr && t->handle.id != 0 ? t : nullptr;
}

glm::vec4 mdColor(MaterialRole role, float alpha)
{
    const int r = std::clamp(static_cast<int>(role), 0, kMaterialRoleCount - 1);
    // Columns 0..2 are the light scheme by contrast and 3..5 the dark one, so dark with contrast 1
    // reads column 4. The clamp in configureTonal3 is what keeps this sum in range.
    const int column = (kit().materialDark ? 3 : 0) + kit().materialContrast;
    return unpack(kMdScheme[r][column], alpha);
}

glm::vec4 colTitle()
{
    return isTonal3() ? mdColor(MaterialRole::OnSurface) : slot(kSlotTitle, false);
}

glm::vec4 colText()
{
    return isTonal3() ? mdColor(MaterialRole::OnSurface) : slot(kSlotText, false);
}

glm::vec4 colBright()
{
    return isTonal3() ? mdColor(MaterialRole::Primary) : slot(kSlotBright, false);
}

glm::vec4 colMuted()
{
    return isTonal3() ? mdColor(MaterialRole::OnSurfaceVariant) : slot(kSlotMuted, true);
}

glm::vec4 colDim()
{
    return isTonal3() ? mdColor(MaterialRole::OnSurfaceVariant, 0.78f) : slot(kSlotDim, true);
}

glm::vec4 colDisabled()
{
    return isTonal3() ? mdColor(MaterialRole::OnSurface, 0.38f) : slot(kSlotDisabled, true);
}

glm::vec4 colAccent()
{
    return isTonal3() ? mdColor(MaterialRole::Primary) : slot(kSlotAccent, false);
}

glm::vec4 colGlow()
{
    return isTonal3() ? mdColor(MaterialRole::Primary) : slot(kSlotGlow, false);
}

glm::vec4 colCaret()
{
    return isTonal3() ? mdColor(MaterialRole::Primary) : slot(kSlotCaret, false);
}

glm::vec4 colSelection()
{
    return isTonal3() ? mdColor(MaterialRole::SecondaryContainer) : slot(kSlotSelection, true);
}

glm::vec4 colIcon(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    if (isTonal3()) {
        const glm::vec4 a = mdColor(MaterialRole::OnSurfaceVariant);
        const glm::vec4 b = mdColor(MaterialRole::Primary);
        return {a.r * (1.0f - t) + b.r * t, a.g * (1.0f - t) + b.g * t, a.b * (1.0f - t) + b.b * t, 1.0f};
    }
    const glm::vec4 icon = slot(kSlotIcon, true);
    const glm::vec4 bright = slot(kSlotBright, true);
    // The alpha climbs to exactly 1 at t = 1 whatever the bright slot holds: a resting alpha of
    // 0.6 gives 0.8 at t = 0.5.
    return {icon.r * (1.0f - t) + bright.r * t, icon.g * (1.0f - t) + bright.g * t,
            icon.b * (1.0f - t) + bright.b * t, t + (1.0f - t) * icon.a};
}

glm::vec4 colSurface()
{
    switch (skinNumber()) {
    case 1: return {0.985f, 0.991f, 1.0f, 1.0f};
    case 2: return {0.012f, 0.052f, 0.040f, 1.0f};
    case 3: return mdColor(MaterialRole::Surface);
    case 4: return {0.010f, 0.008f, 0.026f, 1.0f};
    case 5: return {0.22f, 0.15f, 0.10f, 1.0f};
    case 6: return {0.0f, 0.0f, 0.0f, 1.0f};
    default: return {0.010f, 0.038f, 0.115f, 1.0f};
    }
}

float easeTo(float current, float target, float dt, float rate)
{
    if (motionHonoured())
        return target;
    // The exponential makes the result independent of frame rate: two steps of dt land where one
    // step of 2 * dt does. With rate 10 and dt 0.1 s, 63% of the gap closes.
    return current + (target - current) * (1.0f - std::exp(-rate * dt));
}

float springTo(float current, float& velocity, float target, float dt, float stiffness, float damping)
{
    if (motionHonoured()) {
        velocity = 0.0f;
        return target;
    }
    // A long frame slows the spring down instead of feeding it a step large enough to overshoot
    // wildly.
    dt = std::clamp(dt, 0.0f, 1.0f / 30.0f);
    const float k = std::max(stiffness, 1.0f);
    const float z = std::max(damping, 0.0f);
    // Velocity is updated before position, which keeps the step stable. damping is a ratio, with 1
    // being critical, so the default 0.86 overshoots slightly. From rest at 0 towards 1 with dt
    // 1/60, velocity becomes about 3.17 and position about 0.053.
    velocity += ((target - current) * k - velocity * 2.0f * z * std::sqrt(k)) * dt;
    const float position = current + velocity * dt;
    // Both tests are needed: a spring passing through the target at speed must not stop there.
    if (std::fabs(target - position) < 0.0005f && std::fabs(velocity) < 0.002f) {
        velocity = 0.0f;
        return target;
    }
    return position;
}

float enterT(float time, int index, float duration)
{
    if (motionHonoured())
        return 1.0f;
    // Row 3 starts at 0.21 s; with a duration of 0.3 s it is halfway, at 0.5, when time reaches
    // 0.36 s.
    const float since = time - 0.07f * static_cast<float>(index);
    // A zero duration is a jump at the row's start rather than a division by zero.
    const float e = duration > 0.0f ? std::clamp(since / duration, 0.0f, 1.0f) : (since >= 0.0f ? 1.0f : 0.0f);
    return e * e * (3.0f - 2.0f * e);
}

} // namespace tevak2::menukit
