/*
 * Carries the story's outcomes into the running world: the Ark's bus reward and the trip home, the
 * gradual clearing of ruined settlements, and a gift of items. Opening the overworld, travelling
 * and saving come in as callbacks, while progress is kept in the level's data and in
 * StoryWorldState. dodivuvRuins fills a queue in that state and drainRuinQueue empties it a few
 * cells per call. Streaming reads the same queue's last cell to keep its chunk loading, so the end
 * of the queue matters outside these functions too.
 */
#include "server/StoryWorld.h"

#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/Entity.h"
#include "entity/Player.h"
#include "game/progression/Achievements.h"
#include "game/progression/ArkProgression.h"
#include "game/sidemodes/BusDrive.h"
#include "game/sidemodes/DodivuvStory.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "server/WorldFiles.h"
#include "server/WorldSession.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/gen/Dodivuv.h"

namespace tevak2 {

// A Zuvovoz ends the scan at once, while a Zorvek is only remembered: {Zorvek, Zorvek, Zuvovoz}
// gives 2, and without the last entry 1. The result is an index, so it holds only until the vector
// is reordered or loses entries.
int32_t findArkBoss(const std::vector<Entity>& entities)
{
    int32_t zorvek = -1;
    for (size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities[i];
        if (!e.alive)
            continue;
        if (e.type == EntityType::Zuvovoz)
            return static_cast<int32_t>(i);
        if (e.type == EntityType::Zorvek)
            zorvek = static_cast<int32_t>(i);
    }
    return zorvek;
}

bool levelRewardBit(uint8_t levelFlags)
{
    return (levelFlags & kLevelArkBusPlaced) != 0;
}

glm::vec3 arkBusSpot(const glm::ivec3& site, int terrainHeight)
{
    // The half blocks centre the bus in its column: site x 100, z 200 and height 64 give (110.5,
    // 65, 203.5). The site's own y plays no part, so terrainHeight must be that of column x + 10,
    // z + 3.
    return {static_cast<float>(site.x) + 10.5f, static_cast<float>(terrainHeight) + 1.0f,
            static_cast<float>(site.z) + 3.5f};
}

bool dodivuvRuinBlock(BlockId b)
{
    switch (b) {
    case BlockId::Cobblestone:
    case BlockId::Planks:
    case BlockId::WoodOak:
    case BlockId::WoodSpruce:
    case BlockId::Glass:
    case BlockId::Torch:
    case BlockId::CraftingTable:
    case BlockId::Furnace:
    case BlockId::Bookshelf:
    case BlockId::Wool:
    case BlockId::HayBale:
    case BlockId::BlockCharcoal:
    case BlockId::BlockOfGold:
    case BlockId::SulfurSand:
    case BlockId::Fence:
    case BlockId::StoneBricks:
        return true;
    default:
        return false;
    }
}

int drainRuinQueue(std::vector<glm::ivec3>& queue, World& overworld, const std::function<bool(const glm::ivec3&)>& ready,
                   const std::function<void(const glm::ivec3&)>& clear, int limit)
{
    int cleared = 0;
    // The limit counts cells taken, not blocks cleared: 48 cells that are already air use up a
    // limit of 48 and return 0.
    for (int taken = 0; taken < limit && !queue.empty(); ++taken) {
        const glm::ivec3 cell = queue.back();
        // Tested before the pop, so a cell that is not ready stays at the end of the queue, where
        // ruinLoadCentre finds it and the next call tries it again.
        if (!ready(cell))
            break;
        queue.pop_back();
        if (dodivuvRuinBlock(overworld.getBlock(cell.x, cell.y, cell.z))) {
            clear(cell);
            ++cleared;
        }
    }
    return cleared;
}

void arkReward(WorldRefs& files, bool joined, const std::function<Dimension*()>& overworld,
               const std::function<void()>& save)
{
    ArkProgression::State& p = files.level.progression;
    const bool busGiven = levelRewardBit(files.level.levelFlags);
    if (joined || !ArkProgression::rewardDue(p, busGiven))
        return;
    // The mark is made on a copy, so a failed write leaves the running progression as it was.
    const ArkProgression::State rewarded = ArkProgression::withReward(p);
    if (!saveProgression(files, rewarded))
        return; // a failed save places nothing and saves nothing
    p = rewarded;
    // With the level's bit already set, only the progression's mark was behind; the bus is not
    // moved.
    if (!busGiven) {
        Dimension* over = overworld ? overworld() : nullptr;
        const glm::ivec3 site = p.gateway.pos;
        if (over != nullptr && over->cm && files.bus != nullptr) {
            files.bus->active = true;
            files.bus->pos = arkBusSpot(site, over->generator().terrainHeightAt(site.x + 10, site.z + 3));
            files.bus->yaw = 90.0f;
        }
        unlockAchievement(kBusAchievement);
        // The level's bit goes with the bus, so the bus is never placed twice.
        files.level.levelFlags |= kLevelArkBusPlaced;
    }
    if (save)
        save();
}

void arkHomecoming(WorldSession& w, const std::function<bool(DimId, const glm::vec3&)>& travelTo)
{
    static const std::vector<std::string> kLines{
        "[ARK] Zuvovoz is defeated. The storm breaks. The gate brings you home.",
        "[ARK] Your DovUrezivi Bus waits beside the Sixfold Gate. The road is yours."};
    w.player.fallStartY = w.player.pos.y;
    const bool asked = travelTo && travelTo(DimId::Overworld, ArkProgression::arrival(w.level.progression.gateway));
    // Still in the Ark: a joined player only asked, and its host lands it home, or not.
    if (asked && w.activeDim == DimId::NoahsArk) {
        // The arrival is still open here, so the lines and the achievement are stored with the
        // trip instead of being given now.
        TravelStatus& t = w.travel.status;
        t.landingLines = kLines;
        t.landingAchievement = kBusAchievement;
        t.landingDim = DimId::Overworld;
        return;
    }
    unlockAchievement(kBusAchievement);
    for (const std::string& line : kLines)
        w.events.say(line);
}

// The ruins of the settlements the story knocked down, as chunks come ready.
void dodivuvRuins(WorldSession& w, const std::function<Dimension*()>& overworld, const std::function<void()>& save)
{
    StoryWorldState& st = w.story;
    if (!w.level.dodivuv.enabled)
        return;
    // Cells or bits left over mean a batch is under way; refilling then would queue its cells
    // again on every pass.
    if (st.ruinCells.empty() && st.ruinBits == 0) {
        // With ruins 0b0111 and applied 0b0001, pending is 0b0110: settlements 1 and 2. The mask
        // 15 keeps the four bits the loop below reads.
        const uint8_t pending = static_cast<uint8_t>(w.level.dodivuv.ruins & ~w.level.dodivuvAppliedRuins & 15u);
        if (pending == 0)
            return;
        st.ruinBits = pending;
        for (int settlement = 0; settlement < 4; ++settlement)
            if (pending & (1u << settlement))
                for (const glm::ivec3& c : Dodivuv::ruinCells(settlement))
                    st.ruinCells.push_back(c);
    }
    Dimension* over = overworld ? overworld() : nullptr;
    if (over == nullptr || !over->cm)
        return;
    const auto ready = [over](const glm::ivec3& c) {
        // The shift rounds down, so block x -1 falls in chunk -1, where a division by 16 would
        // give 0.
        const std::shared_ptr<Chunk> chunk = over->world.getChunk({c.x >> 4, c.z >> 4});
        return chunk && chunk->state() >= Chunk::State::Stitched;
    };
    // The overworld's own light and meshes: the player may be in another dimension.
    const auto clear = [&w, over](const glm::ivec3& c) {
        // Read before the cell is overwritten, because the light update needs the block that was
        // there.
        const BlockId old = over->world.getBlock(c.x, c.y, c.z);
        over->world.setBlockWithState(c.x, c.y, c.z, BlockId::Air, 0);
        Lighting::editLight(over->world, c.x, c.y, c.z, old, BlockId::Air);
        over->cm->markRemesh({c.x >> 4, c.z >> 4});
        w.edits.recordBlockEdit(DimId::Overworld, c, BlockId::Air, 0, 0);
    };
    drainRuinQueue(st.ruinCells, over->world, ready, clear, kRuinCellsPerFrame);
    // A cell still waiting keeps its chunks loading: the frame's streaming
    // takes it as one more anchor of the overworld (ruinLoadCentre), so the
    // player's own chunks stay where they are.
    if (!st.ruinCells.empty())
        return;
    // Only this batch's bits are marked, so a settlement ruined meanwhile stays pending for the
    // next one. Marking waits for the empty queue: a batch cut short is queued again in full, and
    // its cells already turned to air are passed over.
    w.level.dodivuvAppliedRuins = static_cast<uint8_t>(w.level.dodivuvAppliedRuins | st.ruinBits);
    st.ruinBits = 0;
    if (save)
        save();
}

void shoreGift(StoryWorldState& story, Inventory& inventory)
{
    if (!story.aveldraGift)
        return;
    // Lowered before the items are added, so a later call hands out nothing.
    story.aveldraGift = false;
    inventory.addCollected(items::MagicMushroom, 2);
    inventory.addCollected(items::StarfallPearl, 1);
    inventory.addCollected(items::PCP, 1);
}

void forgetStoryTown(StoryWorldState& story)
{
    story.hostStoryTaken = false;
    story.dodivuvRevisionSeen = 0xFFFFFFFFu;
    // Cells and bits must go together. Bits left with an empty queue would make dodivuvRuins mark
    // those settlements as applied in the next world without clearing a cell.
    story.ruinCells.clear();
    story.ruinBits = 0;
}

} // namespace tevak2
