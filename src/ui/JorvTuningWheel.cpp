/*
 * Runs a ring menu whose sectors are the taken block samples followed by blocks from the
 * inventory. open resets the state and calls refresh, which rebuilds the entries; update turns
 * pointer and buttons into a Result, and render draws the same entries. Both work from radii and
 * from a layout with sector 0 centred at the top, so the sector under the pointer is the one drawn
 * there. update only reports the chosen action and entry index and leaves the samples unchanged.
 */
#include "ui/JorvTuningWheel.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "inventory/Inventory.h"
#include "render/HudRenderer.h"
#include "ui/HudFrames.h"
#include "ui/InventoryPalette.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tevak2 {

namespace {

constexpr std::string_view kWorldSampleMark = " *";

std::string jorvWheelLabel(uint16_t block)
{
    return prettyName(BlockRegistry::get(static_cast<BlockId>(block)).name);
}

// A sample taken from the world, not made of an inventory block: its label carries the mark.
bool takenFromWorld(const JorvTuningWheel::Entry& e)
{
    // The two fromInventory fields differ: on an entry it means a block that is only offered from
    // the inventory, on a sample that it was made from such a block. Samples of both origins have
    // it false on their entry, so the label mark tells them apart.
    return !e.fromInventory && std::string_view(e.label).ends_with(kWorldSampleMark);
}

} // namespace

// Angle 0 points up and grows clockwise, as screen y runs downward: a quarter turn lies to the
// right of c. sectorAt inverts this with atan2(d.x, -d.y), so the two must change together.
glm::vec2 jorvWheelPoint(glm::vec2 c, float a, float r)
{
    return {c.x + std::sin(a) * r, c.y - std::cos(a) * r};
}

// Approximates the ring piece with straight-edged quads that share their borders; more quads give
// a rounder edge.
void jorvWheelSegment(HudRenderer& hud, glm::vec2 c, float a0, float span, float inner, float outer, int quads,
                      const glm::vec4& colour)
{
    for (int q = 0; q < quads; ++q) {
        const float s0 = a0 + span * static_cast<float>(q) / static_cast<float>(quads);
        const float s1 = a0 + span * static_cast<float>(q + 1) / static_cast<float>(quads);
        hud.quad(jorvWheelPoint(c, s0, inner), jorvWheelPoint(c, s0, outer), jorvWheelPoint(c, s1, outer),
                 jorvWheelPoint(c, s1, inner), colour);
    }
}

void JorvTuningWheel::radii(glm::vec2 screen, float& inner, float& outer)
{
    const float s = std::min(screen.x, screen.y);
    inner = 0.1f * s;
    outer = 0.3f * s;
}

// Returns -2 for the centre, -1 for no sector, or else the sector index. The centre is tested
// first, so it still answers on a wheel without entries. Pointers up to a quarter beyond the outer
// radius still count.
int JorvTuningWheel::sectorAt(glm::vec2 point, glm::vec2 centre, float inner, float outer, int sectors)
{
    const glm::vec2 d = point - centre;
    const float r = std::sqrt(d.x * d.x + d.y * d.y);
    if (r < inner)
        return -2;
    if (sectors <= 0 || r > 1.25f * outer)
        return -1;
    float a = std::atan2(d.x, -d.y);
    if (a < 0.0f)
        a += kTwoPi;
    const float step = kTwoPi / static_cast<float>(sectors);
    // Adding half a sector centres sector 0 on the top, and the modulo wraps its left half back.
    // With 4 sectors, 350 degrees becomes 395, which is 4.39 steps, so 4 and then 0.
    const int i = static_cast<int>(std::floor((a + kPi / static_cast<float>(sectors)) / step)) % sectors;
    return std::min(i, sectors - 1);
}

std::vector<uint16_t> jorvWheelInventoryBlocks(const Inventory& inventory, const std::vector<JorvSample>& samples,
                                               int limit)
{
    std::vector<uint16_t> out;
    const auto visit = [&](const ItemStack& st) {
        // A limit of 0 or less yields an empty list, as the size check already holds at the first
        // slot.
        if (static_cast<int>(out.size()) >= limit || st.count <= 0 || st.id < 1 || st.id > 447)
            return;
        if (std::find(out.begin(), out.end(), st.id) != out.end())
            return;
        // Only samples made from the inventory hide their block; one sampled from the world can
        // still be offered here as well.
        for (const JorvSample& s : samples)
            if (s.fromInventory != 0 && s.block == st.id)
                return;
        out.push_back(st.id);
    };
    // The hotbar is visited first, so its blocks win when the limit cuts the list short.
    for (int i = 0; i < Inventory::kHotbarSize; ++i)
        visit(inventory.slot(i));
    for (const ItemStack& st : inventory.storage())
        visit(st);
    return out;
}

