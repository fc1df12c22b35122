/*
 * Checks the Ark campaign: six shards offered to a gateway, the encounter they unlock, and the
 * files and messages that must keep an offering from being lost or paid twice. Host progress
 * records an answer for each transaction, and a guest's escrow holds the shard until that answer
 * is reconciled. One progression state is filled by the first helper and reused by the template
 * checks, so the helpers have to run in the order given at the end. Further helpers cover
 * interrupted saves, recipes, site searches and a host restart over loopback connections.
 */
#include "selftest/LoopbackSession.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "crafting/Crafting.h"
#include "dimension/Dimension.h"
#include "dimension/ProgressionLandmarks.h"
#include "game/progression/AdventureJournal.h"
#include "game/progression/ArkProgression.h"
#include "game/progression/ZorvekRitual.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "net/Client.h"
#include "net/Host.h"
#include "world/ByteIO.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

using ArkDep = ArkProgression::Deposit;
using ArkState = ArkProgression::State;

// Carries the block state along with the block and keeps the template's order.
std::vector<World::BlockChange> arkEditList(const std::vector<ArkProgression::Placement>& placements)
{
    std::vector<World::BlockChange> out;
    for (const ArkProgression::Placement& p : placements)
        out.push_back({p.pos.x, p.pos.y, p.pos.z, p.block, p.state});
    return out;
}

// The shift rounds down for negative coordinates too: -1 >> 4 is -1, where -1 / 16 would give
// chunk 0.
ChunkPos arkChunkOf(int x, int z)
{
    return {x >> 4, z >> 4};
}

