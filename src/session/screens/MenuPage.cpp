#include "session/screens/MenuPage.h"

#include "session/MenuCues.h"
#include "session/Session.h"
#include "render/TextRenderer.h"
#include "util/KeyCodes.h"

namespace tevak2 {


int menuRowStep(const Session& s)
{
    if (s.input.keyPressed(kKeyUp) || s.input.padPressed(kPadUp))
        return -1;
    return s.input.keyPressed(kKeyDown) || s.input.padPressed(kPadDown) ? 1 : 0;
}

int menuSideStep(const Session& s)
{
    if (s.input.keyPressed(kKeyLeft) || s.input.padPressed(kPadLeft))
        return -1;
    return s.input.keyPressed(kKeyRight) || s.input.padPressed(kPadRight) ? 1 : 0;
}

bool menuConfirm(const Session& s)
{
    return s.input.keyPressed(kKeyEnter) || s.input.keyPressed(kKeySpace) || s.input.padPressed(kPadA);
}

bool menuBack(const Session& s)
{
    return s.input.keyPressed(kKeyEscape) || s.input.padPressed(kPadB);
}

void beginMenuPage(Session& s, bool clear, const glm::vec4& clearColour)
{
    s.device->beginPass({}, clear, clear, clearColour);
    s.hud.begin(s.window->fbWidth, s.window->fbHeight, 0, 0);
    s.frame.pointer = mouseToHud(*s.window, s.input);
    s.ui.begin(&s.hud, s.frame.pointer, s.input.mousePressed(0), s.input.mouseDown(0), static_cast<float>(s.world.now));
}

void endMenuPage(Session& s)
{
    s.device->endPass(s.device->currentEncoder());
}

void centredText(Session& s, float top, float size, const glm::vec4& colour, const std::string& text)
{
    const float w = TextRenderer::measure(text, size * s.hud.textScale);
    s.hud.text((s.hud.width - w) * 0.5f, top, size, colour, text);
}

} // namespace tevak2
