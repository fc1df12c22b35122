// The loop in play on scripted input with real key timings, along the paths a
// new player walks in the first half hour: typing a word into the creative
// library's search and into the chat line (no game key sees the letters, and
// Escape leaves the search before the screen), looking straight down to break
// the block underfoot, pillaring up by jumping and placing below, a double tap
// of Space starting creative flight, and Escape then Enter resuming play, with
// the chat's lines giving way to the pause menu.

#include "support/HudPointer.h"
#include "support/GlTestSupport.h"
#include "support/TempHome.h"
#include "support/PlayWindow.h"
#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "render/Screenshots.h"
#include "session/run/WorldWiring.h"
#include "session/world/Streaming.h"
#include "ui/InventoryScreen.h"
#include "block/ItemIds.h"
#include "util/KeyCodes.h"
#include "util/Paths.h"
#include "game/sidemodes/Cars.h"
#include "world/gen/WorldGen.h"
#include "world/themed/LatteIslands.h"
#include "world/Chisel.h"
#include "world/structures/Structures.h"
#include "world/themed/SecondContent.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Runs the whole game under a LoopDriver and judges it from values recorded on the way. In each
// test afterEvents sets up the coming pass, and afterFrame raises the pass count, moves the test's
// own clock and copies session state into locals. The first test splits this between pathInput and
// pathCheck, which share a PathRun and one frame number; the others keep it in their lambdas.
// Scripted keys are cleared every pass, so a held key has to be written again each time. The
// expectations follow runGame because the session is reached only through the callbacks.
constexpr int kPathSpace = 32;
constexpr int kPathEscape = 256;
constexpr int kPathEnter = 257;
constexpr int kPathT = 84;
constexpr int kPathTab = 258;
constexpr int kPathBackspace = 259;

// One key as a person presses it: down for some passes, its character typed
// with the press.
struct PathKeyPress {
    // Counted in the same unit as the f given to pathApplyKeys: passes since play began in the
    // first test, passes since the start of the run in the others.
    int start = 0;
    int hold = 0;
    int key = 0;
    // Zero means the press types nothing, as for Enter, Escape and Backspace.
    unsigned ch = 0;
};

// Letters at one press every `period` passes, each held `hold` passes.
void pathTypeWord(std::vector<PathKeyPress>& out, int start, const std::string& word, int period, int hold)
{
    // Appends to the list and presses nothing itself; pathApplyKeys plays the entries when their
    // pass comes, so a word can be queued ahead of time.
    for (size_t i = 0; i < word.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        // Letter keys carry the code of the capital, so 'f' (102) presses key 70 while the typed
        // character stays a small 'f'. Digits and the slash pass through toupper unchanged.
        const int key = c == ' ' ? kPathSpace : std::toupper(c);
        // With start 74 and period 5, "furnace" presses at 74, 79 and so on up to 104. A period of
        // 0 puts the whole word into one pass, still in order because the list is walked from
        // front to back.
        out.push_back({start + static_cast<int>(i) * period, hold, key, c});
    }
}

void pathApplyKeys(Input& in, const std::vector<PathKeyPress>& keys, int f)
{
    // A press reaches the game in two ways: as a held state, rewritten on every pass it lasts, and
    // as events sent once. Text fields need the events, movement needs the state, so both are
    // given here.
    for (const PathKeyPress& k : keys) {
        // The end is exclusive: start 10 with hold 3 is down on passes 10, 11 and 12. The key is
        // used as an index, so it must lie inside the scripted key array.
        if (f >= k.start && f < k.start + k.hold)
            in.scripted.keys[static_cast<size_t>(k.key)] = 1;
        // Sent on the first pass alone; repeating it would count one long press as several.
        if (f == k.start)
            in.onKey(k.key, 1, 0);
        if (f == k.start && k.ch != 0)
            in.onChar(k.ch);
    }
}

void pathShot(Session& s, const char* name)
{
    writeScreenshot(*s.device, paths::exeDir() + "/" + name, s.window->fbWidth, s.window->fbHeight);
}

BlockId pathBlock(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    // With no current dimension this answers Air, so a comparison with Air holds then too, while
    // one with a particular block fails.
    return d != nullptr ? d->world.getBlock(c.x, c.y, c.z) : BlockId::Air;
}

void pathSetBlock(Session& s, const glm::ivec3& c, BlockId b)
{
    // Does nothing when there is no current dimension.
    if (Dimension* d = currentDimension(s.world))
        d->world.setBlock(c.x, c.y, c.z, b);
}

glm::ivec3 pathFeetCell(const Player& p)
{
    // Floor rather than a plain cast, since a cast takes -0.5 to 0 and not to cell -1. The 0.01
    // added to the height keeps a body resting at 63.995 in cell 64 instead of the floor block
    // below it.
    return {static_cast<int>(std::floor(p.pos.x)), static_cast<int>(std::floor(p.pos.y + 0.01f)),
            static_cast<int>(std::floor(p.pos.z))};
}

// A stone floor under a clear column at the player's cell, so each path starts
// from the same ground whatever the terrain there.
void pathFlatGround(Session& s, const glm::ivec3& feet, BlockId under)
{
    // The patch is 5 by 5 around the feet. Set-ups that must not touch each other therefore stand
    // at least 3 cells apart.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dz = -2; dz <= 2; ++dz) {
            pathSetBlock(s, feet + glm::ivec3(dx, -2, dz), BlockId::Stone);
            pathSetBlock(s, feet + glm::ivec3(dx, -1, dz), BlockId::Stone);
            // Nine cells of air leave headroom for a jump and for the block placed beneath it.
            for (int dy = 0; dy <= 8; ++dy)
                pathSetBlock(s, feet + glm::ivec3(dx, dy, dz), BlockId::Air);
        }
    // Written after the loop, which has just laid stone in this column. It goes two deep so that
    // the digging phase meets the same block twice.
    pathSetBlock(s, feet + glm::ivec3(0, -1, 0), under);
    pathSetBlock(s, feet + glm::ivec3(0, -2, 0), under);
}

void pathStandAt(Player& p, const glm::ivec3& feet, float pitch)
{
    // The middle of the cell with the feet on its floor, so the body overlaps no neighbouring
    // column and a straight look down meets the block below.
    p.pos = glm::vec3(feet) + glm::vec3(0.5f, 0.0f, 0.5f);
    p.vel = glm::vec3(0.0f);
    p.flying = false;
    p.camera.pitch = pitch;
    // Comes last, once position and pitch hold their new values.
    p.syncCamera();
}

// The schedule, in passes from the first playing pass (60 passes a second).
constexpr int kSearchOpen = 2, kTabType = 8, kTabCheck = 38, kSearchClick = 42; // creative library
// Five Backspaces, 5 passes apart from 46, end at 66 and are released by 69, before typing starts
// at 74. The seventh letter goes down at 104 and is up at 107, before the check at 110. A longer
// word needs these numbers moved.
constexpr int kBackspaces = 46, kSearchType = 74, kSearchCheck = 110, kSearchEscape = 114, kSearchClose = 120;
constexpr int kChatOpen = 130, kChatType = 134, kChatSend = 170;
// 240 passes are 4 seconds at 60 a second, to be shared by two blocks of dirt and the drop between
// them.
constexpr int kDigStart = 180, kDigEnd = 420;                           // survival, straight down
// The 15 passes before the jump let the body settle on the new floor, so the height noted just
// before the jump is a resting one.
constexpr int kPillarStart = 430, kPillarJump = 445, kPillarEnd = 520; // survival, dirt in hand
// Flight on a slow machine, ten passes a second: taps of 100 ms with 100 ms
// between them, then Space held from half a second after the second tap.
constexpr int kFlyStart = 530, kFlyTap1 = 540, kFlyTap2 = 542, kFlyCheck = 545, kFlyHold = 547, kFlyRise = 575;
// Escape and Enter lie 15 passes apart, and the pause menu is checked on the pass before Enter.
constexpr int kPauseEscape = 615, kPauseEnter = 630, kPauseCheck = 640;
// A car beside the player on a stone road along +x at the surface: used, its
// camera cycled once, driven 50 blocks on W with nitro and left with the
// inventory key.
constexpr int kDriveStart = 650, kDriveUse = 652, kDriveCamera = 654, kDriveGas = 656, kDriveGiveUp = 900;
constexpr float kDriveDistance = 50.0f;
// The latest end of the run. A car that covers its distance ends it sooner, 4 passes after the
// inventory key was pressed.
constexpr int kPathEnd = kDriveGiveUp + 20;

