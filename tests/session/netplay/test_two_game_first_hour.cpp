// A Survival guest's first hour on a dedicated host, in two game processes on
// loopback, through the guest's own input: it breaks logs by hand, picks up
// wool and leaves the host dropped, crafts planks, fibre and a table, places the table, opens it
// with the use button and makes sticks and a wooden pickaxe at it, digs stone
// with that (and makes cobble of the pebbles it gives), makes a stone pickaxe of the wooden one, a furnace, a chest and a bed, digs iron ore
// with the stone pickaxe, places the furnace and smelts the ore in it with a
// plank, places the chest and puts a stick in and takes it out, and places the
// bed. The host lays out the ground beside it, so that no walking or searching
// costs time. Nothing is refused, nothing set back, and the pack the host keeps
// for the guest is what the guest holds at the end.
//
// Runs only when TEVAK2_PROCESS_PLAY is set (and a display is there).

#include "support/ChildProcess.h"
#include "support/GameProcesses.h"
#include "support/LossyLink.h"
#include "support/PlayWindow.h"
#include "support/TempHome.h"
#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "inventory/Inventory.h"
#include "net/Client.h"
#include "net/Host.h"
#include "net/Socket.h"
#include "server/Args.h"
#include "session/Session.h"
#include "session/run/GameLoop.h"
#include "session/hud/HudPanels.h"
#include "session/state/GameState.h"
#include "settings/Settings.h"
#include "staging/StagedRuns.h"
#include "ui/InventoryScreen.h"
#include "world/ContainerStore.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tevak2 {
namespace {

constexpr double kFirstHourDeadline = 240.0; // seconds of wall time for the guest's whole hour
constexpr double kFirstHourStepDeadline = 60.0; // and for any one step of it

void firstHourSay(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::perror("first hour: write");
}

std::optional<std::string> firstHourHear(int fd, std::string& buffer)
{
    char c = 0;
    while (::read(fd, &c, 1) == 1) {
        if (c == '\n') {
            std::string line = buffer;
            buffer.clear();
            return line;
        }
        buffer.push_back(c);
    }
    return std::nullopt;
}

ItemId firstHourItem(const char* name)
{
    return ItemRegistry::fromResourceId(name);
}

// The row that makes `out` and shows ready to the player now (a stone pickaxe:
// the wooden one, cobble and fibre).
int firstHourRecipe(const Inventory& inv, bool atTable, const char* out)
{
    const ItemId made = firstHourItem(out);
    const std::vector<Recipe>& table = Crafting::recipes();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].out.id == made && Crafting::canCraft(table[i], inv, atTable, false))
            return static_cast<int>(i);
    return -1;
}

// Item counts written as "id:count id:count", nothing at zero.
std::string firstHourCounts(const std::map<uint16_t, uint32_t>& counts)
{
    std::string text;
    for (const auto& [id, n] : counts)
        if (n > 0)
            text += (text.empty() ? "" : " ") + ItemRegistry::resourceId(id) + ":" + std::to_string(n);
    return text;
}

std::string firstHourCarried(const Inventory& inv)
{
    std::map<uint16_t, uint32_t> counts;
    const auto add = [&counts](const ItemStack& st) {
        if (!st.empty())
            counts[st.id] += static_cast<uint32_t>(st.count);
    };
    // The slot numbers between the hotbar and the armour are the storage's first page.
    for (int i = 0; i < Inventory::kSlotCount; ++i)
        if (i < Inventory::STORAGE_BASE || i >= Inventory::ARMOR_BASE)
            add(inv.slot(i));
    for (const ItemStack& st : inv.storage())
        add(st);
    add(inv.booty());
    add(inv.compass());
    return firstHourCounts(counts);
}

// The ground the host lays by the guest's feet cell f: a stone floor two deep
// with room above it, logs in the ring round its head and feet, stone in the
// ring's corners, the ring over its head and three floor corners, iron ore
// over that; three wool, two leaves and the three whole stones a furnace takes
// (a wooden pickaxe breaks none whole) at its feet to pick up.
// All of it within a standing player's pick-up reach.
const std::vector<glm::ivec3> kFirstHourStone{
    {1, 0, 1},  {1, 1, 1},  {-1, 0, 1}, {-1, 1, 1},  {1, 0, -1},   {1, 1, -1},  {-1, 0, -1}, {-1, 1, -1},
    {1, 2, 0},  {-1, 2, 0}, {0, 2, 1},  {0, 2, -1},  {1, 2, 1},    {1, 2, -1},  {-1, 2, 1},  {-1, 2, -1},
    {1, -1, -1}, {-1, -1, 1}, {-1, -1, -1}};
