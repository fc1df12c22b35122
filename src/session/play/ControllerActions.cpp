/*
 * Builds the rows of the gamepad's action menu, carries out the row the player picks, and draws
 * the prompt bar at the right of the screen. Rows and dispatch are joined by one integer: a row's
 * id is either a key code or one of the negative kAction constants, and runControllerAction
 * switches on that same number. The rows are a snapshot of the arguments, so they have to be built
 * again after the mode, a key binding or the Alt latch changes. The prompt bar's memory between
 * frames lives in the PromptBarState the caller keeps.
 */
#include "session/play/ControllerActions.h"

#include "session/state/MenuCues.h"
#include "entity/Player.h"
#include "render/HudRenderer.h"
#include "ui/Chat.h"
#include "ui/InventoryScreen.h"
#include "input/Input.h"
#include "util/KeyCodes.h"
#include "settings/Settings.h"
#include "platform/Window.h"

#include <algorithm>

namespace tevak2 {

namespace {

using G = padui::Glyph;


// Shared by the menu and the prompt bar, so both agree on whether X stands for crafting. A mode
// not named here counts as one that crafts by hand.
bool craftsByHand(GameMode m)
{
    return m != GameMode::Sol && m != GameMode::SolQuorrin && m != GameMode::Ultra;
}

} // namespace

void addControllerAction(std::vector<padui::Action>& list, std::string label, std::string detail, int key,
                         padui::Glyph glyph, bool shown)
{
    padui::Action& a = list.emplace_back();
    a.label = std::move(label);
    a.hint = std::move(detail);
    a.id = key;
    // A row without a button shown drops the glyph it was given. In Ultra mode Inventory is passed
    // Y but stores Menu with showGlyph off, and the row itself stays in the list.
    a.glyph = shown ? glyph : G::Menu;
    a.showGlyph = shown;
}

std::vector<padui::Action> buildControllerActions(const Settings& settings, GameMode mode, bool inCar, bool altLatched)
{
    std::vector<padui::Action> l;
    // Room for the longest list: 15 rows that are always there, one for the car, one for ragdoll
    // physics and two for Creative mode.
    l.reserve(19);
    const bool ultra = mode == GameMode::Ultra;
    const bool creative = mode == GameMode::Creative;
    addControllerAction(l, "Crafting", "Recipes by category, with what each one needs.", kActionOpenCrafting, G::X,
                        craftsByHand(mode));
    addControllerAction(l, "Inventory", "Backpack, hotbar, armour and offhand.", settings.key(Bind::OpenInventory),
                        G::Y, !ultra);
    addControllerAction(l, "Chat", "Opens chat. In a browser on a console, the system keyboard opens with it.",
                        settings.key(Bind::OpenChat), G::DpadRight, true);
    addControllerAction(l, "Commands", "Chat, starting with /.", settings.key(Bind::Command), G::Menu, false);
    addControllerAction(l, "Adventure journal", "Quests, chapters and routes.", settings.key(Bind::Journal),
                        G::Menu, false);
    addControllerAction(l, "Achievements", "Unlocked and locked achievements.", settings.key(Bind::Achievements),
                        G::Menu, false);
    addControllerAction(l, "Stats", "Your stats for this world.", settings.key(Bind::Stats), G::Menu, false);
    addControllerAction(l, "Camera view", "First person, behind, in front.", settings.key(Bind::Perspective),
                        G::DpadUp, true);
    addControllerAction(l, "Swap offhand", "Swap the held item with the offhand.", settings.key(Bind::SwapOffhand),
                        G::DpadLeft, true);
    addControllerAction(l, "Drop item", "Drop one of the held item.", settings.key(Bind::DropItem), G::DpadDown,
                        true);
    // R, like C and Escape further down, is a fixed key code and not a binding, so rebinding in
    // the settings does not move these rows.
    addControllerAction(l, "Reload / next liquid / radio", "Shotgun reload, Liquid Gun liquid, car radio.", kKeyR,
                        G::RS, true);
    if (inCar)
        addControllerAction(l, "Car camera", "Cycle the car camera rigs.", kKeyC, G::Menu, false);
    if (settings.playerPhysicsMode != 0)
        addControllerAction(l, "Ragdoll", "Flop. Hold jump to stand back up.", settings.key(Bind::Ragdoll),
                            G::Menu, false);
    // The label names what picking the row will do, so altLatched has to be the state before the
    // toggle.
    addControllerAction(l, altLatched ? "Release Alt" : "Hold Alt",
                        "Full objective panels and mob field notes; in Ultra Mode, item use.", kActionToggleAlt,
                        G::Menu, false);
    if (creative) {
        addControllerAction(l, "Break faster", "Creative break speed up.", settings.key(Bind::MiningFaster),
                            G::Menu, false);
        addControllerAction(l, "Break slower", "Creative break speed down.", settings.key(Bind::MiningSlower),
                            G::Menu, false);
    }
    addControllerAction(l, "Game mode guide", "How this game mode plays.", settings.key(Bind::ModeGuide), G::Menu,
                        false);
    addControllerAction(l, "Change game mode", "Open the game mode wheel: hold, point, release.",
                        settings.key(Bind::ModeWheel), G::Menu, false);
    addControllerAction(l, "Pause", "Pause menu: settings, save, quit.", kKeyEscape, G::Menu, true);
    return l;
}

void runControllerAction(int key, ControllerActionTargets& t)
{
    switch (key) {
    // No key to press, and nothing else changes either.
    case 0: return;
    case kActionToggleAlt:
        t.input.toggleAltLatch();
        // The latch is read back after the toggle, so the line reports the new state.
        t.chat.addLine(t.input.keyLatched(kKeyLeftAlt) ? "Alt held: objectives, field notes and Ultra utility on." : "Alt released.");
        return;
    case kActionOpenCrafting:
        t.inventoryScreen.openConsoleCrafting(false);
        if (t.window != nullptr)
            t.window->setCursorCaptured(false);
        // Consumed after the screen is open, so that the press which picked the row is not left
        // over for the screen to read.
        t.input.consumeCurrentPresses();
        t.cues.playOpenCue();
        return;
    // Whatever has no case above is pulsed as a key code. A new kAction constant therefore needs
    // its own case, or its negative number would be sent as a key.
    default: t.input.pulseKey(key); return;
    }
}

float promptBarVisibility(double now, double start)
{
    // With start at 100, the result is 1 up to 114, 0.5 at 114.75 and 0 from 115.5 on. The clamp
    // also keeps a time before start at 1.
    return static_cast<float>(std::clamp(1.0 - (now - start - 14.0) / 1.5, 0.0, 1.0));
}

std::vector<padui::Prompt> controllerPrompts(GameMode mode, bool inVehicle)
{
    // In a vehicle the mode makes no difference. On foot, Ultra mode is left with Actions alone,
    // while Sol keeps Inventory and Actions.
    if (inVehicle)
        return {{G::Y, "Get out"}, {G::View, "Actions"}};
    std::vector<padui::Prompt> p;
    if (craftsByHand(mode))
        p.push_back({G::X, "Crafting"});
    if (mode != GameMode::Ultra)
        p.push_back({G::Y, "Inventory"});
    p.push_back({G::View, "Actions"});
    return p;
}

void drawControllerPromptBar(HudRenderer& hud, const Input& input, PromptBarState& state, const PromptBarView& view,
                             double now)
{
    if (!input.usingPad) {
        // Forgetting the pad here is what lets the bar show for its full time again when the
        // player returns to it.
        state.padActive = false;
        return;
    }
    // The clock starts before the covered test below, so the time runs on while something covers
    // the bar.
    if (!state.padActive) {
        state.padActive = true;
        state.start = now;
    }
    if (view.covered)
        return;
    const float v = promptBarVisibility(now, state.start);
    if (v <= 0.0f)
        return;
    const std::vector<padui::Prompt> prompts = controllerPrompts(view.mode, view.inVehicle);
    const float w = padui::promptBarWidth(hud, prompts, input.padStyle, 24);
    // The box reaches 10 units past the prompts on either side: they span w and end at width - 20,
    // the box spans w + 20 and ends at width - 10. Its middle is 14 + 34 / 2 = 31, the height
    // given to the prompts. The background fades along with them through v.
    hud.roundedRect(hud.width - w - 30, 14, w + 20, 34, 9, {0.0f, 0.0f, 0.0f, 0.45f * v});
    padui::promptBar(hud, hud.width - 20, 31, prompts, input.padStyle, v, 24);
}

} // namespace tevak2
