/*
 * Runs a rate-limited scan of the machinery around the player and leaves the result in the shared
 * TechScannerState. tickTechScanner does the aim, the scan and the oil outlines first, because the
 * tutorial step that follows in Jade reads its signals from the nodes just found. Signals
 * accumulate from tick to tick, and the tutorial stage in the level record moves when
 * JadeTutorial::advance accepts them. The command read-out goes through the same tick, with the
 * interval lifted, and then counts the stored nodes.
 */
#include "server/TechScanner.h"

#include "world/SoundId.h"
#include "block/ItemIds.h"
#include "entity/Player.h"
#include "player/Raycast.h"
#include "inventory/Inventory.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "server/WorldEvents.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace tevak2 {

namespace {

constexpr double kScanInterval = 0.2;
// Added to the oil cells and nodes already listed to give the search limit for an aimed reservoir:
// 30 cells and 12 nodes allow 1066.
constexpr int kReservoirSlack = 1024;
constexpr int kFieldReachSquared = 196; // 14 blocks
// This value also lies above kChainRuns, so tutorialStep has to test for it before it tests for a
// finished chain.
constexpr uint8_t kNotStarted = 255;
constexpr uint8_t kChainRuns = 5;
constexpr ItemId kOilBlockItem = 64;
constexpr ItemId kDerrickItem = 227;
constexpr ItemId kRetiredCrudeOil = 748;

// Floors before converting, since a plain cast rounds towards zero: x = -0.3 belongs to cell -1,
// not 0.
glm::ivec3 cellOf(const glm::vec3& p)
{
    return glm::ivec3(glm::floor(p));
}

bool holdsDerrick(const Inventory& inv)
{
    return inv.slot(inv.selected).id == kDerrickItem || inv.offhand().id == kDerrickItem;
}

BlockId blockAt(const World& w, const glm::ivec3& c)
{
    return w.getBlock(c.x, c.y, c.z);
}

// Appends, so several bores add up in one scan; scanAround empties both lists before the first
// call.
void addBore(TechScanState& scan, const World& w, const glm::ivec3& c)
{
    const TechScan::BoreResult r = TechScan::bore(w, c);
    scan.firstCells.insert(scan.firstCells.end(), r.oil.begin(), r.oil.end());
    scan.secondCells.insert(scan.secondCells.end(), r.bore.begin(), r.bore.end());
}

// Aim, scan and outlines.
void scanAround(TechScannerRefs& r, Dimension& d)
{
    TechScannerState& s = r.state;
    const World& w = d.world;
    const Player& p = r.player;
    const RaycastHit hit = raycast(w, p.eyePos(), p.camera.front(), p.reachDistance(), false);
    s.aimingAtTech = hit.hit && TechScan::isTechBlock(blockAt(w, hit.cell));
    // Without a hit the target's x is kNoTechTarget, so the scan can tell it from a real cell.
    const glm::ivec3 target = hit.hit ? hit.cell : glm::ivec3(kNoTechTarget, 0, 0);
    TechScan::ScanResult result = TechScan::scan(w, d.containers, cellOf(p.pos), target);
    s.scan.nodes = std::move(result.nodes);
    s.scan.deadWire = result.deadWire;
    s.scan.firstCells.clear();
    s.scan.secondCells.clear();
    for (const TechScanNode& n : s.scan.nodes) {
        if (n.kind == 2 && blockAt(w, n.pos) == BlockId::OilDerrick)
            addBore(s.scan, w, n.pos);
    }
    // The cell in front of the aimed face is where a held derrick would be placed, so its bore is
    // previewed from there.
    if (hit.hit && holdsDerrick(r.inventory))
        addBore(s.scan, w, hit.cell + hit.normal);
    if (hit.hit && blockAt(w, hit.cell) == BlockId::OilBlock) {
        // Taken before the blob is added, so the limit counts just the derrick bores and nodes
        // found above.
        const int limit = std::max(0, static_cast<int>(s.scan.firstCells.size() + s.scan.nodes.size()) + kReservoirSlack);
        const std::vector<glm::ivec3> blob = TechScan::reservoirBlob(w, hit.cell, limit);
        s.scan.firstCells.insert(s.scan.firstCells.end(), blob.begin(), blob.end());
        addBore(s.scan, w, hit.cell);
    }
}

// Tries the level's milestone bit first, then the inventory, and last slot 2 of each scanned
// refinery, which needs the nodes of the current scan.
bool refinedRubber(const TechScannerRefs& r, Dimension& d)
{
    if ((r.level.jadeProgress & kJadeRefineMilestone) != 0)
        return true;
    if (r.inventory.count(items::Rubber) >= 1)
        return true;
    for (const TechScanNode& n : r.state.scan.nodes) {
        if (n.kind != 2 || blockAt(d.world, n.pos) != BlockId::Refinery)
            continue;
        const ContainerStore::Slots* slots = d.containers.get(n.pos);
        if (slots != nullptr && (*slots)[2].id == items::Rubber && (*slots)[2].count > 0)
            return true;
    }
    return false;
}

// Looks up the oil field nearest to the player's column. With none found, oilField keeps its old
// value and oilFieldValid tells readers to ignore it.
void markOilField(TechScannerRefs& r, Dimension& d)
{
    TechScannerState& s = r.state;
    const glm::vec3& p = r.player.pos;
    int fx = 0, fz = 0;
    s.oilFieldValid = d.generator().nearestJadeOilField(static_cast<int>(std::floor(p.x)),
                                                        static_cast<int>(std::floor(p.z)), fx, fz);
    if (!s.oilFieldValid)
        return;
    s.oilField = glm::ivec3(fx, d.generator().surfaceHeight(fx, fz), fz);
    // Height is left out of the distance: 10 and 9 blocks away gives 181 and sets the survey
    // signal, 10 and 10 gives 200 and does not.
    const double dx = fx - p.x, dz = fz - p.z;
    if (dx * dx + dz * dz <= kFieldReachSquared)
        s.signals.survey = true;
}

// The signals read off the world, the scan and the inventory; only ever set.
void readSignals(TechScannerRefs& r, Dimension& d, uint8_t stage)
{
    JadeTutorial::Signals& sig = r.state.signals;
    if (!sig.survey)
        sig.survey = r.inventory.count(kRetiredCrudeOil) >= 1 || r.inventory.count(kOilBlockItem) >= 1;
    // During stage 0 the field is looked up even when carried oil has already set the signal, so
    // the marker is there from the start. Later the look-up ends once survey is set.
    if (!sig.survey || stage == 0)
        markOilField(r, d);
    for (const TechScanNode& n : r.state.scan.nodes) {
        if (n.kind == 1 && n.live)
            sig.power = true;
        if (n.kind == 2 && n.state != 0 && blockAt(d.world, n.pos) == BlockId::OilDerrick &&
            TechScan::bore(d.world, n.pos).hit)
            sig.drill = true;
    }
    // A live cable counts only once a live generator has been seen, on this tick or an earlier
    // one.
    if (sig.power) {
        for (const TechScanNode& n : r.state.scan.nodes)
            sig.cable = sig.cable || (n.kind == 0 && n.live);
    }
    if (!sig.refine)
        sig.refine = refinedRubber(r, d);
}

void tutorialStep(TechScannerRefs& r, Dimension& d, double now)
{
    uint8_t stage = r.level.jadeTechStage;
    if (stage == kNotStarted) {
        stage = 0;
        r.level.jadeTechStage = 0;
        r.state.signals = {};
        r.state.stageStart = now;
    } else if (stage >= kChainRuns) {
        return;
    }
    // Read before the stageFixed test, so signals and the oil field marker stay current even when
    // the stage is held.
    readSignals(r, d, stage);
    if (r.stageFixed)
        return;
    const uint8_t next = JadeTutorial::advance(stage, r.state.signals);
    if (next == stage)
        return;
    r.level.jadeTechStage = next;
    r.state.stageStart = now;
    r.events.sound(SoundId::Pickup, next < kChainRuns ? 0.55f : 0.85f);
    if (next >= kChainRuns)
        r.events.say("[JADE TECH] The chain runs. Machine outlines stay on near a rig.");
}

} // namespace

