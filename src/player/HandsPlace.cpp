/*
 * Turns the right button into a use of the targeted block, a placed block or a refusal message.
 * placeStep decides whether a placement is due, and placeOnTarget picks the cell, checks it and
 * writes it, handing beds and doors to routines that write two cells. Failed checks leave their
 * reason in placeRefusal, which placeStep clears before each try and reports afterwards. An item
 * is spent after its blocks are written, and onBlockPlaced is called last.
 */
#include "player/PlayerController.h"

#include "block/BlockRegistry.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "util/KeyCodes.h"
#include "world/machines/JadeMachines.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Facing index to unit step in x and z.
constexpr int kDirX[4] = {0, -1, 0, 1};
constexpr int kDirZ[4] = {1, 0, -1, 0};

// The mask lets a whole block state be passed: state 6 is read as facing 2, a step of -1 in z.
glm::ivec3 dirStep(int facing) { return {kDirX[facing & 3], 0, kDirZ[facing & 3]}; }

// The horizontal direction the player looks along, as a facing index.
uint8_t lookFacing(const glm::vec3& f)
{
    // A tie goes to z, and a look straight up or down, with both parts at 0, gives 2.
    if (std::fabs(f.x) > std::fabs(f.z))
        return f.x > 0.0f ? 3 : 1;
    return f.z > 0.0f ? 0 : 2;
}

// Names the blocks whose state holds a look facing. Both placementState and placementStateHolds
// ask it, so adding a block here changes what is written and what is accepted together.
bool facingBlock(BlockId b, const BlockDef& def)
{
    if (def.oriented || def.shape == BlockShape::Stairs)
        return true;
    switch (b) {
    case BlockId::CombustionChamber:
    case BlockId::OilDerrick:
    case BlockId::Refinery:
    case BlockId::ElectricSmelter:
    case BlockId::MetalFoundry:
    case BlockId::MarbleFurnace:
    case BlockId::Distiller:
    case BlockId::Furnace:
    case BlockId::Chest: return true;
    default: return false;
    }
}

// A side face decides the state by its normal alone. On a top or bottom face the larger horizontal
// part of the look decides instead, with ties going to z.
uint8_t schoolPanelState(const glm::ivec3& n, const glm::vec3& f)
{
    if (n.z < 0)
        return 0;
    if (n.x == 1)
        return 32;
    if (n.z == 1)
        return 64;
    if (n.x == -1)
        return 96;
    if (std::fabs(f.x) <= std::fabs(f.z))
        return f.z > 0.0f ? 64 : 0;
    return f.x > 0.0f ? 32 : 96;
}

// Why a fresh press placed nothing, as the player is told it.
constexpr const char* kOutsideHeight = "[BUILD] That is outside the world's build height.";
constexpr const char* kNotLoaded = "[BUILD] That ground has not loaded yet.";
constexpr const char* kGuarded = "[BUILD] Nothing can be built there.";
constexpr const char* kTaken = "[BUILD] Something already fills that spot.";
constexpr const char* kInTheWay = "[BUILD] You are standing where the block would go.";
constexpr const char* kOthersInTheWay = "[BUILD] Someone is standing where the block would go.";
constexpr const char* kBedGround = "[BED] The bed needs solid ground under both halves.";
constexpr const char* kBedRoom = "[BED] No room for the bed.";
constexpr const char* kBedInTheWay = "[BED] You are standing where the bed would go.";
constexpr const char* kDoorGround = "[DOOR] The door needs solid ground below it.";
constexpr const char* kDoorRoom = "[DOOR] No room for the door's upper half.";
constexpr const char* kDoorInTheWay = "[DOOR] You are standing where the door would go.";

// Why a cell cannot be edited now, or null when it can.
const char* uneditableWhy(const World& world, const glm::ivec3& cell)
{
    if (cell.y < 0 || cell.y > 255)
        return kOutsideHeight;
    // The shift rounds down, so x = -1 falls in chunk -1, where a division by 16 would give 0.
    const std::shared_ptr<Chunk> c = world.getChunk({cell.x >> 4, cell.z >> 4});
    // States are compared by their order, so a chunk at any stage before Generated counts as not
    // loaded.
    if (!c || static_cast<uint8_t>(c->state()) < static_cast<uint8_t>(Chunk::State::Generated))
        return kNotLoaded;
    return world.editRefused(cell.x, cell.y, cell.z) ? kGuarded : nullptr;
}

} // namespace

// Returns false so that a caller can record the reason and give up in one statement. Just the
// pointer is kept, so the text must outlive the call, as the constants above do.
bool PlayerController::refusePlacement(const char* why)
{
    placeRefusal = why;
    return false;
}