// Takes s from empty to a finished encounter, then checks every form in which it is stored. It
// leaves s with six shards, and a plain file at blocked, which later helpers rely on to make a
// save fail.
void arkStateAndFiles(ArkState& s, const std::string& root, const std::string& blocked)
{
    CHECK(ArkProgression::valid(s));
    CHECK(!ArkProgression::unlocked(s));
    // The encounter cannot begin while sockets are empty.
    CHECK(!ArkProgression::beginEncounter(s));
    CHECK(ArkProgression::inArena(ZorvekRitual::kSummonPos));
    CHECK(!ArkProgression::inArena({90.0f, 65.0f, 0.0f}));
    CHECK(!ArkProgression::inArena({0.0f, 20.0f, 0.0f}));

    const auto shards = ArkProgression::shards();
    for (int i = 0; i < 6; ++i) {
        CHECK(ArkProgression::shardIndex(shards[static_cast<size_t>(i)]) == i);
        // Transaction 100 + i fills socket i. Sending it again, now marked invalid, must replay
        // the first answer without raising the revision, so a repeated message changes nothing.
        CHECK(ArkProgression::deposit(s, 100 + i, i, true, i == 0) == ArkDep::Accepted);
        const uint32_t rev = s.revision;
        CHECK(ArkProgression::deposit(s, 100 + i, i, false, false) == ArkDep::Accepted);
        CHECK(s.revision == rev);
        // A new transaction for a filled socket is refused, and the refusal is recorded as well.
        // The loop therefore leaves 6 accepted and 6 rejected receipts, the 12 expected after
        // reading the state back.
        CHECK(ArkProgression::deposit(s, 200 + i, i, true, false) == ArkDep::Rejected);
        CHECK(ArkProgression::receipt(s, 200 + i, i) == ArkDep::Rejected);
        CHECK(ArkProgression::socketAt(s.gateway, ArkProgression::socketPosition(s.gateway, i)) == i);
    }
    CHECK(ArkProgression::unlocked(s));
    // Socket 0 alone was paid with the last argument set.
    CHECK(s.localPaid == 1);
    // The encounter begins once. A reset is refused while its argument is true; with false it
    // makes a second start possible. After finishing, neither a start nor a reset works.
    CHECK(ArkProgression::beginEncounter(s));
    CHECK(!ArkProgression::beginEncounter(s));
    CHECK(!ArkProgression::resetEncounter(s, true));
    CHECK(ArkProgression::resetEncounter(s, false));
    CHECK(ArkProgression::beginEncounter(s));
    CHECK(ArkProgression::finishEncounter(s));
    CHECK(!ArkProgression::finishEncounter(s));
    CHECK(!ArkProgression::beginEncounter(s));
    CHECK(!ArkProgression::resetEncounter(s, false));
    // Transaction 100 belongs to socket 0, so it cannot be used for socket 1. Zero is not accepted
    // as a transaction number.
    CHECK(ArkProgression::deposit(s, 100, 1, true, false) == ArkDep::Rejected);
    CHECK(ArkProgression::deposit(s, 0, 0, true, false) == ArkDep::Rejected);

    ArkState cancelled;
    cancelled.world = 5;
    // A refusal is final for its transaction: the first attempt is invalid, and a later valid
    // attempt with number 7 still gets the recorded answer. A cancelled offering thus cannot be
    // accepted by a late message.
    CHECK(ArkProgression::deposit(cancelled, 7, 0, false, false) == ArkDep::Rejected);
    CHECK(ArkProgression::deposit(cancelled, 7, 0, true, false) == ArkDep::Rejected);
    CHECK(cancelled.deposited == 0);

    ByteWriter w;
    ArkProgression::write(w, s, true);
    ByteReader r(w.data);
    ArkState copy;
    CHECK(ArkProgression::read(r, copy, true));
    // 63 is binary 111111, one bit for each socket.
    CHECK(copy.deposited == 63 && copy.receipts.size() == 12);
    // Cuts the data at every length short of the full one. Each read must fail and leave the
    // target as it was, which the marker 999 shows.
    for (size_t n = 0; n < w.data.size(); ++n) {
        ByteReader truncated(w.data.data(), n);
        ArkState unchanged;
        unchanged.world = 999;
        CHECK(!ArkProgression::read(truncated, unchanged, true));
        CHECK(unchanged.world == 999);
    }
    ByteWriter nw;
    // With false the receipts are left out and the rest is kept. Reader and writer have to be
    // given the same flag.
    ArkProgression::write(nw, s, false);
    ByteReader nr(nw.data);
    ArkState snapshot;
    CHECK(ArkProgression::read(nr, snapshot, false));
    CHECK(snapshot.receipts.empty() && snapshot.deposited == s.deposited);

    CHECK(ArkProgression::save(root + "/campaign.dat", s));
    ArkState restored;
    CHECK(ArkProgression::load(root + "/campaign.dat", restored));
    CHECK(ArkProgression::receipt(restored, 100, 0) == ArkDep::Accepted);
    {
        // A regular file stands where a folder would be needed, so saving beneath it must fail.
        // The stream does not create folders, which is why this comes after the save that made
        // root; the inner scope closes the file before it is used.
        std::ofstream out(blocked, std::ios::binary);
        out << "existing regular file";
    }
    CHECK(!ArkProgression::save(blocked + "/campaign.dat", s));
    // The failed save must leave the progress in memory as it was.
    CHECK(s.deposited == 63);

    ArkProgression::Escrow pending;
    pending.world = s.world;
    pending.transaction = 900;
    pending.socket = 3;
    pending.result = ArkDep::Pending;
    pending.active = true;
    pending.walletValid = true;
    pending.wallet = {4, 0, 0, 0, 0, 0};
    pending.guidance.target = ArkProgression::Target::Forge;
    pending.guidance.infernoReturn = {true, {3, 70, 5}};
    pending.guidance.raid = {true, {30, 40, 50}};
    CHECK(ArkProgression::saveEscrow(root + "/escrow.dat", pending));
    ArkProgression::Escrow loaded;
    CHECK(ArkProgression::loadEscrow(root + "/escrow.dat", loaded));
    CHECK(loaded.active);
    CHECK(loaded.wallet[0] == 4);
    CHECK(loaded.guidance.target == ArkProgression::Target::Forge);
    CHECK(loaded.guidance.raid.pos == pending.guidance.raid.pos);
    CHECK(loaded.guidance.infernoReturn.pos == pending.guidance.infernoReturn.pos);
    // Now the same file is overwritten with a settled escrow, the shard for socket 3 back in the
    // wallet.
    pending.result = ArkDep::Rejected;
    pending.active = false;
    pending.wallet[3] += 1;
    CHECK(ArkProgression::saveEscrow(root + "/escrow.dat", pending));
    // Cleared first, so that the values checked next can come from the file alone.
    loaded = ArkProgression::Escrow{};
    CHECK(ArkProgression::loadEscrow(root + "/escrow.dat", loaded));
    CHECK(!loaded.active && loaded.wallet[3] == 1);

    // The level file must carry progress, guidance and inventory together, receipts included.
    auto level = std::make_unique<LevelData>();
    level->progression = s;
    level->guidance.target = ArkProgression::Target::Raid;
    level->inv[0] = ItemStack{items::Diamond, 4};
    CHECK(saveLevel(root + "/level.dat", *level));
    auto level2 = std::make_unique<LevelData>();
    CHECK(loadLevel(root + "/level.dat", *level2));
    CHECK(level2->progression.deposited == 63);
    CHECK(level2->progression.receipts.size() == 12);
    CHECK(level2->guidance.target == ArkProgression::Target::Raid);
    CHECK(level2->inv[0].id == items::Diamond);

    ArkState old;
    // Older saves are brought over from an achievement mask. 0x20000000 is bit 29, which is enough
    // to unlock the gateway; localPaid stays 0, as nothing was offered in this form.
    CHECK(ArkProgression::migrate(old, 0x20000000ull, false));
    CHECK(ArkProgression::unlocked(old));
    CHECK(old.localPaid == 0);
    ArkState interrupted;
    CHECK(ArkProgression::migrate(interrupted, 0, true));
    CHECK(ArkProgression::unlocked(interrupted) &&
          interrupted.encounter == static_cast<uint8_t>(ArkProgression::Encounter::Ready));
    // An encounter left at 1 in a migrated state is put back to Ready, so it can be started again.
    interrupted.encounter = 1;
    CHECK(ArkProgression::migrate(interrupted, 0, false));
    CHECK(interrupted.encounter == static_cast<uint8_t>(ArkProgression::Encounter::Ready));
    // Setting world to 0 makes the state count as unmigrated once more. 0x460000000 has bits 29,
    // 30 and 34 set, and this time the encounter comes out complete with the bus awarded.
    old.world = 0;
    CHECK(ArkProgression::migrate(old, 0x460000000ull, false));
    CHECK(old.encounter == static_cast<uint8_t>(ArkProgression::Encounter::Complete) && old.busAwarded);
    ArkState modern;
    // A state that already has a world number is left alone, even with the mask that completed the
    // other one.
    modern.world = 99;
    CHECK(!ArkProgression::migrate(modern, 0x460000000ull, false));
    CHECK(!ArkProgression::unlocked(modern));
}