constexpr glm::ivec3 kFirstHourOre{0, 3, 0}; // over the ring, out of its lines of sight
// Where the guest puts its furnace and its chest.
constexpr glm::ivec3 kFirstHourFurnace{1, 0, 0}, kFirstHourChest{-1, 0, 0};

void firstHourLayGround(Session& s, const glm::ivec3& f)
{
    Dimension& d = *currentDimension(s.world);
    const auto put = [&](const glm::ivec3& c, BlockId b) {
        d.world.setBlockWithState(c.x, c.y, c.z, b, 0);
        s.world.edits.recordBlockEdit(s.world.activeDim, c, b, 0, 0);
    };
    for (int dx = -4; dx <= 4; ++dx)
        for (int dz = -4; dz <= 4; ++dz)
            for (int dy = -2; dy <= 4; ++dy)
                put(f + glm::ivec3(dx, dy, dz), dy < 0 ? BlockId::Stone : BlockId::Air);
    for (const glm::ivec3& c : {glm::ivec3(1, 1, 0), glm::ivec3(-1, 1, 0), glm::ivec3(0, 1, 1), glm::ivec3(0, 1, -1),
                                glm::ivec3(1, 0, 0), glm::ivec3(-1, 0, 0)})
        put(f + c, BlockId::WoodOak);
    for (const glm::ivec3& c : kFirstHourStone)
        put(f + c, BlockId::Stone);
    put(f + kFirstHourOre, BlockId::IronOre);
    d.entities->spawnDrop(glm::vec3(f) + glm::vec3(0.5f, 0.2f, 0.5f), itemOfBlock(BlockId::Wool), 3);
    d.entities->spawnDrop(glm::vec3(f) + glm::vec3(0.5f, 0.2f, 0.5f), itemOfBlock(BlockId::LeavesOak), 2);
    d.entities->spawnDrop(glm::vec3(f) + glm::vec3(0.5f, 0.2f, 0.5f), itemOfBlock(BlockId::Stone), 3);
}

// The dedicated host: once the guest has stood two seconds, lays its ground
// and says where; on "pack" says the pack it keeps for the guest.
int runFirstHourHost(const std::filesystem::path& root, uint16_t port, int toGuest, int fromGuest)
{
    testsupport::playerHome(root, "host");
    Args args = testsupport::playWindowArgs(2);
    args.host = true;
    args.hostPort = port;
    args.dedicated = true;
    args.serverWorld = (root / "host" / "first-hour").string();
    args.serverSeed = 515151;
    double seenAt = -1.0;
    bool laid = false;
    uint8_t guest = 0;
    glm::ivec3 hostOver{0}, ground{0};
    std::string heard;
    const double startedAt = testsupport::processClock();
    LoopDriver driver;
    // It ends on the test's SIGTERM, as a dedicated host does (or its own, past its time).
    driver.afterFrame = [&](Session& s) {
        if (testsupport::processClock() - startedAt > kFirstHourDeadline + 60.0)
            std::raise(SIGTERM);
        if (!s.world.host || currentDimension(s.world) == nullptr)
            return;
        const std::optional<std::string> said = firstHourHear(fromGuest, heard);
        // The pack, then what the furnace and the chest keep.
        if (said && *said == "pack") {
            std::map<uint16_t, uint32_t> kept;
            for (const glm::ivec3& at : {ground + kFirstHourFurnace, ground + kFirstHourChest})
                if (const ContainerStore::Slots* slots = currentDimension(s.world)->containers.get(at))
                    for (size_t i = 0; i < 3; ++i)
                        if (!(*slots)[i].empty())
                            kept[(*slots)[i].id] += static_cast<uint32_t>((*slots)[i].count);
            firstHourSay(toGuest, "pack " + firstHourCounts(s.world.host->givenCounts(guest)) + " | " +
                                      firstHourCounts(kept));
        }
        for (const net::PlayerState& g : s.world.host->clientStates()) {
            // No creature wanders between the guest and what it aims at.
            if (Dimension* d = currentDimension(s.world); d != nullptr && d->entities)
                for (Entity& e : d->entities->mutableEntities())
                    if (e.type != EntityType::DroppedItem && glm::distance(e.pos, g.pos) < 12.0f)
                        e.alive = false;
            // The host's own body, where the guest arrived, out of its way: high over it.
            if (laid) {
                s.world.player.mode = GameMode::Creative;
                s.world.player.flying = true;
                s.world.player.pos = glm::vec3(hostOver);
                s.world.player.vel = glm::vec3(0.0f);
            }
            if (g.id == 0 || laid)
                continue;
            if (seenAt < 0.0)
                seenAt = s.world.now;
            if (s.world.now - seenAt < 2.0)
                continue;
            guest = g.id;
            const glm::ivec3 f(glm::floor(g.pos + glm::vec3(0.0f, 0.01f, 0.0f)));
            firstHourLayGround(s, f);
            hostOver = f + glm::ivec3(0, 40, 0);
            ground = f;
            laid = true;
            firstHourSay(toGuest, "ground " + std::to_string(f.x) + " " + std::to_string(f.y) + " " +
                                      std::to_string(f.z));
        }
    };
    return runGame(args, driver, stagedRuns());
}

