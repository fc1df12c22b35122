// The sticky-note board: categories, free, grid and stacks layouts, clamping,
// duplicate offsets, the spread category and the file round trip; then through
// the real screen: dropping a held stack onto the board, moving its note,
// switching the mode with its button, and wheel paging with the eased scroll.
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "render/HudRenderer.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "ui/NoteBoard.h"
#include "input/Input.h"
#include "settings/Settings.h"
#include "selftest/InventoryScreenTestAccess.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

using Spots = std::vector<NoteBoard::Spot>;

// Tests NoteBoard on its own, without a screen. The steps build on each other: the sword placed
// early is still expected in the file saved at the end.
void boardSection()
{
    const ItemId stone = itemOfBlock(BlockId::Stone);
    const ItemId sword = items::DiamondSword;
    const ItemId bread = items::Bread;
    CHECK(NoteBoard::categoryOf(stone) == 1 && NoteBoard::categoryOf(sword) == 3 && NoteBoard::categoryOf(bread) == 4);

    NoteBoard board;
    // Deliberately not in category order (4, 1, 3). The returned spots follow this order in each
    // mode, so spots[0] is always the bread.
    const std::vector<uint16_t> ids = {bread, stone, sword};
    float height = 0.0f;
    Spots spots = board.layout(ids, height);
    // Notes without a place of their own line up 48 apart in the order given.
    CHECK(spots[0].p == glm::vec2(0, 0) && spots[1].p == glm::vec2(48, 0) && spots[2].p == glm::vec2(96, 0));
    // The x of 5000 is clamped so that the note ends at the board's right edge, while 130 is kept.
    // That note is now the lowest, so it sets the height.
    board.place(sword, {5000.0f, 130.0f});
    spots = board.layout(ids, height);
    CHECK(spots[2].p == glm::vec2(NoteBoard::kWidth - NoteBoard::kNote, 130));
    CHECK(spots[0].p == glm::vec2(0, 0) && height == 130.0f + NoteBoard::kNote);
    // Two stacks of one item share a saved place, so the second is shifted a little, by less than
    // 20, to keep both visible.
    const Spots twice = board.layout({sword, sword}, height);
    const glm::vec2 d = twice[1].p - twice[0].p;
    CHECK(twice[0].p != twice[1].p && std::hypot(d.x, d.y) < 20.0f);

    board.mode = NoteBoard::Grid;
    spots = board.layout(ids, height);
    // Grid sorts by category and ignores the sword's saved place: stone (1) at 0, sword (3) at 48,
    // bread (4) at 96.
    CHECK(spots[1].p == glm::vec2(0, 0) && spots[2].p == glm::vec2(48, 0) && spots[0].p == glm::vec2(96, 0));
    board.mode = NoteBoard::Stacks;
    // Category 4 is the bread, which becomes pile 0 and is laid out from kSpreadTop. The others
    // stay in piles numbered by category, from left to right.
    board.spread = 4;
    spots = board.layout(ids, height);
    CHECK(spots[0].pile == 0 && spots[0].p.y == NoteBoard::kSpreadTop);
    CHECK(spots[1].pile == 1 && spots[2].pile == 3 && spots[1].p.x < spots[2].p.x);
    // None of the ids is in category 6, so the choice falls back to 1, the stone's category.
    board.spread = 6;
    CHECK(board.spreadCategory(ids) == 1);

    const ScratchFolder scratch("tevak2_note_board");
    const std::string path = scratch.path + "/note_board.cfg";
    board.save(path);
    NoteBoard loaded;
    loaded.load(path);
    CHECK(loaded.mode == NoteBoard::Stacks && loaded.spots.size() == board.spots.size());
    // Places are stored under the item's name and not its numeric id, so the lookup goes through
    // the registry.
    const auto it = loaded.spots.find(std::string_view(ItemRegistry::get(sword).name));
    CHECK(it != loaded.spots.end() && it->second.y == 130.0f);
}

struct BoardScreen {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    HudRenderer hud;