// Checks templates, edit protection, the site search and the journal's view of the campaign. The
// world keeps a guard that refers to s, so s must outlive the world.
void arkTemplatesAndJournal(ArkState& s, World& world)
{
    const glm::ivec3 socket = ArkProgression::socketPosition(s.gateway, 0);
    // The second argument is the mask of filled sockets: 0 leaves them empty and 63 fills all six.
    auto edits = arkEditList(ArkProgression::gateway(s.gateway, 0, false));
    world.setBlocks(edits, true);
    CHECK(world.getBlock(socket.x, socket.y, socket.z) == BlockId::ArkSocketOverworld);
    // A single edit cannot remove a socket, while the batch call below replaces it with its filled
    // form.
    world.setBlock(socket.x, socket.y, socket.z, BlockId::Air);
    CHECK(world.getBlock(socket.x, socket.y, socket.z) == BlockId::ArkSocketOverworld);
    edits = arkEditList(ArkProgression::gateway(s.gateway, 63, false));
    world.setBlocks(edits, true);
    CHECK(world.getBlock(socket.x, socket.y, socket.z) == BlockId::ArkSocketOverworldFilled);
    const glm::ivec3 g = s.gateway.pos;
    CHECK(!world.isSolid(g.x, g.y + 1, g.z));
    // A guard that answers true blocks the edit of that cell, so the stone below must not appear.
    world.editGuard = [&s](const glm::ivec3& c) {
        return c == s.gateway.pos + glm::ivec3(0, 1, 4);
    };
    world.setBlock(g.x, g.y + 1, g.z + 4, BlockId::Stone);
    CHECK(!world.isSolid(g.x, g.y + 1, g.z + 4));

    int attempts = 0;
    const ArkProgression::SitePredicate suitable = [&attempts](glm::ivec2 c, glm::ivec3& out) {
        ++attempts;
        out = {c.x, 70, c.y};
        // Accepts a single centre, two steps of 32 away on each axis, which puts it in ring 2. The
        // counter shows that others were tried first.
        return c == glm::ivec2(64, -64);
    };
    std::vector<glm::ivec2> visited;
    const ArkProgression::SitePredicate reject = [&visited](glm::ivec2 c, glm::ivec3&) {
        visited.push_back(c);
        return false;
    };
    // Writes out the order the search must follow: square rings around the start, each row by row.
    // A cell belongs to ring r when the larger of |x| and |z| is r, so rings 0 to 5 give 11 x 11 =
    // 121 centres.
    std::vector<glm::ivec2> expected;
    for (int r = 0; r <= 5; ++r)
        for (int z = -r; z <= r; ++z)
            for (int x = -r; x <= r; ++x)
                if (std::max(std::abs(x), std::abs(z)) == r)
                    expected.push_back({32 * x, 32 * z});
    const ArkProgression::Site site = ArkProgression::findSite({0, 0}, 1, 4, suitable);
    CHECK(site.valid && site.pos == glm::ivec3(64, 70, -64));
    CHECK(ArkProgression::findSite({0, 0}, 1, 4, suitable).pos == site.pos);
    CHECK(attempts > 1);
    ArkProgression::SiteSearch search;
    // Each call may test at most 7 centres and leaves its place in the cursor. Comparing the
    // visits with the full list proves that no centre is skipped or repeated between calls. The
    // limit of 40 calls keeps a stuck cursor from looping for ever.
    for (int calls = 0; search.ring < 6 && calls < 40; ++calls) {
        const size_t before = visited.size();
        CHECK(!ArkProgression::findSite({0, 0}, search, 5, 7, reject).valid);
        CHECK(visited.size() - before <= 7);
    }
    CHECK(visited == expected);
    CHECK(search.ring == 6 && search.offset == 0);
    // Ring 100000 alone has 8 x 100000 = 800000 cells. The call must stop after its 16 tests and
    // stay in that ring at offset 16.
    search = {100000, 0};
    visited.clear();
    CHECK(!ArkProgression::findSite({0, 0}, search, 100001, 16, reject).valid);
    CHECK(visited.size() == 16);
    CHECK(search.ring == 100000 && search.offset == 16);
    // From ring 1 the wanted centre is the thirteenth: 8 cells in ring 1, then the fifth of ring
    // 2. With two tests a call it is found well within 20 calls. Asking again must give the same
    // site, so a hit does not move the cursor past it.
    search = {1, 0};
    ArkProgression::Site resumed;
    for (int calls = 0; calls < 20 && !resumed.valid; ++calls)
        resumed = ArkProgression::findSite({0, 0}, search, 4, 2, suitable);
    CHECK(resumed.valid && resumed.pos == site.pos);
    CHECK(ArkProgression::findSite({0, 0}, search, 4, 2, suitable).pos == site.pos);

    bool forge = false, table = false, furnace = false, chest = false;
    for (const ArkProgression::Placement& p : ArkProgression::forge(s.forge)) {
        forge |= p.block == BlockId::BrokenInfernoForge;
        table |= p.block == BlockId::CraftingTable;
        furnace |= p.block == BlockId::Furnace;
        chest |= p.block == BlockId::Chest;
    }
    CHECK(forge && table && furnace && chest);
    // When the target is in another dimension, the line has to name that dimension.
    CHECK(ArkProgression::compassLine(ArkProgression::Target::Forge, static_cast<int32_t>(DimId::Inferno), {1, 2, 3},
                                      static_cast<int32_t>(DimId::Overworld), {0.0f, 0.0f, 0.0f})
              .find("INFERNO") != std::string::npos);

    AdventureJournalState journal;
    AdventureContext ctx;
    // 100 is 64 + 32 + 4, so achievement bits 2, 5 and 6 are set.
    ctx.achievements = 100;
    ctx.carriesCompass = true;
    updateAdventureJournal(journal, ctx);
    // A chosen route overrides the usual order. Once the shard is held, the journal must not fall
    // back to PinkTide, although that quest is still open.
    ctx.guidance.route = 1;
    CHECK(activeAdventureQuest(journal, ctx) == AdventureQuest::OverworldFacet);
    ctx.shards = 1;
    updateAdventureJournal(journal, ctx);
    CHECK(activeAdventureQuest(journal, ctx) != AdventureQuest::PinkTide);
    CHECK(!adventureQuestComplete(journal, AdventureQuest::PinkTide));
    ctx.dimension = static_cast<int32_t>(DimId::Inferno);
    ctx.materials[static_cast<uint16_t>(BlockId::InfernoForge)] = 1;
    updateAdventureJournal(journal, ctx);
    CHECK(adventureQuestComplete(journal, AdventureQuest::WorkingForge));
    // Six shards and an open gate are not enough: bit 2 of completedHi, quest 66, has to be set
    // too.
    ctx.gateOpen = true;
    ctx.shards = 63;
    updateAdventureJournal(journal, ctx);
    CHECK(!adventureQuestComplete(journal, AdventureQuest::Sixfold));
    journal.completedHi |= 1ull << 2;
    updateAdventureJournal(journal, ctx);
    CHECK(adventureQuestComplete(journal, AdventureQuest::Sixfold));
}

