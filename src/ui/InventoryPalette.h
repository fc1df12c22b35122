#pragma once

// The inventory screen's named colours, its scroll rail geometry and the
// display form of item names, shared by the screen's input and drawing.

#include <string>

#include <glm/vec4.hpp>

namespace tevak2 {

inline constexpr glm::vec4 kInvInk{0.05f, 0.185f, 0.38f, 1.0f};
inline constexpr glm::vec4 kInvPanel{0.11f, 0.365f, 0.655f, 1.0f};
inline constexpr glm::vec4 kInvText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInvSand{0.8f, 0.93f, 1.0f, 0.97f};
inline constexpr glm::vec4 kInvMuted{0.82f, 0.9f, 0.98f, 0.88f};
inline constexpr glm::vec4 kInvEdge{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInvEdgeDim{1.0f, 1.0f, 1.0f, 0.5f};
inline constexpr glm::vec4 kInvPaper{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInvAmber{1.0f, 0.74f, 0.26f, 0.98f};
inline constexpr glm::vec4 kInvHot{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInvPurple{0.86f, 0.7f, 1.0f, 0.98f};
inline constexpr glm::vec4 kSlotWell{0.05f, 0.185f, 0.38f, 0.7f};
inline constexpr glm::vec4 kSlotAmberWell{0.16f, 0.12f, 0.05f, 0.94f};
inline constexpr glm::vec4 kSlotTrashWell{0.16f, 0.07f, 0.07f, 0.94f};
inline constexpr glm::vec4 kSlotTrashRing{0.96f, 0.34f, 0.32f, 0.92f};
inline constexpr glm::vec4 kSlotRingEmpty{1.0f, 1.0f, 1.0f, 0.45f};

// The scroll rail beside a content rectangle: its two buttons, the groove and
// the position marker. Geometry only; input and drawing share it.
struct VerticalScrollRail {
    glm::vec4 up{0.0f};
    glm::vec4 down{0.0f};
    glm::vec4 track{0.0f};
    glm::vec4 thumb{0.0f};
};
VerticalScrollRail verticalScrollRail(const glm::vec4& content, int offset, int largestOffset);

// "diamond_sword" -> "DIAMOND SWORD".
std::string prettyName(const char* name);

} // namespace tevak2
