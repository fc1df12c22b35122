// One guest's use of a block at (0, 64, 0), as the host's scripted
// interactions judge it.
#pragma once

#include "block/BlockRegistry.h"
#include "server/GuestEdits.h"
#include "net/Host.h"
#include "entity/Player.h"
#include "dimension/Dimension.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <functional>
#include <memory>

namespace tevak2 {

struct GuestUse {
    // Made as the Overworld whatever `where` the constructor gets, which only marks the edit.
    std::unique_ptr<Dimension> dim =
        std::make_unique<Dimension>(DimId::Overworld, 0u, "", false, GenMode::Superflat, SuperflatConfig{});
    net::ClientEdit edit;
    glm::vec3 eye{0.5f, 66.0f, 2.5f};
    float time = 0.9f;
    ScriptedReach* hostReach = nullptr; // the host beyond the edit's dimension; none by default
    std::function<uint32_t(ItemId)> packCount; // the sender's pack; unset: no bound

    GuestUse(DimId where, BlockId block, uint8_t state, ItemId held)
    {
        BlockRegistry::init();
        dim->world.setBlockWithState(0, 64, 0, block, state);
        edit.dimension = static_cast<uint8_t>(where);
        edit.x = 0, edit.y = 64, edit.z = 0;
        edit.block = static_cast<uint16_t>(block);
        // The mark is or-ed onto the state: state 3 goes out as 0x43 for Poop, 0x83 for any other
        // dimension.
        edit.state = static_cast<uint8_t>(state | (where == DimId::Poop ? 0x40 : 0x80));
        edit.heldItem = held;
    }
    ScriptedOutcome run(GameMode mode = GameMode::Survival)
    {
        ScriptedEdit e{edit, *dim, mode, &eye};
        const glm::vec3 off = glm::vec3(0.5f, 64.5f, 0.5f) - eye;
        // Squared, from the cell's centre: the default eye is 1.5 above and 2 along z, so 2.25 + 4
        // = 6.25.
        e.distance2 = glm::dot(off, off);
        // Read afresh on each run, so a second run sees any change the first made to the cell.
        e.current = dim->world.getBlock(0, 64, 0);
        e.currentState = dim->world.getBlockState(0, 64, 0);
        e.replicatedHeld = edit.heldItem;
        e.senderPos = eye - glm::vec3(0.0f, 1.62f, 0.0f);
        // Points into the rig, so a time written through it carries over to the next run.
        e.timeOfDay = &time;
        e.reach = hostReach;
        e.packCount = packCount;
        return scriptedInteraction(e);
    }
};

} // namespace tevak2