    BoardScreen() { hud.begin(1280, 720, 0, 0); }
    void layout()
    {
        screen.buildLayout(hud);
        screen.computeBounds();
    }
    // A click takes two frames, this one and release(). Each builds a fresh Input, so the button
    // state of the last call is not carried over and has to be set by hand.
    void press(glm::vec2 at, double now)
    {
        Input in;
        in.mouseNow[0] = 1;
        screen.update(in, hud, at, now);
    }
    void release(glm::vec2 at, double now)
    {
        Input in;
        in.mousePrev[0] = 1;
        screen.update(in, hud, at, now);
    }
    void idle(glm::vec2 at, double now, double wheel = 0.0)
    {
        Input in;
        in.scrollAcc = wheel;
        screen.update(in, hud, at, now);
    }
    // The centre of the only note, or far away without exactly one.
    glm::vec2 noteCentre(int& notes) const
    {
        // With no note the result stays at -1e6 on both axes and fails near(). With several it is
        // the last one's centre, so the count has to be checked too.
        notes = 0;
        glm::vec2 c{-1e6f};
        for (const auto& v : screen.views_) {
            if (v.note) {
                ++notes;
                c = {v.x + v.w / 2, v.y + v.h / 2};
            }
        }
        return c;
    }
};

// Compares each axis separately, so the tolerance is a square and not a circle.
bool near(glm::vec2 a, glm::vec2 b, float within)
{
    return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
}

} // namespace

void InventoryScreenTestAccess::noteBoard()
{
    selftest::describe("inventory note board: free placement, grid, stacks, scroll");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    boardSection();

    auto f = std::make_unique<BoardScreen>();
    InventoryScreen& s = f->screen;
    const ItemId stone = itemOfBlock(BlockId::Stone);
    s.open(false);
    f->layout();
    // boardWindow_ has to be transformed first, because the mouse positions passed to update are
    // in screen coordinates.
    const glm::vec4 window = s.transformInventoryRect(s.boardWindow_);
    CHECK(window.z > 0 && window.w > 0);
    const glm::vec2 a{window.x + 0.6f * window.z, window.y + 0.5f * window.w};
    const glm::vec2 b{window.x + 30, window.y + 30};

    // The stack is put on the cursor directly. Dropping it must store the items in the inventory
    // and also remember where the note was placed.
    s.cursor_ = ItemStack(stone, 7);
    f->press(a, 1.0);
    f->release(a, 1.1);
    CHECK(s.cursor_.empty() && f->inventory.count(stone) == 7);
    f->layout();
    int notes = 0;
    glm::vec2 c = f->noteCentre(notes);
    CHECK(notes == 1 && near(c, a, 2.0f));

    // A click on the note picks its stack up again, and a second click puts it down at b.
    f->press(a, 2.0);
    f->release(a, 2.1);
    CHECK(s.cursor_.id == stone);
    f->press(b, 2.2);
    f->release(b, 2.3);
    f->layout();
    c = f->noteCentre(notes);
    CHECK(s.cursor_.empty() && near(c, b, 2.0f));

    const glm::vec4 gridButton = s.boardModeRect(1);
    f->press({gridButton.x + 5, gridButton.y + 5}, 3.0);
    CHECK(s.board_.mode == NoteBoard::Grid);
    f->layout();
    for (const auto& v : s.views_) {
        // The stone is the only note, so the grid puts it in the first cell, at the window's top
        // left corner.
        if (v.note)
            CHECK(std::fabs(v.x - window.x) <= 0.5f && std::fabs(v.y - window.y) <= 0.5f);
    }

    // Sixty different ids, one item each, so they cannot share a stack. More than two pages leave
    // room to scroll past the first.
    for (int i = 0; i < 60; ++i)
        f->inventory.addToStorage(static_cast<ItemId>(items::Bread + i), 1);
    f->layout();
    CHECK(s.storagePageCount() > 2);
    f->idle(a, 4.0, -1.0);
    // The page changes at once, while boardScroll_ follows over several frames; 16 ms later it
    // must be strictly between the two positions.
    CHECK(s.storagePage_ == 1);
    f->idle(a, 4.016);
    CHECK(s.boardScroll_ > 0 && s.boardScroll_ < NoteBoard::kPitch);
    // Eighty frames of 16 ms are about 1.3 seconds. The exact comparison afterwards requires the
    // easing to land on kPitch and not just come close.
    for (int i = 0; i < 80; ++i)
        f->idle(a, 4.1 + 0.016 * i);
    CHECK(s.boardScroll_ == NoteBoard::kPitch);
}

} // namespace tevak2
