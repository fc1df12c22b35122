/*
 * Holds the fixed grid of the school and answers the geometric questions asked of it: which cells
 * are solid, how far and which way a walker should go, whether two points see each other, and
 * where a moving box ends up. Most queries rest on the glyph rows alone, read through mapCell and
 * wallGlyph. The const ones near the end add live state: the clock, the detention lock and actor
 * positions. One cell is one unit, so the centre of cell (3, 5) is (3.5, 5.5). Doors can be walked
 * through but may still stop sight and rays.
 */
#include "ui/school/Tevak4Game.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2 {
namespace {

// The row is y and the character within it is x. Glyphs accepted by wallGlyph are solid; every
// other one, including the doors D and G, counts as floor for walking. mapCell indexes these
// strings directly, so a row shorter than kMapW would be read past its end.
const char* const kSchoolRows[Tevak4Game::kMapH] = {
    "#################X#################",
    "#.......s................e........#",
    "#................................h#",
    "#..##D######D###.u.###D#####G###..#",
    "#..#,,,,,C,,,,,#...#,,,,,CFFFFF#..#",
    "#..#,,,,,C,,n,,#...#,,,,,CFFFFn#..#",
    "#..#,,,,,C,,,,,#...#,,,,,CFFFFF#o.#",
    "#..A,,n,,C,,,,,V...#,,,,,CFFFFF#..#",
    "#..#,,,,,C,,,,,#...#,,,,,CFcFFF#..#",
    "#.o#,,,,,C,,,,,#...#,n,,,CFFFFF#..#",
    "#..#,,,,,C,,,,,#...Z,,,,,CFFFFF#..#",
    "#..####D#V#D#LL#...####D########..#",
    "#.................................#",
    "X....q...........u................X",
    "#.................................#",
    "#..###D#####D###...###G#####D###..#",
    "#e.#,,,,,,,,,,,#...#nOOOO#,,,,,#..#",
    "#..#,q,,,,,,,,,#...#OOOOO#,,,,,#..#",
    "#..#,,,,,,,,,,,#...#OOOJO#,,n,,#..#",
    "#..M,,,,,n,,,,,#...#OOOOO#,,,,,A..#",
    "#..#,,,,,,,,e,,#.t.#######,,,,,#.b#",
    "#..#,,,,,,,,,,,#...#w,####,,,,,#..#",
    "#..#,,,,,,,,,,,#.u.#,,####,,,,k#..#",
    "#..#####LLL#####...#D######A####..#",
    "#................p................#",
    "#.................................#",
    "#################X#################",
};

constexpr int kSchoolCells = Tevak4Game::kMapW * Tevak4Game::kMapH;
// The order matters: bfsStep takes the first neighbour with the smallest distance, so ties go to
// +x, then -x, +y and -y.
constexpr glm::ivec2 kSchoolDirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

bool schoolInside(glm::ivec2 c)
{
    return c.x >= 0 && c.x < Tevak4Game::kMapW && c.y >= 0 && c.y < Tevak4Game::kMapH;
}

bool schoolOpenCell(glm::ivec2 c)
{
    return schoolInside(c) && !Tevak4Game::wallGlyph(Tevak4Game::mapCell(c.x, c.y));
}

int schoolIndex(glm::ivec2 c)
{
    return c.y * Tevak4Game::kMapW + c.x;
}

// Breadth-first flood from start in fixed storage; stops early at goal when one is given.
int schoolFlood(glm::ivec2 start, const glm::ivec2* goal, int16_t (&dist)[kSchoolCells])
{
    std::fill(std::begin(dist), std::end(dist), int16_t{-1});
    // A cell gets its distance before it is queued and is skipped once that is no longer -1, so
    // one slot per cell is enough.
    glm::ivec2 queue[kSchoolCells];
    int head = 0, tail = 0;
    dist[schoolIndex(start)] = 0;
    queue[tail++] = start;
    while (head < tail) {
        const glm::ivec2 c = queue[head++];
        if (goal && c == *goal)
            return dist[schoolIndex(c)];
        for (const glm::ivec2 d : kSchoolDirs) {
            const glm::ivec2 n = c + d;
            if (!schoolOpenCell(n) || dist[schoolIndex(n)] != -1)
                continue;
            dist[schoolIndex(n)] = static_cast<int16_t>(dist[schoolIndex(c)] + 1);
            queue[tail++] = n;
        }
    }
    // Reached when goal is cut off from start, and also at the end of a full flood without a goal,
    // where the caller reads dist instead of the result.
    return -1;
}

glm::ivec2 schoolCellOf(glm::vec2 p)
{
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

glm::vec2 schoolCentre(glm::ivec2 c)
{
    return {static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f};
}

bool schoolBlocks(int x, int y, const std::vector<glm::ivec2>& blocking, char& glyph)
{
    if (y < 0 || y >= Tevak4Game::kMapH || x < 0 || x >= Tevak4Game::kMapW) {
        glyph = '#';
        return true;
    }
    const char g = Tevak4Game::mapCell(x, y);
    // A cell from the blocking list reports its own map glyph, which may be plain floor. The glyph
    // is written only when the cell blocks.
    if (Tevak4Game::wallGlyph(g) || std::find(blocking.begin(), blocking.end(), glm::ivec2(x, y)) != blocking.end()) {
        glyph = g;
        return true;
    }
    return false;
}

// One axis pass of slideMove: the cells of the box at the new position, row by row.
bool schoolPassBlocked(float x0, float x1, float y0, float y1, const std::vector<glm::ivec2>& blocking, char& glyph,
                       glm::ivec2& cell)
{
    // Both ends are inclusive: a box from 2.7 to 3.3 touches columns 2 and 3, and an edge exactly
    // on 4.0 already touches cell 4.
    for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::floor(y1)); ++y)
        for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::floor(x1)); ++x)
            if (schoolBlocks(x, y, blocking, glyph)) {
                cell = {x, y};
                return true;
            }
    return false;
}

} // namespace

