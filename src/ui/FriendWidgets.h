#pragma once

// The small widgets of the friends and online screens: a round avatar with the
// player's initial, a name colour and a presence dot; a pill button; text cut
// to a width or to the head and tail of a long code; the friend search test.

#include <glm/vec4.hpp>

#include <cstddef>
#include <string>

namespace tevak2 {

class HudRenderer;
class UIContext;

namespace friendsui {

// A muted colour from the FNV-1a hash of the name.
glm::vec4 avatarColor(const std::string& name);
// presence: 0 none, 2 online (green), any other value grey. The colour follows
// label when it is set, else name; the initial is name's first letter or digit.
void avatar(HudRenderer& hud, float cx, float cy, float r, const std::string& name, const std::string& label,
            int presence);
// style: 1 accept, 2 danger, anything else plain. True when clicked this frame.
bool pill(UIContext& ui, HudRenderer& hud, const std::string& id, float x, float y, float w, float h,
          const std::string& label, int style);
// The text, or as much of it as fits with "..." after it.
std::string clipText(const HudRenderer& hud, const std::string& text, float maxWidth, float scale);
// The first head and last tail bytes around "..." when that is shorter.
std::string shortCode(const std::string& text, size_t head, size_t tail);
// Case-insensitive substring test; an empty query matches everything.
bool matches(const std::string& text, const std::string& query);

} // namespace friendsui

} // namespace tevak2
