// The joined-play rows of containers and machines, trades, mounts and vehicles,
// and the quest: each played alone and joined by the table in test_joined_play.cpp.

#include "JoinedPlayRows.h"

#include "game/sidemodes/Heist.h"
#include "world/dynamics/Weather.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>

namespace joinedplay {

// Containers and machines through their screen: a use opens it, the pointer
// moves stacks between its slots and the player's.

// A container block on the ground two cells ahead, holding the stacks in the
// host's world, as the host's own edits and containers.
Target containerAhead(JoinedPlayRig& rig, Session& s, BlockId block,
                      const std::vector<std::pair<int, ItemStack>>& stacks)
{
    Target t;
    t.cell = cellAhead(s);
    Session& h = rig.host();
    Dimension& d = *currentDimension(h.world);
    d.world.setBlockWithState(t.cell.x, t.cell.y, t.cell.z, block, 0);
    ContainerStore::Slots& slots = d.containers.at(t.cell);
    slots = ContainerStore::Slots{};
    for (const auto& [i, st] : stacks)
        slots[static_cast<size_t>(i)] = st;
    h.world.edits.recordBlockEdit(h.world.activeDim, t.cell, block, 0, 0);
    rig.passesUntil([&] { return currentDimension(rig.actor().world)->world.getBlock(t.cell.x, t.cell.y, t.cell.z) ==
                                 block; },
                    120);
    return t;
}

// A use on the block, then the screen's stack of the item to the first empty
// slot of the hotbar with two clicks of the pointer; the screen closes with
// Escape.
void moveOutOfContainer(JoinedPlayRig& rig, Session& s, const glm::ivec3& cell, ItemId item)
{
    JoinedPlayRig::hold(s, ItemStack{});
    JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(cell) + glm::vec3(0.5f));
    rig.passesUntil([&] { return s.play.hit.hit && s.play.hit.cell == cell; }, 60);
    rig.click(s, 1);
    const auto shown = [&] {
        return JoinedPlayRig::slotOnScreen(s, [&](const InventoryScreen::SlotView& v) {
            return v.region == InventoryScreen::RegContainer && v.st->count > 0 && v.st->id == item;
        });
    };
    // A joined game shows the slots once the host has sent what is in them; a
    // machine's product shows once it is made.
    if (!rig.passesUntil([&] { return s.inventoryScreen->isOpen() && shown().has_value(); }, 240)) {
        ADD_FAILURE() << "the container's screen shows nothing to take";
        rig.press(s, kKeyEscape);
        return;
    }
    ItemStack* const target = &s.world.inventory.slot(s.world.inventory.selectedHotbar());
    rig.pointAt(s, *shown());
    rig.passes(2);
    rig.click(s, 0);
    rig.passes(3);
    const std::optional<glm::vec2> to =
        JoinedPlayRig::slotOnScreen(s, [target](const InventoryScreen::SlotView& v) { return v.st == target; });
    if (to) {
        rig.pointAt(s, *to);
        rig.passes(2);
        rig.click(s, 0);
        rig.passes(3);
    }
    rig.press(s, kKeyEscape);
    rig.passes(20); // the last contents reach the host
}

std::string containerAndCarried(Session& viewer, const glm::ivec3& cell, ItemId item, const Session* carrier)
{
    const Dimension* d = currentDimension(viewer.world);
    const ContainerStore::Slots* slots = d != nullptr ? d->containers.get(cell) : nullptr;
    int inside = 0;
    for (size_t i = 0; slots != nullptr && i < slots->size(); ++i)
        inside += (*slots)[i].id == item ? (*slots)[i].count : 0;
    std::string out = std::to_string(inside) + " inside";
    if (carrier != nullptr)
        out += "; " + std::to_string(carrier->world.inventory.count(item)) + " carried";
    return out;
}

Row chestTaken()
{
    return Row{"diamonds taken out of a chest through its screen",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   return containerAhead(rig, s, BlockId::Chest, {{4, ItemStack(items::Diamond, 3)}});
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) { moveOutOfContainer(rig, s, t.cell, items::Diamond); },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   return containerAndCarried(rig.host(), t.cell, items::Diamond, &s);
               },
               "0 inside; 3 carried",
               [](JoinedPlayRig& rig, Target& t) {
                   rig.passes(20);
                   return containerAndCarried(rig.witness(), t.cell, items::Diamond, nullptr);
               },
               "0 inside",
               ""};
}