// What the first test remembers between passes. pathInput writes targets and baselines, pathCheck
// writes results, and the test body reads them when the run is over. Results start out false or
// empty, so a phase that was not reached fails its expectation instead of passing unnoticed.
struct PathRun {
    // Negative until the world is playing; the phase numbers count from this pass.
    int playStart = -1;
    int frame = 0;
    std::vector<PathKeyPress> keys;
    ItemId furnace = ITEM_NONE;
    int hotbarBefore = -1;
    glm::vec3 posBefore{0.0f};
    // creative library search
    bool libraryOpen = false, searchFocused = false;
    std::string tabText;
    bool libraryOpenAfterTab = false;
    std::string searchText;
    bool searchFound = false, libraryOpenAfterTyping = false, hotbarKept = false, bodyStill = false;
    bool escapeLeftField = false, secondEscapeClosed = false, escapesDidNotPause = false;
    // chat
    bool chatKeptLetters = false, chatNoScreen = false, chatHotbarKept = false;
    // digging straight down
    glm::ivec3 digCell{0};
    // Three steps of one action: the ray meets the right face, the first block goes, then the one
    // beneath it.
    bool digAimed = false, digBroken = false, digDeeper = false;
    // pillar
    glm::ivec3 pillarCell{0};
    float pillarGround = 0.0f, pillarTop = 0.0f;
    bool pillarPlaced = false;
    // flight
    bool flyingAfterTaps = false, stillFlying = false;
    float flyY = 0.0f, flyRiseY = 0.0f;
    // pause
    bool paused = false, resumed = false, chatUnderPlay = false, chatUnderPause = false;
    // The HUD writes here through a pointer while recording is on, so this object has to outlive
    // the recording.
    std::vector<HudLine> drawn;
    // driving
    glm::ivec3 roadFeet{0};
    // Holds the next column to lay, not the last one laid. It starts at -4, behind the player.
    int pavedTo = 0;   // road columns laid, from the road's start
    int droveAt = -1;  // the pass the car had gone 50 blocks
    int leftAt = -1;   // the pass the inventory key was pressed
    bool entered = false, thirdPerson = false, stillDriving = false, leftCar = false, besideCar = false;
    float driven = 0.0f;
};

// The road's columns up to x (from its start): stone two deep, air above.
void pathPaveRoad(Session& s, PathRun& r, int upTo)
{
    // Continues where the last call stopped, so calling it on every driving pass lays just the new
    // columns, and an upTo already reached does nothing. After pavedTo = -4 and upTo = 12, 17
    // columns lie and pavedTo is 13.
    for (; r.pavedTo <= upTo; ++r.pavedTo)
        for (int dz = -2; dz <= 2; ++dz) {
            const glm::ivec3 c = r.roadFeet + glm::ivec3(r.pavedTo, 0, dz);
            pathSetBlock(s, c + glm::ivec3(0, -1, 0), BlockId::Stone);
            pathSetBlock(s, c + glm::ivec3(0, -2, 0), BlockId::Stone);
            for (int dy = 0; dy <= 4; ++dy)
                pathSetBlock(s, c + glm::ivec3(0, dy, 0), BlockId::Air);
        }
}

bool pathDrew(const std::vector<HudLine>& drawn, const std::string& text)
{
    for (const HudLine& l : drawn)
        if (l.text == text)
            return true;
    return false;
}

