#pragma once

// The achievements overlay: the 64 shown achievements in a three-column grid
// of four pages, with the unlocked count and a progress bar. Main thread only.

#include <cstdint>
#include <string>

namespace tevak2 {

class HudRenderer;
class Texture;

class AchievementsScreen {
public:
    static constexpr int kPages = 4;
    static constexpr int kPerPage = 18;
    static constexpr int kShown = 64;

    bool isOpen() const { return open; }
    void openAt(int32_t firstPage);
    void close() { open = false; }
    // page + delta clamped to the four pages.
    void turnPage(int delta);
    void previousPage() { turnPage(-1); }
    void nextPage() { turnPage(1); }
    // The achievement id of a display slot 0..63: the Sol run (49) is never shown.
    static int slotAchievement(int slot);
    // bits, bitsHigh: the world's achievement words; hint closes the footer.
    void render(HudRenderer& hud, const Texture& blocks, uint64_t bits, uint64_t bitsHigh, const std::string& hint);

    bool open = false;
    int32_t page = 0; // 0..3; a value out of range is clamped at the next draw
};

} // namespace tevak2
