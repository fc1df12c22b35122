#pragma once

// Who takes the input of a pass while the player is in the world: at most one
// open screen (trade, inventory, stats, achievements, crafting viewer, the two
// wheels, the journal), the instrument keyboard, or a running mini-game (the
// World Cup match, pong, the school game, the quick hotbar search); only when
// none of them is active does the world input run. Also the Escape chain that
// closes the first of them or opens the pause menu. Main thread only.

#include "server/GuestTrades.h"
#include "session/state/PlayState.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

namespace rhi {
class Device;
}
class Inventory;
class Texture;
class Window;
struct Args;
struct Input;
struct LevelData;
struct ModeGuideState;
struct PlayRefs;
enum class GameMode : int32_t;

// The bookcase page, the cat creator and the trade screen, which come before the inventory
// screen; true when one took the input.
bool screensBeforeInventory(PlayRefs& s);
// The screens after the inventory screen: stats, achievements, crafting viewer,
// the game-mode wheel, the tuning wheel and the journal.
bool screensAfterInventory(PlayRefs& s);
// The mini-games and the quick search, after the instrument keyboard.
bool miniGameInput(PlayRefs& s);
// With a gamepad, Back opens the controller action menu and X console crafting;
// true when one did.
bool padMenuKeys(PlayRefs& s);
// The controller action menu while it is open; true when it took the input.
bool actionMenuStep(PlayRefs& s);

// Escape in play with the chat closed: closes the first open thing in order,
// else opens the pause menu. True when Escape was handled here.
bool escapeChain(PlayRefs& s);

// The mode wheel's choice: the player's game mode switches without announcement,
// with the body and the flight that mode allows and the choice's cue.
void chooseGameMode(PlayRefs& s, GameMode mode);

// A hologram cat of the colour on top of the cat creator at the cell, asked of
// the host in a networked game; true when created (or the request was sent).
bool createHologramCat(PlayRefs& s, const glm::ivec3& cell, uint32_t colour, bool ranged);

// With --villagerlife: opens one fixed villager's trades once at start-up.
void openVillagerTradeAtStart(ScreenInputState& screens, std::optional<Window>& window, const Args& args);

// The bookcase page's thanks line drawn again in a font the seed picks: its
// texture, and the font's name (empty: the built-in fallback).
void renderCreditsLine(Texture& line, std::string& fontName, rhi::Device& device, uint64_t seed);

// A won mini-game's prize: the altar's challenge (0 the school game, 1 pong)
// and the World Cup. Paid here, or in a joined game asked of the host.
void payAltarWin(PlayRefs& s, const glm::ivec3& altar, uint8_t challenge);
void payWorldCupWin(PlayRefs& s);

// Rules over plain values

// Toggles a quest's pin: removed when pinned, appended while fewer than 4 are.
// True when the quest is pinned afterwards.
bool toggleQuestPin(std::vector<uint8_t>& pins, uint8_t quest);
// The match's move vector: keys and stick summed, scaled back to length 1.
glm::vec2 matchMove(bool left, bool right, bool up, bool down, glm::vec2 stick);
// The campaign progress after a won match: +40, from 959 on 999.
uint16_t wonMatchProgress(uint16_t value);
// The search's pointer offset after a move: beyond 150 scaled back to 150,
// under 10 back to rest (0, -92).
glm::vec2 quickSearchAim(glm::vec2 aim, glm::vec2 delta);
// The frame's move of the search's pointer: the mouse, plus 22 times the right
// stick while a pad is in use (the stick's y points up, the HUD's down).
glm::vec2 quickSearchPointerMove(const Input& in);
// A typed character the search query takes, lower-cased; 0 for none.
char quickSearchChar(uint32_t codepoint);

} // namespace tevak2
