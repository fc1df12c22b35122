/*
 * Runs a first-person school game as a state machine: start opens it on the title screen, and
 * update, called once a frame, hands the input to the handler of the current phase and then moves
 * the characters. Two clocks matter: now is wall time for menus and screens, while clock advances
 * in the playing and rope phases and times what happens in the school. beginRun rebuilds the state
 * of a round from glyphs on the map. Handlers change curPhase directly, so update tests it again
 * before the ticks and before the capture test.
 */
#include "ui/school/Tevak4Game.h"

#include "audio/AudioManager.h"
#include "input/Input.h"
#include "util/KeyCodes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tevak2 {
namespace {

constexpr int kSchoolKeyD = 68;
constexpr int kSchoolKeyS = 83;
constexpr int kSchoolKeyW = 87;
constexpr float kSchoolUp = -1.5707964f; // yaw looking toward row 0
constexpr float kSchoolMelody[8] = {523.25f, 659.25f, 783.99f, 659.25f, 523.25f, 392.0f, 523.25f, 659.25f};

glm::vec2 schoolCentreOf(glm::ivec2 c)
{
    return {static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f};
}

// Floor rather than a plain cast, which rounds toward zero: x = -0.2 must give column -1, outside
// the map, and not column 0.
glm::ivec2 schoolCellAt(glm::vec2 p)
{
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

float schoolLength(glm::vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float schoolKey(const Input& in, int key)
{
    return in.keyDown(key) ? 1.0f : 0.0f;
}

} // namespace

Tevak4Game::Tevak4Game() = default;

void Tevak4Game::start(double now, bool altar, const glm::ivec3& at)
{
    // Members that must outlive the reset are moved out, the whole object is replaced by a fresh
    // one, and they are moved back. A new member that has to survive a restart needs both halves
    // of this.
    Texture keptSheet = std::move(sheet);
    Texture keptPicture = std::move(petTexture);
    const bool keptLoaded = petLoaded;
    std::vector<float> keptDepth = std::move(depth_);
    *this = Tevak4Game();
    // The photo is looked for once, when the sheet is made, so it must outlive a restart too.
    sheet = std::move(keptSheet);
    petTexture = std::move(keptPicture);
    petLoaded = keptLoaded;
    depth_ = std::move(keptDepth);
    isOpen = true;
    prizePending = altarChallenge = altar;
    cabinet = at;
    curPhase = Phase::Title;
    phaseStart = now;
    nextToneTime = now + 0.4;
    const uint32_t seed = static_cast<uint32_t>(static_cast<uint64_t>(now * 977.0)) ^ 77667598u;
    rng = seed == 0 ? 77667598u : seed;
}

// A round that is running or finished goes back to the title, where a second press closes the
// game. During Quiz and JumpRope the call changes nothing and returns false.
bool Tevak4Game::escape(double now)
{
    switch (curPhase) {
    case Phase::HowTo:
    case Phase::Playing:
    case Phase::GameOver:
    case Phase::Won:
        curPhase = Phase::Title;
        phaseStart = now;
        menuIndex = 0;
        toneIndex = 0;
        nextToneTime = now + 0.4;
        return false;
    case Phase::Title: isOpen = false; return true;
    default: return false;
    }
}

bool Tevak4Game::consumePrizePending()
{
    return std::exchange(prizePending, false);
}

// Resets a round, not the visit: rng, the prize flags and the textures stay as they are. Overrides
// such as those in setupPreview have to come after this call.
void Tevak4Game::beginRun()
{
    // Zeroed first, because the timers below are absolute times on this clock and say adds its
    // duration to it.
    clock = 0.0;
    runStart = 0.0;
    playerPos = schoolCentreOf(findGlyph('p', 0));
    playerYaw = kSchoolUp;
    stamina = 100.0f;
    nextStepTime = 0.0;
    stepFoot = false;
    playerCell = schoolCellAt(playerPos);
    std::fill(std::begin(slots), std::end(slots), ItemKind::None);
    selectedSlot = 0;
    frozenUntil = 0.0;
    detentionUntil = 0.0;
    detentions = 0;
    detentionDoor = findGlyph('G', 1);
    teacherPos = schoolCentreOf(findGlyph('t', 0));
    teacherIsAwake = false;
    teacherNextStep = 0.0;
    teacherSlapTime = -10.0;
    notebookCount = 0;
    wrongAnswers = 0;
    for (int i = 0; i < kNotebooks; ++i) {
        notebookCells[i] = findGlyph('n', i);
        notebookTaken[i] = false;
    }
    principalPos = schoolCentreOf(findGlyph('h', 0));
    principalTarget = kNoCell;
    principalNext = 0.0;
    skipsyPos = schoolCentreOf(findGlyph('s', 0));
    skipsyTarget = kNoCell;
    skipsyNext = 0.0;
    jumps = 0;
    escapeTime = 0.0;
    sweeperHome = schoolCentreOf(findGlyph('w', 0));
    sweeperPos = sweeperHome;
    sweepDir = {0.0f, 1.0f};
    sweepUntil = 0.0;
    nextSweep = 55.0;
    hugbotPos = schoolCentreOf(findGlyph('b', 0));
    hugbotTarget = kNoCell;
    hugbotTimers.hugUntil = 0.0;
    hugbotTimers.chaseCooldownUntil = 0.0;
    bullyCell = kNoCell;
    nextBully = 40.0;
    bullyPresent = false;
    socksPos = schoolCentreOf(findGlyph('k', 0));
    socksStare = 0.0f;
    socksDone = false;
    for (int i = 0; i < kExits; ++i) {
        exitCells[i] = findGlyph('X', i);
        exitClosed[i] = false;
    }
    exitsClosed = 0;
    questionIndex = 0;
    answerText.clear();
    quizNotebook = kNoCell;
    items.clear();
    const std::pair<char, ItemKind> kinds[] = {{'e', ItemKind::EnergyBar},
                                               {'o', ItemKind::FizzCan},
                                               {'c', ItemKind::SafetyScissors},
                                               {'q', ItemKind::LuckyCoin}};
    for (const auto& [glyph, kind] : kinds)
        for (int i = 0, n = countGlyph(glyph); i < n; ++i)
            items.push_back({schoolCentreOf(findGlyph(glyph, i)), kind, false});
    jetActive = false;
    say("MR. HUE", "WELCOME TO MY SCHOOLHOUSE. IT USED TO BE FLAT.", 4.2);
}

// A new line replaces the one on show; there is no queue. The end time is on the game clock, so a
// message doesn't run out while a quiz holds that clock still.
void Tevak4Game::say(const char* who, const std::string& text, double seconds)
{
    speaker = who;
    message = text;
    messageUntil = clock + seconds;
}

// Turns a held pad button or stick into single menu steps. A change of direction counts at once,
// then the hold repeats after 0.4 s and every 0.12 s from there: pressed at 10.0, it steps at
// about 10.0, 10.4 and 10.52. Letting go also counts as a change, so a quick second press steps
// without waiting.
glm::ivec2 Tevak4Game::padStep(const Input& in, double now)
{
    glm::ivec2 d{0, 0};
    if (in.padDown(12) || in.leftStick.x > 0.6f)
        d.x = 1;
    else if (in.padDown(14) || in.leftStick.x < -0.6f)
        d.x = -1;
    if (in.padDown(11) || in.leftStick.y > 0.6f)
        d.y = -1;
    else if (in.padDown(13) || in.leftStick.y < -0.6f)
        d.y = 1;
    if (d != padDir) {
        padDir = d;
        padRepeatAt = now + 0.4;
        return d;
    }
    if (d != glm::ivec2(0, 0) && now >= padRepeatAt) {
        padRepeatAt = now + 0.12;
        return d;
    }
    return {0, 0};
}

Tevak4Result Tevak4Game::update(Input& in, AudioManager& audio, double now, float dt)
{
    if (!isOpen)
        return Tevak4Result::None;
    // Caps the game step after a stall: a frame of 0.5 s moves the school on by 0.1 s, so at the
    // top speed of 2.5 the player covers at most 0.25 of a cell in one slide. Wall-clock timers
    // still see the full time.
    const float step = std::min(dt, 0.1f);
    const std::string text = in.consumeText();
    const std::vector<uint64_t> edits = in.consumeKeyEdits();
    const int scroll = in.scrollSteps();
    if ((curPhase == Phase::Title || curPhase == Phase::HowTo) && now >= nextToneTime) {
        audio.playMenuTone(kSchoolMelody[toneIndex], 0.3f, 0.14f);
        toneIndex = (toneIndex + 1) % 8;
        nextToneTime = now + 0.42;
    }
    Tevak4Result result = Tevak4Result::None;
    switch (curPhase) {
    case Phase::Title: titleInput(in, audio, now, result); return result;
    case Phase::HowTo:
        if (in.keyPressed(kKeyEnter) || in.keyPressed(kKeySpace) || in.keyPressed(kKeyBackspace)) {
            curPhase = Phase::Title;
            phaseStart = now;
        }
        return result;
    // clock is left alone here and the ticks below are skipped, so the characters and game timers
    // stand still during a quiz.
    case Phase::Quiz: quizInput(in, audio, now, text, edits); return result;
    case Phase::GameOver:
    case Phase::Won:
        // The short wait keeps a key pressed in the last moments of play from dismissing the
        // screen before it is seen.
        if (now - phaseStart > (curPhase == Phase::GameOver ? 1.2 : 1.0) && in.firstKeyPressed() > 0) {
            curPhase = Phase::Title;
            phaseStart = now;
            menuIndex = 0;
        }
        return result;
    case Phase::JumpRope:
        clock += step;
        ropeInput(in, audio, now);
        break;
    case Phase::Playing:
        clock += step;
        // A win returns before the ticks and the capture test, so the teacher can't catch a player
        // who got out on this frame.
        if (playInput(in, audio, now, step, scroll))
            return Tevak4Result::Escaped;
        break;
    default: return result;
    }
    if (curPhase == Phase::Playing || curPhase == Phase::JumpRope) {
        teacherTick(audio, step);
        principalTick(audio, step);
        skipsyTick(audio, step);
        sweepTick(audio, step);
        hugbotTick(audio, step);
        bullyTick(audio, step);
        socksTick(audio, step);
        jetTick(audio, step);
    }
    // Zeroing the time makes this fire once per detention.
    if (detentionUntil > 0.0 && detentionUntil <= clock) {
        detentionUntil = 0.0;
        say("THE PRINCIPAL", "DETENTION SERVED. BEHAVE.", 2.4);
    }
    // Measured after the ticks, so it uses this frame's positions. A sleeping teacher can be
    // touched, and the phase is checked once more in case a tick changed it.
    if (teacherIsAwake && schoolLength(teacherPos - playerPos) < 0.55f &&
        (curPhase == Phase::Playing || curPhase == Phase::JumpRope)) {
        curPhase = Phase::GameOver;
        phaseStart = now;
        audio.play(SoundId::RulerSlap, 1.0f);
        audio.play(SoundId::Explode, 1.2f);
        audio.playTone(55.0f, 1.4f, 1.0f);
        audio.playTone(220.0f, 0.5f, 0.9f);
        return Tevak4Result::Caught;
    }
    return Tevak4Result::None;
}

void Tevak4Game::titleInput(Input& in, AudioManager& audio, double now, Tevak4Result& result)
{
    const glm::ivec2 d = padStep(in, now);
    if (in.keyPressed(kKeyDown) || in.keyPressed(kSchoolKeyS) || d.y > 0) {
        menuIndex = (menuIndex + 1) % 3;
        audio.playMenuTone(620.0f, 0.06f, 0.18f);
    }
    if (in.keyPressed(kKeyUp) || in.keyPressed(kSchoolKeyW) || d.y < 0) {
        // Adding 2 modulo 3 steps back by one without going negative: 0 becomes 2, and 2 becomes
        // 1.
        menuIndex = (menuIndex + 2) % 3;
        audio.playMenuTone(620.0f, 0.06f, 0.18f);
    }
    if (!in.keyPressed(kKeyEnter) && !in.keyPressed(kKeySpace))
        return;
    audio.playMenuTone(880.0f, 0.1f, 0.22f);
    if (menuIndex == 0) {
        curPhase = Phase::Playing;
        phaseStart = now;
        beginRun();
    } else if (menuIndex == 1) {
        curPhase = Phase::HowTo;
        phaseStart = now;
    } else {
        isOpen = false;
        result = Tevak4Result::Left;
    }
}

bool Tevak4Game::playInput(Input& in, AudioManager& audio, double now, float dt, int scroll)
{
    // Mouse travel is already an amount per frame, so it isn't scaled by dt; the stick and arrow
    // keys set a turning rate of up to 2.6 radians per second each.
    playerYaw += in.mouseDelta.x * 0.0032f + dt * 2.6f * in.rightStick.x;
    if (in.keyDown(kKeyRight))
        playerYaw += dt * 2.6f;
    if (in.keyDown(kKeyLeft))
        playerYaw -= dt * 2.6f;
    // Rows grow downward, so at yaw -pi/2 forward is (0, -1), toward row 0, and right is (1, 0).
    const glm::vec2 f{std::cos(playerYaw), std::sin(playerYaw)};
    const glm::vec2 r{-std::sin(playerYaw), std::cos(playerYaw)};
    const glm::vec2 m = f * (schoolKey(in, kSchoolKeyW) - schoolKey(in, kSchoolKeyS) + in.leftStick.y) +
                        r * (schoolKey(in, kSchoolKeyD) - schoolKey(in, kKeyA) + in.leftStick.x);
    const float mLen = schoolLength(m);
    moving = mLen > 0.05f;
    // Running has hysteresis: it stops at zero stamina or when Shift is released, and starts only
    // above 25. In between it keeps its last state, so a runner can go on down to 0 but must then
    // recover past 25.
    if (!(in.keyDown(kKeyLeftShift) || in.keyDown(kKeyRightShift)) || stamina <= 0.0f)
        running = false;
    else if (stamina > 25.0f)
        running = true;
    stamina = staminaTick(stamina, running, moving, dt);
    float speed = running && stamina > 0.0f ? 2.5f : 1.55f;
    const glm::ivec2 here = schoolCellAt(playerPos);
    const char hereGlyph = mapCell(here.x, here.y);
    if (hereGlyph == 'D' || hereGlyph == 'G')
        speed *= 0.55f;
    if (clock < frozenUntil)
        speed = 0.0f;
    bool won = false;
    if (moving && speed > 0.0f) {
        std::vector<glm::ivec2> blocking;
        if (bullyPresent)
            blocking.push_back(bullyCell);
        if (detentionUntil > clock)
            blocking.push_back(detentionDoor);
        char bump = 0;
        glm::ivec2 bumpCell = kNoCell;
        // m is divided by its length, so diagonals are no faster than straight lines and a
        // half-tilted stick walks at full speed. moving guarantees that mLen is above 0.05, so
        // this never divides by zero.
        playerPos = slideMove(playerPos, m * (dt * speed / mLen), 0.27f, blocking, &bump, &bumpCell);
        if (clock >= nextStepTime) {
            nextStepTime = clock + (running ? 0.27 : 0.4);
            audio.play(stepFoot ? SoundId::StepStoneAlt : SoundId::StepStone, 0.22f);
            stepFoot = !stepFoot;
        }
        if (bump == 'X') {
            for (int k = 0; k < kExits; ++k)
                if (exitCells[k] == bumpCell)
                    bumpExit(k, audio, now, won);
        } else if (bump != 0 && bullyPresent && bumpCell == bullyCell) {
            payToll(audio);
        }
    }
    if (won)
        return true;
    // Entry effects fire on a change of cell, not on every frame spent in it. Standing on an
    // untaken notebook therefore doesn't open its quiz again; the player has to leave the cell and
    // come back.
    const glm::ivec2 cell = schoolCellAt(playerPos);
    if (cell != playerCell) {
        playerCell = cell;
        const char g = mapCell(cell.x, cell.y);
        if (g == 'D' || g == 'G')
            audio.play(SoundId::Place, 0.3f);
        if (g == 'n')
            for (int i = 0; i < kNotebooks; ++i)
                if (notebookCells[i] == cell && !notebookTaken[i]) {
                    openQuiz(cell, audio);
                    break;
                }
    }
    for (FloorItem& item : items)
        if (!item.taken && schoolLength(item.pos - playerPos) <= 0.45f) {
            item.taken = true;
            collectItem(item.kind, audio);
        }
    for (int i = 0; i < 3; ++i)
        if (in.keyPressed(kKey1 + i))
            selectedSlot = i;
    if (scroll != 0)
        selectedSlot = (selectedSlot + (scroll >= 1 ? 1 : 2)) % 3;
    if (in.mousePressed(0))
        useSelectedItem(audio);
    if (in.keyPressed(kKeyE))
        vend(audio);
    return false;
}

// With seven notebooks, the first three different exits close as exitsClosed goes 0, 1, 2, and the
// fourth finds it at 3 and wins. A closed exit returns before that test, so pushing it again
// neither counts twice nor wins.
void Tevak4Game::bumpExit(int k, AudioManager& audio, double now, bool& won)
{
    if (notebookCount <= 6) {
        // Waits for the current message to end, so pushing on doesn't restart this one every frame
        // or cut off another.
        if (messageUntil < clock)
            say("MR. HUE", "SEVEN NOTEBOOKS FIRST. THEN THE DOOR.", 2.4);
        return;
    }
    if (exitClosed[k])
        return;
    if (exitsClosed > 2) {
        win(audio, now);
        won = true;
        return;
    }
    exitClosed[k] = true;
    ++exitsClosed;
    audio.playMenuSweep(880.0f, 220.0f, 0.8f, 0.5f);
    audio.play(SoundId::Explode, 0.35f);
    say("MR. HUE", "NO. THAT DOOR IS MINE NOW.", 3.0);
}

void Tevak4Game::win(AudioManager& audio, double now)
{
    escapeTime = clock - runStart;
    curPhase = Phase::Won;
    phaseStart = now;
    audio.play(SoundId::Pickup, 1.0f);
    audio.playMenuSweep(520.0f, 1560.0f, 0.8f, 0.4f);
}

// Takes one item from the highest occupied slot, whichever is selected. Clearing bullyPresent also
// stops playInput from treating the bully's cell as blocked.
void Tevak4Game::payToll(AudioManager& audio)
{
    for (int i = 2; i >= 0; --i)
        if (slots[i] != ItemKind::None) {
            slots[i] = ItemKind::None;
            bullyPresent = false;
            nextBully = clock + 45.0;
            audio.play(SoundId::Burp, 0.7f);
            say("HALL TAX", "ITEM ACCEPTED. TOLL PAID.", 2.6);
            return;
        }
    if (messageUntil < clock)
        say("HALL TAX", "NO ITEM? NO PASSAGE.", 2.0);
}

// Probes five points ahead of the player, up to 1.4 cells, and stops at the first wall glyph
// found. renderHudLayer uses the same distances for its prompt, so change both together.
void Tevak4Game::vend(AudioManager& audio)
{
    const glm::vec2 f{std::cos(playerYaw), std::sin(playerYaw)};
    char machine = 0;
    for (const float d : {0.4f, 0.65f, 0.9f, 1.15f, 1.4f}) {
        const glm::ivec2 c = schoolCellAt(playerPos + f * d);
        if (c.x < 0 || c.x >= kMapW || c.y < 0 || c.y >= kMapH)
            return;
        const char g = mapCell(c.x, c.y);
        if (wallGlyph(g)) {
            machine = g;
            break;
        }
    }
    if (machine != 'V' && machine != 'Z')
        return;
    int coin = -1;
    for (int i = 0; i < 3 && coin < 0; ++i)
        if (slots[i] == ItemKind::LuckyCoin)
            coin = i;
    if (coin < 0) {
        say("MACHINE", "INSERT QUARTER. STUDENT.", 2.0);
        return;
    }
    // The coin goes before the goods arrive, so giveItem has a free slot even with full pockets
    // and its result needs no check.
    slots[coin] = ItemKind::None;
    const bool soda = machine == 'V';
    giveItem(soda ? ItemKind::FizzCan : ItemKind::EnergyBar);
    audio.play(SoundId::Pickup, 0.7f);
    audio.playMenuTone(1180.0f, 0.1f, 0.2f);
    say("MACHINE", soda ? "CLUNK. FIZZ CAN." : "CLUNK. ENERGY BAR.", 2.0);
}

// Fills the lowest free slot and selects it; with none free it changes nothing and returns false.
bool Tevak4Game::giveItem(ItemKind kind)
{
    for (int i = 0; i < 3; ++i)
        if (slots[i] == ItemKind::None) {
            slots[i] = kind;
            selectedSlot = i;
            return true;
        }
    return false;
}

void Tevak4Game::collectItem(ItemKind kind, AudioManager& audio)
{
    if (!giveItem(kind)) {
        say("YOU", "POCKETS FULL.", 1.6);
        return;
    }
    audio.play(SoundId::Pickup, 0.55f);
    say("YOU", std::string("PICKED UP: ") + itemName(kind), 2.2);
}

void Tevak4Game::useSelectedItem(AudioManager& audio)
{
    ItemKind& slot = slots[selectedSlot];
    switch (slot) {
    case ItemKind::EnergyBar:
        stamina = 100.0f;
        slot = ItemKind::None;
        audio.play(SoundId::Eat, 0.8f);
        say("YOU", "ENERGY. LEGS RESTORED.", 2.0);
        break;
    case ItemKind::FizzCan: {
        slot = ItemKind::None;
        const glm::vec2 f{std::cos(playerYaw), std::sin(playerYaw)};
        // There is one jet at a time: a second can used while it flies restarts it half a cell
        // ahead of the player.
        jetPos = playerPos + f * 0.5f;
        jetDir = f;
        jetActive = true;
        audio.play(SoundId::Splash, 0.8f);
        audio.play(SoundId::BowShoot, 0.5f);
        break;
    }
    case ItemKind::SafetyScissors: say("YOU", "SAVE THEM FOR SKIPSY'S ROPE.", 2.0); break;
    case ItemKind::LuckyCoin: say("YOU", "FIND A MACHINE AND PRESS E.", 2.0); break;
    default: break;
    }
}

const char* Tevak4Game::itemName(ItemKind kind)
{
    switch (kind) {
    case ItemKind::EnergyBar: return "ENERGY BAR";
    case ItemKind::FizzCan: return "FIZZ CAN";
    case ItemKind::SafetyScissors: return "SAFETY SCISSORS";
    case ItemKind::LuckyCoin: return "LUCKY COIN";
    default: return "";
    }
}

// A wrong answer weighs as much as two detentions: one detention and two wrong answers make 5, a
// C. From 10 up it is an F.
const char* Tevak4Game::grade(int detentionCount, int wrong)
{
    const int n = detentionCount + 2 * wrong;
    if (n <= 0)
        return "A+";
    if (n <= 2)
        return "A";
    if (n <= 4)
        return "B";
    if (n <= 6)
        return "C";
    if (n <= 9)
        return "D";
    return "F";
}

void Tevak4Game::setupPreview(double now, bool titleOnly)
{
    start(now, false, glm::ivec3(0));
    if (titleOnly) {
        menuIndex = 0;
        return;
    }
    curPhase = Phase::Playing;
    phaseStart = now;
    beginRun();
    notebookCount = 2;
    notebookTaken[0] = notebookTaken[1] = true;
    teacherIsAwake = true;
    teacherPos = {17.5f, 17.5f};
    playerPos = {17.5f, 23.2f};
    playerYaw = kSchoolUp;
    stamina = 63.0f;
    playerCell = {17, 23};
    slots[0] = ItemKind::EnergyBar;
    slots[1] = ItemKind::LuckyCoin;
    skipsyPos = {16.6f, 13.6f};
    items.push_back({{17.7f, 21.4f}, ItemKind::FizzCan, false});
    say("MR. HUE", "I HEAR WALKING. LOUDLY.", 999.0);
    // Far ahead of a clock that beginRun has just set to 0, so none of these times is reached
    // while the scene is captured.
    teacherNextStep = nextSweep = nextBully = hugbotTimers.chaseCooldownUntil = skipsyNext = principalNext = 999.0;
}

void Tevak4Game::setupSocksPreview(double now)
{
    setupPreview(now, false);
    playerPos = socksPos - glm::vec2(2.4f, 0.0f);
    playerYaw = 0.0f;
    playerCell = schoolCellAt(playerPos);
    teacherPos = {17.5f, 17.5f};
    say("MR. SOCKS", "MR. SOCKS SAW EVERYTHING.", 999.0);
}

void Tevak4Game::debugBeginRun(double now)
{
    isOpen = true;
    curPhase = Phase::Playing;
    phaseStart = now;
    beginRun();
}

// Setting playerCell here means the move isn't taken as entering a cell: placed on a notebook, the
// player gets no quiz until stepping out and back in.
void Tevak4Game::debugPlace(const glm::vec2& pos, float facing, const glm::vec2& teacherAt)
{
    playerPos = pos;
    playerYaw = facing;
    playerCell = schoolCellAt(pos);
    teacherPos = teacherAt;
}

// Sets the count and the taken flags together: 3 marks the first three notebooks, 9 is clamped to
// 7. A count of 0 clears the flags but doesn't put an awake teacher back to sleep.
void Tevak4Game::debugGiveNotebooks(int n)
{
    notebookCount = std::clamp(n, 0, kNotebooks);
    for (int i = 0; i < kNotebooks; ++i)
        notebookTaken[i] = i < notebookCount;
    if (n > 0)
        teacherIsAwake = true;
}

} // namespace tevak2
