/*
 * Runs one frame of the game rules editor: key and wheel input first, then drawing, where the
 * widgets also take pointer and text input. Changes go straight into the GameRules passed in, so
 * leaving by any route keeps them. The selected row, the scroll position and the tick field's text
 * live in the caller's state between frames. Two rule rows are visible at a time, and the
 * functions return 1 when the editor closes and 0 otherwise.
 */
#include "game/commands/Commands.h"
#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/MenuRowPaint.h"
#include "ui/Menus.h"
#include "ui/UIContext.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tevak2 {

namespace {

// Indexed by rule number, in step with GameRules::labels and names.
constexpr const char* kDescriptions[GameRules::kCount] = {
    "Natural mob spawning. Spawn eggs and boss altars still work.",
    "Pause the day/night cycle at the current time.",
    "Pause between held Creative breaks. 20 ticks = 1 second.",
};

// One past the last rule, so that stepping down from the tick rule lands on the button.
constexpr int kDoneRow = 3;
constexpr int kTickRule = 2;
constexpr int64_t kMaxTicks = 2147483647;

// Meant for rules 0 and 1 only; any other index reads freezeTime.
bool flag(const GameRules& rules, int index)
{
    return index == 0 ? rules.spawnMobs : rules.freezeTime;
}

std::string ticksText(const GameRules& rules)
{
    return std::to_string(rules.creativeBlockBreakingSpeed);
}

// The field's text from the count, with the caret after it: digits typed next
// go after the number, not in front of it.
void showTicks(Menus::GameRulesMenuState& st, const GameRules& rules)
{
    st.text = ticksText(rules);
    st.edit.moveTo(st.text, static_cast<int>(st.text.size()), false);
}

// Input of the frame, in order; returns 1 when the editor closes.
int applyInput(GameRules& rules, Menus::GameRulesMenuState& st, int rowStep, int adjust, bool confirm, bool back,
               int wheel)
{
    int& sel = st.list.selected;
    if (back) {
        // Drops text that never became a number; counts already stored stay.
        showTicks(st, rules);
        return 1;
    }
    if (wheel != 0)
        sel = st.scroll = st.scroll > wheel ? 1 : 0;
    if (rowStep != 0) {
        sel = std::clamp(sel + rowStep, 0, kDoneRow);
        // Moving down keeps the selected row at the bottom where it can, moving up keeps it at the
        // top: reaching row 1 from above leaves scroll at 0, from below at 1. DONE lies outside
        // the scrolled rows and leaves scroll alone.
        if (sel <= kTickRule)
            st.scroll = sel - (rowStep > 0 ? 1 : 0) > 0 ? 1 : 0;
    }
    if (adjust != 0) {
        st.list.adjust(rules, adjust);
        showTicks(st, rules);
    }
    if (confirm) {
        if (sel == kDoneRow)
            return 1;
        if (sel < kTickRule) {
            st.list.adjust(rules, 1);
        } else {
            int32_t ticks = 0;
            // On a bad number the selection stays on the field, so the text can be corrected; a
            // good one moves on to DONE.
            if (GameRules::parseCount(st.text, ticks)) {
                rules.creativeBlockBreakingSpeed = ticks;
                sel = kDoneRow;
            }
        }
    }
    return 0;
}

// The tick rule's field, its hint and its - and + buttons.
void tickControls(UIContext& ui, HudRenderer& hud, GameRules& rules, Menus::GameRulesMenuState& st, float x, float p,
                  float r)
{
    int& sel = st.list.selected;
    if (ui.textField(x + p - 300, r + 82, 174, 36, "", st.text, sel == kTickRule, &st.edit, 10, false))
        sel = kTickRule;
    int32_t ticks = 0;
    // Parsed on each frame the field is drawn, so a valid number takes effect without confirming.
    // Otherwise the rule keeps its last good count.
    if (GameRules::parseCount(st.text, ticks))
        rules.creativeBlockBreakingSpeed = ticks;
    else if (sel == kTickRule)
        hud.text(x + 30, r + 88, 0.85f, menukit::colAccent(), "ENTER AN INTEGER 0..2147483647");
    const bool minus = ui.button(x + p - 112, r + 82, 36, 36, "-");
    const bool plus = ui.button(x + p - 68, r + 82, 36, 36, "+");
    // Runs after the parse, so the step starts from the typed number: 40 typed and then + gives
    // 41. The field is rewritten, which also replaces unreadable text.
    if (minus || plus) {
        sel = kTickRule;
        st.list.adjust(rules, plus ? 1 : -1);
        showTicks(st, rules);
    }
}

void ruleRow(UIContext& ui, HudRenderer& hud, GameRules& rules, Menus::GameRulesMenuState& st, int i, float x,
             float p, float r)
{
    int& sel = st.list.selected;
    if (sel == i)
        hud.rect(x + 16, r - 4, 3, 104, menukit::colAccent());
    // The tick rule is tested first because flag would answer with freezeTime for it.
    const std::string value = i == kTickRule ? ticksText(rules) + " ticks" : (flag(rules, i) ? "true" : "false");
    if (ui.choiceRow(x + 24, r, p - 48, 38, GameRules::labels[i], value)) {
        sel = i;
        // A click flips a true/false rule at once, but only selects the tick rule, whose value is
        // changed through its own controls.
        if (i < kTickRule)
            rules.set(i, flag(rules, i) ? "false" : "true");
    }
    hud.text(x + 30, r + 46, 0.85f, menukit::colMuted(), GameRules::names[i]);
    hud.text(x + 30, r + 68, 0.95f, menukit::colText(), kDescriptions[i]);
    if (i == kTickRule)
        tickControls(ui, hud, rules, st, x, p, r);
}

} // namespace

