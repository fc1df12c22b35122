#pragma once

// What the full-screen pages of the title flow and the world pages share: the
// frame's keys and pad buttons read as menu steps, the pass around a page, and
// centred text. Main thread only.

#include <glm/vec4.hpp>

#include <string>

namespace tevak2 {

struct Input;
struct ScreenRefs;

// -1 up, +1 down, else 0.
int menuRowStep(const Input& in);
// -1 left, +1 right, else 0.
int menuSideStep(const Input& in);
bool menuConfirm(const Input& in);
bool menuBack(const Input& in);

// Opens the pass (cleared to clearColour when clear), the HUD and the widgets for this frame.
void beginMenuPage(ScreenRefs& s, bool clear, const glm::vec4& clearColour);
void endMenuPage(ScreenRefs& s);
void centredText(ScreenRefs& s, float top, float size, const glm::vec4& colour, const std::string& text);

} // namespace tevak2