// Ore and coal in a furnace about to finish its ingot: the host smelts it while
// the screen is open, and the ingot comes out through the screen.
Row furnaceIngot()
{
    return Row{"an ingot smelted while the furnace's screen is open is taken out",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   ItemStack progress;
                   MachineSlots::setState(progress, Furnace::cookTicks(BlockId::Furnace) - 20);
                   return containerAhead(rig, s, BlockId::Furnace,
                                         {{0, ItemStack(MachineRecipeBook::unsmelt(items::IronIngot), 1)},
                                          {1, ItemStack(items::Coal, 1)},
                                          {5, progress}});
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) { moveOutOfContainer(rig, s, t.cell, items::IronIngot); },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const ItemId ore = MachineRecipeBook::unsmelt(items::IronIngot);
                   return containerAndCarried(rig.host(), t.cell, items::IronIngot, &s) + "; ore " +
                          containerAndCarried(rig.host(), t.cell, ore, &s);
               },
               "0 inside; 1 carried; ore 0 inside; 0 carried",
               [](JoinedPlayRig& rig, Target& t) {
                   rig.passes(20);
                   return containerAndCarried(rig.witness(), t.cell, items::IronIngot, nullptr);
               },
               "0 inside",
               ""};
}

// The trade screen's first offer taken with the pointer: a trade is between
// the trader and the player's own inventory, and a guest's pack on the host
// moves with it. The game opens the screen from its start option only (a
// villager does not live in a world), so the row opens it as that option does.
Row villagerTrade()
{
    return Row{"the trade screen's first offer is taken with the pointer",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   const TradeOffer o = VillagerTradeScreen::offer(0);
                   JoinedPlayRig::hold(s, ItemStack{});
                   s.world.inventory.add(o.cost, o.costCount + 1);
                   rig.handOver(s, ItemStack(o.cost, o.costCount + 1));
                   // What the host counts before, as earlier rows left it.
                   if (s.frame.client) {
                       const net::Host& h = *rig.host().world.host;
                       t.id = h.givenCount(s.frame.client->myId(), o.reward);
                       t.other = h.givenCount(s.frame.client->myId(), o.cost);
                   }
                   rig.passes(12);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   s.play.screens.trade.open(0x54524144, 34, 428);
                   rig.passes(2);
                   // The middle of the first offer's row, on a screen 720 high
                   // and as wide as the game's (1280 without a window).
                   rig.pointAt(s, {640.0f, (720.0f - 424.0f) / 2.0f + 106.0f + 27.0f});
                   rig.passes(2);
                   rig.click(s, 0);
                   rig.passes(3);
                   rig.press(s, kKeyEscape);
                   rig.passes(3);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const TradeOffer o = VillagerTradeScreen::offer(0);
                   rig.passes(10);
                   std::string pack;
                   if (s.frame.client) {
                       // The host's pack moved as the guest's inventory did.
                       const net::Host& h = *rig.host().world.host;
                       const uint8_t me = s.frame.client->myId();
                       const int64_t got = static_cast<int64_t>(h.givenCount(me, o.reward)) - t.id;
                       const int64_t paid = static_cast<int64_t>(t.other) - h.givenCount(me, o.cost);
                       if (got != s.world.inventory.count(o.reward) ||
                           paid != o.costCount + 1 - s.world.inventory.count(o.cost))
                           pack = ", the host counts " + std::to_string(got) + " got, " + std::to_string(paid) +
                                  " paid";
                   }
                   return std::to_string(s.world.inventory.count(o.reward)) + " got, " +
                          std::to_string(s.world.inventory.count(o.cost)) + " left" +
                          (s.play.screens.trade.isOpen() ? ", still open" : "") + pack;
               },
               std::to_string(VillagerTradeScreen::offer(0).rewardCount) + " got, 1 left",
               nullptr,
               "",
               ""};
}

// A donkey tamed by the player, ridden with an empty hand: a guest's ride is
// the host's to give, and the host gives it for a mount of its own.
Row donkeyRide()
{
    return Row{"an empty hand on a tamed donkey rides it",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t = mobInFront(rig, s, EntityType::Donkey, 2.5f);
                   Entity& donkey = *rig.hostEntity(t.id);
                   donkey.tamed = true;
                   donkey.ownerPlayer = playerIdOf(s);
                   rig.passes(6);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   useOn(rig, s, t.id, ItemStack{});
                   rig.passes(20);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   // A guest's game rides the host's mount it was given; the
                   // host keeps who rides what.
                   const auto onIt = [&] {
                       if (!s.frame.client)
                           return s.world.player.riding && rig.hostEntity(t.id) != nullptr && rig.hostEntity(t.id)->ridden;
                       const auto& rides = rig.host().world.hostPlayers.rides;
                       const auto it = rides.find(playerIdOf(s));
                       return s.hostState.client.ridden == t.id && it != rides.end() && it->second.netId == t.id;
                   };
                   const bool rode = onIt();
                   // Off again with a sneak, so the rows after it walk.
                   rig.holdKey(s, kKeyLeftShift, true);
                   rig.passes(20);
                   rig.holdKey(s, kKeyLeftShift, false);
                   rig.passes(10);
                   return std::string(rode ? "ridden" : "not ridden") + (onIt() ? ", still on" : "");
               },
               "ridden",
               nullptr,
               "",
               ""};
}

