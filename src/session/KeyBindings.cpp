/*
 * Asks the input about the key that the settings bind to an action, and switches pointer capture.
 */
#include "session/KeyBindings.h"

#include "platform/Input.h"
#include "session/Session.h"
#include "settings/Settings.h"
#include "util/KeyCodes.h"

namespace tevak2 {

bool bindDown(const Input& input, const Settings& settings, Bind bind)
{
    return input.keyDown(settings.key(bind));
}

bool bindPressed(const Input& input, const Settings& settings, Bind bind)
{
    return input.keyPressed(settings.key(bind));
}

bool sneakHeld(const Input& input, const Settings& settings)
{
    const int32_t key = settings.key(Bind::Sneak);
    // Right Shift sneaks as well as the bound key.
    return input.keyDown(key) || (key != kKeyRightShift && input.keyDown(kKeyRightShift));
}

void capturePointer(Session& s, bool on)
{
    // There may be no window; the scripted flag is set either way.
    if (s.window)
        s.window->setCursorCaptured(on);
    s.input.scripted.captured = on;
}

} // namespace tevak2