bool PlayerController::editableForPlacement(const glm::ivec3& cell)
{
    const char* why = uneditableWhy(*world, cell);
    return why == nullptr || refusePlacement(why);
}

bool PlayerController::cellTakesPlacement(const glm::ivec3& cell) const
{
    const BlockDef& def = BlockRegistry::get(world->getBlock(cell.x, cell.y, cell.z));
    return def.shape == BlockShape::Empty || def.replaceable;
}

bool PlayerController::solidBelow(const glm::ivec3& cell) const
{
    return BlockRegistry::get(world->getBlock(cell.x, cell.y - 1, cell.z)).solid;
}

// Outer corners when the stairs in front turn across, inner corners when the
// stairs behind do; the sign of the turn picks the side.
uint8_t PlayerController::stairCorner(const glm::ivec3& cell, uint8_t state) const
{
    // The low two bits are the facing and 4 means upside down. The corner is added on top of them,
    // so the state passed in must not hold one yet.
    const int s = state & 3;
    const int u = state & 4;
    const auto turn = [&](const glm::ivec3& at, uint8_t left, uint8_t right) -> int {
        const BlockId b = world->getBlock(at.x, at.y, at.z);
        if (BlockRegistry::get(b).shape != BlockShape::Stairs)
            return -1;
        const uint8_t other = world->getBlockState(at.x, at.y, at.z);
        const int t = other & 3;
        // Facings 0 and 2 run along z, 1 and 3 along x, so equal low bits mean parallel stairs,
        // which form no corner. Stairs of the other half do not join either.
        if ((other & 4) != u || (t & 1) == (s & 1))
            return -1;
        // This is the sign of a cross product of the two facings. For s = 0 and t = 1 it is 0 * 0
        // - 1 * -1 = 1, so the left value is taken; t = 3 gives -1 and the right one.
        return kDirX[s] * kDirZ[t] - kDirZ[s] * kDirX[t] > 0 ? left : right;
    };
    // The front is asked first, so an outer corner wins when both neighbours turn. The neighbours
    // are read and keep their own state.
    int add = turn(cell + dirStep(s), 8, 16);
    if (add < 0)
        add = turn(cell - dirStep(s), 24, 32);
    return static_cast<uint8_t>(state + std::max(add, 0));
}

// Reads the current target and look as well as the cell, so it has to run while target is still
// the face being built on.
uint8_t PlayerController::placementState(BlockId block, const glm::ivec3& cell) const
{
    const BlockDef& def = BlockRegistry::get(block);
    const glm::vec3 f = player.camera.front();
    const glm::ivec3 n = target.normal;
    uint8_t state = 0;
    // The remainder keeps the direction within 0 to 5, the range placementStateHolds accepts.
    if (block == BlockId::ZodazedFall)
        state = zodazedPlacementDirection % 6;
    else if (block == BlockId::CompactZodazedFall)
        state = compactPlacementDirection % 6;
    else if (block == BlockId::ZodazedSchoolLocker)
        state = 64;
    if (block == BlockId::ZodazedSchoolSign || block == BlockId::ZodazedSchoolBoard)
        return schoolPanelState(n, f);
    if (def.shape == BlockShape::Slab) {
        // Measured from the block that was hit, not from the new cell. A side hit at y = 64.7 on a
        // block at 64 gives 0.7 and the upper slab; a hit on a top face gives the lower slab at
        // any height.
        const float fraction = target.point.y - static_cast<float>(target.cell.y);
        if (n.y < 0 || (n.y == 0 && fraction > 0.5f))
            state |= 1;
        return state;
    }
    // A Jade machine faces the player; a multiblock's shape extends away from them.
    if (JadeMachines::isMachine(block))
        return static_cast<uint8_t>((state & ~3u) | JadeMachines::facingForView(f));
    if (!facingBlock(block, def))
        return state;
    state = static_cast<uint8_t>(state + lookFacing(f));
    if (def.shape == BlockShape::Stairs) {
        // The half must be settled before the corner is sought, since stairCorner joins only
        // stairs of the same half.
        if (n.y < 0)
            state += 4;
        state = stairCorner(cell, state);
    }
    return state;
}

