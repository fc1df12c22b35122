#pragma once

// The achievements screen. Declared with no effect until the feature screens
// land: it never opens.

#include <cstdint>
#include <string>

namespace tevak2 {

class HudRenderer;
class Texture;

class AchievementsScreen {
public:
    bool isOpen() const;
    void open(int32_t page);
    void close();
    void previousPage();
    void nextPage();
    // bits, bitsHigh: the world's achievement words; hint closes the footer.
    void render(HudRenderer& hud, const Texture& blocks, uint64_t bits, uint64_t bitsHigh, const std::string& hint);
};

} // namespace tevak2
