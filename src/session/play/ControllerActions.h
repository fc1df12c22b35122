#pragma once

// The gamepad's way to everything without a button of its own: the list of
// actions the View button opens in the action menu, what a chosen action does,
// and the prompt bar shown for the first seconds after a gamepad takes over.
// Main thread only.

#include "session/state/WorldScreensState.h"
#include "ui/ControllerUi.h"

#include <string>
#include <vector>

namespace tevak2 {

class Chat;
class HudRenderer;
class InventoryScreen;
class MenuCues;
class Window;
enum class GameMode : int32_t;
struct Input;
struct Settings;

// Keys of actions that press no key of the game.
inline constexpr int kActionOpenCrafting = -1;
inline constexpr int kActionToggleAlt = -2;

void addControllerAction(std::vector<padui::Action>& list, std::string label, std::string detail, int key,
                         padui::Glyph glyph, bool shown);
// The rows for the game mode, whether the player sits in a car, and the Alt latch.
std::vector<padui::Action> buildControllerActions(const Settings& settings, GameMode mode, bool inCar,
                                                  bool altLatched);

// What a chosen action reaches. The window may be null (nothing to release).
struct ControllerActionTargets {
    Input& input;
    Chat& chat;
    InventoryScreen& inventoryScreen;
    Window* window;
    const MenuCues& cues;
};
// Runs the action of a key the action menu returned; 0 does nothing.
void runControllerAction(int key, ControllerActionTargets& targets);

// 1 for 14 s after start, then fading out over 1.5 s.
float promptBarVisibility(double now, double start);
std::vector<padui::Prompt> controllerPrompts(GameMode mode, bool inVehicle);
void drawControllerPromptBar(HudRenderer& hud, const Input& input, PromptBarState& state, const PromptBarView& view,
                             double now);

} // namespace tevak2