struct FirstHour {
    int step = 0;
    bool begun = false;
    double stepAt = 0.0;
    int waited = 0; // frames in this step
    glm::ivec3 f{0};
    bool ground = false;
    std::string failed; // the step that ran out of time, and why
    std::string hostPack;
    std::string hostStores; // what the host's furnace and chest keep at the end
    std::string carried;
    bool tableOpened = false;
    int tableStep = 0;  // of the crafts at the table now
    double made = -1.0; // when a container step did its part
    bool takenBack = false;
    std::vector<std::string> chatRefusals;
    GameMode mode = GameMode::Creative;
};

void firstHourAim(Player& p, const glm::vec3& at)
{
    const glm::vec3 d = at - p.eyePos();
    p.camera.yaw = glm::degrees(std::atan2(d.z, d.x));
    p.camera.pitch = glm::degrees(std::asin(d.y / glm::length(d)));
    p.syncCamera();
}

BlockId firstHourBlock(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr ? d->world.getBlock(c.x, c.y, c.z) : BlockId::Air;
}

// The hand onto the hotbar slot that holds the item, as its number key does.
bool firstHourHold(Inventory& inv, ItemId item)
{
    for (int i = 0; i < Inventory::kHotbarSize; ++i)
        if (item == ITEM_NONE ? inv.slot(i).empty() : inv.slot(i).id == item && inv.slot(i).count > 0) {
            inv.selected = i;
            return true;
        }
    if (item == ITEM_NONE)
        return false;
    // Dragged onto the last hotbar slot from the backpack, as the screen does.
    for (int i = Inventory::kHotbarSize; i < Inventory::ARMOR_BASE; ++i)
        if (inv.slot(i).id == item && inv.slot(i).count > 0) {
            std::swap(inv.slot(i), inv.slot(Inventory::kHotbarSize - 1));
            inv.selected = Inventory::kHotbarSize - 1;
            return true;
        }
    for (size_t i = 0; i < inv.storage().size(); ++i)
        if (inv.storage()[i].id == item && inv.storage()[i].count > 0) {
            std::swap(inv.storageSlot(static_cast<int>(i)), inv.slot(Inventory::kHotbarSize - 1));
            inv.selected = Inventory::kHotbarSize - 1;
            return true;
        }
    return false;
}

// An empty hand: the start's toys would take the left button.
bool firstHourHoldNothing(Inventory& inv)
{
    return firstHourHold(inv, ITEM_NONE);
}

// Breaks whichever of the cells' `kind` the cross-hair finds first, holding
// mouse 1, until the item's count reaches `want`. True when done.
bool firstHourMine(Session& s, int waited, const std::vector<glm::ivec3>& cells, BlockId kind, ItemId item, int want)
{
    if (s.world.inventory.count(item) >= want)
        return true;
    for (const glm::ivec3& c : cells) {
        if (firstHourBlock(s, c) != kind)
            continue;
        firstHourAim(s.world.player, glm::vec3(c) + glm::vec3(0.5f));
        // Let go first: a press some screen or notice took stays taken until released.
        // Only one of the cells given (another may stand in the line of sight): not the floor it stands on.
        if (waited > 5 && s.play.hit.hit && firstHourBlock(s, s.play.hit.cell) == kind &&
            std::find(cells.begin(), cells.end(), s.play.hit.cell) != cells.end())
            s.input.scripted.mouse[0] = 1;
        break;
    }
    return false;
}