// Breaks the exchange between host and guest at different points and then reloads both from disk.
// At stage 0 the offer never reaches the host; at stage 1 the host accepts but cannot save; from
// stage 2 on the acceptance is on disk. The shard must come back in the first two cases and stay
// spent in the others.
void arkInterruptedSaves(const std::string& root, const std::string& blocked)
{
    for (int stage = 0; stage <= 4; ++stage) {
        const std::string dir = root + "/disconnect-" + std::to_string(stage);
        ArkState host;
        host.world = 700 + static_cast<uint64_t>(stage);
        ArkProgression::Escrow guest;
        const std::array<uint32_t, 6> wallet{1, 0, 0, 0, 0, 0};
        const ArkProgression::Guidance none;
        CHECK(ArkProgression::save(dir + "/host", host));
        // Reserving moves the shard out of the wallet, from 1 to 0, and that is saved before the
        // host decides. A second reservation is refused while one is open.
        CHECK(ArkProgression::reserve(guest, host.world, 77, 0, wallet, none));
        CHECK(ArkProgression::saveEscrow(dir + "/guest", guest));
        CHECK(!ArkProgression::reserve(guest, host.world, 88, 1, wallet, none));
        // The deposit is made on a copy and adopted after a successful save, so a failed save
        // leaves host unchanged.
        ArkState proposal = host;
        if (stage == 1) {
            CHECK(ArkProgression::deposit(proposal, 77, 0, true, false) == ArkDep::Accepted);
            CHECK(!ArkProgression::save(blocked + "/offering", proposal));
        } else if (stage >= 2) {
            CHECK(ArkProgression::deposit(proposal, 77, 0, true, false) == ArkDep::Accepted);
            CHECK(ArkProgression::save(dir + "/host", proposal));
            host = proposal;
        }
        // Reloading drops whatever was only in memory, as a restart would.
        CHECK(ArkProgression::load(dir + "/host", host));
        CHECK(ArkProgression::loadEscrow(dir + "/guest", guest));
        // Asks again with the offer marked invalid. A saved acceptance is replayed; without one, a
        // refusal is recorded, which closes the transaction for good and makes a refund possible.
        const ArkDep result = ArkProgression::deposit(host, 77, 0, false, false);
        CHECK(ArkProgression::save(dir + "/host", host));
        CHECK(result == (stage < 2 ? ArkDep::Rejected : ArkDep::Accepted));
        // Refused on the escrow itself: a refusal that touched it would spoil the
        // reconciliation below.
        CHECK(!ArkProgression::reconcile(guest, host.world + 1, 77, 0, result, guest.wallet));
        CHECK(!ArkProgression::reconcile(guest, host.world, 78, 0, result, guest.wallet));
        // Pending is no final answer, so it cannot settle the escrow. World and transaction must
        // match as well.
        CHECK(!ArkProgression::reconcile(guest, host.world, 77, 0, ArkDep::Pending, guest.wallet));
        ArkProgression::Escrow resolved = guest;
        CHECK(ArkProgression::reconcile(resolved, host.world, 77, 0, result, guest.wallet));
        // When the settled escrow cannot be written, the earlier one is still active and can be
        // settled again later.
        if (stage == 3) {
            CHECK(!ArkProgression::saveEscrow(blocked + "/receipt", resolved));
            CHECK(guest.active);
        }
        CHECK(ArkProgression::saveEscrow(dir + "/guest", resolved));
        CHECK(ArkProgression::loadEscrow(dir + "/guest", guest));
        // The wallet was at 0 while the shard was reserved: a refusal returns it to 1, an
        // acceptance leaves it at 0.
        CHECK(guest.wallet[0] == (stage < 2 ? 1u : 0u));
        CHECK(!guest.active);
        // A settled escrow refuses a second settlement, so no shard is refunded twice.
        CHECK(!ArkProgression::reconcile(guest, host.world, 77, 0, result, guest.wallet));
        CHECK(ArkProgression::deposit(host, 77, 0, true, false) == result);
    }
}

