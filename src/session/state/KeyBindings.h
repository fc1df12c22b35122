#pragma once

// The player's key bindings as the session's features read them, and the
// pointer capture that goes with looking around.

#include <cstdint>
#include <optional>

namespace tevak2 {

struct Input;
class Window;
struct Settings;
enum class Bind : int32_t;

// Whether a bind's key, or the fixed key that stands in for it, is down / pressed.
bool bindDown(const Input& input, const Settings& settings, Bind bind);
bool bindPressed(const Input& input, const Settings& settings, Bind bind);
// Sneak: the bind, or Right Shift when that is not the bind itself.
bool sneakHeld(const Input& input, const Settings& settings);

// Spends the printable keys that are down, so that no bind or fixed game key
// sees what a text field is typed with; each stays spent until it is released.
// The field itself reads the typed text and the key edits, which stay.
void spendTypingKeys(Input& input);

// Captures the pointer for looking around, or releases it for a screen; also in
// scripted runs, which have no window.
void capturePointer(std::optional<Window>& window, Input& input, bool on);

} // namespace tevak2