// The bus placed from the hand on the ground ahead, then boarded with a use
// beside it, and left again with the inventory key.
Row busPlacedAndBoarded()
{
    return Row{"the bus placed from the hand is boarded and driven by the player",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   rig.host().world.bus = BusDriveState{}; // the world's one bus, not yet placed
                   // No table gives the bus's item: a guest holds one the host gave it.
                   if (s.frame.client != nullptr)
                       rig.host().world.host->noteItemGiven(playerIdOf(s), items::DovUreziviBus, 1);
                   JoinedPlayRig::hold(s, ItemStack(items::DovUreziviBus, 1));
                   rig.passes(12);
                   Target t;
                   t.cell = cellAhead(s);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f, 0.02f, 0.5f));
                   rig.passes(4);
                   rig.click(s, 1);
                   rig.passes(40);
                   rig.click(s, 1);
                   rig.passes(40);
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   const BusDriveState& bus = rig.host().world.bus;
                   std::string out = std::string(bus.active ? "placed" : "not placed") +
                                     (bus.driver == playerIdOf(s) ? ", driven by the player" : ", not driven by the player") +
                                     (s.world.bus.driving ? "" : ", its game does not drive") + "; " +
                                     std::to_string(s.world.inventory.count(items::DovUreziviBus)) + " in hand";
                   rig.press(s, 69); // E: out of the bus
                   rig.passes(30);
                   if (s.world.bus.driving)
                       out += "; still aboard";
                   rig.host().world.bus = BusDriveState{};
                   rig.passes(12);
                   return out;
               },
               "placed, driven by the player; 0 in hand",
               nullptr,
               "",
               ""};
}

// A parked car ahead of the player, entered with the use key, driven on with
// the forward key and left with the inventory key: the host owns the car, and
// the witness sees it go with the player at its wheel.
struct CarDrive {
    std::string underWay; // what each game showed while the player drove
    std::string read;     // what the player read getting in and out, when amiss
};

const Car* carOf(Session& s, uint32_t id)
{
    for (const Car& c : s.world.cars)
        if (static_cast<uint32_t>(c.id) == id)
            return &c;
    return nullptr;
}

std::optional<glm::vec3> playerSeenBy(Session& viewer, uint8_t id)
{
    for (const net::RemotePlayer& p : viewer.frame.client->remotePlayers)
        if (p.id == id)
            return p.pos;
    return std::nullopt;
}

std::string carUnderWay(JoinedPlayRig& rig, Session& s, uint32_t id, const glm::vec3& start)
{
    const Car* car = carOf(rig.host(), id);
    const Car* own = carOf(s, id);
    const Car* watched = carOf(rig.witness(), id);
    if (car == nullptr)
        return "no car on the host";
    std::string out = glm::distance(car->pos, start) > 2.0f ? "on the move" : "standing";
    out += car->driver == playerIdOf(s) ? ", the player at the wheel" : ", another at the wheel";
    if (s.vehicleSeat.drivenCar < 0 || own == nullptr || glm::distance(own->pos, car->pos) > 1.5f)
        out += ", not driven in the player's game";
    const std::optional<glm::vec3> body = playerSeenBy(rig.witness(), playerIdOf(s));
    if (watched == nullptr || watched->driver != playerIdOf(s) || glm::distance(watched->pos, car->pos) > 1.5f)
        out += ", not where the witness sees it";
    else if (!body || glm::distance(*body, car->pos) > 2.0f)
        out += ", the witness sees the car empty";
    return out;
}

// The dealership stands with its display case a step north of the player, its
// showroom empty, in the player's world and, joined, in the host's.
void dealershipBeside(Session& s, bool found)
{
    WorldStepState& st = s.world.worldState;
    const Dimension& over = *s.world.dimensions[0];
    st.dealershipGenerator = &over.generator();
    st.dealershipSeed = over.generator().seed();
    st.dealershipFound = found;
    const glm::ivec3 feet(glm::floor(s.world.player.pos));
    st.dealershipSite = feet - glm::ivec3(0, 0, 6); // its case stands 5.5 north of the site
    s.world.level.dealershipCarsTaken = 0x1F;
    s.world.level.dealershipShotgunTaken = false;
    s.world.level.nightmareLocked = false;
}