// Checks a state against the ranges used for placing, so a new state bit in placementState,
// placeBed or placeDoor needs its match here.
bool PlayerController::placementStateHolds(BlockId block, uint8_t state)
{
    const BlockDef& def = BlockRegistry::get(block);
    switch (block) {
    case BlockId::Bed: return (state & ~0x0Eu) == 0; // facing times 2, the head 8 more
    case BlockId::ZodazedFall:
    case BlockId::CompactZodazedFall: return state < 6;
    case BlockId::ZodazedSchoolLocker: return state == 64;
    case BlockId::ZodazedSchoolSign:
    case BlockId::ZodazedSchoolBoard: return (state & ~0x60u) == 0;
    default: break;
    }
    // Covers the lower and upper slab; the doubled slab's 2 is outside this range.
    if (def.shape == BlockShape::Slab)
        return state <= 1;
    if (JadeMachines::isMachine(block))
        return state <= 3;
    // Without a facing, the door's halves are 0 and 8. With one, they run from 0 to 3 and from 8
    // to 11, which the last line's mask covers.
    if (!facingBlock(block, def))
        return block == BlockId::ZodazedSchoolDoor ? (state & ~0x08u) == 0 : state == 0;
    if (def.shape == BlockShape::Stairs)
        return state < 40; // facing, upside down 4, a corner 8 to 32
    return block == BlockId::ZodazedSchoolDoor ? (state & ~0x0Bu) == 0 : state <= 3;
}

// The caller has already found the foot cell free, so just the head's is tested for room. Looking
// along +x, facing 3, the foot gets state 6 and the head, one step further in x, gets 14.
bool PlayerController::placeBed(int32_t slot, const glm::ivec3& foot)
{
    const uint8_t k = lookFacing(player.camera.front());
    const glm::ivec3 head = foot + dirStep(k);
    const uint8_t footState = static_cast<uint8_t>(2 * k);
    const uint8_t headState = static_cast<uint8_t>(2 * k + 8);
    // Every check on both cells comes before the first write, so an ordinary refusal leaves the
    // world untouched.
    if (!editableForPlacement(foot) || !editableForPlacement(head))
        return false;
    if (!cellTakesPlacement(head))
        return refusePlacement(kBedRoom);
    if (!solidBelow(foot) || !solidBelow(head))
        return refusePlacement(kBedGround);
    if (wouldHitPlayer(foot, BlockId::Bed, footState) || wouldHitPlayer(head, BlockId::Bed, headState))
        return refusePlacement(kBedInTheWay);
    if (!editBlock(foot, BlockId::Bed, footState))
        return refusePlacement(kGuarded);
    // If the head is refused, the foot is turned to air so that no half bed stays behind, and the
    // item is kept because spendUse has not run.
    if (!editBlock(head, BlockId::Bed, headState)) {
        editBlock(foot, BlockId::Air, 0);
        return refusePlacement(kGuarded);
    }
    spendUse(slot);
    // Told after both halves stand, so a listener to the first call already finds the whole bed.
    if (onBlockPlaced) {
        onBlockPlaced(foot, BlockId::Bed, footState);
        onBlockPlaced(head, BlockId::Bed, headState);
    }
    return true;
}

// The lower cell was checked by placeOnTarget, so room is sought for the upper one alone. The
// state must come without the 8 that marks the upper half: facing 2 gives 2 below and 10 above.
bool PlayerController::placeDoor(int32_t slot, BlockId block, const glm::ivec3& lower, uint8_t state)
{
    const glm::ivec3 upper = lower + glm::ivec3(0, 1, 0);
    const uint8_t upperState = static_cast<uint8_t>(state + 8);
    if (!editableForPlacement(upper))
        return false;
    if (!cellTakesPlacement(upper))
        return refusePlacement(kDoorRoom);
    // Ground is needed under the lower half alone, since the upper half stands on the lower.
    if (!solidBelow(lower))
        return refusePlacement(kDoorGround);
    if (wouldHitPlayer(lower, block, state) || wouldHitPlayer(upper, block, upperState))
        return refusePlacement(kDoorInTheWay);
    if (!editBlock(lower, block, state))
        return refusePlacement(kGuarded);
    // As with the bed, a refused second half takes the first one back before anything is spent.
    if (!editBlock(upper, block, upperState)) {
        editBlock(lower, BlockId::Air, 0);
        return refusePlacement(kGuarded);
    }
    spendUse(slot);
    if (onBlockPlaced) {
        onBlockPlaced(lower, block, state);
        onBlockPlaced(upper, block, upperState);
    }
    return true;
}