std::vector<glm::ivec3> firstHourCells(const glm::ivec3& f, const std::vector<glm::ivec3>& offsets)
{
    std::vector<glm::ivec3> cells;
    for (const glm::ivec3& o : offsets)
        cells.push_back(f + o);
    return cells;
}

// Opens the table with the use button and makes each row's item that many
// times, one craft a frame as clicks come; true once the screen closed again.
bool firstHourAtTable(Session& s, FirstHour& h, InventoryScreen& screen, Inventory& inv, const glm::vec3& tableAt,
            const std::vector<std::pair<const char*, int>>& crafts)
{
    firstHourHoldNothing(inv);
    firstHourAim(s.world.player, tableAt);
    if (h.waited == 1)
        h.tableStep = 0;
    if (h.waited == 10)
        s.input.scripted.mouse[1] = 1; // the use button on the table
    if (h.waited < 20 || h.tableStep < 0)
        return h.tableStep < 0 && h.waited > 40 && !screen.isOpen();
    if (!screen.isOpen())
        return false;
    h.tableOpened = true;
    int todo = h.tableStep;
    for (const auto& [out, times] : crafts) {
        if (todo < times) {
            screen.openConsoleCrafting(true);
            const int row = firstHourRecipe(inv, true, out);
            if (row < 0) {
                h.failed = std::string("nothing at the table makes ") + out + "; carrying " + firstHourCarried(inv);
                s.window->setShouldClose(true);
                return false;
            }
            screen.doCraft(row, false);
            ++h.tableStep;
            return false;
        }
        todo -= times;
    }
    screen.close();
    h.tableStep = -1;
    h.waited = 21;
    return false;
}

// The use button on a container until its screen shows the host's contents.
bool firstHourOpen(Session& s, FirstHour& h, const glm::vec3& at)
{
    firstHourHoldNothing(s.world.inventory);
    firstHourAim(s.world.player, at);
    const bool open = s.inventoryScreen->isOpen() && s.inventoryScreen->containerView();
    if (!open && h.waited % 120 == 10)
        s.input.scripted.mouse[1] = 1;
    return open && s.hostState.client.container.received;
}