void JorvTuningWheel::open(const std::vector<JorvSample>& samples, const Inventory& inventory, double now)
{
    open_ = true;
    openTime = now;
    holdPending = true;
    hovered = -1;
    refresh(samples, inventory);
}

void JorvTuningWheel::refresh(const std::vector<JorvSample>& samples, const Inventory& inventory)
{
    entries_.clear();
    // Samples come first and in order, so a sample's entry index equals its sample index.
    // Inventory blocks only fill the room left up to kMaxEntries.
    for (size_t i = 0; i < samples.size() && entries_.size() < kMaxEntries; ++i) {
        Entry e;
        e.sample = static_cast<int>(i);
        e.block = samples[i].block;
        e.weight = samples[i].weight;
        e.label = jorvWheelLabel(e.block);
        if (samples[i].fromInventory == 0)
            e.label += kWorldSampleMark;
        entries_.push_back(std::move(e));
    }
    const int room = kMaxEntries - static_cast<int>(entries_.size());
    for (uint16_t block : jorvWheelInventoryBlocks(inventory, samples, room)) {
        Entry e;
        e.fromInventory = true;
        e.block = block;
        e.label = jorvWheelLabel(block);
        entries_.push_back(std::move(e));
    }
    // A shorter list could leave the hover past the end. The markers -1 and -2 are negative and
    // pass unchanged.
    if (hovered >= static_cast<int>(entries_.size()))
        hovered = -1;
}

// Clicks are handled before the hold logic, and each one ends the pending hold, so letting go of
// the key afterwards selects nothing. Clicks leave the wheel open, and the left button wins over
// the right where both arrive together.
JorvTuningWheel::Result JorvTuningWheel::update(glm::vec2 pointer, glm::vec2 screen, bool leftClick,
                                                bool rightClick, bool held, bool pressed, double now)
{
    if (!open_)
        return {};
    float inner = 0.0f, outer = 0.0f;
    radii(screen, inner, outer);
    const int n = static_cast<int>(entries_.size());
    const int sector = sectorAt(pointer, screen * 0.5f, inner, outer, n);
    if (sector == -2) {
        hovered = -2;
        if (leftClick) {
            holdPending = false;
            return {Action::Clear, -1};
        }
    } else if (sector < 0) {
        hovered = -1;
        if (leftClick || rightClick) {
            holdPending = false;
            return {};
        }
    } else {
        hovered = sector;
        if (leftClick) {
            holdPending = false;
            return {Action::Toggle, sector};
        }
    }
    if (rightClick) {
        holdPending = false;
        return sector >= 0 ? Result{Action::Remove, sector} : Result{};
    }
    // While the opening key is still down nothing else happens, so the opening press cannot also
    // close the wheel. Released under 0.3 s it was a tap and the wheel stays open: opened at 10.0,
    // a release at 10.2 keeps it. A release at 10.5 closes it and toggles the sector under the
    // pointer, or just closes it over the centre or outside.
    if (holdPending) {
        if (held)
            return {};
        holdPending = false;
        if (now - openTime < 0.3)
            return {};
        open_ = false;
        return sector >= 0 ? Result{Action::Toggle, sector} : Result{Action::Close, -1};
    }
    if (pressed) {
        open_ = false;
        return {Action::Close, -1};
    }
    return {};
}