// Each phase's keys and set-up, before the pass reads its input.
void pathInput(Session& s, PathRun& r, int f)
{
    // Set-up works directly on the world, while the actions under test go through scripted input.
    // Every branch compares f with the schedule, and the presses queued here are applied at the
    // end of this same call.
    Input& in = s.input;
    Player& p = s.world.player;
    // Baselines are taken before the first scripted key, so later changes of slot or position can
    // be laid to the typing.
    if (f == 1) {
        r.furnace = ItemRegistry::byName("furnace");
        p.mode = GameMode::Creative;
        r.hotbarBefore = s.world.inventory.selectedHotbar();
        r.posBefore = p.pos;
    }
    const int invKey = s.settings.keys[static_cast<int>(Bind::OpenInventory)];
    if (f == kSearchOpen)
        in.scripted.keys[static_cast<size_t>(invKey)] = 1;
    // Tab held types into the search without focus, as the field's hint says.
    if (f >= kTabType && f < kTabCheck - 1)
        in.scripted.keys[kPathTab] = 1;
    // Two passes into the Tab hold, so Tab is down before the first letter. The last of the five
    // letters comes at pass 30, and Tab stays down until 36.
    if (f == kTabType + 2)
        pathTypeWord(r.keys, f, "fence", 5, 3);
    if (f == kSearchClick && s.inventoryScreen) {
        const glm::vec4 panel = s.inventoryScreen->inventoryPanelRect();
        // The rectangle is in HUD units and the cursor in window units, hence the conversion. The
        // offset of 60 and 58 from the panel's corner is meant to land in the search field and
        // must follow the panel's layout.
        in.scripted.cursor = testsupport::hudToWindow(*s.window, {panel.x + 60.0f, panel.y + 58.0f});
        in.scripted.mouse[0] = 1;
    }
    // Clicking into the field keeps its text, so the five letters of "fence" are deleted one press
    // at a time. Left in place they would spoil the exact comparison with "furnace".
    if (f == kBackspaces)
        for (int i = 0; i < 5; ++i)
            r.keys.push_back({f + 5 * i, 3, kPathBackspace, 0});
    if (f == kSearchType) // a slow hand: one letter every 80 ms, held 50 ms
        pathTypeWord(r.keys, f, "furnace", 5, 3);
    // One pass each, with released passes between them, so they are two separate presses: the
    // first for the field, the second for the library.
    if (f == kSearchEscape || f == kSearchClose)
        in.scripted.keys[kPathEscape] = 1;
    if (f == kChatOpen) {
        // T as a person presses it, its own letter with it, and a quick hand's
        // first letters in the same frame: the line opens with them.
        r.keys.push_back({f, 2, kPathT, 't'});
        // Queued after T and with the same start, so the events arrive as t, w, e, space. The
        // expected line begins with "we", which means the opening letter is dropped and the ones
        // behind it are kept.
        pathTypeWord(r.keys, f, "we ", 0, 1);
    }
    // Hold equals period here, so the double e in "see" shows no release in the held state. Only
    // the separate events tell the two letters apart.
    if (f == kChatType) // a quick hand with the letters of the inventory key, movement and the hotbar
        pathTypeWord(r.keys, f, "see 3 ducks", 2, 2);
    if (f == kChatSend || f == kPauseEnter)
        r.keys.push_back({f, 2, kPathEnter, 0});
    if (f == kDigStart) {
        p.mode = GameMode::Survival;
        // The target is fixed before anything moves; both dig checks refer to this cell after the
        // player has dropped below it.
        r.digCell = pathFeetCell(p) + glm::ivec3(0, -1, 0);
        // Dirt goes under the feet, two deep, with stone around the shaft.
        pathFlatGround(s, pathFeetCell(p), BlockId::Dirt);
        pathStandAt(p, pathFeetCell(p), -90.0f);
    }
    // Starts after the aim was checked at pass 184, so that check sees the block still whole. It
    // stops once the second block is gone, which ends the shaft there.
    if (f > kDigStart + 5 && f < kDigEnd && !r.digDeeper)
        in.scripted.mouse[0] = 1; // held on, down the shaft
    if (f == kPillarStart) {
        // Three cells along x puts the new patch at 1 to 5 from the shaft, clear of the hole at 0.
        // The height is read anew, since the player now stands lower than where the digging began.
        const glm::ivec3 feet = pathFeetCell(p) + glm::ivec3(3, 0, 0);
        pathFlatGround(s, feet, BlockId::Stone);
        pathStandAt(p, feet, -90.0f);
        r.pillarCell = feet;
        // Goes into whichever slot is selected, so no hotbar key is needed to hold it.
        s.world.inventory.slot(s.world.inventory.selectedHotbar()) = ItemStack(ItemRegistry::byName("dirt"), 8);
    }
    // Three passes of Space make one jump. Held longer, it could jump again from the new block and
    // disturb the height compared later.
    if (f >= kPillarJump && f < kPillarJump + 3)
        in.scripted.keys[kPathSpace] = 1;
    // Released 10 passes before the check, so the height is read with no button down.
    if (f >= kPillarJump && f < kPillarEnd - 10)
        in.scripted.mouse[1] = 1; // held through the jump, as a player does
    if (f == kFlyStart) {
        p.mode = GameMode::Creative;
        // Three cells along z keeps the new patch clear of the dirt just placed. The pitch goes
        // level here, after two phases of looking straight down.
        const glm::ivec3 feet = pathFeetCell(p) + glm::ivec3(0, 0, 3);
        pathFlatGround(s, feet, BlockId::Stone);
        pathStandAt(p, feet, 0.0f);
    }
    // Each tap is down for one pass with a released pass between them, at 541, without which the
    // two would be one long press.
    if (f == kFlyTap1 || f == kFlyTap2 || (f >= kFlyHold && f < kFlyRise))
        in.scripted.keys[kPathSpace] = 1;
    // Four passes of recording come before Escape, to catch the chat's lines while still in play.
    if (f == kPauseEscape - 4)
        s.frame.hudPanels.record = &r.drawn;
    if (f == kPauseEscape) {
        // A fresh line gives the chat something to show under the pause menu, however long ago the
        // earlier message was sent.
        s.chat.addLine("[NET] Chat is not connected or its send queue is full");
        in.scripted.keys[kPathEscape] = 1;
    }
    if (f == kDriveStart) {
        p.mode = GameMode::Survival;
        p.flying = false;
        r.roadFeet = pathFeetCell(p) + glm::ivec3(0, 0, 3);
        // Searches down from 120 for the first cell that has something other than air beneath it.
        // Water counts as well, so the road can lie on a lake; the stop at 2 ends the search in an
        // empty column.
        r.roadFeet.y = 120;
        while (r.roadFeet.y > 2 && pathBlock(s, r.roadFeet + glm::ivec3(0, -1, 0)) == BlockId::Air)
            --r.roadFeet.y;
        // The road has to exist before the player and the car are put on it. It runs from 4
        // columns behind the player to 12 ahead.
        r.pavedTo = -4;
        pathPaveRoad(s, r, 12);
        pathStandAt(p, r.roadFeet, 0.0f);
        Car car;
        car.id = 900;
        car.model = 2;
        // Two blocks ahead of the player along the road. pathCheck measures the distance driven
        // from this same point, so the two offsets must change together.
        car.pos = glm::vec3(r.roadFeet) + glm::vec3(2.5f, 0.0f, 0.5f);
        // Appended last, which is how pathCheck finds it again once nobody sits in it.
        s.world.cars.push_back(car);
    }
    if (f == kDriveUse)
        in.scripted.mouse[1] = 1;
    if (f == kDriveCamera)
        in.scripted.keys[kKeyC] = 1;
    // W and nitro are held on every pass until the distance is reached; pass 900 is the limit for
    // a car that does not get there.
    if (f >= kDriveGas && r.droveAt < 0 && f < kDriveGiveUp) {
        in.scripted.keys[static_cast<size_t>(s.settings.key(Bind::MoveForward))] = 1;
        in.scripted.keys[static_cast<size_t>(s.settings.key(Bind::Sprint))] = 1;
        // Keeps the road 12 columns ahead of the car. With the road starting at x 8 and the car at
        // 10.5, this asks for column 10 - 8 + 12 = 14 and lays 13 and 14. The seat index is
        // negative with no car driven, so it is tested before it is used.
        if (s.vehicleSeat.drivenCar >= 0)
            pathPaveRoad(s, r, static_cast<int>(s.world.cars[static_cast<size_t>(s.vehicleSeat.drivenCar)].pos.x) -
                                   r.roadFeet.x + 12);
    }
    // One pass after the distance was reached, so the gas is already off when the key goes down.
    // leftAt then times the last check and the end of the run.
    if (r.droveAt >= 0 && f == r.droveAt + 1) {
        in.scripted.keys[static_cast<size_t>(invKey)] = 1;
        r.leftAt = f;
    }
    // Must stay last: entries pushed above with start f are due in this very pass and would be
    // skipped if the list had been applied earlier.
    pathApplyKeys(in, r.keys, f);
}

// Each phase's checks and screenshots, after the pass was drawn and shown.
void pathCheck(Session& s, PathRun& r, int f)
{
    Player& p = s.world.player;
    // May be null, so the checks below test it before use and leave their flags false without a
    // screen.
    InventoryScreen* inv = s.inventoryScreen.get();
    if (f == kTabType - 1)
        r.libraryOpen = inv && inv->isOpen();
    // Pass 38 is the second one with Tab up, so the text is read after the hold has ended.
    if (f == kTabCheck && inv) {
        r.tabText = inv->search_;
        r.libraryOpenAfterTab = inv->isOpen();
    }
    if (f == kSearchClick + 1)
        r.searchFocused = inv && inv->takingText();
    if (f == kSearchCheck && inv) {
        r.searchText = inv->search_;
        r.libraryOpenAfterTyping = inv->isOpen();
        // Looks for the furnace in the list as the search has filtered it, so this depends on the
        // filtering as well as on the text.
        for (const uint16_t id : inv->giveableView_)
            r.searchFound |= id == r.furnace;
        r.hotbarKept = s.world.inventory.selectedHotbar() == r.hotbarBefore;
        // Compares x and z alone, so settling onto the ground since the first frame is not taken
        // for walking.
        r.bodyStill = glm::distance(glm::vec2(p.pos.x, p.pos.z), glm::vec2(r.posBefore.x, r.posBefore.z)) < 0.05f;
        pathShot(s, "play_path_search.png");
    }
    // Three things must hold one pass after Escape: library open, field without the keys, text
    // untouched. Clearing the text or closing at once would fail it.
    if (f == kSearchEscape + 1)
        r.escapeLeftField = inv && inv->isOpen() && !inv->takingText() && inv->search_ == "furnace";
    if (f == kSearchClose + 1) {
        r.secondEscapeClosed = inv && !inv->isOpen();
        r.escapesDidNotPause = s.frame.gameState == GameState::Playing;
    }
    if (f == kChatSend - 1) {
        // Read one pass before Enter, while the line is still being edited. The 14 characters come
        // from two bursts, three in the opening frame and eleven from pass 134 on.
        r.chatKeptLetters = s.chat.isOpen && s.chat.input() == "we see 3 ducks";
        r.chatNoScreen = !(inv && inv->isOpen());
        r.chatHotbarKept = s.world.inventory.selectedHotbar() == r.hotbarBefore;
        pathShot(s, "play_path_chat.png");
    }
    if (f == kDigStart + 4) {
        const RaycastHit& hit = s.play.hit;
        // The normal tells the top face from a side; the right cell seen from another direction
        // would not do.
        r.digAimed = hit.hit && hit.cell == r.digCell && hit.normal == glm::ivec3(0, 1, 0);
    }
    // Looked at on every pass of the phase and then kept, so the moment of breaking need not be
    // known in advance.
    if (f > kDigStart + 5 && f <= kDigEnd && !r.digBroken && pathBlock(s, r.digCell) == BlockId::Air)
        r.digBroken = true;
    if (f > kDigStart + 5 && f <= kDigEnd && !r.digDeeper &&
        pathBlock(s, r.digCell + glm::ivec3(0, -1, 0)) == BlockId::Air) {
        r.digDeeper = true;
        pathShot(s, "play_path_dig_down.png");
    }
    // Taken on the last pass before Space goes down.
    if (f == kPillarJump - 1)
        r.pillarGround = p.pos.y;
    if (f == kPillarEnd) {
        // The cell that held the feet before the jump must now hold the dirt, while the height
        // shows that the body came down on top of it.
        r.pillarPlaced = pathBlock(s, r.pillarCell) == BlockId::Dirt;
        r.pillarTop = p.pos.y;
        pathShot(s, "play_path_pillar.png");
    }
    if (f == kFlyCheck) {
        r.flyingAfterTaps = p.flying;
        r.flyY = p.pos.y;
    }
    if (f == kFlyRise) {
        r.flyRiseY = p.pos.y;
        r.stillFlying = p.flying;
        pathShot(s, "play_path_flight.png");
    }
    if (f == kPauseEscape - 1) {
        r.chatUnderPlay = pathDrew(r.drawn, "#chat");
        // Emptied between the two checks, so a line recorded during play cannot count as one drawn
        // after Escape.
        r.drawn.clear();
    }
    if (f == kPauseEnter - 1) {
        r.chatUnderPause = pathDrew(r.drawn, "#chat");
        // Ends the recording, so the HUD no longer holds a pointer into this test's data.
        s.frame.hudPanels.record = nullptr;
        r.paused = s.frame.gameState == GameState::Paused;
        pathShot(s, "play_path_pause.png");
    }
    if (f == kPauseCheck) {
        r.resumed = s.frame.gameState == GameState::Playing;
        pathShot(s, "play_path_resumed.png");
    }
    // Read after the pass has run, so it already reflects a car entered or left in this pass.
    const int seat = s.vehicleSeat.drivenCar;
    if (f == kDriveUse + 1)
        r.entered = seat >= 0;
    if (f == kDriveCamera + 1) {
        r.thirdPerson = s.play.carCamera == CarCamera::Third;
        pathShot(s, "play_path_car_entered.png");
    }
    if (f >= kDriveGas && r.droveAt < 0 && seat >= 0) {
        const Car& car = s.world.cars[static_cast<size_t>(seat)];
        // Straight-line distance on the ground from where the car was put, not from the player, so
        // height plays no part.
        r.driven = glm::distance(glm::vec2(car.pos.x, car.pos.z), glm::vec2(r.roadFeet.x + 2.5f, r.roadFeet.z + 0.5f));
        if (r.driven >= kDriveDistance) {
            // Set once; it stops the gas in pathInput and brings on the inventory key in the next
            // pass.
            r.droveAt = f;
            r.stillDriving = true;
            pathShot(s, "play_path_car_driving.png");
        }
    }
    // Three passes after the key, the last check before the window closes.
    if (r.leftAt >= 0 && f == r.leftAt + 3) {
        r.leftCar = seat < 0 && !p.inVehicle;
        // The seat index is gone by now, so the car is taken from the end of the list, where the
        // set-up put it.
        const Car& car = s.world.cars.back();
        r.besideCar = glm::distance(glm::vec2(p.pos.x, p.pos.z), glm::vec2(car.pos.x, car.pos.z)) < 3.0f;
        pathShot(s, "play_path_car_left.png");
    }
}

} // namespace