// A flag flips whatever the sign of delta, so left and right do the same there. The DONE row
// matches neither branch and changes nothing.
void GameRulesList::adjust(GameRules& rules, int delta) const
{
    if (selected == 0 || selected == 1) {
        rules.set(selected, flag(rules, selected) ? "false" : "true");
    } else if (selected == kTickRule) {
        // Added in 64 bits, since 2147483647 + 1 would overflow an int32_t before the clamp could
        // bring it back.
        const int64_t sum = static_cast<int64_t>(rules.creativeBlockBreakingSpeed) + delta;
        rules.creativeBlockBreakingSpeed = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kMaxTicks));
    }
}

int Menus::gameRulesMenu(UIContext& ui, HudRenderer& hud, GameRules& rules, GameRulesMenuState& state, int rowStep,
                         int adjust, bool confirm, bool back, int wheel)
{
    // Both values come from the caller and are used as row indexes below, so they are brought into
    // range first.
    state.list.selected = std::clamp(state.list.selected, 0, kDoneRow);
    state.scroll = std::clamp(state.scroll, 0, 1);
    // When input closes the editor, nothing is drawn in that frame.
    if (applyInput(rules, state, rowStep, adjust, confirm, back, wheel) != 0)
        return 1;

    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, {0.0f, 0.0f, 0.0f, 0.8f});
    const float p = std::min(W - 80, 820.0f);
    const float x = (W - p) / 2, y = (H - 420) / 2;
    hud.rect(x, y, p, 420,
             menukit::lightBackground() ? glm::vec4{0.97f, 0.98f, 0.99f, 1.0f} : glm::vec4{0.01f, 0.038f, 0.115f, 1.0f});
    menukit::glass(hud, x, y, p, 420, 0.0f, 0.22f);
    hud.text(x + 24, y + 22, 2.0f, menukit::colText(), "GAMERULES");
    hud.text(x + 24, y + 58, 1.0f, menukit::colMuted(), "SCROLL / UP / DOWN TO BROWSE   LEFT / RIGHT TO CHANGE");

    // The second row starts at y + 210 and its buttons end at y + 328, above the DONE button at y
    // + 354; a third row would not fit.
    for (int k = 0; k < 2; ++k)
        ruleRow(ui, hud, rules, state, state.scroll + k, x, p, y + 94 + 116.0f * static_cast<float>(k));

    const std::string range =
        std::to_string(state.scroll + 1) + "-" + std::to_string(state.scroll + 2) + " / " + std::to_string(GameRules::kCount);
    hud.text(x + 24, y + 368, 1.0f, menukit::colMuted(), range);
    if (ui.button(x + p - 174, y + 354, 150, 42, state.list.selected == kDoneRow ? "> DONE" : "DONE")) {
        showTicks(state, rules);
        return 1;
    }
    return 0;
}

} // namespace tevak2
