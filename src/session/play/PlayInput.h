#pragma once

// The input phase of play, once per pass while the player is in the world:
// the chat line while it is open, otherwise the world input (the player's own
// screens, toggles, the interaction ray, hotbar, wheel, offhand and drops),
// then the player's own motion step. The rules that decide on plain values are
// free functions, so that they can be checked without a session.

#include <glm/vec3.hpp>

#include "world/machines/JadeMachines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class AudioManager;
class Inventory;
enum class GameMode : int32_t;
struct Entity;
struct Input;
struct ItemStack;
struct Player;
struct PlayRefs;
struct Settings;
struct SneakTap;
enum class Bind : int32_t;

// Stage 4 of a pass: chat, world input, player motion.
void inputPhase(PlayRefs& s);

// A joined game's drop: the host makes it in front of the eye (from, with
// velocity vel) and takes the items away with its answer; until then they stay
// in the inventory. The chat says so when the request queue refuses it.
void askHostToDrop(PlayRefs& s, const ItemStack& stack, int32_t count, const glm::vec3& from, const glm::vec3& vel);
// A joined game's stack thrown out of the inventory screen, from any slot: it
// goes back into the inventory and the host is asked to drop it.
void throwJoined(PlayRefs& s, const ItemStack& stack, const glm::vec3& from, const glm::vec3& vel);

// The world input; true when it ended the input phase for this pass.
bool worldInput(PlayRefs& s);

// The end of a played session (back to the title): what play, the host step
// and the guests' worlds kept for it goes, so that the next world starts
// clean. The guests' pockets save their edits first; the placement snap, the
// two facings and the liquid gun's mode live for the run.
void endPlaySession(PlayRefs& s);

// The short tone sequences of the input screens; silent in capture and
// benchmark runs.
enum class Chime { Rising, Falling, Accept, Tick, Step, Triple };
void playChime(AudioManager& audio, bool silent, Chime chime);

// Rules over plain values

// The creative breaking-speed rule after one pass of the faster and slower
// keys: exactly one of them moves it by one, clamped to 0..INT32_MAX.
int32_t creativeSpeedAfter(int32_t value, bool faster, bool slower);

// One pass of the handheld portal device's sneak tap; true when it fired (a
// press shorter than 0.35 s that nothing else interrupted ended this pass).
bool sneakTapStep(SneakTap& tap, bool deviceInHand, bool sneakDown, bool otherAction, double now);

// The hotbar slot after s wheel steps (a step up selects the previous slot).
int32_t wheelSlot(int32_t selected, int32_t steps);
// The last of the number keys 1 to 9 pressed this pass, as a slot; -1 for none.
int32_t hotbarKeySlot(const Input& input);

// The liquid gun's mode after R: one forward, or one back with Shift.
uint8_t gunModeAfter(uint8_t mode, bool back);

// How many items a drop key press throws from a stack: all with `whole`, else one.
int32_t dropCount(const ItemStack& stack, bool whole);

// A creative pick of an item: the first hotbar slot holding it is selected and
// cut to one, else the selected slot becomes one of it. Nothing outside
// Creative or for no item.
void creativePickItem(Inventory& inventory, GameMode mode, uint16_t item);

// What the Lunar Trinity's Gift does this pass: with sneak a lunge on a use
// press; without, a volley on a press or hold when no mob is picked, at most
// every 0.28 s.
enum class GiftAct { None, Lunge, Volley };
GiftAct giftAct(bool sneak, bool pressed, bool held, bool mobPicked, double now, double lastUse);

// The nearest living mob whose box the ray meets within reach, passing over
// the companions that wait unseen; -1 for none.
int32_t pickLivingMob(const std::vector<Entity>& entities, const glm::vec3& eye, const glm::vec3& dir, float reach);

// A structure's block list for the chat: each block once, in block id order,
// with its count ("4x STONE, 2x GLASS"); "none" for none.
std::string structureBlockList(const std::vector<StructurePreviewCell>& parts);

// Whether the right button may use the world in this mode: never in Spectator,
// in Ultra only with Alt held.
bool useAllowed(GameMode mode, bool altHeld);

} // namespace tevak2