TEST(PlayScriptPaths, SearchChatDigDownPillarFlyAndResume)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_paths");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 3;
    // The loop's time comes from this variable, which moves only in afterFrame. A pass therefore
    // lasts the same in game time on a slow machine and on a fast one.
    double clock = 10.0;
    int pass = 0;
    PathRun r;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        // Before the first frame is run: the notice is switched off and the state set to Loading,
        // which skips the menus. Hints are off so the mode guide does not take the first key
        // presses.
        if (pass == 0) {
            in.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::Loading;
            s.settings.gameModeHints = false;
        }
        in.scripted.keys.fill(0);
        in.scripted.mouse.fill(0);
        // Keys are already cleared at this point, so nothing is held while the world loads.
        if (s.frame.gameState == GameState::Loading || r.playStart < 0)
            return;
        // Stored so that afterFrame hands pathCheck the same number, although pass has gone up by
        // then.
        r.frame = pass - r.playStart;
        pathInput(s, r, r.frame);
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        // Six times the normal step while flying is tested, so the taps are 200 ms apart from
        // start to start instead of about 33. The end is exclusive, so the pause phase is back at
        // full speed.
        const bool slow = r.playStart >= 0 && r.frame >= kFlyStart && r.frame < kFlyRise;
        clock += slow ? 0.1 : 1.0 / 60.0;
        // Uses the raised count: if play is first seen when pass becomes 200, the next input pass
        // is frame 0. Nothing is scheduled on frame 0, so pathCheck running on it twice does no
        // harm.
        if (s.frame.gameState == GameState::Playing && r.playStart < 0)
            r.playStart = pass;
        if (r.playStart >= 0)
            pathCheck(s, r, r.frame);
        // Three ways out: the schedule ran through, the car was left and checked, or 4000 passes
        // went by. The last also ends a run whose world never loads.
        if (r.frame >= kPathEnd || (r.leftAt >= 0 && r.frame > r.leftAt + 3) || pass > 4000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    // Stops here if play never began, since the expectations below would then all fail for this
    // one reason.
    ASSERT_GE(r.playStart, 0) << "the world never finished loading";

    EXPECT_TRUE(r.libraryOpen) << "the inventory key opens the creative library";
    EXPECT_EQ(r.tabText, "fence") << "with Tab held every letter reaches the search";
    EXPECT_TRUE(r.libraryOpenAfterTab) << "the inventory key's letter typed with Tab held does not close";
    EXPECT_TRUE(r.searchFocused) << "a click in the search field gives it the keys";
    EXPECT_EQ(r.searchText, "furnace") << "every typed letter reaches the search";
    EXPECT_TRUE(r.searchFound) << "the search finds the furnace";
    EXPECT_TRUE(r.libraryOpenAfterTyping) << "the inventory key's letter types and does not close";
    EXPECT_TRUE(r.hotbarKept);
    EXPECT_TRUE(r.bodyStill) << "the letters of the movement keys do not move the body";
    EXPECT_TRUE(r.escapeLeftField) << "Escape leaves the search field first, the library stays open";
    EXPECT_TRUE(r.secondEscapeClosed) << "a second Escape closes the library";
    EXPECT_TRUE(r.escapesDidNotPause);

    EXPECT_TRUE(r.chatKeptLetters) << "every letter reaches the chat line";
    EXPECT_TRUE(r.chatNoScreen) << "the inventory key's letter in the chat opens no screen";
    EXPECT_TRUE(r.chatHotbarKept) << "a digit in the chat does not pick a hotbar slot";

    EXPECT_TRUE(r.digAimed) << "looking straight down aims at the top of the block underfoot";
    EXPECT_TRUE(r.digBroken) << "holding attack straight down breaks the block underfoot";
    EXPECT_TRUE(r.digDeeper) << "and, having dropped into the hole, the next one";

    EXPECT_TRUE(r.pillarPlaced) << "a block placed below at the top of a jump";
    // One block is a rise of 1.0; the 0.9 leaves room for small errors in the resting height.
    EXPECT_GT(r.pillarTop, r.pillarGround + 0.9f) << "and the player stands on it";

    EXPECT_TRUE(r.flyingAfterTaps) << "a double tap of Space starts creative flight";
    EXPECT_TRUE(r.stillFlying) << "Space held half a second later is no second tap";
    EXPECT_GT(r.flyRiseY, r.flyY + 2.0f) << "holding Space then rises";

    EXPECT_TRUE(r.paused) << "Escape in play pauses";
    EXPECT_TRUE(r.resumed) << "Enter on the pause menu's first row resumes";
    EXPECT_TRUE(r.chatUnderPlay) << "in play the chat's lines are drawn";
    EXPECT_TRUE(r.chatUnderPause) << "and still under the pause menu";

    EXPECT_TRUE(r.entered) << "using next to a car gets in";
    EXPECT_TRUE(r.thirdPerson) << "C moves the car camera on from the first person";
    EXPECT_TRUE(r.stillDriving) << "W drove the car 50 blocks; it went " << r.driven;
    EXPECT_TRUE(r.leftCar) << "the inventory key leaves the car";
    EXPECT_TRUE(r.besideCar) << "and sets the player down beside it";
}

