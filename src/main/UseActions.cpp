// The one order in which the right-button actions are tried, the session's
// context for them, and the small steps they share.

#include "main/UseActions.h"
#include "main/UseCommon.h"

#include "audio/AudioManager.h"
#include "main/DimensionTravel.h"
#include "main/PlayInput.h"
#include "main/Startup.h"
#include "main/Streaming.h"
#include "render/ParticleSystem.h"
#include "ui/Chat.h"
#include "ui/Inventory.h"
#include "ui/InventoryScreen.h"
#include "world/ChunkManager.h"
#include "world/Dimension.h"

#include <limits>

namespace tevak2 {

// Returns a reference into the inventory, so a change to the stack changes the selected hotbar
// slot itself.
ItemStack& UseContext::heldStack()
{
    return inventory.slot(inventory.selectedHotbar());
}

// An empty stack reads as ITEM_NONE whatever id it still carries, so callers can compare ids
// without checking for emptiness first.
ItemId UseContext::held()
{
    const ItemStack& s = heldStack();
    return s.empty() ? ITEM_NONE : s.id;
}

// The edit hooks' current dimension takes precedence; the id of the dimension in this context is
// used only when no such hook is set.
DimId UseContext::dimId() const
{
    return edits.currentDim ? edits.currentDim() : dim.id;
}

namespace use {

void say(UseContext& c, const std::string& line)
{
    c.chat.addLine(line);
}

void sound(UseContext& c, SoundId id, float volume)
{
    if (c.audio)
        c.audio->play(id, volume);
}

// The half-block offset moves the source from the cell's corner to its centre.
void sound3D(UseContext& c, SoundId id, const glm::ivec3& cell, float volume)
{
    if (c.audio)
        c.audio->play3D(id, glm::vec3(cell) + glm::vec3(0.5f), volume);
}

void burst(UseContext& c, const glm::vec3& at, const glm::vec3& colour, int count)
{
    if (c.particles)
        c.particles->spawnBurst(at, colour, count, 3.0f);
}

// A cell on a chunk border also touches the neighbour's mesh, so that chunk is marked too. For x =
// 32 the chunk is 2 and lx is 0, so chunk 1 is marked as well; x = -1 gives chunk -1 with lx 15,
// so chunk 0 follows. A corner cell marks both side neighbours but not the diagonal one.
void remeshAround(UseContext& c, const glm::ivec3& cell)
{
    if (!c.dim.cm)
        return;
    const ChunkPos chunk{cell.x >> 4, cell.z >> 4};
    c.dim.cm->markUrgentRemesh(chunk);
    const int lx = cell.x & 15;
    const int lz = cell.z & 15;
    if (lx == 0)
        c.dim.cm->markUrgentRemesh({chunk.x - 1, chunk.z});
    else if (lx == 15)
        c.dim.cm->markUrgentRemesh({chunk.x + 1, chunk.z});
    if (lz == 0)
        c.dim.cm->markUrgentRemesh({chunk.x, chunk.z - 1});
    else if (lz == 15)
        c.dim.cm->markUrgentRemesh({chunk.x, chunk.z + 1});
}

void writeCell(UseContext& c, const glm::ivec3& cell, BlockId block, uint8_t state)
{
    // The controller's edit keeps light, meshes and fluids in step when it
    // works on this world; otherwise the same steps by hand.
    if (c.controller && c.controller->world == &c.dim.world) {
        // A refused edit leaves before the record below, so only changes that went through are
        // recorded.
        if (!c.controller->editBlock(cell, block, state))
            return;
    } else {
        c.dim.world.setBlockWithState(cell.x, cell.y, cell.z, block, state);
        c.dim.world.queueRelight({cell.x >> 4, cell.z >> 4});
        remeshAround(c, cell);
    }
    // Both paths meet here, so the edit is recorded once, under the id from dimId().
    c.edits.recordBlockEdit(c.dimId(), cell, block, state, 0);
}

void spendHeld(UseContext& c)
{
    consumeHeldItem(c.player.mode, c.inventory);
}

void travelTo(UseContext& c, DimId target, const glm::vec3& arrival)
{
    if (c.travel)
        c.travel(target, arrival);
}

// Releases the pointer for a screen that has just opened; without the hook nothing happens.
void afterScreen(UseContext& c)
{
    if (c.capturePointer)
        c.capturePointer(false);
}

// Opens the container at the aimed cell, so c.hit must already hold that cell.
void openContainer(UseContext& c, const std::function<void(ItemStack* slots)>& open)
{
    ContainerStore::Slots* slots = c.dim.containers.get(c.hit.cell);
    // A container without an entry gets an empty one on first opening, then is looked up again so
    // that slots points at the stored entry and not at the temporary.
    if (!slots) {
        c.dim.containers.set(c.hit.cell, ContainerStore::Slots{});
        slots = c.dim.containers.get(c.hit.cell);
    }
    // Set before the callback runs, so the code that opens the screen can already read which cell
    // it belongs to.
    c.state.openedContainer = c.hit.cell;
    open(slots->data());
    afterScreen(c);
    sound3D(c, SoundId::Place, c.hit.cell, 0.5f);
}

// One rear block on any of the four horizontal sides of the front is enough; blocks above and
// below are not looked at.
bool gadgetFactoryComplete(const World& world, const glm::ivec3& front)
{
    static constexpr glm::ivec3 kSides[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::ivec3& d : kSides) {
        const glm::ivec3 c = front + d;
        if (world.getBlock(c.x, c.y, c.z) == BlockId::GadgetFactoryRear)
            return true;
    }
    return false;
}

} // namespace use

// The chain stops at the first group that reports true, so the order is the priority: a held gun
// is tried before any block, and machines get the press only when everything else declined. Moving
// a group changes which action wins when both the held item and the aimed block could respond.
bool runUseActions(UseContext& c)
{
    return heldItemAction(c, ItemGroup::Guns) || blockUseAction(c, BlockGroup::Story) ||
           heldItemAction(c, ItemGroup::Chamber) || heldItemAction(c, ItemGroup::Tools) ||
           blockUseAction(c, BlockGroup::Blocks) || heldItemAction(c, ItemGroup::Farming) ||
           blockUseAction(c, BlockGroup::Gates) || blockUseAction(c, BlockGroup::Props) ||
           blockUseAction(c, BlockGroup::Altars) ||
           heldItemAction(c, ItemGroup::Liquids) || heldItemAction(c, ItemGroup::Balls) ||
           heldItemAction(c, ItemGroup::Throwing) || heldItemAction(c, ItemGroup::Growing) ||
           blockUseAction(c, BlockGroup::Campfire) || blockUseAction(c, BlockGroup::Machines);
}

// Builds the context for this pass and runs the chain. True means an action took the press; false
// means there was no dimension, no button input or no taker.
bool sessionUseActions(Session& s)
{
    Dimension* d = activeDimension(s);
    if (!d || (!s.play.usePressed && !s.play.useHeld))
        return false;
    // The context holds pointers and callbacks into the session and lives only for this call, so
    // nothing may keep it afterwards.
    UseContext c(*d, s.player, s.inventory, s.level, s.edits, s.chat, s.play.use);
    c.hit = s.play.hit;
    c.usePressed = s.play.usePressed;
    c.useHeld = s.play.useHeld;
    c.sneak = sneakHeld(s.input, s.settings);
    c.client = s.frame.client != nullptr;
    c.gamepad = s.input.usingPad;
    c.now = s.frame.now;
    c.worldSeed = s.seed;
    c.timeOfDay = &s.weather.timeOfDay;
    c.dashTimer = &s.play.dashTimer;
    c.audio = &s.audio;
    c.particles = &s.particles;
    c.screen = s.inventoryScreen.get();
    c.controller = s.controller.get();
    c.capturePointer = [&s](bool on) { capturePointer(s, on); };
    c.openInstrument = [&s] {
        s.frame.instrument.open = true;
        s.frame.instrument.lastNote = -1;
        s.frame.instrument.highlightUntil = 0.0;
    };
    // The page's text in a random installed font arrives with the font layer.
    c.openBookcasePage = [&s] { s.play.screens.bookcasePage = true; };
    // Captures the context by reference to read c.client at the time of the call, which is valid
    // only while c exists.
    c.travel = [&s, &c](DimId target, const glm::vec3& arrival) {
        return travelToDimension(s, target, arrival, c.client, 0, false);
    };
    if (!runUseActions(c))
        return false;
    // The press did its work: the hands neither place from it nor repeat
    // while it is held (the cooldown restarts once the button is released).
    if (s.controller) {
        s.controller->useConsumed = true;
        s.controller->placeCooldown = std::numeric_limits<float>::max();
    }
    return true;
}

} // namespace tevak2