void tickTechScanner(TechScannerRefs& r, double now)
{
    if (now - r.state.lastScan < kScanInterval)
        return;
    // Stamped before the dimension is looked up, so a tick without a current dimension also waits
    // out the interval.
    r.state.lastScan = now;
    Dimension* d = currentDimension(r.dims);
    if (d == nullptr)
        return;
    scanAround(r, *d);
    if (d->id == DimId::Jade)
        tutorialStep(r, *d, now);
}

std::string techGridLine(const TechScanState& scan)
{
    int generators = 0, machines = 0, running = 0, unwired = 0, starved = 0;
    for (const TechScanNode& n : scan.nodes) {
        if (n.kind == 1) {
            ++generators;
        } else if (n.kind == 2) {
            ++machines;
            // A machine in some other state adds to the machine count alone, so the three state
            // counts need not add up to it.
            const auto state = static_cast<TechScan::MachineState>(n.state);
            running += state == TechScan::MachineState::Running ? 1 : 0;
            unwired += state == TechScan::MachineState::Unwired ? 1 : 0;
            starved += state == TechScan::MachineState::Starved ? 1 : 0;
        }
    }
    // The fixed text takes 83 characters and six 32-bit numbers at most 66 more, so the line fits
    // with its terminator.
    char line[200];
    std::snprintf(line, sizeof line,
                  "grid: %d generator(s), %d machine(s), %d running, %d unwired, %d starved, %d dead cable cell(s)",
                  generators, machines, running, unwired, starved, scan.deadWire);
    return line;
}

std::vector<std::string> techReadout(TechScannerRefs& r, const std::string& arg, double now)
{
    TechScannerState& st = r.state;
    if (arg == "on" || arg == "off") {
        st.outlinesPinned = arg == "on";
        return {"tech outlines pinned " + arg};
    }
    if (arg == "again" || arg == "restart") {
        r.level.jadeTechStage = 0;
        // Signals are never unset by readSignals, so old ones left here would carry the restarted
        // tutorial straight through its stages.
        st.signals = {};
        st.stageStart = now;
        st.lastScan = -1e9; // the next tick is due at once
        return {"jade tech tutorial restarted"};
    }
    // Lifts the interval so that the call below scans now and the counts are not those of an
    // earlier tick.
    st.lastScan = -1e9;
    tickTechScanner(r, now);
    return {techGridLine(st.scan), std::string("outlines ") + (st.outlinesPinned ? "pinned on" : "disabled") + "  (/tech on|off|again)"};
}

} // namespace tevak2
