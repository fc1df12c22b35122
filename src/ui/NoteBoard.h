#pragma once

// The sticky-note board of the backpack: where each storage stack's note sits
// in free placement, a category-sorted grid, or one pile per category with one
// category spread out. Free positions are remembered per item name and kept in
// a small text file shared by all worlds. Main thread only.

#include "block/ItemIds.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tevak2 {

class HudRenderer;

// Board units: origin at the content's top-left, y down; a note's position is
// its square's top-left corner.
class NoteBoard {
public:
    static constexpr float kWidth = 428.0f;
    static constexpr float kNote = 44.0f;
    static constexpr float kPitch = 48.0f; // every grid's pitch; also the scroll per storage page
    static constexpr float kSpreadTop = 64.0f;
    static constexpr float kLastX = kWidth - kNote; // the rightmost note position

    static constexpr int32_t Free = 0;
    static constexpr int32_t Grid = 1;
    static constexpr int32_t Stacks = 2;

    struct Spot {
        glm::vec2 p{0.0f, 0.0f};
        int32_t pile = 0; // 0 in a row, else the category of the pile it lies on
    };

    // Lets the spot map be searched with an item's name without a copy.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // Note category 1..7: Blocks, Tools, Combat, Food, Materials, Mobs, Tech.
    static int categoryOf(ItemId item);
    static glm::vec2 pileSpot(int category);
    // The category spread out in Stacks mode for these notes.
    int spreadCategory(const std::vector<uint16_t>& ids) const;
    // Remembers a free position for the item's name (x kept on the board, y not above it).
    void place(ItemId item, glm::vec2 position);
    // One spot per id in order; height gets the content height. Free mode
    // gives each newly seen item a permanent spot.
    std::vector<Spot> layout(const std::vector<uint16_t>& ids, float& height);
    // Merges the file into mode and spots; a missing or unreadable file changes nothing.
    void load(const std::string& path);
    // Replaces the file whole; on failure the board stays dirty so a later save
    // retries, and the first failure of a run of them is logged. False on failure.
    bool save(const std::string& path);

    int32_t mode = Free;
    int32_t spread = 0; // picked by the player; not saved
    bool dirty = false;
    bool saveFailing = false; // the last save failed and was logged
    std::unordered_map<std::string, glm::vec2, NameHash, std::equal_to<>> spots;

private:
    void layoutFree(const std::vector<uint16_t>& ids, std::vector<Spot>& out, float& height);
    void layoutSorted(const std::vector<uint16_t>& ids, std::vector<Spot>& out, float& height) const;
};

namespace sticky {

// The colour of the item's note category.
glm::vec3 color(ItemId item);
// One torn paper note of the item in the box, the same for the same item every
// time. cornerColour is the panel behind it (for the cut corner); a fully
// transparent one leaves the corner whole.
void note(HudRenderer& hud, float x, float y, float w, float h, ItemId item, float alpha,
          const glm::vec4& cornerColour);

} // namespace sticky

} // namespace tevak2