// A use beside the case opens the security notice; taking it anyway puts the
// gun, loaded, and its shells into the hands. A joined game asks the host,
// which gives them and counts them as given.
Row shotgunFromItsCase()
{
    auto mark = std::make_shared<size_t>(0);
    return Row{"the dealership's shotgun is taken from its display case",
               true,
               [mark](JoinedPlayRig& rig, Session& s) {
                   *mark = s.chat.transcript().size();
                   dealershipBeside(s, true);
                   if (&s != &rig.host())
                       dealershipBeside(rig.host(), true);
                   JoinedPlayRig::hold(s, ItemStack{});
                   Target t;
                   t.before = static_cast<float>(rig.host().world.level.difficulty);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   rig.click(s, 1);
                   rig.passesUntil([&] { return s.play.screens.heist.pending; }, 30);
                   rig.press(s, 89); // Y: take it anyway
                   rig.passesUntil([&] { return s.world.inventory.count(items::Shotgun) > 0; }, 120);
                   rig.passes(4);
               },
               [mark](JoinedPlayRig& rig, Session& s, Target& t) {
                   Session& h = rig.host();
                   std::string out = std::to_string(s.world.inventory.count(items::Shotgun)) + " shotgun, " +
                                     std::to_string(s.world.inventory.count(items::ShotgunShell)) + " shells, " +
                                     std::to_string(s.world.worldState.shotgun.shells) + " loaded";
                   out += s.world.level.dealershipShotgunTaken ? "; the case empty here" : "; the case full here";
                   out += h.world.level.dealershipShotgunTaken ? " and on the host" : " but not on the host";
                   if (&s != &h && !h.world.host->gaveItem(playerIdOf(s), items::Shotgun))
                       out += ", the gun not counted as given";
                   // The gun out of its case locks the world; the one who took it reads so.
                   const std::vector<std::string> lines = JoinedPlayRig::linesSince(s, *mark);
                   const bool told = std::find(lines.begin(), lines.end(), heistLockMessage(HeistTarget::Shotgun)) != lines.end();
                   out += told ? "; the lock read" : "; the lock not read";
                   for (Session* each : {&s, &h}) {
                       dealershipBeside(*each, false);
                       each->world.level.difficulty = static_cast<int32_t>(t.before);
                       each->world.player.difficulty = static_cast<Difficulty>(static_cast<int32_t>(t.before));
                   }
                   return out;
               },
               "1 shotgun, 12 shells, 5 loaded; the case empty here and on the host; the lock read",
               nullptr,
               "",
               "[SHOTGUN] Loaded. LMB fires, R reloads, RMB shoulders it."};
}

Row carDriven()
{
    constexpr uint32_t kCarId = 256; // the dealership's first slot, taken before
    auto drive = std::make_shared<CarDrive>();
    return Row{"a parked car is entered, driven on and left",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   rig.host().world.cars.clear();
                   Car car;
                   car.id = kCarId;
                   car.pos = s.world.player.pos + glm::vec3(0.0f, 0.0f, -3.0f);
                   car.yaw = -90.0f; // heading away from everyone, along -z
                   rig.host().world.cars.push_back(car);
                   JoinedPlayRig::hold(s, ItemStack{});
                   rig.passesUntil([&] { return carOf(s, kCarId) != nullptr && carOf(rig.witness(), kCarId) != nullptr; },
                                   60);
                   Target t;
                   t.id = kCarId;
                   t.cell = glm::ivec3(glm::floor(car.pos));
                   return t;
               },
               [drive](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::standAt(s, s.world.player.pos, s.world.player.pos + glm::vec3(0.0f, 1.0f, -3.0f));
                   rig.passes(2);
                   const size_t mark = s.chat.transcript().size();
                   rig.click(s, 1);
                   rig.passesUntil([&] { return s.vehicleSeat.drivenCar >= 0; }, 60);
                   rig.holdKey(s, 87, true); // W
                   rig.passes(60);
                   rig.holdKey(s, 87, false);
                   rig.passes(6);
                   drive->underWay = carUnderWay(rig, s, t.id, glm::vec3(t.cell) + glm::vec3(0.5f, 0.0f, 0.5f));
                   rig.passes(40);
                   rig.press(s, 69); // E: out of the car
                   rig.passes(30);
                   const std::vector<std::string> lines = JoinedPlayRig::linesSince(s, mark);
                   const auto told = std::count_if(lines.begin(), lines.end(),
                                                   [](const std::string& l) { return l.rfind("[CAR] ", 0) == 0; });
                   drive->read = told == 1 ? "" : ", told " + std::to_string(told) + " times it got in";
                   if (std::find(lines.begin(), lines.end(), "[VEHICLE] The host rejected that request.") != lines.end())
                       drive->read += ", a refusal read";
               },
               [drive](JoinedPlayRig& rig, Session& s, Target& t) {
                   const Car* car = carOf(rig.host(), t.id);
                   std::string out = drive->underWay + "; ";
                   if (car == nullptr)
                       return out + "gone";
                   out += (car->driver == kNoDriver ? "left" : "still driven") + drive->read;
                   if (s.vehicleSeat.drivenCar >= 0 || s.world.player.inVehicle)
                       out += ", the player still seated";
                   else if (glm::distance(s.world.player.pos, car->pos) > 3.5f)
                       out += ", the player far from it";
                   return out;
               },
               "on the move, the player at the wheel; left",
               [](JoinedPlayRig& rig, Target& t) {
                   rig.passes(12);
                   const Car* watched = carOf(rig.witness(), t.id);
                   const Car* car = carOf(rig.host(), t.id);
                   std::string out = watched == nullptr ? "no car" : watched->driver == kNoDriver ? "parked" : "driven";
                   if (watched != nullptr && car != nullptr && glm::distance(watched->pos, car->pos) > 0.5f)
                       out += " elsewhere";
                   rig.host().world.cars.clear();
                   rig.passes(12);
                   return out;
               },
               "parked",
               std::string("[CAR] ") + carModelName(0) +
                   " - W/S drive, A/D steer, CTRL nitro, SHIFT handbrake, C camera, R radio, E exit."};
}

