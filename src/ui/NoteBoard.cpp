#include "ui/NoteBoard.h"

#include "ui/InventoryScreen.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2 {

namespace {

constexpr int kRowCells = 9;
constexpr float kTakenWithin = 34.0f;

const char* nameOf(ItemId id) { return ItemRegistry::get(id).name; }

glm::vec2 rowCell(int n)
{
    return {static_cast<float>(n % kRowCells) * NoteBoard::kPitch, static_cast<float>(n / kRowCells) * NoteBoard::kPitch};
}

// The first grid cell no placed note covers.
glm::vec2 firstFreeCell(const std::vector<glm::vec2>& occupied)
{
    for (int n = 0;; ++n) {
        const glm::vec2 c = rowCell(n);
        const bool taken = std::any_of(occupied.begin(), occupied.end(), [&](const glm::vec2& q) {
            return std::fabs(q.x - c.x) < kTakenWithin && std::fabs(q.y - c.y) < kTakenWithin;
        });
        if (!taken)
            return c;
    }
}

// Later notes of one item fan out down and to the right.
glm::vec2 fanned(glm::vec2 spot, int k) { return spot + static_cast<float>(k) * glm::vec2(9.0f, 6.0f); }

} // namespace

int NoteBoard::categoryOf(ItemId item)
{
    static constexpr int kOrder[] = {3, 2, 4, 6, 7, 1};
    for (const int c : kOrder) {
        if (InventoryScreen::creativeCategoryContains(item, c))
            return c;
    }
    return 5;
}

glm::vec2 NoteBoard::pileSpot(int category)
{
    const int c = std::clamp(category, 1, 7);
    return {static_cast<float>(c - 1) * kLastX / 6.0f, 6.0f};
}

int NoteBoard::spreadCategory(const std::vector<uint16_t>& ids) const
{
    bool present[8] = {};
    for (const uint16_t id : ids)
        present[categoryOf(id)] = true;
    if (spread >= 1 && spread <= 7 && present[spread])
        return spread;
    for (int c = 1; c <= 7; ++c) {
        if (present[c])
            return c;
    }
    return 1;
}

void NoteBoard::place(ItemId item, glm::vec2 position)
{
    const char* name = nameOf(item);
    if (name[0] == '\0')
        return;
    spots[name] = {std::clamp(position.x, 0.0f, kLastX), std::max(position.y, 0.0f)};
    dirty = true;
}

std::vector<NoteBoard::Spot> NoteBoard::layout(const std::vector<uint16_t>& ids, float& height)
{
    std::vector<Spot> out(ids.size());
    height = 0.0f;
    if (mode == Grid || mode == Stacks)
        layoutSorted(ids, out, height);
    else
        layoutFree(ids, out, height);
    return out;
}

// Remembered spots first; a new item then takes the first cell no held note covers.
void NoteBoard::layoutFree(const std::vector<uint16_t>& ids, std::vector<Spot>& out, float& height)
{
    std::vector<glm::vec2> occupied;
    std::vector<int> seen(items::Count + 1, 0); // notes so far per item; the last entry for ids outside the table
    std::vector<size_t> waiting;
    auto seenOf = [&seen](uint16_t id) -> int& { return seen[std::min<size_t>(id, items::Count)]; };

    for (size_t i = 0; i < ids.size(); ++i) {
        const auto it = spots.find(std::string_view(nameOf(ids[i])));
        if (it == spots.end()) {
            waiting.push_back(i);
            continue;
        }
        out[i].p = fanned(it->second, seenOf(ids[i])++);
        occupied.push_back(out[i].p);
    }
    // An earlier waiting note of the same item may have given it a spot by now.
    for (const size_t i : waiting) {
        const char* name = nameOf(ids[i]);
        const auto it = spots.find(std::string_view(name));
        if (it != spots.end()) {
            out[i].p = fanned(it->second, seenOf(ids[i])++);
            continue;
        }
        // Only the held notes count: a cell an item away for now remembers may be
        // shared, and that item keeps its spot for when it is back.
        const glm::vec2 cell = firstFreeCell(occupied);
        out[i].p = cell;
        occupied.push_back(cell);
        if (name[0] != '\0') {
            spots[name] = cell;
            dirty = true;
        }
        seenOf(ids[i]) = 1;
    }
    for (const Spot& s : out)
        height = std::max(height, s.p.y + kNote);
}

void NoteBoard::layoutSorted(const std::vector<uint16_t>& ids, std::vector<Spot>& out, float& height) const
{
    std::vector<int> category(ids.size());
    std::vector<size_t> order(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        category[i] = categoryOf(ids[i]);
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (category[a] != category[b])
            return category[a] < category[b];
        return std::strcmp(nameOf(ids[a]), nameOf(ids[b])) < 0;
    });

    if (mode == Grid) {
        for (size_t n = 0; n < order.size(); ++n) {
            out[order[n]].p = rowCell(static_cast<int>(n));
            height = std::max(height, out[order[n]].p.y + kNote);
        }
        return;
    }
    const int spreadOut = spreadCategory(ids);
    int row = 0;
    int piled[8] = {};
    for (const size_t i : order) {
        const int c = category[i];
        if (c == spreadOut) {
            out[i].p = rowCell(row++) + glm::vec2(0.0f, kSpreadTop);
            height = std::max(height, out[i].p.y + kNote);
            continue;
        }
        // The first five notes of a pile are offset a little; later ones lie on the fifth.
        const int k = piled[c]++;
        out[i].p = pileSpot(c) + static_cast<float>(std::min(k, 4)) * glm::vec2(2.5f, 3.0f);
        out[i].pile = c;
        height = std::max(height, 60.0f);
    }
}

} // namespace tevak2