// The start-up notice is dismissed by one press, which the main menu after it
// never sees: the menu shows, its first row not pressed.
TEST(PlayScriptPaths, NoticePressStopsAtTheMainMenu)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    struct Case {
        const char* name;
        int key;     // 0 for the mouse
        int hold;    // passes
    };
    const Case cases[] = {{"enter", kPathEnter, 6}, {"space", kPathSpace, 6}, {"letter", 'K', 6},
                          {"long enter", kPathEnter, 40}, {"click", 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for every case, since the notice belongs to a first start and an earlier case
        // has already dismissed it.
        testsupport::TempHome home("tevak2_play_notice");
        Args args;
        testsupport::usePlayWindow(args);
        args.vsync = false;
        args.rd = 3;
        double clock = 10.0;
        int pass = 0;
        bool noticeShown = false, noticeGone = false, bootAfter = false;
        int32_t stateAfter = -1;
        std::vector<PathKeyPress> keys;
        LoopDriver driver;
        driver.clock = [&clock] { return clock; };
        driver.afterEvents = [&](Session& s) {
            Input& in = s.input;
            if (pass == 0)
                in.device = nullptr;
            in.scripted.keys.fill(0);
            in.scripted.mouse.fill(0);
            // Added once and then played by pathApplyKeys. The long Enter is down from pass 90 to
            // 129, well after the notice has gone, so a boot that reacts to a key still held would
            // be caught.
            if (pass == 90 && c.key != 0) // past the notice's shortest showing
                keys.push_back({pass, c.hold, c.key, 0});
            if (pass == 90 && c.key == 0) {
                // The click is given as an event here and as a held button below, like a key
                // press.
                in.scripted.cursor = testsupport::hudToWindow(*s.window, {s.hud.width * 0.5f, 300.0f});
                in.onMouseButton(0, 1, in.scripted.cursor.x, in.scripted.cursor.y);
            }
            if (c.key == 0 && pass >= 90 && pass < 90 + c.hold)
                in.scripted.mouse[0] = 1;
            // The button is down for this one pass. It comes after the check at 180, so a boot
            // already over by then must have been ended by the first press.
            if (pass == 181) // a later click ends the boot
                in.scripted.mouse[0] = 1;
            pathApplyKeys(in, keys, pass);
        };
        driver.afterFrame = [&](Session& s) {
            ++pass;
            clock += 1.0 / 60.0;
            // The count has just been raised, so this follows the input of pass 79 and comes well
            // before the press at 90.
            if (pass == 80)
                noticeShown = s.frame.gameState == GameState::Title && s.frame.noticeFlag;
            // The input of passes 90 and 91 has been handled by now, so the notice has two passes
            // to go away.
            if (pass == 92)
                noticeGone = !s.frame.noticeFlag;
            // Still in the title state with the boot begun, 90 passes after the press: the press
            // ended the notice and nothing more.
            if (pass == 180)
                bootAfter = s.frame.gameState == GameState::Title && s.frame.bootStarted;
            if (pass == 190) {
                stateAfter = s.frame.gameState;
                // Limited to one case, so the others do not write over the same picture.
                if (c.key == kPathEnter && c.hold == 6)
                    pathShot(s, "play_path_after_notice.png");
                s.window->setShouldClose(true);
            }
        };
        EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
        EXPECT_TRUE(noticeShown) << "a first start shows the notice";
        EXPECT_TRUE(noticeGone) << "a press dismisses it";
        EXPECT_TRUE(bootAfter) << "the same press does not skip the boot that follows";
        EXPECT_EQ(stateAfter, GameState::MainMenu) << "a later click ends the boot at the main menu";
    }
}

// A new world's first frames with the mode guide shown: no story card is drawn
// over it; the card comes once the guide is dismissed.
TEST(PlayScriptPaths, OpeningCardWaitsForTheModeGuide)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_opening");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 3;
    double clock = 10.0;
    int pass = 0, playStart = -1;
    bool guideShown = false, cardHeld = false, guideGone = false, cardAfter = false;
    std::vector<PathKeyPress> keys;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        if (pass == 0) {
            in.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::Loading;
            // The other runs that start by loading a world switch this off; here the guide is what
            // is being tested.
            s.settings.gameModeHints = true;
        }
        in.scripted.keys.fill(0);
        // One second of play before the press, after the check at 30 has seen the guide open.
        if (playStart >= 0 && pass - playStart == 60)
            keys.push_back({pass, 3, kPathSpace, ' '});
        pathApplyKeys(in, keys, pass);
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = pass;
        const int f = playStart >= 0 ? pass - playStart : -1;
        if (f == 30) {
            guideShown = s.modeGuide.open;
            // A negative start time stands for a card that has not begun, the same value other
            // tests write to hide it.
            cardHeld = s.frame.hudPanels.trailCardStart < 0.0;
            pathShot(s, "play_path_first_frames.png");
        }
        if (f == 120) {
            guideGone = !s.modeGuide.open;
            cardAfter = s.frame.hudPanels.trailCardStart >= 0.0;
            pathShot(s, "play_path_opening_card.png");
        }
        if (f >= 125 || pass > 4000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    EXPECT_TRUE(guideShown) << "a new world opens on the mode guide";
    EXPECT_TRUE(cardHeld) << "the opening card waits under the guide";
    EXPECT_TRUE(guideGone) << "Space dismisses the guide";
    EXPECT_TRUE(cardAfter) << "and the opening card then shows";
}