void JorvTuningWheel::render(HudRenderer& hud, const Texture& items, const std::string& tuning,
                             const std::string& hover) const
{
    if (!open_)
        return;
    const glm::vec2 screen = hud.size();
    const glm::vec2 c = screen * 0.5f;
    hud.rect(0, 0, screen.x, screen.y, {0.0f, 0.02f, 0.0f, 0.38f});
    float inner = 0.0f, outer = 0.0f;
    radii(screen, inner, outer);
    const int count = static_cast<int>(entries_.size());
    // At least one segment is drawn, so an empty wheel shows a plain ring and the divisions by n
    // stay valid.
    const int n = std::max(count, 1);
    const float span = kTwoPi / static_cast<float>(n);
    const float iconR = 0.5f * (inner + outer);
    const float size = std::clamp(0.22f * outer, 26.0f, 54.0f);
    // Fewer sectors are wider and need more quads each: 27 for one sector, 6 for eight.
    const int quads = 24 / n + 3;
    for (int i = 0; i < n; ++i) {
        glm::vec4 colour{0.06f, 0.1f, 0.08f, 0.82f};
        if (i < count) {
            const Entry& e = entries_[static_cast<size_t>(i)];
            if (e.fromInventory)
                colour = {0.08f, 0.1f, 0.14f, 0.82f};
            else if (e.weight > 0)
                colour = {0.16f, 0.62f, 0.2f, 0.88f};
        }
        float r = outer;
        if (i == hovered) {
            colour = colour * 0.55f + glm::vec4(0.55f, 1.0f, 0.35f, 0.95f) * 0.45f;
            r = 1.04f * outer;
        }
        // Half a span is taken off to centre the segment on its angle, and 0.012 radians at either
        // end leave a gap between neighbours.
        jorvWheelSegment(hud, c, static_cast<float>(i) * span - span / 2 + 0.012f, span - 0.024f, inner, r, quads,
                         colour);
    }
    // Icons go in a second pass, so no segment is painted over a neighbour's icon.
    for (int i = 0; i < count; ++i) {
        const Entry& e = entries_[static_cast<size_t>(i)];
        const glm::vec2 d = jorvWheelPoint(c, static_cast<float>(i) * span, iconR);
        hud.itemIcon(d.x - 0.5f * size, d.y - 0.62f * size, size, size, e.block, items);
        // Three dots show the weight: a weight of 2 lights the first two.
        for (int k = 0; k < 3; ++k)
            hud.disk(d.x - 12.0f + 12.0f * static_cast<float>(k), d.y + 0.52f * size, 3.6f,
                     e.weight > k ? glm::vec4(0.66f, 1.0f, 0.36f, 1.0f) : glm::vec4(0.25f, 0.3f, 0.27f, 0.9f));
        if (takenFromWorld(e))
            hud.disk(d.x + 0.5f * size, d.y - 0.6f * size, 4.0f, {0.36f, 0.95f, 1.0f, 1.0f});
    }
    hud.disk(c.x, c.y, 0.94f * inner, {0.03f, 0.05f, 0.04f, 0.92f});
    std::string title = "JORV'S PORTAL GUN";
    if (hovered == -2) {
        hud.disk(c.x, c.y, 0.86f * inner, {0.42f, 0.1f, 0.08f, 0.92f});
        title = "CLEAR TUNING";
    } else if (hovered >= 0 && hovered < count) {
        title = entries_[static_cast<size_t>(hovered)].label.substr(0, 22);
    }
    hudCenterText(hud, c.x, c.y - 10, 0.95f, {0.82f, 1.0f, 0.62f, 1.0f}, title);
    const float base = c.y - outer - 18;
    hudCenterText(hud, c.x, base - 78, 0.82f, {0.78f, 0.82f, 0.78f, 1.0f},
                  "LEFT CLICK: TUNE 1-3   RIGHT CLICK: REMOVE   CENTRE: CLEAR   R / ESC: CLOSE");
    hudCenterText(hud, c.x, base - 54, 0.95f, {0.72f, 1.0f, 0.48f, 1.0f}, "TUNED: " + tuning.substr(0, 80));
    // Entries from the inventory count too, so this hint needs both no samples and no usable
    // blocks.
    if (count == 0)
        hudCenterText(hud, c.x, base - 28, 0.86f, {0.9f, 0.9f, 0.9f, 1.0f},
                      "NO SAMPLES YET: SNEAK + LEFT-CLICK A BLOCK TO SAMPLE IT");
    else if (!hover.empty())
        hudCenterText(hud, c.x, base - 28, 0.86f, {0.86f, 0.95f, 0.86f, 1.0f}, hover.substr(0, 80));
}

} // namespace tevak2