// Several recipes can give the same item, so it takes the first one that fits both the supplies
// and the stations. Supplies are consumed after that check, which means a false result leaves the
// inventory untouched.
bool arkCraft(Inventory& supplies, ItemId item, bool table, bool forge)
{
    for (const Recipe& r : Crafting::recipes()) {
        if (r.out.id != item || !Crafting::canCraft(r, supplies, table, forge))
            continue;
        Crafting::consume(r, supplies);
        supplies.addCollected(item, r.out.count);
        return true;
    }
    return false;
}

// Layers are listed from the bottom up; one bedrock, three dirt and one grass put the surface
// block at y 4.
SuperflatConfig arkFlat(std::vector<SuperflatLayer> layers)
{
    SuperflatConfig c;
    c.layers = std::move(layers);
    c.biome = Biome::Plains;
    return c;
}

// Answers the buried Inferno, which the caller keeps until the suite ends.
std::unique_ptr<Dimension> arkRecipesAndSites(const std::string& root)
{
    Crafting::init();
    auto supplies = std::make_unique<Inventory>();
    Inventory& inv = *supplies;
    const auto brick = static_cast<ItemId>(BlockId::InfernoBrick);
    const auto forgeItem = static_cast<ItemId>(BlockId::InfernoForge);
    inv.add(items::Diamond, 4);
    inv.add(559, 2);
    inv.add(536, 4);
    // The listed supplies must not yield this shard at a table, and the failed attempt must not
    // use up the diamonds.
    CHECK(!arkCraft(inv, items::ZuvovozShardOverworld, true, false));
    CHECK(inv.count(items::Diamond) == 4);
    inv.remove(items::Diamond, 4);
    inv.add(static_cast<ItemId>(BlockId::BrokenInfernoForge), 1);
    inv.add(items::FireAnt, 1);
    inv.add(brick, 4);
    // Repairing the forge fails until the four diamonds are added, then uses up every ingredient.
    CHECK(!arkCraft(inv, forgeItem, true, false));
    inv.add(items::Diamond, 4);
    CHECK(arkCraft(inv, forgeItem, true, false));
    CHECK(inv.count(items::Diamond) == 0);
    CHECK(inv.count(items::FireAnt) == 0);
    CHECK(inv.count(brick) == 0);
    inv.add(items::WailerTear, 2);
    inv.add(items::EmberkinRod, 6);
    inv.add(brick, 16);
    // This shard needs the forge, not a table. The forge itself is not consumed, so one is still
    // held afterwards.
    CHECK(!arkCraft(inv, items::ZuvovozShardInferno, true, false));
    CHECK(arkCraft(inv, items::ZuvovozShardInferno, false, true));
    CHECK(inv.count(items::WailerTear) == 0 && inv.count(items::EmberkinRod) == 0 && inv.count(brick) == 0);
    CHECK(inv.count(forgeItem) == 1);

    const SuperflatConfig flatCfg = arkFlat({{BlockId::Bedrock, 1}, {BlockId::Dirt, 3}, {BlockId::Grass, 1}});
    {
        auto flat = std::make_unique<Dimension>(DimId::Overworld, 1337u, root + "/flat", false, GenMode::Superflat,
                                                flatCfg);
        ArkProgression::SiteSearch cursor{3, 0};
        const ArkProgression::Site gate = ProgressionLandmarks::locate(*flat, {0, 0}, false, cursor);
        CHECK(gate.valid && gate.pos.y == 4);
        cursor = {3, 0};
        // The start is 80 blocks short of 30,000,000, and the site has to be found on the side
        // away from that edge.
        const ArkProgression::Site borderGate = ProgressionLandmarks::locate(*flat, {29999920, 0}, false, cursor);
        CHECK(borderGate.valid && borderGate.pos.x < 29999920);
        if (gate.valid) {
            // An edited chunk no longer qualifies. The last two zeros limit the search to the
            // starting spot, so a neighbouring site cannot hide the refusal.
            flat->world.getOrCreateChunk(arkChunkOf(gate.pos.x, gate.pos.z))->markEdited();
            CHECK(!ProgressionLandmarks::locate(*flat, {gate.pos.x, gate.pos.z}, false, 0, 0).valid);
        }
    }
    // These grounds must give no site: bare bedrock, water, and stone so tall that its top is at y
    // 230. The cursor still has to advance by its 16 tests.
    const std::vector<std::vector<SuperflatLayer>> unsuitable = {
        {{BlockId::Bedrock, 1}},
        {{BlockId::Bedrock, 1}, {BlockId::Water, 4}},
        {{BlockId::Bedrock, 1}, {BlockId::Stone, 230}},
    };
    for (const auto& layers : unsuitable) {
        auto d = std::make_unique<Dimension>(DimId::Overworld, 1337u, root + "/unsuitable-flat", false,
                                             GenMode::Superflat, arkFlat(layers));
        ArkProgression::SiteSearch cursor{100000, 0};
        CHECK(!ProgressionLandmarks::locate(*d, {0, 0}, false, cursor).valid);
        CHECK(cursor.ring == 100000 && cursor.offset == 16);
    }
    for (const uint32_t seed : {17u, 42u, 4242u}) {
        const std::string tag = std::to_string(seed);
        auto over = std::make_unique<Dimension>(DimId::Overworld, seed, root + "/seed-" + tag, false,
                                                GenMode::Overworld, flatCfg);
        const ArkProgression::Site first = ProgressionLandmarks::locate(*over, {0, 0}, false, 2, 20);
        CHECK(first.valid);
        // Without a site the position means nothing, so the rest of this seed is skipped.
        if (!first.valid)
            continue;
        const glm::ivec3 f = first.pos;
        // The site was found before its chunk was generated. Generating it must give the same
        // answer, or the spot would change as the world loads.
        over->generator().generateChunk(*over->world.getOrCreateChunk(arkChunkOf(f.x, f.z)));
        CHECK(ProgressionLandmarks::locate(*over, {0, 0}, false, 2, 20).pos == f);
        CHECK(ProgressionLandmarks::locate(*over, {f.x, f.z}, false, 0, 0).valid);
        over->world.setBlock(f.x, f.y + 1, f.z, BlockId::Chest);
        over->containers.at(f)[0] = ItemStack{items::Diamond, 9};
        // With a chest and its contents there, the spot is refused and the search goes elsewhere;
        // block and items must both be untouched.
        CHECK(!ProgressionLandmarks::locate(*over, {f.x, f.z}, false, 0, 0).valid);
        const ArkProgression::Site migrated = ProgressionLandmarks::locate(*over, {0, 0}, false, 2, 20);
        CHECK(migrated.valid && migrated.pos != f);
        CHECK(over->world.getBlock(f.x, f.y + 1, f.z) == BlockId::Chest);
        CHECK(over->containers.at(f)[0].count == 9);
        over.reset();

        auto inferno = std::make_unique<Dimension>(DimId::Inferno, seed, root + "/inferno-" + tag, false,
                                                   GenMode::Overworld, flatCfg);
        const ArkProgression::Site ruins = ProgressionLandmarks::locate(*inferno, {0, 0}, true, 2, 20);
        CHECK(ruins.valid);
        CHECK(ProgressionLandmarks::locate(*inferno, {0, 0}, true, 2, 20).pos == ruins.pos);
        if (!ruins.valid)
            continue;
        // Chunks are generated into this map, not into the dimension's world, once each on first
        // use. The lambda thus reads plain generated terrain.
        std::map<std::pair<int, int>, std::unique_ptr<Chunk>> generated;
        const auto blockAt = [&](const glm::ivec3& c) {
            if (c.y < 0 || c.y > 255)
                return BlockId::Air;
            const ChunkPos cp = arkChunkOf(c.x, c.z);
            auto& chunk = generated[{cp.x, cp.z}];
            if (!chunk) {
                chunk = std::make_unique<Chunk>(cp);
                inferno->generator().generateChunk(*chunk);
            }
            // & 15 gives the place inside the chunk and matches the shift in arkChunkOf: x -1 is
            // place 15 of chunk -1.
            return chunk->getBlock(c.x & 15, c.y, c.z & 15);
        };
        // The strip in front of the ruins, five wide and four deep, needs solid ground below and
        // four open layers above that hold no liquid.
        for (int z = 7; z <= 10; ++z)
            for (int x = -2; x <= 2; ++x) {
                CHECK(BlockRegistry::get(blockAt(ruins.pos + glm::ivec3(x, -1, z))).solid);
                for (int y = 1; y <= 4; ++y) {
                    const BlockDef& b = BlockRegistry::get(blockAt(ruins.pos + glm::ivec3(x, y, z)));
                    CHECK(!b.solid && !b.liquid);
                }
            }
    }

    // A spot sealed in rock offers no ruin site.
    auto buried = std::make_unique<Dimension>(DimId::Inferno, 1315270993u, root + "/buried", false,
                                              GenMode::Overworld, flatCfg);
    CHECK(!ProgressionLandmarks::locate(*buried, {680, -100}, true, 0, 0).valid);
    return buried;
}