// Typed into the chat, "/dim 2" takes the player to The Second; flown over the
// nearest landmark there, its walls, pillars and chest stand where the
// landmark search and the chest loot lookup say. "/dim 11" then goes on to the
// Latte islands, whose arrival stands on its platform beside the gateway, and
// "/dim 14" into the test-chamber wing, which lands in the first chamber on its
// generated floor.
TEST(PlayScriptPaths, ChatTravelToTheSecondShowsALandmarkAndItsChest)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_second");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 3;
    double clock = 10.0;
    int pass = 0, playStart = -1, arrived = -1;
    std::vector<PathKeyPress> keys;
    bool inSecond = false, landmarkFound = false, chestStands = false, islandUnder = false;
    int landmarkKind = -1;
    glm::ivec3 landmark{0}, chest{0};
    int latteTyped = -1, latteArrived = -1;
    bool inLatte = false, lattePlatform = false, latteGateway = false;
    int wingTyped = -1, wingArrived = -1;
    bool inWing = false, wingFloor = false, wingButton = false;
    size_t wingGlowBoxes = 0;
    bool wingWakeSaid = false;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        if (pass == 0) {
            in.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::Loading;
            s.settings.gameModeHints = false;
        }
        in.scripted.keys.fill(0);
        if (playStart < 0)
            return;
        // The list is empty only before the first command, so this happens once. Later commands
        // clear and refill it within one pass and leave it non-empty.
        if (keys.empty()) {
            const int f0 = pass + 20;
            keys.push_back({f0, 2, kPathT, 0});
            // T was queued without a character and six passes earlier, so the line is open and
            // empty when the slash arrives. Six letters 3 passes apart end at f0 + 21, before
            // Enter at f0 + 30.
            pathTypeWord(keys, f0 + 6, "/dim 2", 3, 2);
            keys.push_back({f0 + 30, 2, kPathEnter, 0});
        }
        // Two passes after the landmark was checked, so moving the player cannot disturb that
        // check.
        if (latteTyped < 0 && arrived > 0 && pass == arrived + 92) {
            // Back over the origin first: travel keeps the column, and the islands' arrival is there.
            s.world.player.pos = glm::vec3(0.5f, s.world.player.pos.y, 0.5f);
            s.world.player.vel = glm::vec3(0.0f);
            s.world.player.syncCamera();
            const int f0 = pass + 5;
            keys.clear();
            keys.push_back({f0, 2, kPathT, 0});
            pathTypeWord(keys, f0 + 6, "/dim 11", 3, 2);
            keys.push_back({f0 + 30, 2, kPathEnter, 0});
            latteTyped = pass;
        }
        if (wingTyped < 0 && latteArrived > 0 && pass == latteArrived + 62) {
            const int f0 = pass + 5;
            keys.clear();
            keys.push_back({f0, 2, kPathT, 0});
            pathTypeWord(keys, f0 + 6, "/dim 14", 3, 2);
            keys.push_back({f0 + 30, 2, kPathEnter, 0});
            wingTyped = pass;
        }
        if (wingArrived > 0 && pass == wingArrived + 2) {
            // Turned toward the chamber's button and door, east along the room.
            s.world.player.camera.yaw = 10.0f;
            s.world.player.camera.pitch = -12.0f;
            s.world.player.syncCamera();
        }
        pathApplyKeys(in, keys, pass);
        Player& p = s.world.player;
        if (arrived > 0 && pass == arrived + 5) {
            // Set five passes after arrival to keep the card out of the screenshot.
            s.frame.hudPanels.trailCardShown = true; // read already, so it hides nothing
            s.frame.hudPanels.trailCardStart = -1.0;
            Dimension* d = currentDimension(s.world);
            const int px = static_cast<int>(std::floor(p.pos.x));
            const int pz = static_cast<int>(std::floor(p.pos.z));
            // Fills landmark and landmarkKind for the later steps. When nothing is found landmark
            // keeps its zeros, and the assertion after the run reports it.
            landmarkFound = d != nullptr && SecondContent::nearestLandmark(d->seed, px, pz, "", landmark, &landmarkKind);
            p.mode = GameMode::Creative;
            p.flying = true;
            p.vel = glm::vec3(0.0f);
            // 16 blocks up and 30 back give a slope of about 28 degrees, which is the downward
            // pitch set below.
            p.pos = glm::vec3(landmark.x + 0.5f, landmark.y + 16.0f, landmark.z + 30.5f);
            p.camera.yaw = -90.0f; // along -z, at the landmark
            p.camera.pitch = -28.0f;
            p.syncCamera();
            // Needs the new position, so it follows the move. The blocks are read 85 passes later.
            warmUpChunksAt(s, p.pos);
        }
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = pass;
        // Waits for Playing as well as for the new dimension, so arrival is not counted while a
        // loading state is still up.
        if (arrived < 0 && s.world.activeDim == DimId::Second && s.frame.gameState == GameState::Playing) {
            arrived = pass;
            inSecond = true;
        }
        if (arrived > 0 && pass == arrived + 90) {
            Dimension* d = currentDimension(s.world);
            if (d != nullptr && landmarkFound) {
                // Walks three layers of 17 by 17 cells and stops at the first one where the loot
                // lookup and a real chest agree.
                for (int y = landmark.y - 2; y <= landmark.y && !chestStands; ++y)
                    for (int dz = -8; dz <= 8 && !chestStands; ++dz)
                        for (int dx = -8; dx <= 8 && !chestStands; ++dx) {
                            const glm::ivec3 c{landmark.x + dx, y, landmark.z + dz};
                            if (SecondContent::lootKindAt(d->seed, c) != LootKind::None) {
                                // Kept even when no chest stands there, so the failure message can
                                // name the last cell the lookup pointed at.
                                chest = c;
                                chestStands = d->world.getBlock(c.x, c.y, c.z) == BlockId::Chest;
                            }
                        }
                // A sample cell a little off the centre and three below the landmark, where the
                // island's own stone must lie.
                islandUnder = d->world.getBlock(landmark.x + 3, landmark.y - 3, landmark.z + 1) == BlockId::SecondStone;
            }
            pathShot(s, "play_second_landmark.png");
        }
        if (latteTyped > 0 && latteArrived < 0 && s.world.activeDim == DimId::Latte
            && s.frame.gameState == GameState::Playing) {
            latteArrived = pass;
            inLatte = true;
        }
        if (latteArrived > 0 && pass == latteArrived + 60) {
            if (const Dimension* d = currentDimension(s.world)) {
                // The platform and the gateway are both placed relative to the arrival point
                // worked out from the seed, not to where the player happens to be after 60 passes.
                const glm::ivec3 a = latte::arrivalPoint(d->seed);
                lattePlatform = pathBlock(s, a) == BlockId::LatteWhippedCream;
                latteGateway = pathBlock(s, a + glm::ivec3(-1, 3, -5)) == BlockId::CirrusPortal;
            }
            pathShot(s, "play_latte_arrival.png");
        }
        if (wingTyped > 0 && wingArrived < 0 && s.world.activeDim == DimId::Crucible
            && s.frame.gameState == GameState::Playing) {
            wingArrived = pass;
            inWing = true;
        }
        if (wingArrived > 0 && pass == wingArrived + 40) {
            const glm::vec3 feet = s.world.player.pos;
            // Half a block below the feet is inside the block stood on: feet at 65.0 give 64.5,
            // which floors to cell 64.
            wingFloor = pathBlock(s, glm::ivec3(glm::floor(feet - glm::vec3(0.0f, 0.5f, 0.0f)))) == BlockId::CrucibleMetal;
            wingButton = pathBlock(s, {14, 65, 2}) == BlockId::CrucibleButton;
            wingGlowBoxes = s.chamberGlowBoxes.size();
            // Searching backwards from position 0 matches only at the start of the line, so more
            // words may follow the greeting.
            for (const std::string& line : s.chat.transcript())
                wingWakeSaid = wingWakeSaid || line.rfind("<TEVAK8DOS> Oh. You're awake.", 0) == 0;
            pathShot(s, "play_crucible_chamber.png");
        }
        // The limit is higher than in the other runs because three journeys follow one another
        // here.
        if ((wingArrived > 0 && pass > wingArrived + 42) || pass > 4200)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    // Each journey begins only after the one before it arrived, so a missed arrival stops the test
    // here instead of failing everything behind it.
    ASSERT_TRUE(inSecond) << "the chat command takes the player to The Second";
    ASSERT_TRUE(landmarkFound) << "a landmark stands near the arrival";
    EXPECT_TRUE(chestStands) << "the landmark's chest stands where the loot lookup looks, kind " << landmarkKind
                             << " at " << chest.x << " " << chest.y << " " << chest.z;
    EXPECT_TRUE(islandUnder) << "the landmark floats on its own island";
    ASSERT_TRUE(inLatte) << "the chat command goes on to the Latte islands";
    EXPECT_TRUE(lattePlatform) << "the arrival platform is topped with whipped cream";
    EXPECT_TRUE(latteGateway) << "the gateway frame stands beside the arrival";
    ASSERT_TRUE(inWing) << "the chat command goes on to the test-chamber wing";
    EXPECT_TRUE(wingFloor) << "the arrival stands on the first chamber's metal floor";
    EXPECT_TRUE(wingButton) << "the chamber's floor button is generated where its record says";
    EXPECT_GT(wingGlowBoxes, 8u) << "the button outline, the lift strips and the indicator dots are drawn";
    EXPECT_TRUE(wingWakeSaid) << "the overseer greets the player in the first chamber";
}

// A world on the tutorial seed, seen from above the road at the star altar:
// the plaza, the moat, and the castle's gate between its corner towers.
TEST(PlayScriptPaths, TutorialCampusCastleDistrictFromAbove)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_campus");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 4;
    // Chooses the tutorial world, whose layout the block positions checked below depend on.
    args.tutorial = true;
    double clock = 10.0;
    int pass = 0, playStart = -1;
    bool altar = false, gateLintel = false, moat = false;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        if (pass == 0) {
            in.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::Loading;
            s.settings.gameModeHints = false;
        }
        in.scripted.keys.fill(0);
        if (playStart >= 0 && pass == playStart + 5) {
            s.frame.hudPanels.trailCardShown = true;
            s.frame.hudPanels.trailCardStart = -1.0;
            Player& p = s.world.player;
            p.mode = GameMode::Creative;
            p.flying = true;
            p.vel = glm::vec3(0.0f);
            // From here the gate's lintel, at height 70 and z 78, lies 22 down and 37.5 ahead,
            // about 30 degrees below level, so a pitch of -32 puts it near the middle of the
            // picture.
            p.pos = glm::vec3(0.5f, 92.0f, 40.5f);
            p.camera.yaw = 90.0f; // along +z, toward the castle
            p.camera.pitch = -32.0f;
            p.syncCamera();
            warmUpChunksAt(s, p.pos);
        }
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = pass;
        if (playStart >= 0 && pass == playStart + 90) {
            // Fixed world positions, unlike the checks elsewhere that ask a lookup first. Moving
            // the campus means changing these three along with it.
            altar = pathBlock(s, {0, 65, 56}) == BlockId::SleepyStarAltar;
            gateLintel = pathBlock(s, {0, 70, 78}) == BlockId::BlockOfGold;
            moat = pathBlock(s, {20, 64, 72}) == BlockId::Water;
            pathShot(s, "play_tutorial_castle_district.png");
        }
        // Two passes after the screenshot, or after 3000 passes if play never starts.
        if ((playStart >= 0 && pass > playStart + 92) || pass > 3000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    EXPECT_TRUE(altar) << "the star altar stands on its plaza";
    EXPECT_TRUE(moat) << "the moat runs before the castle";
    EXPECT_TRUE(gateLintel) << "the castle gate has its gold lintel";
}

