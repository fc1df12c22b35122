#pragma once

// The host's judgement of a guest's container updates. A guest's game opens a
// container by asking for its contents (the read-only update) and says when
// its screen closes; the host takes an open only from a guest within reach
// that can see the block, and a change only from one that has it open so. A
// change is the slots that differ from what the guest itself last sent and
// from what the host showed it (its game sends what it was shown back); each
// such slot must hold an item a Survival player could hold, no more than one
// stack of it.
// Main thread (the host step).

#include "block/BlockId.h"
#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace tevak2 {

class World;

namespace net {
struct ContainerUpdate;
}

using ContainerSlots = std::array<ItemStack, 27>;

// The container a guest has open, the contents it last sent of it, and per
// slot when the newest state it has sent back of that slot was shown to it
// (what it was shown before that is no longer on its way back).
struct GuestOpenContainer {
    uint8_t dim = 0;
    glm::ivec3 pos{0};
    ContainerSlots sent{};
    double sentAt = 0.0;
    std::array<double, 27> seenAt{};
};

// A state the host showed the guest, and when.
struct ToldContainer {
    double at = 0.0;
    ContainerSlots slots{};
};
using GuestContainers = std::map<uint8_t, GuestOpenContainer>; // by player id

enum class ContainerRefusal : uint8_t {
    None,
    SenderAbsent,
    OutOfReach,
    OutOfSight,
    OverStack,
    NotHoldable,
    BadCage,
    NotOpened,
    BeyondPack,
    DealershipUnlocked,
    CageNotHeld,
};
const char* containerRefusalText(ContainerRefusal r);

// What the judge knows of the sender besides the request.
struct ContainerSender {
    bool present = false;
    glm::vec3 pos{0.0f};
    float eyeHeight = 1.62f;
    bool creative = false;
    double now = 0.0; // the host's clock
    std::function<bool(ItemId)> couldHold; // an item the sender could hold (the host gave it or a table does)
    std::function<uint32_t(ItemId)> packCount; // how many the sender's pack holds; unset: no bound
    // Whether the sender holds these caged animals by the host's records; unset: any.
    std::function<bool(const std::vector<CagedAnimalData>&)> holdsCaged;
};

// The caged animals in the item slots of after that before does not hold.
std::vector<CagedAnimalData> cagedAnimalsPut(BlockId block, const ContainerSlots& before, const ContainerSlots& after);

// Whether a slot of the block's container holds an item: a machine keeps its
// progress and settings in its upper slots.
bool containerItemSlot(BlockId block, size_t slot);

// Outside Creative a change puts in no more of an item than the sender's pack
// holds, and no caged animal it does not: before and after are the container's
// slots around the merge (a machine's settings slots hold no items).
ContainerRefusal judgeContainerPuts(const ContainerSender& sender, BlockId block, const ContainerSlots& before,
                                    const ContainerSlots& after);

// Whether any straight line from the eye reaches a face of the block's cell
// without passing through another full solid cell.
bool containerInSight(const World& world, const glm::vec3& eye, const glm::ivec3& cell);

// A read-only update: the guest opens the container; None records it as open.
ContainerRefusal judgeContainerOpen(GuestContainers& open, const net::ContainerUpdate& u, const World& world,
                                    const ContainerSender& sender);

// The guest's screen of the container closed: it has it open no more.
void judgeContainerClose(GuestContainers& open, const net::ContainerUpdate& u);

// A change, from a guest in reach that sees the container and has it open: on
// None, `taken` is the stored contents with the guest's own changes in them
// (for the block's merge to take from); refused, nothing of it is taken.
// `told` are the states the host recently showed that guest. A take out of or
// a put into a machine's stack as the guest was shown it comes off or onto
// what the slot holds now; what it took beyond that, which the slot no longer
// held, goes into `beyond` (by item) when given.
ContainerRefusal judgeContainerChange(GuestContainers& open, const net::ContainerUpdate& u, const World& world,
                                      BlockId block, const ContainerSlots& stored,
                                      const std::vector<ToldContainer>& told, const ContainerSender& sender,
                                      ContainerSlots& taken, std::map<ItemId, int32_t>* beyond = nullptr);

} // namespace tevak2