// Places a block against the target face; true when something was placed.
bool PlayerController::placeOnTarget(int32_t slot, BlockId held)
{
    // Converted first, so the definition, the slab comparison and the state all refer to the block
    // that will really stand in the world.
    const BlockId block = placementBlockFor(held);
    const BlockDef& def = BlockRegistry::get(block);
    const glm::ivec3 hitCell = target.cell;
    const BlockId hitBlock = world->getBlock(hitCell.x, hitCell.y, hitCell.z);
    // A slab aimed at the open side of a matching single slab fills that same cell with state 2
    // instead of going into the neighbouring one.
    if (def.shape == BlockShape::Slab && block != BlockId::Bed && hitBlock == block) {
        const uint8_t hitState = world->getBlockState(hitCell.x, hitCell.y, hitCell.z);
        const bool top = (hitState & 1) != 0;
        // A lower slab is open above and an upper one below, so the face hit must point that way.
        // Bit 2 marks a slab that is already doubled, which falls through to normal placement.
        const bool openSide = top ? target.normal.y < 0 : target.normal.y > 0;
        if ((hitState & 2) == 0 && openSide) {
            if (wouldHitPlayer(hitCell, block, 2))
                return refusePlacement(kInTheWay);
            if (!editableForPlacement(hitCell) || !editBlock(hitCell, block, 2))
                return false;
            spendUse(slot);
            if (onBlockPlaced)
                onBlockPlaced(hitCell, block, 2);
            return true;
        }
    }

    const glm::ivec3 cell = hitCell + target.normal;
    if (!editableForPlacement(cell))
        return false;
    if (!cellTakesPlacement(cell))
        return refusePlacement(kTaken);
    // Beds leave before placementState because placeBed works out a state for each half itself.
    if (block == BlockId::Bed)
        return placeBed(slot, cell);
    const uint8_t state = placementState(block, cell);
    if (block == BlockId::ZodazedSchoolDoor)
        return placeDoor(slot, block, cell, state);
    // Blocks that are not solid skip this test and can be placed where the player stands.
    if (def.solid && wouldHitPlayer(cell, block, state))
        return refusePlacement(kInTheWay);
    if (othersInTheWay && othersInTheWay(cell, block, state))
        return refusePlacement(kOthersInTheWay);
    if (!editBlock(cell, block, state))
        return refusePlacement(kGuarded);
    spendUse(slot);
    if (onBlockPlaced)
        onBlockPlaced(cell, block, state);
    return true;
}

void PlayerController::placeStep(const Input& input, float dt, bool consumed)
{
    const bool down = input.mouseDown(1);
    const bool pressed = input.mousePressed(1);
    // The wait runs down while the button is held and is dropped on release, so it never carries
    // over to the next press.
    placeCooldown = down ? std::max(placeCooldown - dt, 0.0f) : 0.0f;

    const int32_t slot = useSlotForPlacement();
    const BlockId block = blockInSlot(slot);
    bool due = shouldRepeatPlace(repeatPlace, down, pressed, placeCooldown);
    // While the sword charges, the held button belongs to it and an offhand block must not be
    // placed.
    if (slot == Inventory::OFFHAND && sword.charging())
        due = false;
    // Shift holds back the placement alone; a fresh press can still use the targeted block below.
    if (JadeMachines::isMultiblockController(block) && (input.keyDown(kKeyLeftShift) || input.keyDown(kKeyRightShift)))
        due = false;
    if (consumed)
        return;
    // Using a block comes before building and does not ask buildingAllowed, so it also works in
    // modes that cannot build. It needs a fresh press, so holding the button does not repeat the
    // use.
    if (pressed && target.hit && useBlock &&
        useBlock(target.cell, world->getBlock(target.cell.x, target.cell.y, target.cell.z))) {
        useConsumed = true;
        return;
    }
    if (!buildingAllowed() || !target.hit || !due)
        return;

    const ItemId item = heldItem();
    const BlockId hit = world->getBlock(target.cell.x, target.cell.y, target.cell.z);
    // Flint and steel reports the free cell in front of the face, while the eye below reports the
    // frame block itself. Both end the step even when no callback is set.
    if (item == items::FlintAndSteel && hit == BlockId::Obsidian) {
        if (onPortalFrameUse)
            onPortalFrameUse(target.cell + target.normal, 0);
        return;
    }
    if (item == items::EyeOfTheSecond && hit == BlockId::SecondPortalFrame) {
        if (onPortalFrameUse)
            onPortalFrameUse(target.cell, 1);
        return;
    }
    placeRefusal = nullptr;
    // Only a success starts the wait, so a held button with repeat on tries again every step after
    // a refusal. The message needs a fresh press, which keeps those retries quiet.
    if (block != BlockId::Air && placeOnTarget(slot, block))
        placeCooldown = placeRepeatInterval(player, pressed);
    else if (placeRefusal != nullptr && pressed && onPlaceRefused)
        onPlaceRefused(placeRefusal);
}

} // namespace tevak2