// A Jade machine's input taken back out through its screen.
Row jadeMachineInput()
{
    constexpr auto kExtractor = static_cast<BlockId>(264); // a one-block processor
    return Row{"a Jade machine's input is taken back out through its screen",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   return containerAhead(rig, s, kExtractor, {{0, ItemStack(items::Diamond, 2)}});
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) { moveOutOfContainer(rig, s, t.cell, items::Diamond); },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   return containerAndCarried(rig.host(), t.cell, items::Diamond, &s);
               },
               "0 inside; 2 carried",
               // The host tells what its machines change and what a guest
               // changed; the host's own screen is read again when opened.
               nullptr,
               "",
               ""};
}

// Winter's quest, in the underwater village of the overworld

constexpr glm::ivec3 kCoral{-12, -5, 1};        // the second clue, from the village's plaza
constexpr glm::vec3 kPetHome{3.5f, 0.1f, 3.5f}; // where a reunited pet is put
// The flooded route down from the lit shaft, corner by corner; the walls
// around it are solid, and the host lets nobody through them.
constexpr glm::ivec3 kRoute[] = {{0, 1, 8},    {0, -6, 8},   {-10, -6, 8}, {-10, -6, 1}, {-10, -6, -2},
                                 {-10, -9, -2}, {-1, -9, -2}, {-1, -9, -8}, {-1, -9, -10}};
constexpr int kBesideCoral = 3; // the corners of the route where a stop is made
constexpr int kBesidePet = 8;

glm::vec3 routeFeet(const glm::ivec3& v, int corner)
{
    return glm::vec3(v + kRoute[corner]) + glm::vec3(0.5f, 0.0f, 0.5f);
}

// Down the route to a corner, or back up it to the shaft.
void swimRoute(JoinedPlayRig& rig, Session& s, const glm::ivec3& v, int to, bool back)
{
    if (!back)
        for (int i = 0; i <= to; ++i)
            rig.walkTo(s, routeFeet(v, i), routeFeet(v, i) + glm::vec3(0.0f, 1.6f, 0.0f));
    else
        for (int i = to; i >= 0; --i)
            rig.walkTo(s, routeFeet(v, i), routeFeet(v, i) + glm::vec3(0.0f, 1.6f, 0.0f));
}

glm::ivec3 questVillage(JoinedPlayRig& rig)
{
    const auto& v = rig.host().world.level.winterQuest.village;
    return {v[0], v[1], v[2]};
}

// The quest at a stage of the village, as every game in the session knows it.
void questAt(JoinedPlayRig& rig, uint8_t stage, const glm::ivec3& v)
{
    rig.host().world.level.winterQuest = WinterQuest::State{static_cast<WinterQuest::Stage>(stage), {v.x, v.y, v.z}};
    rig.passes(20);
}

std::string questOnHost(JoinedPlayRig& rig, Session&, Target& t)
{
    std::string out = "stage " + std::to_string(static_cast<int>(rig.host().world.level.winterQuest.stage));
    if (t.id != 0) {
        const Entity* pet = rig.hostEntity(t.id);
        out += pet != nullptr && (pet->variant & WinterQuest::kPetLost) == 0 ? ", Ribbon home" : ", Ribbon lost";
    }
    return out;
}

std::string petSeenAtHome(JoinedPlayRig& rig, Target& t)
{
    rig.passes(20);
    const std::optional<Entity> pet = seenBy(rig, rig.witness(), t.id);
    const glm::vec3 home = glm::vec3(questVillage(rig)) + kPetHome;
    // At home it strolls about; the lost spot in the shrine lies 15 blocks off.
    return pet && glm::distance(pet->pos, home) < 8.0f ? "Ribbon home" : "Ribbon lost";
}

Row petRescue(const glm::ivec3& v)
{
    return Row{"the lost pet found in the shrine goes home",
               true,
               [v](JoinedPlayRig& rig, Session&) {
                   Target t;
                   t.id = WinterQuest::ensureRibbon(rig.hostEntities(), v).netId;
                   questAt(rig, 3, v);
                   return t;
               },
               [v](JoinedPlayRig& rig, Session& s, Target& t) {
                   const glm::vec3 feet = routeFeet(v, kBesidePet);
                   swimRoute(rig, s, v, kBesidePet, false);
                   for (int i = 0; i < 3; ++i) {
                       const std::optional<Entity> pet = seenBy(rig, s, t.id);
                       if (!pet || (pet->variant & WinterQuest::kPetLost) == 0)
                           break;
                       JoinedPlayRig::standAt(s, feet, centreOf(*pet));
                       rig.passes(4);
                       rig.click(s, 1);
                       rig.passes(20);
                   }
                   swimRoute(rig, s, v, kBesidePet, true);
               },
               questOnHost,
               "stage 4, Ribbon home",
               petSeenAtHome,
               "Ribbon home",
               "[RIBBON] She takes the way home. Follow the lights back and tell Winter she is safe."};
}

