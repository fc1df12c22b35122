/*
 * Answers key questions through the settings' current binding, so a rebound key takes effect at
 * the next call. It also marks typing keys as consumed and switches pointer capture.
 */
#include "session/state/KeyBindings.h"

#include "input/Input.h"
#include "platform/Window.h"
#include "settings/Settings.h"
#include "util/KeyCodes.h"

namespace tevak2 {

namespace {

// The keys that type a character: space to the world keys, and the keypad's
// digits and signs (its Enter excepted).
bool typesCharacter(int key)
{
    return (key >= kKeySpace && key <= kKeyWorld2) || (key >= kKeyPad0 && key <= kKeyPadEqual && key != kKeyPadEnter);
}

} // namespace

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
    // With sneak bound to Right Shift the first test already covers that key.
    return input.keyDown(key) || (key != kKeyRightShift && input.keyDown(kKeyRightShift));
}

void spendTypingKeys(Input& input)
{
    // Only keys down at this moment are marked, so this has to run on each pass that takes typing.
    for (int k = 0; k < Input::kKeyCount; ++k)
        if (typesCharacter(k) && input.keyNow[static_cast<size_t>(k)])
            input.keyConsumed[static_cast<size_t>(k)] = 1;
}

void capturePointer(std::optional<Window>& window, Input& input, bool on)
{
    if (window)
        window->setCursorCaptured(on);
    // Set with a window too, so the flag follows the last request either way.
    input.scripted.captured = on;
}

} // namespace tevak2