char Tevak4Game::mapCell(int x, int y)
{
    if (x < 0 || x >= kMapW || y < 0 || y >= kMapH)
        return '#';
    return kSchoolRows[y][x];
}

bool Tevak4Game::mapRowsValid()
{
    for (const char* row : kSchoolRows)
        if (std::strlen(row) != static_cast<size_t>(kMapW))
            return false;
    return true;
}

bool Tevak4Game::wallGlyph(char c)
{
    return c == '#' || c == 'A' || c == 'C' || c == 'L' || c == 'M' || c == 'V' || c == 'X' || c == 'Z';
}

int Tevak4Game::countGlyph(char c)
{
    int n = 0;
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x)
            n += kSchoolRows[y][x] == c ? 1 : 0;
    return n;
}

glm::ivec2 Tevak4Game::findGlyph(char c, int n)
{
    // Scans row by row from the top, and n counts from zero. The decrement runs only on a match,
    // so findGlyph('X', 1) skips the exit at (17, 0) and returns (0, 13). With too few matches the
    // result is kNoCell.
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x)
            if (kSchoolRows[y][x] == c && n-- == 0)
                return {x, y};
    return kNoCell;
}

int Tevak4Game::bfsDistance(glm::ivec2 start, glm::ivec2 goal)
{
    if (!schoolOpenCell(start) || !schoolOpenCell(goal))
        return -1;
    int16_t dist[kSchoolCells];
    return schoolFlood(start, &goal, dist);
}

glm::ivec2 Tevak4Game::bfsStep(glm::ivec2 start, glm::ivec2 goal)
{
    if (start == goal || !schoolOpenCell(start) || !schoolOpenCell(goal))
        return start;
    int16_t dist[kSchoolCells];
    // Flooding from the goal instead of the start gives each neighbour its remaining distance, so
    // one flood is enough to pick the step. An unreachable start keeps -1 and the walker stays
    // put.
    schoolFlood(goal, nullptr, dist);
    int best = dist[schoolIndex(start)];
    if (best < 0)
        return start;
    glm::ivec2 choice = start;
    for (const glm::ivec2 d : kSchoolDirs) {
        const glm::ivec2 n = start + d;
        if (!schoolOpenCell(n))
            continue;
        const int v = dist[schoolIndex(n)];
        if (v >= 0 && v < best) {
            best = v;
            choice = n;
        }
    }
    return choice;
}