Row coralClue(const glm::ivec3& v)
{
    return Row{"the coral clue moves the trail on",
               true,
               [v](JoinedPlayRig& rig, Session&) {
                   questAt(rig, 2, v);
                   return Target{};
               },
               [v](JoinedPlayRig& rig, Session& s, Target&) {
                   const glm::vec3 feet = routeFeet(v, kBesideCoral);
                   const glm::vec3 coral = glm::vec3(v + kCoral) + glm::vec3(0.5f);
                   swimRoute(rig, s, v, kBesideCoral, false);
                   rig.passes(4);
                   JoinedPlayRig::standAt(s, feet, coral);
                   rig.click(s, 1);
                   rig.passes(20);
                   swimRoute(rig, s, v, kBesideCoral, true);
               },
               questOnHost,
               "stage 3",
               nullptr,
               "",
               "[TRAIL] Tiny pawprints circle the coral. Dive here, turn east, then north. Ribbon is hiding in the "
               "shrine."};
}

// The ground two cells ahead of the player as it was before any row changed it:
// the block under the player's feet, with air above.
void restoreGroundAhead(JoinedPlayRig& rig, const Session& player)
{
    Session& h = rig.host();
    Dimension& d = *currentDimension(h.world);
    const glm::ivec3 feet(glm::floor(player.world.player.pos));
    const BlockId ground = d.world.getBlock(feet.x, feet.y - 1, feet.z);
    for (int dy = -1; dy <= 1; ++dy) {
        const glm::ivec3 c = feet + glm::ivec3(0, dy, -2);
        const BlockId b = dy < 0 ? ground : BlockId::Air;
        d.world.setBlockWithState(c.x, c.y, c.z, b, 0);
        h.world.edits.recordBlockEdit(h.world.activeDim, c, b, 0, 0);
    }
}

// The shovel's path takes the plant rooted on the grass with it.
Row shovelPath()
{
    return Row{"a shovel makes a path of the grass, and the flower on it goes",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   // A grass block standing on the ground, its side facing the player.
                   Target t;
                   t.cell = glm::ivec3(glm::floor(s.world.player.pos)) + glm::ivec3(0, 0, -2);
                   Session& h = rig.host();
                   Dimension& d = *currentDimension(h.world);
                   for (const auto& [c, b] : {std::pair{t.cell, BlockId::Grass},
                                              std::pair{t.cell + glm::ivec3(0, 1, 0), BlockId::Flower}}) {
                       d.world.setBlockWithState(c.x, c.y, c.z, b, 0);
                       h.world.edits.recordBlockEdit(h.world.activeDim, c, b, 0, 0);
                   }
                   rig.passesUntil([&] { return blockSeenBy(rig.actor(), t.cell) == "grass"; }, 60);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(items::IronShovel, 1));
                   rig.handOver(s, ItemStack(items::IronShovel, 1));
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f, 0.5f, 1.0f));
                   rig.passesUntil([&] { return s.play.hit.hit && s.play.hit.cell == t.cell; }, 60);
                   rig.click(s, 1);
                   rig.passes(30);
               },
               [](JoinedPlayRig& rig, Session&, Target& t) {
                   const Dimension* d = currentDimension(rig.host().world);
                   const glm::ivec3 a = t.cell + glm::ivec3(0, 1, 0);
                   return blockSeenBy(rig.host(), t.cell) +
                          (d->world.getBlock(a.x, a.y, a.z) == BlockId::Air ? ", nothing above" : ", a plant above");
               },
               "dirt path, nothing above",
               [](JoinedPlayRig& rig, Target& t) { return blockSeenBy(rig.witness(), t.cell); },
               "dirt path",
               ""};
}


// Experience orbs of the host's world drift to the nearest living player and
// are its experience, a guest's as the host's own.

// Who of the three gained experience since the marks, and how much; the
// player's hand keeps the Foxblade sword, which a kill would set alight.
std::string orbTaken(JoinedPlayRig& rig, Session& player, uint32_t orb, const std::shared_ptr<std::array<int32_t, 3>>& xp)
{
    Session* const games[3] = {&rig.host(), &rig.actor(), &rig.witness()};
    const auto gained = [&](int i) { return games[i]->world.player.xp - (*xp)[static_cast<size_t>(i)]; };
    rig.passesUntil([&] { return gone(rig, orb) && (gained(0) > 0 || gained(1) > 0 || gained(2) > 0); }, 240);
    rig.passes(6); // a second taker's grant would be on its way too
    std::ostringstream out;
    if (!gone(rig, orb))
        out << "lying there";
    for (int i = 0; i < 3; ++i) {
        if (gained(i) == 0)
            continue;
        out << (out.tellp() > 0 ? "; " : "") << (games[i] == &player ? "the player" : i == 0 ? "the host" : "another")
            << " +" << gained(i) << " xp";
    }
    if (player.world.player.hasEffect(EffectType::Foxfire))
        out << "; foxfire";
    return out.str();
}