void playFirstHour(Session& s, FirstHour& h, int fromHost, int toHost, std::string& heard, double startedAt)
{
    // The hour's time runs out on any screen: a guest whose host is gone sits at the menus.
    if (testsupport::processClock() - startedAt > kFirstHourDeadline) {
        if (h.failed.empty())
            h.failed = "step " + std::to_string(h.step) + " ran out of time (" +
                       (s.frame.client && s.frame.client->connected() ? "joined" : "not joined") + "); carrying " +
                       firstHourCarried(s.world.inventory);
        s.window->setShouldClose(true);
        return;
    }
    if (s.frame.gameState != GameState::Playing || !s.frame.client || !s.frame.client->connected())
        return;
    if (!h.begun) {
        h.begun = true;
        s.input.device = nullptr; // the scripted source from here on
        s.frame.noticeFlag = false;
        s.frame.hudPanels.trailCardShown = true;
        s.frame.hudPanels.trailCardStart = -1.0;
    }
    s.input.scripted.keys.fill(0);
    s.input.scripted.mouse.fill(0);
    Player& p = s.world.player;
    Inventory& inv = s.world.inventory;
    InventoryScreen& screen = *s.inventoryScreen;
    const glm::ivec3 f = h.f;
    const auto at = [&](int x, int y, int z) { return f + glm::ivec3(x, y, z); };
    const auto centre = [&](int x, int y, int z) { return glm::vec3(at(x, y, z)) + glm::vec3(0.5f); };
    const auto next = [&] {
        ++h.step;
        h.stepAt = s.world.now;
        h.waited = 0;
    };
    ++h.waited;
    const std::optional<std::string> line = firstHourHear(fromHost, heard);
    if (testsupport::processClock() - startedAt > kFirstHourDeadline || s.world.now - h.stepAt > kFirstHourStepDeadline) {
        h.failed = "step " + std::to_string(h.step) + " ran out of time; carrying " + firstHourCarried(inv);
        s.window->setShouldClose(true);
        return;
    }
    for (const std::string& t : s.chat.transcript())
        if ((t.find("refused") != std::string::npos || t.find("not accepted") != std::string::npos ||
             t.find("undone") != std::string::npos) &&
            std::find(h.chatRefusals.begin(), h.chatRefusals.end(), t) == h.chatRefusals.end())
            h.chatRefusals.push_back(t);
    const ItemId log = itemOfBlock(BlockId::WoodOak);
    const ItemId table = itemOfBlock(BlockId::CraftingTable);
    const ItemId planks = itemOfBlock(BlockId::Planks);
    const ItemId cobble = itemOfBlock(BlockId::Cobblestone);
    const ItemId ore = itemOfBlock(BlockId::IronOre);
    const ItemId ingot = items::IronIngot;
    switch (h.step) {
    case 0: // the host's ground
        if (line && std::sscanf(line->c_str(), "ground %d %d %d", &h.f.x, &h.f.y, &h.f.z) == 3) {
            h.mode = p.mode;
            next();
        }
        break;
    case 1: // the ground has come; stand in the middle of the cell
        if (firstHourBlock(s, at(1, 1, 0)) == BlockId::WoodOak && p.onGround) {
            p.pos = glm::vec3(f) + glm::vec3(0.5f, 0.0f, 0.5f);
            next();
        }
        break;
    case 2: // logs by hand, and the wool at its feet
        firstHourHoldNothing(inv);
        if (firstHourMine(s, h.waited, {at(1, 1, 0), at(-1, 1, 0), at(0, 1, 1), at(0, 1, -1), at(1, 0, 0), at(-1, 0, 0)},
                          BlockId::WoodOak, log, 6) &&
            inv.count(itemOfBlock(BlockId::Wool)) >= 3 && inv.count(itemOfBlock(BlockId::LeavesOak)) >= 2 &&
            inv.count(itemOfBlock(BlockId::Stone)) >= 3)
            next();
        break;
    case 3: // planks, fibre and a table, from the pack's own crafting
        if (h.waited == 2) {
            screen.openConsoleCrafting(false);
            screen.doCraft(firstHourRecipe(inv, false, "planks"), true);
            screen.doCraft(firstHourRecipe(inv, false, "fiber"), false);
            screen.doCraft(firstHourRecipe(inv, false, "crafting_table"), false);
        }
        if (h.waited == 10) {
            screen.close();
            next();
        }
        break;
    case 4: // the table onto the floor in front
        firstHourHold(inv, table);
        firstHourAim(p, centre(0, -1, 1));
        if (h.waited == 20)
            s.input.scripted.mouse[1] = 1;
        if (firstHourBlock(s, at(0, 0, 1)) == BlockId::CraftingTable && h.waited > 30)
            next();
        break;
    case 5: // at the table: sticks and a wooden pickaxe
        if (firstHourAtTable(s, h, screen, inv, centre(0, 0, 1), {{"stick", 2}, {"wooden_pickaxe", 1}}))
            next();
        break;
    case 6: // stone with the wooden pickaxe, and the pebbles it gives now and then made cobble
        firstHourHold(inv, firstHourItem("wooden_pickaxe"));
        if (inv.count(cobble) + inv.count(items::Pebble) / 4 < 6) {
            firstHourMine(s, h.waited, firstHourCells(f, kFirstHourStone), BlockId::Stone, cobble, 1 << 20);
            break;
        }
        if (inv.count(items::Pebble) >= 4) {
            screen.openConsoleCrafting(false);
            screen.doCraft(firstHourRecipe(inv, false, "cobblestone"), true);
            screen.close();
        }
        next();
        break;
    case 7: // at the table again: a stone pickaxe, a furnace, a chest and a bed
        if (firstHourAtTable(s, h, screen, inv, centre(0, 0, 1),
                   {{"stone_pickaxe", 1}, {"furnace", 1}, {"chest", 1}, {"bed", 1}}))
            next();
        break;
    case 8: // iron ore with the stone pickaxe
        firstHourHold(inv, firstHourItem("stone_pickaxe"));
        if (firstHourMine(s, h.waited, {at(kFirstHourOre.x, kFirstHourOre.y, kFirstHourOre.z)}, BlockId::IronOre, ore, 1))
            next();
        break;
    case 9: // the furnace onto the floor to the east, the chest to the west
    case 10: {
        const bool furnace = h.step == 9;
        const ItemId item = itemOfBlock(furnace ? BlockId::Furnace : BlockId::Chest);
        const glm::ivec3 cell = furnace ? kFirstHourFurnace : kFirstHourChest;
        firstHourHold(inv, item);
        firstHourAim(p, centre(cell.x, -1, cell.z));
        if (h.waited == 20)
            s.input.scripted.mouse[1] = 1;
        if (firstHourBlock(s, at(cell.x, 0, cell.z)) == blockOfItem(item) && h.waited > 30)
            next();
        break;
    }
    case 11: // the ore and a plank into the furnace
        if (firstHourOpen(s, h, centre(kFirstHourFurnace.x, 0, kFirstHourFurnace.z))) {
            ContainerStore::Slots& slots = *currentDimension(s.world)->containers.get(f + kFirstHourFurnace);
            slots[0] = ItemStack(ore, 1);
            slots[1] = ItemStack(planks, 1);
            inv.remove(ore, 1);
            inv.remove(planks, 1);
            next();
        }
        break;
    case 12: { // the ingot out once the host's furnace made it
        ContainerStore::Slots& slots = *currentDimension(s.world)->containers.get(f + kFirstHourFurnace);
        if (h.made < 0.0 && slots[2].id == ingot && slots[2].count == 1 && slots[0].empty()) {
            slots[2] = ItemStack();
            inv.addCollected(ingot, 1);
            h.made = s.world.now;
        }
        if (h.made >= 0.0 && s.world.now - h.made > 1.0)
            screen.close();
        if (h.made >= 0.0 && !screen.isOpen()) {
            h.made = -1.0;
            next();
        }
        break;
    }
    case 13: { // a stick into the chest, a moment, and out again
        if (h.made < 0.0 && firstHourOpen(s, h, centre(kFirstHourChest.x, 0, kFirstHourChest.z))) {
            currentDimension(s.world)->containers.get(f + kFirstHourChest)->at(0) = ItemStack(items::Stick, 1);
            inv.remove(items::Stick, 1);
            h.made = s.world.now;
        }
        ContainerStore::Slots* slots =
            h.made >= 0.0 ? currentDimension(s.world)->containers.get(f + kFirstHourChest) : nullptr;
        // Once, as a player takes back what it put in.
        if (slots != nullptr && !h.takenBack && s.world.now - h.made > 1.0 && (*slots)[0].id == items::Stick) {
            (*slots)[0] = ItemStack();
            inv.addCollected(items::Stick, 1);
            h.takenBack = true;
        }
        if (h.made >= 0.0 && s.world.now - h.made > 2.0)
            screen.close();
        if (h.made >= 0.0 && s.world.now - h.made > 2.0 && !screen.isOpen()) {
            h.made = -1.0;
            next();
        }
        break;
    }
    case 14: // the bed onto the floor to the north
        firstHourHold(inv, itemOfBlock(BlockId::Bed));
        firstHourAim(p, centre(0, -1, -1));
        if (h.waited == 20)
            s.input.scripted.mouse[1] = 1;
        // Both halves, and still both once the host has had time to refuse either.
        if (firstHourBlock(s, at(0, 0, -1)) == BlockId::Bed && firstHourBlock(s, at(0, 0, -2)) == BlockId::Bed &&
            s.world.now - h.stepAt > 3.0)
            next();
        break;
    case 15: // a moment for the last answers, then the host's pack against its own
        if (h.waited == 60)
            firstHourSay(toHost, "pack");
        if (line && line->rfind("pack", 0) == 0) {
            const std::string said = line->substr(std::min<size_t>(line->size(), 5));
            const size_t bar = said.find(" | ");
            h.hostPack = said.substr(0, bar);
            h.hostStores = bar == std::string::npos ? "?" : said.substr(bar + 3);
            h.carried = firstHourCarried(inv);
            s.window->setShouldClose(true);
        }
        break;
    default: break;
    }
}