// "/dim 12" takes the player to the Zodazed under its stone sky, then "/dim 13"
// into a pocket rolled from its address: both have ground under the arrival.
TEST(PlayScriptPaths, ChatTravelToTheZodazedAndARolledPocket)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_zodazed");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 3;
    constexpr uint32_t kPocketAddress = 0x5151A7A7u;
    double clock = 10.0;
    // Here inZodazed and inPocket hold the pass of arrival, negative until then, and later steps
    // count from them.
    int pass = 0, playStart = -1, inZodazed = -1, inPocket = -1;
    std::vector<PathKeyPress> keys;
    bool zodazedGround = false, pocketPad = false;
    int arrivalY = -1;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        if (pass == 0) {
            in.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::Loading;
            s.settings.gameModeHints = false;
        }
        in.scripted.keys.fill(0);
        if (playStart < 0)
            return;
        if (keys.empty()) {
            const int f0 = pass + 20;
            keys.push_back({f0, 2, kPathT, 0});
            pathTypeWord(keys, f0 + 6, "/dim 12", 3, 2);
            // Seven letters 3 passes apart end at f0 + 24, which leaves 9 passes before Enter.
            keys.push_back({f0 + 33, 2, kPathEnter, 0});
        }
        if (inZodazed > 0 && pass == inZodazed + 5) {
            s.frame.hudPanels.trailCardShown = true; // read already, so it hides nothing
            s.frame.hudPanels.trailCardStart = -1.0;
            s.world.player.camera.pitch = -15.0f;
            s.world.player.syncCamera();
        }
        if (inZodazed > 0 && pass == inZodazed + 40) {
            // Set before the command is typed, so the pocket is rolled from this known address
            // when the player enters it.
            s.world.level.jorvPocketSeed = kPocketAddress;
            const int f0 = pass + 4;
            // Added behind the first command without clearing the list; the old entries lie in the
            // past and no longer match.
            keys.push_back({f0, 2, kPathT, 0});
            pathTypeWord(keys, f0 + 6, "/dim 13", 3, 2);
            keys.push_back({f0 + 33, 2, kPathEnter, 0});
        }
        pathApplyKeys(in, keys, pass);
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = pass;
        const bool playing = s.frame.gameState == GameState::Playing;
        if (inZodazed < 0 && playing && s.world.activeDim == DimId::Zodazed)
            inZodazed = pass;
        if (inPocket < 0 && playing && s.world.activeDim == DimId::JorvPocket)
            inPocket = pass;
        if (inZodazed > 0 && pass == inZodazed + 30) {
            const glm::ivec3 feet = pathFeetCell(s.world.player);
            // Looks down as far as 48 cells and stops at the first solid block, so an arrival high
            // in the air still counts as having ground beneath it.
            for (int dy = 1; dy <= 48 && !zodazedGround; ++dy)
                zodazedGround = BlockRegistry::get(pathBlock(s, feet - glm::ivec3(0, dy, 0))).solid;
            pathShot(s, "play_zodazed.png");
        }
        if (inPocket > 0 && pass == inPocket + 30) {
            const Dimension* d = currentDimension(s.world);
            // The pad's height depends on the rolled pocket, so the generator is asked for it.
            // With no dimension it is -1, which also shows in the failure message.
            arrivalY = d != nullptr ? d->generator().jorvArrivalY() : -1;
            pocketPad = pathBlock(s, {0, arrivalY, 0}) == BlockId::Paleslate;
            pathShot(s, "play_jorv_pocket.png");
        }
        if ((inPocket > 0 && pass > inPocket + 31) || pass > 2400)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    ASSERT_GT(inZodazed, 0) << "the chat command takes the player to the Zodazed";
    EXPECT_TRUE(zodazedGround) << "Zodazed ground stands under the arrival";
    ASSERT_GT(inPocket, 0) << "the chat command takes the player into the pocket";
    EXPECT_TRUE(pocketPad) << "the pocket's arrival pad is paleslate at y " << arrivalY;
}