// The players stand as the row has them, then the orb pops out at `offset`
// from the player, worth 7.
Row orbRow(const char* what, bool alone, glm::vec3 offset, std::function<void(JoinedPlayRig&, Session&)> place,
           std::string expect)
{
    auto xp = std::make_shared<std::array<int32_t, 3>>();
    return Row{what, alone,
               [xp, offset, place](JoinedPlayRig& rig, Session& s) {
                   place(rig, s);
                   JoinedPlayRig::hold(s, ItemStack(items::FoxbladeSword, 1));
                   rig.passes(10); // the host has them where they stand
                   Session* const games[3] = {&rig.host(), &rig.actor(), &rig.witness()};
                   for (size_t i = 0; i < 3; ++i)
                       (*xp)[i] = games[i]->world.player.xp;
                   rig.hostEntities().spawnXp(s.world.player.pos + offset, 7);
                   rig.hostEntities().flushPending();
                   Target t;
                   t.id = rig.hostEntities().entities().back().netId;
                   return t;
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(2); },
               [xp](JoinedPlayRig& rig, Session& s, Target& t) { return orbTaken(rig, s, t.id, xp); },
               std::move(expect),
               [](JoinedPlayRig& rig, Target& t) {
                   rig.passes(12);
                   return JoinedPlayRig::mirrorIndex(rig.witness(), t.id) >= 0 ? std::string("there") : "gone";
               },
               "gone",
               ""};
}

// A magnet in hand takes up a stack lying further off than a bare hand reaches.
Row magnetReach()
{
    return Row{"a magnet in hand takes up a stack lying three blocks off", true,
               [](JoinedPlayRig& rig, Session& s) {
                   const glm::vec3 off = &s == &rig.host() ? glm::vec3(0.0f, 0.0f, 8.0f) : glm::vec3(8.0f, 0.0f, 0.0f);
                   const glm::vec3 to = s.world.player.pos + off;
                   rig.walkTo(s, to, to + glm::vec3(0.0f, 1.6f, -4.0f));
                   JoinedPlayRig::hold(s, ItemStack(items::MagnetRod, 1));
                   rig.handOver(s, ItemStack(items::MagnetRod, 1)); // its reach counts from the pack
                   rig.passes(10); // the host has it where it stands, with the magnet
                   rig.hostEntities().spawnDrop(s.world.player.pos + glm::vec3(2.8f, 0.3f, 0.0f),
                                                static_cast<ItemId>(BlockId::Cobblestone), 4);
                   rig.hostEntities().flushPending();
                   Target t;
                   t.id = rig.hostEntities().entities().back().netId;
                   return t;
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(2); },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const auto cobble = static_cast<ItemId>(BlockId::Cobblestone);
                   rig.passesUntil([&] { return gone(rig, t.id) && s.world.inventory.count(cobble) > 0; }, 120);
                   return std::string(gone(rig, t.id) ? "taken" : "lying there") + ", " +
                          std::to_string(s.world.inventory.count(cobble)) + " held";
               },
               "taken, 4 held",
               nullptr,
               "",
               ""};
}

std::vector<Row> orbRows()
{
    return {
        // Eight blocks off the others (the host north, a guest east), an orb
        // before the player.
        orbRow("an experience orb before the player drifts to it and is its experience", true,
               glm::vec3(0.0f, 0.6f, -1.8f),
               [](JoinedPlayRig& rig, Session& s) {
                   const glm::vec3 off = &s == &rig.host() ? glm::vec3(0.0f, 0.0f, 8.0f) : glm::vec3(8.0f, 0.0f, 0.0f);
                   const glm::vec3 to = s.world.player.pos + off;
                   rig.walkTo(s, to, to + glm::vec3(0.0f, 1.6f, -4.0f));
               },
               "the player +7 xp"),
        // The host a block to the player's west: the orb, 3.3 from the host's
        // eyes and 2.5 from the player's, is the nearer player's.
        orbRow("an experience orb nearer a joined player than the host drifts to the joined player", false,
               glm::vec3(2.0f, 0.6f, -1.0f),
               [](JoinedPlayRig& rig, Session& s) {
                   const glm::vec3 to = s.world.player.pos - glm::vec3(1.0f, 0.0f, 0.0f);
                   rig.walkTo(rig.host(), to, to + glm::vec3(0.0f, 1.6f, -4.0f));
               },
               "the player +7 xp"),
    };
}

namespace {

// A weather clock whose next draws are all at least `floor` (or, with
// below, whose first one is under it), searched from `from`.
uint32_t weatherDraws(uint32_t from, float floor, bool below)
{
    for (uint32_t state = from;; ++state) {
        Weather w;
        w.rng = state;
        if (below) {
            if (w.frand() < floor)
                return state;
            continue;
        }
        bool calm = true;
        for (int i = 0; i < 400 && calm; ++i)
            calm = w.frand() >= floor;
        if (calm)
            return state;
    }
}

} // namespace

