#pragma once

// The pocket gun's tuning wheel: a ring of the gun's samples and the carried
// blocks, tuned by click or by hold-point-release. Its ring geometry is shared
// with the game-mode wheel.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/portalguns/JorvSample.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class HudRenderer;
class Inventory;
class Texture;

class JorvTuningWheel {
public:
    // One sector: an inventory block not yet sampled, or a sample of the gun.
    struct Entry {
        bool fromInventory = false;
        int sample = -1; // index into the gun's samples; -1 for inventory entries
        uint16_t block = 0;
        uint8_t weight = 0;
        std::string label;
    };

    enum class Action : int32_t { None = 0, Toggle = 1, Remove = 2, Clear = 3, Close = 4 };

    struct Result {
        Action action = Action::None;
        int entry = -1;
    };

    static constexpr int kMaxEntries = 16;

    double openTime = 0.0;
    bool holdPending = true;
    int hovered = -1; // the entry under the pointer, -1 none, -2 the centre

    // inner = 0.1 and outer = 0.3 of the smaller screen side.
    static void radii(glm::vec2 screen, float& inner, float& outer);
    // -2 inside the dead zone, -1 beyond 1.25 x outer or with no sectors; sector
    // 0 is centred straight up and the sectors run clockwise.
    static int sectorAt(glm::vec2 point, glm::vec2 centre, float inner, float outer, int sectors);

    bool isOpen() const { return open_; }
    void open(const std::vector<JorvSample>& samples, const Inventory& inventory, double now);
    void close() { open_ = false; }
    void refresh(const std::vector<JorvSample>& samples, const Inventory& inventory);
    // leftClick and rightClick: pressed this frame; held: the key is down;
    // pressed: the key went down this frame.
    Result update(glm::vec2 pointer, glm::vec2 screen, bool leftClick, bool rightClick, bool held, bool pressed,
                  double now);
    const std::vector<Entry>& entries() const { return entries_; }
    void render(HudRenderer& hud, const Texture& items, const std::string& tuning, const std::string& hover) const;

private:
    bool open_ = false;
    std::vector<Entry> entries_;
};

// The distinct placeable blocks of the hotbar and storage, in visiting order,
// skipping those already sampled from the inventory; at most limit.
std::vector<uint16_t> jorvWheelInventoryBlocks(const Inventory& inventory, const std::vector<JorvSample>& samples,
                                               int limit);

// The ring point at angle a clockwise from straight up, r from the centre c.
glm::vec2 jorvWheelPoint(glm::vec2 c, float a, float r);
// The ring's band from inner to outer over span from a0, drawn as quads quads.
void jorvWheelSegment(HudRenderer& hud, glm::vec2 c, float a0, float span, float inner, float outer, int quads,
                      const glm::vec4& colour);

} // namespace tevak2
