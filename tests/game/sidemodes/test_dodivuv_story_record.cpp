// The Dodivuv story as a whole: every beat's words and places, every step each stage allows with
// each choice, the figures and the scene camera of each stage, and the ruins of each settlement,
// written out so that a changed line, target, branch or cell shows as the rows it moved.

#include "game/sidemodes/DodivuvStory.h"

#include "block/EntityKindName.h"
#include "entity/Entity.h"
#include "world/gen/Dodivuv.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tevak2 {
namespace {

std::string vec(const glm::vec3& v)
{
    char buf[64];
    // Three decimals hide changes below half a thousandth, but a negative zero prints as -0.000,
    // so a changed sign on a zero also shows up as a moved row.
    std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

TEST(DodivuvStoryRecord, EveryBeatKeepsItsRecordedWordsAndPlaces)
{
    std::string text;
    // Starting at -1 and ending at 32 puts one stage beyond each end of the table into the record,
    // so the fallback for a bad stage is written down as well.
    for (int stage = -1; stage <= 32; ++stage) {
        const DodivuvBeat& b = Dodivuv::beat(stage);
        text += "stage " + std::to_string(stage) + " \"" + b.title + "\" ending " +
                std::to_string(Dodivuv::ending(stage)) + " robbed " + std::to_string(Dodivuv::robbed(stage)) +
                " choices " + std::to_string(Dodivuv::choices(stage)) + " target " + vec(b.target) + "\n";
        text += std::string("  do: ") + b.instruction + " | " + b.action + "\n";
        // The remainder keeps the name lookup inside the six names, while the raw number printed
        // before it would still reveal a wrong speaker.
        for (const DodivuvLine& l : b.lines)
            text += "  " + std::to_string(l.speaker) + " " + Dodivuv::names()[l.speaker % 6] + ": " + l.text + "\n";
    }
    testsupport::expectMatchesRecord("dodivuv_beats", text);
}

TEST(DodivuvStoryRecord, EachStageStepsAsRecordedForEveryChoice)
{
    std::string text;
    char buf[160];
    for (int stage = 0; stage < 32; ++stage) {
        // 0 and 5 show whether a step sets, adds to or keeps the ruins: a step that adds 2 would
        // turn 5, binary 101, into 7.
        for (int ruins : {0, 5}) {
            // The choices run past both ends of what a fork offers, so refusals are recorded
            // beside the accepted steps: ten rows for each stage.
            for (int choice = -1; choice <= 3; ++choice) {
                // A fresh state for every row, since an accepted step changes it and would carry
                // over into the next choice.
                DodivuvState s;
                s.enabled = true;
                s.stage = static_cast<DodivuvStage>(stage);
                s.ruins = static_cast<uint8_t>(ruins);
                s.revision = 7;
                const glm::vec3 at = stage == 0 ? Dodivuv::spawn : Dodivuv::beat(stage).target;
                const bool moved = Dodivuv::advance(s, 7, choice, at);
                std::snprintf(buf, sizeof buf, "stage %2d ruins %d choice %2d -> %s stage %2d ruins %2d rec %d rev %u\n",
                              stage, ruins, choice, moved ? "moved" : "stays", static_cast<int>(s.stage), s.ruins,
                              s.recovered ? 1 : 0, s.revision);
                text += buf;
            }
        }
        DodivuvState s;
        s.enabled = true;
        s.stage = static_cast<DodivuvStage>(stage);
        s.revision = 7;
        const glm::vec3 at = stage == 0 ? Dodivuv::spawn : Dodivuv::beat(stage).target;
        // This row counts on both advance calls being refused, one for an old revision and one for
        // distance. An accepted step would change s, and C++ leaves open the order in which
        // arguments are evaluated, so the other columns would then depend on the compiler. The
        // three scene columns are: not seen yet, already seen, and not seen but 30 blocks away.
        std::snprintf(buf, sizeof buf, "stage %2d stale %d far %d scene %d/%d/%d confiscate %d\n", stage,
                      Dodivuv::advance(s, 6, 0, at) ? 1 : 0,
                      Dodivuv::advance(s, 7, 0, at + glm::vec3(40.0f, 0.0f, 0.0f)) ? 1 : 0,
                      Dodivuv::shouldStartScene(s, at, 6) ? 1 : 0, Dodivuv::shouldStartScene(s, at, 7) ? 1 : 0,
                      Dodivuv::shouldStartScene(s, at + glm::vec3(0.0f, 0.0f, 30.0f), 6) ? 1 : 0,
                      Dodivuv::shouldConfiscate(s, at) ? 1 : 0);
        text += buf;
    }
    testsupport::expectMatchesRecord("dodivuv_steps", text);
}

TEST(DodivuvStoryRecord, FiguresAndCameraStandWhereRecorded)
{
    std::string text;
    for (int stage = 0; stage < 32; ++stage) {
        DodivuvState s;
        s.enabled = true;
        s.stage = static_cast<DodivuvStage>(stage);
        // Over 32 stages each ruins value from 0 to 15 comes up twice, so stages 5 and 21 are both
        // recorded with ruins 5.
        s.ruins = static_cast<uint8_t>(stage % 16);
        // Two times are enough to show the figures' sway in the yaw column.
        for (const double t : {0.0, 2.5}) {
            text += "stage " + std::to_string(stage) + " t " + std::to_string(t).substr(0, 3) + ":";
            for (const Entity& e : Dodivuv::actors(s, t)) {
                char buf[96];
                std::snprintf(buf, sizeof buf, " %d%s@%s/%.1f", static_cast<int>(e.type), entityKindName(e.type).c_str(),
                              vec(e.pos).c_str(),
                              static_cast<double>(e.yaw));
                text += buf;
            }
            text += "\n";
        }
        DodivuvState standing = s;
        // The same stage without ruins, so that comparing the two rows shows which figures the
        // damage removes or moves.
        standing.ruins = 0;
        text += "  standing:";
        for (const Entity& e : Dodivuv::actors(standing, 0.0))
            text += " " + std::to_string(static_cast<int>(e.type)) + "@" + vec(e.pos);
        text += "\n";
        const int lines = static_cast<int>(Dodivuv::beat(stage).lines.size());
        // First, middle and last line: a scene of five lines gives 0, 2 and 4. Each is seen at
        // time 0 and again at 1.5 to catch the camera's sway.
        for (int line : {0, lines / 2, lines - 1})
            text += "  line " + std::to_string(line) + " look " + vec(Dodivuv::cameraTarget(s, line)) + " from " +
                    vec(Dodivuv::cameraEye(s, line, 0.0f)) + " then " + vec(Dodivuv::cameraEye(s, line, 1.5f)) + "\n";
    }
    testsupport::expectMatchesRecord("dodivuv_figures", text);
}

TEST(DodivuvStoryRecord, EachSettlementLeavesItsRecordedRuins)
{
    std::string text;
    // -1 and 4 lie outside the four settlements and record what a bad index gives.
    for (int settlement = -1; settlement <= 4; ++settlement) {
        const std::vector<glm::ivec3> cells = Dodivuv::ruinCells(settlement);
        long long sx = 0, sy = 0, sz = 0, mix = 0;
        for (const glm::ivec3& c : cells) {
            sx += c.x;
            sy += c.y;
            sz += c.z;
            // The sums cannot see cells trading places, but this number can, because the earlier
            // result is multiplied before the next cell is added. (1,84,0) then (2,84,0) gives
            // 11011 * 31 + 11018 = 352359; the other way round gives 352569.
            mix = mix * 31 + c.x * 7 + c.y * 131 + c.z * 1031;
            // Reducing after every cell keeps the product by 31 far below the limit of a long
            // long, however many cells there are.
            mix %= 1000000007LL;
        }
        text += "settlement " + std::to_string(settlement) + " cells " + std::to_string(cells.size()) + " sums " +
                std::to_string(sx) + "," + std::to_string(sy) + "," + std::to_string(sz) + " order " +
                std::to_string(mix) + "\n";
        // Every 97th cell is written out in full, which gives a few real places to look at when
        // the sums differ without recording the whole list.
        for (size_t i = 0; i < cells.size(); i += 97)
            text += "  " + std::to_string(cells[i].x) + "," + std::to_string(cells[i].y) + "," +
                    std::to_string(cells[i].z) + "\n";
    }
    testsupport::expectMatchesRecord("dodivuv_ruins", text);
}

} // namespace
} // namespace tevak2