bool Tevak4Game::losClear(glm::vec2 a, glm::vec2 b, bool doorsOpen)
{
    const glm::vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 0.0001f)
        return true;
    // Four samples per cell, rounded down, spread strictly between the ends. A length of 2 gives 8
    // samples at ninths of the line; the cells of a and b are not tested for their own sake.
    const int n = static_cast<int>(len * 4.0f);
    for (int i = 1; i <= n; ++i) {
        const glm::ivec2 c = schoolCellOf(a + d * (static_cast<float>(i) / static_cast<float>(n + 1)));
        if (!schoolInside(c))
            return false;
        const char g = mapCell(c.x, c.y);
        if (wallGlyph(g) || (!doorsOpen && (g == 'D' || g == 'G')))
            return false;
    }
    return true;
}

glm::vec2 Tevak4Game::slideMove(glm::vec2 pos, glm::vec2 delta, float r, const std::vector<glm::ivec2>& blocking,
                                char* bump, glm::ivec2* bumpCell)
{
    if (bump)
        *bump = 0;
    bool reported = false;
    char glyph = 0;
    glm::ivec2 cell = kNoCell;
    const float nx = pos.x + delta.x;
    // The axes are tried one after the other, so a diagonal move into a wall loses only its
    // blocked part and slides along. The y pass uses the x just accepted.
    if (schoolPassBlocked(nx - r, nx + r, pos.y - r, pos.y + r, blocking, glyph, cell)) {
        reported = true;
        if (bump)
            *bump = glyph;
        if (bumpCell)
            *bumpCell = cell;
    } else {
        pos.x = nx;
    }
    const float ny = pos.y + delta.y;
    if (schoolPassBlocked(pos.x - r, pos.x + r, ny - r, ny + r, blocking, glyph, cell)) {
        // When both axes are blocked the x contact is the one reported. With no contact bump is 0
        // and bumpCell keeps what the caller had in it.
        if (!reported) {
            if (bump)
                *bump = glyph;
            if (bumpCell)
                *bumpCell = cell;
        }
    } else {
        pos.y = ny;
    }
    return pos;
}

glm::ivec2 Tevak4Game::pushAlong(glm::ivec2 cell, glm::vec2 dir, int n)
{
    const auto sgn = [](float v) { return v < 0.0f ? -1 : 1; };
    // The push follows the longer component of dir, with x winning ties. A zero direction
    // therefore pushes towards +x, because sgn maps 0 to 1.
    const glm::ivec2 step = std::fabs(dir.x) >= std::fabs(dir.y) ? glm::ivec2(sgn(dir.x), 0) : glm::ivec2(0, sgn(dir.y));
    for (int i = 0; i < n; ++i) {
        if (!schoolOpenCell(cell + step))
            break;
        cell += step;
    }
    return cell;
}

float Tevak4Game::staminaTick(float s, bool run, bool move, float dt)
{
    // Running empties a full bar in about 4.5 seconds; walking refills it in about 11 and standing
    // in about 5.6. Holding run without moving counts as standing.
    if (run && move)
        s -= 22.0f * dt;
    else if (move)
        s += 9.0f * dt;
    else
        s += 18.0f * dt;
    return std::clamp(s, 0.0f, 100.0f);
}

bool Tevak4Game::doorOpenAt(glm::ivec2 cell) const
{
    // The lock comes first, so a detention door stays shut even with someone beside it until
    // detentionUntil has passed.
    if (detentionUntil > clock && cell == detentionDoor)
        return false;
    const glm::vec2 c = schoolCentre(cell);
    for (const glm::vec2 p : {playerPos, teacherPos, principalPos, skipsyPos, hugbotPos}) {
        const glm::vec2 d = p - c;
        if (std::sqrt(d.x * d.x + d.y * d.y) < 1.35f)
            return true;
    }
    return false;
}

bool Tevak4Game::raySolid(int x, int y) const
{
    const char g = mapCell(x, y);
    if (!schoolInside({x, y}) || wallGlyph(g))
        return true;
    if (g == 'D' || g == 'G')
        return !doorOpenAt({x, y});
    return false;
}

bool Tevak4Game::actorSolid(int x, int y) const
{
    // Door state plays no part here, unlike in raySolid: a closed or locked door does not count as
    // solid.
    return !schoolOpenCell({x, y});
}

float Tevak4Game::distToPlayer(glm::vec2 p) const
{
    const glm::vec2 d = p - playerPos;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

float Tevak4Game::hearVol(glm::vec2 p, float base) const
{
    // Volume falls in a straight line and is silent from 16 cells on; at 4 cells it is three
    // quarters of base.
    return base * std::clamp(1.0f - distToPlayer(p) / 16.0f, 0.0f, 1.0f);
}

} // namespace tevak2