// Heavy rain on the host: the player's sky flashes when the host's lightning
// strikes, and never on a roll of its own.
Row lightningOfTheHost()
{
    return Row{"the host's lightning is the player's, and only the host's", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Weather& host = rig.host().world.weather;
                   Target t;
                   t.before = host.changeTimer;
                   host.raining = true;
                   host.rainIntensity = 1.0f;
                   host.changeTimer = 1000.0f;
                   host.flash = 0.0f;
                   host.rng = weatherDraws(1, 0.01f, false);
                   if (&s != &rig.host()) {
                       // A game rolling strikes of its own would strike at its first roll.
                       s.world.weather.changeTimer = 1000.0f;
                       s.world.weather.rng = weatherDraws(1, 0.0005f, true);
                   }
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const auto flashing = [&s] {
                       Weather calm = s.world.weather;
                       calm.flash = 0.0f;
                       return s.world.weather.params().fogColor.r - calm.params().fogColor.r > 0.3f;
                   };
                   for (int i = 0; i < 60; ++i) {
                       rig.passes(1);
                       t.id += flashing() ? 1 : 0;
                   }
                   rig.host().world.weather.flash = 1.0f;
                   t.other = rig.passesUntil(flashing, 12) ? 1 : 0;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   Weather& host = rig.host().world.weather;
                   host.raining = false;
                   host.rainIntensity = 0.0f;
                   host.flash = 0.0f;
                   host.changeTimer = t.before;
                   rig.passes(10);
                   std::string out = t.id == 0 ? "no strike of its own" : "struck on its own";
                   out += t.other != 0 ? "; the host's strike shown" : "; the host's strike not shown";
                   if (s.world.weather.rainIntensity > 0.4f)
                       out += "; still raining";
                   return out;
               },
               "no strike of its own; the host's strike shown",
               nullptr,
               "",
               ""};
}


// A slow fireball coming at the player, met with an Ultra punch (key F) that
// parries it: the host's own fireball leaves back along the player's look.
Row ultraParry()
{
    return Row{"an Ultra parry sends a fireball flying at the player back", true,
               [](JoinedPlayRig& rig, Session& s) {
                   rig.grantMode(s, GameMode::Ultra);
                   EntityManager& em = rig.hostEntities();
                   // Slow, so it is still within the punch when every game has drawn it.
                   em.spawnFireball(s.world.player.eyePos() + glm::vec3(0.0f, 0.0f, -3.0f),
                                    glm::vec3(0.0f, 0.0f, 0.5f), 0, 0, false);
                   em.flushPending();
                   Target t;
                   t.id = em.entities().back().netId;
                   rig.passes(12);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   rig.press(s, kKeyF); // the punch, looking at it
                   rig.passes(8);
               },
               [](JoinedPlayRig& rig, Session&, Target& t) {
                   const Entity* f = rig.hostEntity(t.id);
                   if (f == nullptr || !f->alive)
                       return std::string("gone");
                   const std::string out = f->vel.z < -20.0f ? "sent back" : "still coming";
                   rig.hostEntities().mutableEntities()[static_cast<size_t>(rig.hostEntities().indexOfNetId(t.id))]
                       .alive = false; // nothing of it lasts into the next rows
                   return out;
               },
               "sent back",
               nullptr,
               "",
               ""};
}
} // namespace joinedplay

namespace joinedplay {

// A torch standing on the grass is no plant rooted in it: the path leaves it.
Row shovelPathUnderATorch()
{
    Row row = shovelPath();
    row.what = "a shovel makes a path of the grass, and the torch on it stays";
    row.setUp = [](JoinedPlayRig& rig, Session& s) {
        Target t;
        t.cell = glm::ivec3(glm::floor(s.world.player.pos)) + glm::ivec3(0, 0, -2);
        Session& h = rig.host();
        Dimension& d = *currentDimension(h.world);
        for (const auto& [c, b] :
             {std::pair{t.cell, BlockId::Grass}, std::pair{t.cell + glm::ivec3(0, 1, 0), BlockId::Torch}}) {
            d.world.setBlockWithState(c.x, c.y, c.z, b, 0);
            h.world.edits.recordBlockEdit(h.world.activeDim, c, b, 0, 0);
        }
        rig.passesUntil([&] { return blockSeenBy(rig.actor(), t.cell) == "grass"; }, 60);
        return t;
    };
    row.onHost = [](JoinedPlayRig& rig, Session&, Target& t) {
        const Dimension* d = currentDimension(rig.host().world);
        const glm::ivec3 a = t.cell + glm::ivec3(0, 1, 0);
        return blockSeenBy(rig.host(), t.cell) +
               (d->world.getBlock(a.x, a.y, a.z) == BlockId::Torch ? ", the torch above" : ", no torch above");
    };
    row.expect = "dirt path, the torch above";
    return row;
}

} // namespace joinedplay
