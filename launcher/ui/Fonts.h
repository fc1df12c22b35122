#pragma once
// The window's faces: DejaVu Sans and Sans Bold, one baked font per size used.
struct ImFont;

namespace tevak2::launcher {

// Adds the faces to the current ImGui context's atlas (call before its first frame).
void bakeFonts();
// The baked font of that size and weight, or the context's default font.
ImFont* fontOf(int points, bool bold = false);

}  // namespace tevak2::launcher
