#pragma once

// The school mini-game on the arcade cabinet: a first-person escape from a
// one-floor school drawn from a character grid, with notebooks that open
// arithmetic quizzes, a teacher who hunts the player, six other characters,
// pocket items and vending machines, drawn by a grid raycaster over a sprite
// sheet painted in code. One record owned by the main loop and reused for
// every visit; main thread only, no locks.

#include "render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class AudioManager;
class HudRenderer;
namespace rhi {
class Device;
}
struct Input;

enum class Tevak4Result : int32_t { None = 0, Escaped = 1, Caught = 2, Left = 3 };

class Tevak4Game {
public:
    enum class Phase : int32_t { Title = 0, HowTo = 1, Playing = 2, Quiz = 3, JumpRope = 4, GameOver = 5, Won = 6 };
    enum class ItemKind : uint8_t { None = 0, EnergyBar = 1, FizzCan = 2, SafetyScissors = 3, LuckyCoin = 4 };

    struct Problem {
        std::string text;
        int32_t answer = 0;
        bool glitched = false; // the question has no answer
    };

    struct FloorItem {
        glm::vec2 pos{0.0f};
        ItemKind kind = ItemKind::None;
        bool taken = false;
    };

    static constexpr int kNotebooks = 7;
    static constexpr int kExits = 4;
    static constexpr int kMapW = 35;
    static constexpr int kMapH = 27;
    static constexpr int kSheetW = 1024;
    static constexpr int kSheetH = 512;
    static constexpr glm::ivec2 kNoCell{-1, -1};

    Tevak4Game();

    // Opens the game at the title; the sheet texture survives, all else resets.
    void start(double now, bool altar = false, const glm::ivec3& cabinet = glm::ivec3(0));
    // One frame while open.
    Tevak4Result update(Input& in, AudioManager& audio, double now, float dt);
    // The Escape key; true when it closed the game.
    bool escape(double now);
    // The prize flag, cleared; true at most once per start.
    bool consumePrizePending();
    // Draws the open game over the whole HUD area.
    void render(HudRenderer& hud, rhi::Device& device, double now);
    void ensureSheet(rhi::Device& device);

    bool open() const { return isOpen; }
    Phase phase() const { return curPhase; }
    int32_t notebooks() const { return notebookCount; }
    bool teacherAwake() const { return teacherIsAwake; }
    bool hasAltar() const { return altarChallenge; }
    glm::ivec3 altar() const { return cabinet; }

    // Capture scenes of the screenshot options.
    void setupPreview(double now, bool titleOnly);
    void setupSocksPreview(double now);

    // Self-check hooks.
    void debugBeginRun(double now);
    void debugPlace(const glm::vec2& pos, float facing, const glm::vec2& teacherAt);
    void debugGiveNotebooks(int n);

    // The map: static, no state.
    static char mapCell(int x, int y);
    static bool mapRowsValid();
    static bool wallGlyph(char c);
    static int countGlyph(char c);
    static glm::ivec2 findGlyph(char c, int n);
    static int bfsDistance(glm::ivec2 start, glm::ivec2 goal);
    static glm::ivec2 bfsStep(glm::ivec2 start, glm::ivec2 goal);
    static bool losClear(glm::vec2 a, glm::vec2 b, bool doorsOpen);
    static glm::vec2 slideMove(glm::vec2 pos, glm::vec2 delta, float radius, const std::vector<glm::ivec2>& blocking,
                               char* bump, glm::ivec2* bumpCell);
    static glm::ivec2 pushAlong(glm::ivec2 cell, glm::vec2 dir, int n);
    static float staminaTick(float stamina, bool running, bool moving, float dt);

    static int angerOf(int notebooks, int wrong, int exitsClosed);
    static float stepInterval(int anger);
    static Problem makeProblem(uint32_t& rng, int index, int notebooksDone);
    static uint32_t nextRand(uint32_t& state);
    static std::vector<uint8_t> buildSheetPixels();
    // The report card's letter for detentions + 2 x wrong answers.
    static const char* grade(int detentions, int wrongAnswers);
    static const char* itemName(ItemKind kind);

    bool doorOpenAt(glm::ivec2 cell) const;
    bool raySolid(int x, int y) const;
    bool actorSolid(int x, int y) const;
    float distToPlayer(glm::vec2 p) const;
    float hearVol(glm::vec2 p, float base) const;

