// The inventory screen's gamepad focus: the targets besides the slots, the
// neighbour search in a direction, and the per-frame focus step that turns
// the focused target into the pointer position.
#include "ui/InventoryScreen.h"

#include "input/Input.h"
#include "render/HudRenderer.h"
#include "util/KeyCodes.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kStillPointer = 0.5f;  // window units of pointer travel that keep the focus
constexpr float kRefindRange2 = 1600.0f; // an extra target moved less than 40 units is the same one
constexpr int kHubRowsPerPage = 3;
constexpr int kHubRecipeRows = 4;

glm::vec2 centreOf(const glm::vec4& r) { return {r.x + r.z * 0.5f, r.y + r.w * 0.5f}; }

} // namespace

// The list is rebuilt on each call and its length changes with the open panels, the page and the
// scroll. An index into it therefore means nothing in a later frame, and controllerFocusStep
// remembers the focused rectangle instead.
std::vector<glm::vec4> InventoryScreen::controllerExtraTargets(const HudRenderer& hud) const
{
    std::vector<glm::vec4> out;
    const glm::vec2 size = hud.size();
    if (creative_) {
        // The transform is the one clickChipsAndTabs applies, so the centre of a focused chip lies
        // where the click test looks for it.
        for (const CreativeChip& chip : creativeCategoryChips(hud, size))
            out.push_back(transformInventoryRect(chip.rect));
    } else if (!chest_ && !machine_ && !foundry_) {
        for (const CraftTab& tab : craftCategoryTabs(hud, size))
            out.push_back(transformCraftRect(tab.rect, size));
        // Cells go in as they are, because clickArrowsAndCrafting also compares cell.rect directly
        // with the pointer.
        for (const CraftCell& cell : craftCells(hud))
            out.push_back(cell.rect);
    }
    for (int m = 0; m < 3; ++m)
        out.push_back(boardModeRect(m));
    glm::vec4 loot{0.0f}, dump{0.0f};
    if (chest_ && containerButtonRects(loot, dump)) {
        out.push_back(loot);
        out.push_back(dump);
    }
    const bool hub = jadeMachine_ && machineBlock_ == BlockId::MachineManagementHub && machineSlots_ != nullptr;
    if (!hub)
        return out;
    const int machines = static_cast<int>(hubOverview_.size());
    // Stops at the end of a short page. With 5 machines on page 1, the rows stand for machines 3
    // and 4, and i = 2 would be machine 5, so two rows are added.
    for (int i = 0; i < kHubRowsPerPage && kHubRowsPerPage * hubPage_ + i < machines; ++i)
        out.push_back(hubMachineRowRect(i));
    if (machines > 0) {
        // The selection is clamped because the overview may be shorter than the stored index. The
        // check on machines keeps the upper bound from dropping below 0, which std::clamp does not
        // allow.
        const auto& selected = hubOverview_[static_cast<size_t>(std::clamp(hubSelected_, 0, machines - 1))];
        const int recipes = static_cast<int>(selected.recipes.size());
        for (int j = 0; j < kHubRecipeRows && hubRecipeScroll_ + j < recipes; ++j)
            out.push_back(hubRecipeRowRect(j));
        out.push_back(hubAmountMinusRect());
        out.push_back(hubAmountPlusRect());
        out.push_back(hubRepeatRect());
        out.push_back(hubCancelRect());
        out.push_back(hubOrderRect());
    }
    glm::vec4 prev{0.0f}, next{0.0f};
    if (views_.size() >= 20 && hubPageArrowRects(prev, next)) {
        out.push_back(prev);
        out.push_back(next);
    }
    return out;
}