// "/tp" typed into the chat takes the player into the sunken village nearest
// the spawn: the shrine chest stands on its seashell, and the chisel held with
// the left button carves the walkway block under the player.
TEST(PlayScriptPaths, ChatTeleportIntoASunkenVillageChiselItsWalkwayAndVisitARestaurant)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_village");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 2;
    double clock = 10.0;
    int pass = 0, playStart = -1, arrived = -1;
    std::vector<PathKeyPress> keys;
    bool villageFound = false, shrineChest = false, carved = false, restaurantFound = false, restaurantChest = false;
    glm::ivec3 village{0};
    glm::ivec3 restaurant{0};
    glm::ivec3 walkway{0};
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        if (pass == 0) {
            in.device = nullptr;
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::Loading;
            s.settings.gameModeHints = false;
        }
        in.scripted.keys.fill(0);
        in.scripted.mouse.fill(0);
        if (playStart < 0)
            return;
        Player& p = s.world.player;
        if (keys.empty()) {
            Dimension* d = currentDimension(s.world);
            villageFound = d != nullptr && Structures::nearestBoymoderVillage(
                                               d->generator(), static_cast<int>(std::floor(p.pos.x)),
                                               static_cast<int>(std::floor(p.pos.z)), village);
            // Without a village there is nowhere to go, so the run ends at once and the assertion
            // after it gives the reason.
            if (!villageFound) {
                s.window->setShouldClose(true);
                return;
            }
            s.frame.hudPanels.trailCardShown = true;
            s.frame.hudPanels.trailCardStart = -1.0;
            p.mode = GameMode::Creative;
            const int f0 = pass + 4;
            keys.push_back({f0, 2, kPathT, 0});
            // Held one pass out of two, so a repeated digit such as 11 shows a release in between.
            // The length varies with the coordinates: 22 characters end at f0 + 48, just before
            // Enter at f0 + 50.
            pathTypeWord(keys, f0 + 6,
                         "/tp " + std::to_string(village.x) + " " + std::to_string(village.y + 3) + " " +
                             std::to_string(village.z + 9),
                         2, 1);
            keys.push_back({f0 + 50, 2, kPathEnter, 0});
        }
        pathApplyKeys(in, keys, pass);
        // The command has done its part once arrival is noted; from here the player is placed
        // exactly and set flying, so the view is the same in each run.
        if (arrived > 0 && pass == arrived + 2) {
            p.flying = true;
            p.vel = glm::vec3(0.0f);
            p.pos = glm::vec3(village.x + 0.5f, village.y + 3.0f, village.z + 9.5f);
            p.camera.yaw = -90.0f; // along -z, at the shrine
            p.camera.pitch = -12.0f;
            p.syncCamera();
            warmUpChunksAt(s, p.pos);
        }
        if (arrived > 0 && pass == arrived + 40) {
            // Straight down onto the walkway, four south of the shrine.
            walkway = {village.x, village.y - 1, village.z + 4};
            // Two blocks above the walkway block's base is one block of air between it and the
            // feet, with the look going straight down onto it.
            p.pos = glm::vec3(walkway.x + 0.5f, walkway.y + 2.0f, walkway.z + 0.5f);
            p.vel = glm::vec3(0.0f);
            p.camera.pitch = -89.0f;
            p.syncCamera();
            s.world.inventory.slot(s.world.inventory.selectedHotbar()) = ItemStack(items::Chisel, 1);
        }
        // Three taps of the right button step the tip from 1 to 8 bits.
        if (arrived > 0 && (pass == arrived + 41 || pass == arrived + 43 || pass == arrived + 45))
            in.scripted.mouse[1] = 1;
        // Starts two passes after the last tap, so the tip has its final size before carving
        // begins.
        if (arrived > 0 && pass >= arrived + 47 && pass < arrived + 53)
            in.scripted.mouse[0] = 1;
        // Then to the burger restaurant nearest the village, looking at its front.
        if (arrived > 0 && pass == arrived + 58) {
            Dimension* d = currentDimension(s.world);
            // Searched from the village and not from the player. If none is found the player stays
            // put and the run ends on the next check.
            restaurantFound = d != nullptr && Structures::nearestBunPalace(d->generator(), village.x, village.z, restaurant);
            if (restaurantFound) {
                p.pos = glm::vec3(restaurant.x + 0.5f, restaurant.y + 4.0f, restaurant.z - 13.5f);
                p.vel = glm::vec3(0.0f);
                p.camera.yaw = 90.0f; // along +z, at the entrance
                p.camera.pitch = -14.0f;
                p.syncCamera();
                warmUpChunksAt(s, p.pos);
            }
        }
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        if (s.frame.gameState == GameState::Playing && playStart < 0)
            playStart = pass;
        const Player& p = s.world.player;
        // Arrival is told by position, since the dimension does not change. It waits until Enter
        // has been pressed, so a spawn already close to the target does not count, and the test
        // for an empty list must come before back().
        if (villageFound && arrived < 0 && !keys.empty() && pass > keys.back().start &&
            std::abs(p.pos.x - (village.x + 0.5f)) < 2.0f && std::abs(p.pos.z - (village.z + 9.5f)) < 2.0f)
            arrived = pass;
        if (arrived > 0 && pass == arrived + 38) {
            const glm::ivec3 chest = Structures::boymoderShrineChest(village);
            shrineChest = pathBlock(s, chest) == BlockId::Chest &&
                          pathBlock(s, chest - glm::ivec3(0, 1, 0)) == BlockId::Seashell;
            pathShot(s, "play_sunken_village.png");
        }
        if (arrived > 0 && pass == arrived + 56) {
            const Dimension* d = currentDimension(s.world);
            // The volume may be null for a block that was not carved, so it is tested before its
            // bits are counted. One bite of an 8-bit tip takes 8 x 8 x 8 = 512 bits; a 4-bit tip
            // would take 64.
            const auto volume = d != nullptr ? d->world.chiselAt(walkway.x, walkway.y, walkway.z) : nullptr;
            carved = pathBlock(s, walkway) == BlockId::ChiseledBlock && volume &&
                     volume->filled() <= BitVolume::kBits - 512;
            pathShot(s, "play_village_chiseled.png");
        }
        // 14 passes after the move, reading one block low inside and one high on the front, each
        // relative to the found position.
        if (restaurantFound && pass == arrived + 72) {
            restaurantChest = pathBlock(s, restaurant + glm::ivec3(3, 0, 2)) == BlockId::Chest &&
                              pathBlock(s, restaurant + glm::ivec3(-6, 6, -4)) == BlockId::BluePlaster;
            pathShot(s, "play_burger_restaurant.png");
        }
        // After the last screenshot, soon after a failed restaurant search, or at the pass limit.
        if ((arrived > 0 && pass > arrived + 73) || (arrived > 0 && pass > arrived + 58 && !restaurantFound) ||
            pass > 3000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    ASSERT_TRUE(villageFound) << "a sunken village lies within reach of the spawn";
    ASSERT_GT(arrived, 0) << "the chat command takes the player to the village";
    EXPECT_TRUE(shrineChest) << "the shrine chest stands on its seashell";
    EXPECT_TRUE(carved) << "an 8-bit tip of the chisel carves an octant out of the walkway block";
    ASSERT_TRUE(restaurantFound) << "a burger restaurant lies within reach of the village";
    EXPECT_TRUE(restaurantChest) << "the restaurant's chest and sign stand in the generated world";
}


// The account page reached from the start screen: CREATE ACCOUNT signs in, a
// click right of the DISPLAY NAME types after the name, one press of COPY
// BACKUP KEY only arms it, SIGN OUT needs a second press, and Escape goes back
// to the main menu.
TEST(PlayScriptPaths, AccountPageCreatesAndSignsOutBehindASecondPress)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_account");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 3;
    // Opens the account page at start, which is why pass 0 sets no game state here.
    args.menu = "account";
    double clock = 10.0;
    int pass = 0;
    bool atAccount = false, created = false, armedOnly = false, signedOut = false;
    int32_t stateAfter = -1;
    std::string createdStatus, nameBefore, nameTyped;
    std::vector<PathKeyPress> keys;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        if (pass == 0)
            in.device = nullptr;
        in.scripted.keys.fill(0);
        in.scripted.mouse.fill(0);
        // The left edge of the page's column: 12 percent of the HUD's width but at least 80, so
        // 1000 wide gives 120 and 500 wide gives 80. The click offsets are counted from it and
        // must follow the page's layout.
        const float x = std::max(0.12f * s.hud.width, 80.0f);
        // Sends the press as an event and as a held button at the same spot. The button is down
        // for one pass, since the mouse is cleared at the top of the next.
        auto click = [&](float hx, float hy) {
            in.scripted.cursor = testsupport::hudToWindow(*s.window, {hx, hy});
            in.onMouseButton(0, 1, in.scripted.cursor.x, in.scripted.cursor.y);
            in.scripted.mouse[0] = 1;
        };
        if (pass == 10)
            click(x + 110.0f, 204.0f); // CREATE ACCOUNT
        if (pass == 12) {
            // Read after the account was made and before typing, so the comparison shows the typed
            // letter alone.
            nameBefore = s.settings.playerName;
            click(x + 220.0f, 459.0f); // DISPLAY NAME, right of the name
        }
        if (pass == 14) {
            // The key and its character are both sent, as events only, with no held state.
            in.onKey('X', 1, 0);
            in.onChar('x');
        }
        if (pass == 20)
            click(x + 122.0f, 363.0f); // COPY BACKUP KEY, once
        if (pass == 30 || pass == 36)
            click(x + 348.0f, 363.0f); // SIGN OUT, twice
        if (pass == 46)
            keys.push_back({pass, 2, kPathEscape, 0});
        pathApplyKeys(in, keys, pass);
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        if (pass == 5)
            atAccount = s.frame.gameState == GameState::Account && !s.identity.hasKey;
        if (pass == 16) {
            nameTyped = s.settings.playerName;
            created = s.identity.hasKey;
            createdStatus = s.accountPage.status;
            pathShot(s, "play_path_account_signed_in.png");
        }
        // An unchanged status is the sign that nothing was copied: the press armed the button and
        // went no further.
        if (pass == 26)
            armedOnly = s.accountPage.copySecretArmed && s.accountPage.status == createdStatus;
        // Used as a warning flag for now: it turns true if the first press has already signed out,
        // which the check at pass 42 then turns into a failure.
        if (pass == 33 && !s.identity.hasKey)
            signedOut = true; // the first SIGN OUT press must not sign out
        // Right only if the flag is still false and the key is gone now. A sign-out on the first
        // press leaves the flag true, so this gives false.
        if (pass == 42)
            signedOut = !signedOut && !s.identity.hasKey &&
                        s.accountPage.status == "Signed out. Import your backup key to come back.";
        if (pass == 52) {
            stateAfter = s.frame.gameState;
            s.window->setShouldClose(true);
        }
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    EXPECT_TRUE(atAccount) << "--menu account opens the page, signed out";
    EXPECT_TRUE(created) << "CREATE ACCOUNT makes a key";
    EXPECT_EQ(createdStatus, "Account created. Copy your backup key and keep it somewhere safe.");
    // A caret elsewhere would show: with the name "ab", a letter put at the front gives "xab" and
    // not "abx".
    EXPECT_EQ(nameTyped, nameBefore + "x") << "the letter goes where the click left the caret, after the name";
    EXPECT_TRUE(armedOnly) << "one press of COPY BACKUP KEY copies nothing";
    EXPECT_TRUE(signedOut) << "the second SIGN OUT press signs out, the first does not";
    EXPECT_EQ(stateAfter, GameState::MainMenu) << "Escape goes back to the main menu";
}

} // namespace tevak2