// Two guests offer a shard for the same socket, and the host stops before answering. After a
// restart from its saved file, both retries must get the answers decided the first time. The last
// part checks the way back from the Ark.
void arkNetworkAndReturn(const std::string& root)
{
    auto host = std::make_unique<net::Host>();
    auto a = std::make_unique<net::Client>();
    auto b = std::make_unique<net::Client>();
    ArkState shared;
    shared.world = 8877;
    shared.gateway = {true, {8, 79, 8}};
    net::PlayerState ps;
    ps.pos = {8.0f, 80.0f, 8.0f};
    ps.flags = 1;
    double clock = 0.0;
    // The pump holds plain pointers to host and clients, so no frame may run after they are
    // released further down.
    selftest::LoopbackPump pump(clock, *host, {a.get(), b.get()});
    pump.hostState = ps;
    pump.clientStates = {ps, ps};
    pump.sleep = selftest::LoopbackPump::Sleep::AfterEveryFrame;
    // A port of its own, so that another run of the checks at the same time
    // cannot answer for this host.
    CHECK(host->startDirect("127.0.0.1", 0, 9123));
    // Port 0 lets the system choose, so the real port is read back. The restart uses it again.
    const uint16_t port = host->transport().localPort();
    host->arkState = shared;
    CHECK(a->connect("127.0.0.1", port, "offer-a"));
    CHECK(b->connect("127.0.0.1", port, "offer-b"));
    pump.frames(50);
    CHECK(a->connected() && b->connected());
    CHECK(a->arkState().world == shared.world && b->arkState().world == shared.world);
    CHECK(a->sendArkDeposit(shared.world, 800, 0, false));
    CHECK(b->sendArkDeposit(shared.world, 801, 0, false));
    pump.frames(20);
    // Either offer may arrive first, so the checks ask for one acceptance and one refusal without
    // naming the winner.
    std::vector<net::ArkDepositRequest> requests = host->drainArkDeposits();
    CHECK(requests.size() == 2);
    int accepted = 0, rejected = 0;
    for (const net::ArkDepositRequest& r : requests) {
        CHECK(r.valid);
        const ArkDep d = ArkProgression::deposit(shared, r.transaction, r.socket, r.valid, false);
        accepted += d == ArkDep::Accepted;
        rejected += d == ArkDep::Rejected;
    }
    CHECK(accepted == 1 && rejected == 1);
    CHECK(shared.deposited == 1);
    // Saved while no receipt has been sent: from here on the file is what carries the decision
    // across the restart.
    CHECK(ArkProgression::save(root + "/network-host", shared));
    a->disconnect();
    b->disconnect();
    host->stop();
    ArkState restarted;
    CHECK(ArkProgression::load(root + "/network-host", restarted));
    CHECK(host->startDirect("127.0.0.1", port, 9123));
    host->arkState = restarted;
    CHECK(a->connect("127.0.0.1", port, "offer-a"));
    CHECK(b->connect("127.0.0.1", port, "offer-b"));
    pump.frames(50);
    CHECK(a->sendArkDeposit(shared.world, 800, 0, true));
    CHECK(b->sendArkDeposit(shared.world, 801, 0, true));
    pump.frames(20);
    requests = host->drainArkDeposits();
    CHECK(requests.size() == 2);
    for (const net::ArkDepositRequest& r : requests) {
        // Replayed as invalid, so a recorded answer is the only way to be accepted.
        const ArkDep result = ArkProgression::deposit(restarted, r.transaction, r.socket, false, false);
        host->sendArkReceipt(r.clientId, {shared.world, r.transaction, r.socket, static_cast<uint8_t>(result)});
    }
    pump.frames(20);
    const auto ra = a->drainArkReceipts();
    const auto rb = b->drainArkReceipts();
    CHECK(ra.size() == 1 && rb.size() == 1);
    if (ra.size() == 1 && rb.size() == 1) {
        CHECK(ra[0].result != rb[0].result);
        // The expected answers come from the state before the restart, so a changed decision would
        // show.
        CHECK(ra[0].result == static_cast<uint8_t>(ArkProgression::receipt(shared, 800, 0)));
        CHECK(rb[0].result == static_cast<uint8_t>(ArkProgression::receipt(shared, 801, 0)));
    }
    // Still two: answering the retries added no receipts.
    CHECK(restarted.receipts.size() == 2);
    CHECK(a->arkState().deposited == 1 && b->arkState().deposited == 1);
    // An offer for another world is dropped before it reaches the queue of deposits.
    CHECK(a->sendArkDeposit(shared.world + 1, 900, 1, false));
    pump.frames(10);
    CHECK(host->drainArkDeposits().empty());
    a->disconnect();
    b->disconnect();
    host->stop();
    a.reset();
    b.reset();
    host.reset();

    auto ark = std::make_unique<Dimension>(DimId::NoahsArk, 123u, root + "/ark", false, GenMode::Overworld,
                                           arkFlat({{BlockId::Bedrock, 1}, {BlockId::Dirt, 3}, {BlockId::Grass, 1}}));
    const ArkProgression::Site firstReturn = ProgressionLandmarks::locateArkReturn(*ark);
    CHECK(firstReturn.valid);
    const glm::ivec3 fr = firstReturn.pos;
    ark->generator().generateChunk(*ark->world.getOrCreateChunk(arkChunkOf(fr.x, fr.z)));
    // A player's block on the return spot must move the spot, not be replaced.
    ark->world.setBlock(fr.x, 65, fr.z, BlockId::BlockDiamond);
    const ArkProgression::Site movedReturn = ProgressionLandmarks::locateArkReturn(*ark);
    CHECK(movedReturn.valid);
    CHECK(movedReturn.pos != fr);
    CHECK(ark->world.getBlock(fr.x, 65, fr.z) == BlockId::BlockDiamond);
}

} // namespace

// The first helper unlocks s, creates root and writes the file at blocked; the later ones depend
// on this, so it has to run first.
void testArkProgression()
{
    selftest::describe("sixfold progression, durable offerings and retries");
    ArkState s;
    // A world number other than 0 marks the state as belonging to a campaign already begun in this
    // form.
    s.world = 123;
    s.gateway = {true, {96, 70, -96}};
    s.forge = {true, {64, 52, 64}};
    const ScratchFolder scratch("tevak2-progression-tests");
    // Not made here: the first progression file saved must make its own folder.
    const std::string root = scratch.path + "/tevak2-progression-tests-" + std::to_string(ArkProgression::newId());
    const std::string blocked = root + "/not-a-directory";
    arkStateAndFiles(s, root, blocked);
    auto world = std::make_unique<World>();
    arkTemplatesAndJournal(s, *world);
    arkInterruptedSaves(root, blocked);
    const auto buried = arkRecipesAndSites(root);
    arkNetworkAndReturn(root);
}

} // namespace tevak2