// Scores each target lying ahead and returns the lowest, or current when nothing qualifies. Moving
// right from a 40 by 40 slot at (0, 0), a slot at (100, 0) scores 100. One at (50, 50) is nearer
// but shares no row, so it scores 50 + 100000 + 2.4 * 50 = 100170 and loses.
int InventoryScreen::controllerNeighbor(const std::vector<glm::vec4>& targets, int current, glm::vec2 dir)
{
    if (current < 0 || current >= static_cast<int>(targets.size()) || std::hypot(dir.x, dir.y) < 0.5f)
        return current;
    const glm::vec4& from = targets[static_cast<size_t>(current)];
    const glm::vec2 c = centreOf(from);
    const bool horizontal = std::fabs(dir.x) > std::fabs(dir.y);
    int best = current;
    float bestScore = 1e30f;
    for (size_t i = 0; i < targets.size(); ++i) {
        const glm::vec4& t = targets[i];
        if (static_cast<int>(i) == current || t.z <= 0.0f || t.w <= 0.0f)
            continue;
        const glm::vec2 d = centreOf(t) - c;
        // The distance ahead in the pressed direction. Targets behind, or level to within 2 units,
        // are left out, so a move right never picks something straight above.
        const float along = dir.x * d.x + dir.y * d.y;
        if (along <= 2.0f)
            continue;
        // The size of the cross product is the sideways distance, given that dir has length 1 as
        // controllerFocusStep builds it.
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Overlap on the axis across the move, against a quarter of the smaller extent.
        const float overlap = horizontal ? std::min(t.y + t.w, from.y + from.w) - std::max(t.y, from.y)
                                         : std::min(t.x + t.z, from.x + from.z) - std::max(t.x, from.x);
        const float smaller = horizontal ? std::min(t.w, from.w) : std::min(t.z, from.z);
        const float score = overlap > 0.25f * smaller ? along + 0.25f * across : along + 100000.0f + 2.4f * across;
        // The strict comparison lets the earlier index win a tie, so a slot beats an extra target
        // with the same score.
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Returns the first usable hotbar slot at once, otherwise the first usable slot of any region, or
// -1 when every view is locked or hidden.
int InventoryScreen::initialControllerFocus() const
{
    int any = -1;
    for (size_t i = 0; i < views_.size(); ++i) {
        const SlotView& v = views_[i];
        if (v.locked || v.hidden)
            continue;
        if (v.region == RegHotbar)
            return static_cast<int>(i);
        if (any < 0)
            any = static_cast<int>(i);
    }
    return any;
}

// Ends by overwriting pointer_ with the focused centre, so the hit tests that follow in
// updateInner treat the focus like a mouse. It reads views_, so the layout has to be built first.
void InventoryScreen::controllerFocusStep(const Input& input, const HudRenderer& hud)
{
    // Only the active flag is dropped. The remembered slot or rectangle stays, and the focus
    // resumes there when the pad is used again.
    if (!input.usingPad) {
        controllerActive_ = false;
        return;
    }
    const bool left = input.keyPressed(kKeyLeft);
    const bool right = input.keyPressed(kKeyRight);
    const bool up = input.keyPressed(kKeyUp);
    const bool down = input.keyPressed(kKeyDown);
    const bool pressed = left || right || up || down;
    // A direction press wins over pointer travel in the same frame, so a slight movement during a
    // press does not cancel the step.
    if (!pressed && std::hypot(input.mouseDelta.x, input.mouseDelta.y) > kStillPointer) {
        controllerActive_ = false; // the free pointer takes over
        return;
    }
    controllerActive_ = true;

    const std::vector<glm::vec4> extras = controllerExtraTargets(hud);
    int extraIndex = -1;
    // Finds the remembered target again by the nearest centre. A shift of (30, 20) gives 1300 and
    // is kept; (30, 30) gives 1800, over the limit, and the focus falls back to a slot.
    if (controllerOnExtra_) {
        const glm::vec2 was = centreOf(controllerExtraRect_);
        float nearest = kRefindRange2;
        for (size_t i = 0; i < extras.size(); ++i) {
            const glm::vec2 d = centreOf(extras[i]) - was;
            const float d2 = d.x * d.x + d.y * d.y;
            if (d2 < nearest) {
                nearest = d2;
                extraIndex = static_cast<int>(i);
            }
        }
        if (extraIndex >= 0)
            controllerExtraRect_ = extras[static_cast<size_t>(extraIndex)];
        else
            controllerOnExtra_ = false;
    }
    if (!controllerOnExtra_) {
        // The layout may have changed since the last frame, so the stored index can be out of
        // range or point at a view that is now locked or hidden.
        const bool valid = controllerIndex_ >= 0 && controllerIndex_ < static_cast<int>(views_.size()) &&
                           !views_[static_cast<size_t>(controllerIndex_)].locked &&
                           !views_[static_cast<size_t>(controllerIndex_)].hidden;
        if (!valid)
            controllerIndex_ = initialControllerFocus();
    }

    if (pressed && (controllerOnExtra_ || controllerIndex_ >= 0)) {
        // Views first, then the extras; unusable views keep their place with no area.
        std::vector<glm::vec4> targets;
        targets.reserve(views_.size() + extras.size());
        for (const SlotView& v : views_) {
            // A drop view can be reached only while a stack is held. Entries without area are
            // passed over by controllerNeighbor, yet they keep each target's index equal to its
            // index in views_.
            const bool usable = !v.locked && !v.hidden && !(v.drop && cursor_.empty());
            targets.push_back(usable ? glm::vec4(v.x, v.y, v.w, v.h) : glm::vec4(v.x, v.y, 0.0f, 0.0f));
        }
        targets.insert(targets.end(), extras.begin(), extras.end());
        const int slots = static_cast<int>(views_.size());
        // Extras follow the views: with 40 views, extra 3 is target 43. extraIndex is valid here,
        // since a failed search above has cleared controllerOnExtra_.
        const int current = controllerOnExtra_ ? slots + extraIndex : controllerIndex_;
        glm::vec2 dir{0.0f};
        // Left beats right, either beats the vertical keys, and up beats down, so dir always has
        // one axis and length 1.
        dir.x = left ? -1.0f : right ? 1.0f : 0.0f;
        dir.y = (left || right) ? 0.0f : up ? -1.0f : 1.0f;
        const int next = controllerNeighbor(targets, current, dir);
        // When no neighbour is found, next equals current and these branches store the same focus
        // again.
        if (next >= 0 && next < slots) {
            controllerIndex_ = next;
            controllerOnExtra_ = false;
        } else if (next >= slots) {
            controllerOnExtra_ = true;
            controllerExtraRect_ = targets[static_cast<size_t>(next)];
        }
    }

    if (controllerOnExtra_) {
        pointer_ = centreOf(controllerExtraRect_);
    } else if (controllerIndex_ >= 0 && controllerIndex_ < static_cast<int>(views_.size())) {
        const SlotView& v = views_[static_cast<size_t>(controllerIndex_)];
        pointer_ = {v.x + v.w * 0.5f, v.y + v.h * 0.5f};
    }
}

} // namespace tevak2