// The guest's hour, straight to the host or through a spoiled line (a thread
// of this process carries the datagrams both ways).
void playFirstHourOver(const testsupport::LinkFaults* faults)
{
    testsupport::TempHome home("two-games-first-hour");
    const std::filesystem::path& root = home.dir();
    void (*oldPipe)(int) = std::signal(SIGPIPE, SIG_IGN);
    net::UdpSocket probe;
    const uint16_t port = probe.open(0, "") ? probe.localPort() : 0;
    probe.close();
    ASSERT_NE(port, 0);
    int toHost[2], toGuest[2];
    ASSERT_EQ(::pipe(toHost), 0);
    ASSERT_EQ(::pipe(toGuest), 0);
    const std::filesystem::path hostLog = root / "host.log";
    const pid_t host = ::fork();
    if (host == 0) {
        ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
        const int fd = ::open(hostLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            ::dup2(fd, 2);
        ::_exit(runFirstHourHost(root, port, toGuest[1], toHost[0]));
    }
    ASSERT_GT(host, 0);
    ::fcntl(toGuest[0], F_SETFL, O_NONBLOCK);
    for (int i = 0; i < 600 && testsupport::fileText(hostLog).find("hosting world") == std::string::npos; ++i)
        ::usleep(100000);
    testsupport::playerHome(root, "guest");
    Args args = testsupport::playWindowArgs(2);
    args.joinAddress = "127.0.0.1";
    args.joinPort = port;
    std::optional<testsupport::LossyLink> link;
    std::atomic<bool> carrying{true};
    std::thread carrier;
    if (faults != nullptr) {
        link.emplace(1511, *faults);
        ASSERT_TRUE(link->open(net::Address::resolve("127.0.0.1", port)));
        args.joinPort = link->port();
        carrier = std::thread([&] {
            while (carrying) {
                link->pump(testsupport::processClock());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    FirstHour h;
    std::string heard;
    const double startedAt = testsupport::processClock();
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) { playFirstHour(s, h, toGuest[0], toHost[1], heard, startedAt); };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ::kill(host, SIGTERM);
    if (carrier.joinable()) {
        carrying = false;
        carrier.join();
        std::printf("the line carried %u datagrams, dropped %u; the hour took %.0f s\n", link->carried, link->dropped,
                    testsupport::processClock() - startedAt);
    }
    const std::optional<int> waited = testsupport::waitForChild(host, std::chrono::seconds(60));
    if (!waited)
        ::kill(host, SIGKILL);
    std::signal(SIGPIPE, oldPipe);
    const std::string log = testsupport::fileText(hostLog);
    EXPECT_TRUE(h.failed.empty()) << h.failed << "\n" << log;
    EXPECT_EQ(h.mode, GameMode::Survival);
    EXPECT_TRUE(h.tableOpened) << "the use button opened the table";
    EXPECT_EQ(h.hostPack, h.carried) << "the host's pack is what the guest holds\n" << log;
    EXPECT_EQ(h.hostStores, "") << "the host's furnace and chest gave up what the guest took";
    for (const char* made : {"stone_pickaxe:1", "iron_ingot:1", "stick:6", "planks:1"})
        EXPECT_NE(h.carried.find(made), std::string::npos) << made << " in " << h.carried;
    for (const char* spent : {"wool:", "wooden_pickaxe:", "iron_ore:", "stone:"})
        EXPECT_EQ(h.carried.find(std::string(" ") + spent), std::string::npos) << spent << " spent: " << h.carried;
    for (const std::string& t : h.chatRefusals)
        ADD_FAILURE() << "the guest's chat: " << t;
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find("set back"), std::string::npos) << log;
    ::close(toHost[0]), ::close(toHost[1]), ::close(toGuest[0]), ::close(toGuest[1]);
}

TEST(TwoGameProcesses, ASurvivalGuestsFirstHourOfWoodToolsStoneIronAChestAndABedHasNothingRefused)
{
    if (std::getenv("TEVAK2_PROCESS_PLAY") == nullptr || std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    playFirstHourOver(nullptr);
}

// The same hour with one datagram in ten lost each way and 150 to 230 ms on
// every one: resends and late answers refuse nothing the guest was given,
// and a put into the furnace or the chest is neither lost nor counted twice
// by a state of the host sent before it judged the put.
TEST(TwoGameProcesses, ASurvivalGuestsFirstHourOverALossyLineHasNothingRefused)
{
    if (std::getenv("TEVAK2_PROCESS_PLAY") == nullptr || std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    const testsupport::LinkFaults lossy{1, 0, 0, 0, 0.15, 0.08, 0};
    playFirstHourOver(&lossy);
}

} // namespace
} // namespace tevak2
