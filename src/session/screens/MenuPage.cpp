/*
 * Turns the frame's key and pad presses into menu steps, and frames a page: beginMenuPage opens
 * the render pass and readies HUD, pointer and widgets, drawing follows, and endMenuPage closes
 * that pass.
 */
#include "session/screens/MenuPage.h"

#include "input/Input.h"
#include "platform/Window.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "render/rhi/Rhi.h"
#include "server/WorldSession.h"
#include "session/screens/ScreenRefs.h"
#include "session/state/FrameState.h"
#include "session/state/MenuCues.h"
#include "ui/UIContext.h"
#include "util/KeyCodes.h"

namespace tevak2 {


int menuRowStep(const Input& in)
{
    // Up is tested first, so Up and Down pressed in one frame give -1, not 0.
    if (in.keyPressed(kKeyUp) || in.padPressed(kPadUp))
        return -1;
    return in.keyPressed(kKeyDown) || in.padPressed(kPadDown) ? 1 : 0;
}

int menuSideStep(const Input& in)
{
    if (in.keyPressed(kKeyLeft) || in.padPressed(kPadLeft))
        return -1;
    return in.keyPressed(kKeyRight) || in.padPressed(kPadRight) ? 1 : 0;
}

bool menuConfirm(const Input& in)
{
    return in.keyPressed(kKeyEnter) || in.keyPressed(kKeySpace) || in.padPressed(kPadA);
}

bool menuBack(const Input& in)
{
    return in.keyPressed(kKeyEscape) || in.padPressed(kPadB);
}

void beginMenuPage(ScreenRefs& s, bool clear, const glm::vec4& clearColour)
{
    s.device->beginPass({}, clear, clear, clearColour);
    s.hud.begin(s.window->fbWidth, s.window->fbHeight, 0, 0);
    // Stored before the widgets begin, which take this same frame's pointer in HUD coordinates.
    s.frame.pointer = mouseToHud(s.window, s.input);
    s.ui.begin(&s.hud, s.frame.pointer, s.input.mousePressed(0), s.input.mouseDown(0), static_cast<float>(s.world.now));
}

void endMenuPage(ScreenRefs& s)
{
    s.device->endPass(s.device->currentEncoder());
}

void centredText(ScreenRefs& s, float top, float size, const glm::vec4& colour, const std::string& text)
{
    const float w = TextRenderer::measure(text, size * s.hud.textScale);
    // A 200-wide text on an 800-wide HUD starts at 300; one wider than the HUD starts left of its
    // edge.
    s.hud.text((s.hud.width - w) * 0.5f, top, size, colour, text);
}

} // namespace tevak2