    // The record. Fields a run resets are set by beginRun.
    bool isOpen = false;
    Phase curPhase = Phase::Title;
    bool prizePending = false;
    bool altarChallenge = false;
    glm::ivec3 cabinet{0};
    uint32_t rng = 77667598u; // shared by the quiz and every character
    double clock = 0.0;       // game clock: runs only while Playing or JumpRope
    double phaseStart = 0.0;  // wall clock
    double runStart = 0.0;
    glm::vec2 playerPos{0.0f};
    float playerYaw = 0.0f;
    float stamina = 100.0f;
    bool running = false;
    bool moving = false;
    double nextStepTime = 0.0;
    bool stepFoot = false;
    glm::ivec2 playerCell = kNoCell;
    ItemKind slots[3] = {ItemKind::None, ItemKind::None, ItemKind::None};
    int32_t selectedSlot = 0;
    double frozenUntil = 0.0;
    double detentionUntil = 0.0; // 0 when none
    int32_t detentions = 0;
    glm::ivec2 detentionDoor = kNoCell;
    glm::vec2 teacherPos{0.0f};
    bool teacherIsAwake = false;
    double teacherNextStep = 0.0;
    double teacherSlapTime = -10.0;
    int32_t notebookCount = 0;
    int32_t wrongAnswers = 0;
    glm::ivec2 notebookCells[kNotebooks] = {};
    bool notebookTaken[kNotebooks] = {};
    glm::vec2 principalPos{0.0f};
    glm::ivec2 principalTarget = kNoCell;
    double principalNext = 0.0;
    glm::vec2 skipsyPos{0.0f};
    glm::ivec2 skipsyTarget = kNoCell;
    double skipsyNext = 0.0;
    int32_t jumps = 0;
    double ropeStart = 0.0;
    bool jumpedThisSwing = false;
    double lastJumpTime = -10.0; // wall clock
    bool lastJumpOk = false;
    double escapeTime = 0.0;
    glm::vec2 sweeperPos{0.0f};
    glm::vec2 sweepDir{1.0f, 0.0f};
    glm::vec2 sweeperHome{0.0f};
    double sweepUntil = 0.0;
    double nextSweep = 0.0;
    glm::vec2 hugbotPos{0.0f};
    glm::ivec2 hugbotTarget = kNoCell;
    struct HugbotTimers {
        double hugUntil = 0.0;
        double chaseCooldownUntil = 0.0;
    } hugbotTimers;
    glm::ivec2 bullyCell = kNoCell;
    double nextBully = 0.0;
    bool bullyPresent = false;
    glm::vec2 socksPos{0.0f};
    float socksStare = 0.0f;
    bool socksDone = false;
    glm::ivec2 exitCells[kExits] = {};
    bool exitClosed[kExits] = {};
    int32_t exitsClosed = 0;
    Problem questions[3];
    int32_t questionIndex = 0;
    std::string answerText; // at most 4 characters
    glm::ivec2 padDir{0, 0};
    double padRepeatAt = 0.0; // wall clock
    glm::ivec2 quizNotebook = kNoCell;
    double lastAnswerTime = -10.0; // wall clock
    bool lastAnswerOk = false;
    std::vector<FloorItem> items;
    glm::vec2 jetPos{0.0f};
    glm::vec2 jetDir{0.0f};
    bool jetActive = false;
    std::string speaker;
    std::string message;
    double messageUntil = 0.0;
    int32_t menuIndex = 0;
    int32_t toneIndex = 0;
    double nextToneTime = 0.0; // wall clock
    Texture sheet;
    Texture petTexture;
    bool petLoaded = false;

private:
    void beginRun();
    void say(const char* who, const std::string& text, double seconds);
    glm::ivec2 padStep(const Input& in, double now);
    void openQuiz(glm::ivec2 cell, AudioManager& audio);
    void finishQuiz(AudioManager& audio);
    bool giveItem(ItemKind kind);
    void collectItem(ItemKind kind, AudioManager& audio);
    void useSelectedItem(AudioManager& audio);

    void titleInput(Input& in, AudioManager& audio, double now, Tevak4Result& result);
    void quizInput(Input& in, AudioManager& audio, double now, const std::string& text,
                   const std::vector<uint64_t>& edits);
    void ropeInput(Input& in, AudioManager& audio, double now);
    // Movement, bumps, cell entry, items, slots and vending; true when the run was won.
    bool playInput(Input& in, AudioManager& audio, double now, float dt, int scroll);
    void bumpExit(int k, AudioManager& audio, double now, bool& won);
    void payToll(AudioManager& audio);
    void vend(AudioManager& audio);
    void win(AudioManager& audio, double now);

    void teacherTick(AudioManager& audio, float dt);
    void principalTick(AudioManager& audio, float dt);
    void skipsyTick(AudioManager& audio, float dt);
    void sweepTick(AudioManager& audio, float dt);
    void hugbotTick(AudioManager& audio, float dt);
    void bullyTick(AudioManager& audio, float dt);
    void socksTick(AudioManager& audio, float dt);
    void jetTick(AudioManager& audio, float dt);
    void sendToDetention(AudioManager& audio, const char* reason);
    bool seesPlayer(glm::vec2 from) const;
    glm::ivec2 randomTarget(glm::ivec2 from, const char* glyphs);
    void glide(glm::vec2& pos, glm::ivec2 goal, float speed, float dt);

    void renderWorld(HudRenderer& hud, double now);
    void renderHudLayer(HudRenderer& hud, double now);
    void renderTitle(HudRenderer& hud, double now);
    void renderHowTo(HudRenderer& hud, double now);
    void renderQuiz(HudRenderer& hud, double now);
    void renderJumpRope(HudRenderer& hud, double now);
    void renderGameOver(HudRenderer& hud, double now);
    void renderWinScreen(HudRenderer& hud, double now);

    // A text whose middle is at x; a sheet rectangle in pixels drawn over a box.
    static void textCentred(HudRenderer& hud, float x, float y, float size, const glm::vec4& color,
                            const std::string& s);
    void sheetImage(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& px,
                    const glm::vec4& tint) const;

    std::vector<float> depth_; // one entry per view column, reused every frame
};

} // namespace tevak2
