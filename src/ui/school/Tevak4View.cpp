/*
 * Turns the game state into a picture: it loads the textures on first use, picks the layers for
 * the current phase and draws the first-person view. renderWorld casts one ray per screen column
 * and draws the walls as textured strips, storing each distance in depth_. It then collects the
 * visible characters and objects as sprites, sorts them far to near and draws them in column
 * slices, each tested against depth_. The walls must therefore come before the sprites. Overlays
 * for the quiz, the rope and the ending go on top.
 */
#include "ui/school/Tevak4Game.h"

#include "game/school/Tevak4Art.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "util/Paths.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

// A billboard of the view: where it stands, what it shows and its size in cells.
struct ViewSprite {
    glm::vec2 pos{0.0f};
    glm::vec4 src{0.0f}; // sheet pixels: left, top, right, bottom
    float width = 0.62f;
    // Sizes are in cells; the default suits the 64 by 128 sheet cells, which are twice as tall as
    // wide.
    float height = 1.24f;
    float lift = 0.0f;
    // When set, the whole of petTexture is drawn and src is not used.
    bool photo = false;
    float depth = 0.0f;
};

glm::vec4 viewBigCell(int c)
{
    // Cells of 64 by 128 pixels lie side by side below the wall tiles; index 3 covers x from 192
    // to 256.
    return {64.0f * c, 64.0f, 64.0f * c + 64.0f, 192.0f};
}

glm::vec4 viewSmallCell(int k)
{
    return {32.0f * k, 192.0f, 32.0f * k + 32.0f, 224.0f};
}

int viewWallTile(char g)
{
    // The result is a column of 64 pixel tiles along the top of the sheet. Tile 8 is missing here
    // because a closed exit depends on game state, so renderWorld chooses it.
    switch (g) {
    case 'A': return 3;
    case 'C': return 2;
    case 'D': return 5;
    case 'G': return 6;
    case 'L': return 4;
    case 'M': return 11;
    case 'V': return 9;
    case 'X': return 7;
    case 'Z': return 10;
    default: return 0;
    }
}

glm::vec4 viewTint(float s, bool red)
{
    return red ? glm::vec4(s, 0.42f * s, 0.38f * s, 1.0f) : glm::vec4(s, s, s, 1.0f);
}

} // namespace

std::vector<uint8_t> Tevak4Game::buildSheetPixels()
{
    return school::buildSchoolSheet();
}

void Tevak4Game::ensureSheet(rhi::Device& device)
{
    // The sheet handle guards the photo as well, so loading the photo is not retried after a
    // failure; the view then falls back to a sheet cell.
    if (sheet.handle.id != 0)
        return;
    {
        const std::vector<uint8_t> px = buildSheetPixels();
        sheet.create2D(device, kSheetW, kSheetH, px.data(), true);
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver four channels whatever the file holds.
    unsigned char* photo = stbi_load(paths::assetPath("img/mobs/tosko_pet.png").c_str(), &w, &h, &channels, 4);
    if (photo && w > 0 && h > 0) {
        petTexture.create2D(device, w, h, photo, false);
        petLoaded = true;
    }
    if (photo)
        stbi_image_free(photo);
}

void Tevak4Game::textCentred(HudRenderer& hud, float x, float y, float size, const glm::vec4& color,
                             const std::string& s)
{
    // The text is measured at no less than 0.8, so small sizes on a small HUD are centred by that
    // width.
    const float w = TextRenderer::measure(s, std::max(0.8f, hud.textScale * size));
    hud.text(x - 0.5f * w, y, size, color, s);
}

void Tevak4Game::sheetImage(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& px,
                            const glm::vec4& tint) const
{
    hud.imageSub(x, y, w, h, sheet, {px.x / kSheetW, px.y / kSheetH}, {px.z / kSheetW, px.w / kSheetH}, tint);
}

void Tevak4Game::render(HudRenderer& hud, rhi::Device& device, double now)
{
    if (!isOpen)
        return;
    // Must come before the drawing below, which samples the sheet; a closed game returns earlier
    // and loads nothing.
    ensureSheet(device);
    switch (curPhase) {
    case Phase::Title: renderTitle(hud, now); break;
    case Phase::HowTo: renderHowTo(hud, now); break;
    case Phase::Playing:
        renderWorld(hud, now);
        renderHudLayer(hud, now);
        break;
    case Phase::Quiz:
        renderWorld(hud, now);
        renderHudLayer(hud, now);
        renderQuiz(hud, now);
        break;
    case Phase::JumpRope:
        renderWorld(hud, now);
        renderHudLayer(hud, now);
        renderJumpRope(hud, now);
        break;
    case Phase::GameOver:
        renderWorld(hud, now);
        renderGameOver(hud, now);
        break;
    case Phase::Won: renderWinScreen(hud, now); break;
    default: break;
    }
}

void Tevak4Game::renderWorld(HudRenderer& hud, double now)
{
    const float W = hud.width, H = hud.height;
    const float D = 0.52f * H;
    // One ray for every two pixels, but at least 120: a width of 1280 gives 640 columns of 2
    // pixels.
    const int C = std::max(120, static_cast<int>(W * 0.5f));
    const float E = W / static_cast<float>(C);
    const bool red = notebookCount >= 7;
    const glm::vec2 d{std::cos(playerYaw), std::sin(playerYaw)};
    // The view plane is perpendicular to d and reaches 0.72 to either side, a field of view of
    // about 71.5 degrees. The sprite projection divides by the same number, so the two must change
    // together.
    const glm::vec2 plane = 0.72f * glm::vec2(-std::sin(playerYaw), std::cos(playerYaw));
    // Columns whose ray finds no wall keep this huge depth and so hide no sprite.
    depth_.assign(static_cast<size_t>(C), 1e9f);

    hud.rect(0, 0, W, D, red ? glm::vec4(0.42f, 0.16f, 0.15f, 1.0f) : glm::vec4(0.66f, 0.68f, 0.72f, 1.0f));
    hud.rect(0, D, W, H - D, red ? glm::vec4(0.30f, 0.10f, 0.10f, 1.0f) : glm::vec4(0.33f, 0.40f, 0.47f, 1.0f));
    const float haze[5] = {0.26f, 0.21f, 0.16f, 0.11f, 0.06f};
    for (int i = 0; i < 5; ++i) {
        const float off = (0.02f + 0.017f * i) * H;
        hud.rect(0, D - off, W, 0.017f * H, {0, 0, 0, haze[i]});
        hud.rect(0, D + off - 0.017f * H, W, 0.017f * H, {0, 0, 0, haze[i]});
    }

    for (int i = 0; i < C; ++i) {
        const float cx = 2.0f * i / static_cast<float>(C - 1) - 1.0f;
        const glm::vec2 r = d + plane * cx;
        const float dX = std::fabs(r.x) < 1e-6f ? 1e9f : std::fabs(1.0f / r.x);
        const float dY = std::fabs(r.y) < 1e-6f ? 1e9f : std::fabs(1.0f / r.y);
        glm::ivec2 m{static_cast<int>(std::floor(playerPos.x)), static_cast<int>(std::floor(playerPos.y))};
        const int sX = r.x < 0 ? -1 : 1, sY = r.y < 0 ? -1 : 1;
        // Ray length to the first grid line. At x = 4.25 with r.x = 0.5, dX is 2 and tX is 2 *
        // 0.75 = 1.5.
        float tX = dX * (r.x < 0 ? playerPos.x - m.x : m.x + 1.0f - playerPos.x);
        float tY = dY * (r.y < 0 ? playerPos.y - m.y : m.y + 1.0f - playerPos.y);
        bool hit = false, xSide = false;
        float dist = 0.0f;
        for (int s = 0; s < 96 && !hit; ++s) {
            // Crossing the nearer grid line first visits the cells in order along the ray. Since d
            // has length 1 and the plane is perpendicular to it, dist is depth along the view
            // direction, so walls do not bulge.
            if (tX < tY) {
                m.x += sX;
                xSide = true;
                dist = tX;
                tX += dX;
            } else {
                m.y += sY;
                xSide = false;
                dist = tY;
                tY += dY;
            }
            hit = raySolid(m.x, m.y);
        }
        if (!hit)
            continue;
        const char g = mapCell(m.x, m.y);
        // Keeps the strip height finite when the player is pressed against a wall.
        dist = std::max(dist, 0.02f);
        depth_[static_cast<size_t>(i)] = dist;
        int tile = viewWallTile(g);
        if (g == 'X')
            for (int k = 0; k < kExits; ++k)
                if (exitCells[k] == m && exitClosed[k])
                    tile = 8;
        const float w = xSide ? playerPos.y + dist * r.y : playerPos.x + dist * r.x;
        float f = w - std::floor(w);
        if ((xSide && r.x > 0) || (!xSide && r.y < 0))
            f = 1.0f - f;
        const float X = 64.0f * tile + std::clamp(std::floor(64.0f * f), 0.0f, 63.0f);
        // Light fades with distance down to 0.3, reached at 14 cells; faces crossed in y are
        // darker so that corners stand out.
        float shade = std::clamp(1.0f - dist / 20.0f, 0.3f, 1.0f);
        if (!xSide)
            shade *= 0.8f;
        // The strip ends 0.5 * H / dist below the horizon, where unlifted sprites also stand. The
        // extra half pixel overlaps the next column to cover seams, and the insets keep sampling
        // within one texel column.
        hud.imageSub(E * i, D - 0.62f * H / dist, E + 0.5f, 1.12f * H / dist, sheet, {(X + 0.05f) / kSheetW, 0.5f / kSheetH},
                     {(X + 0.95f) / kSheetW, 63.5f / kSheetH}, viewTint(shade, red));
    }

    std::vector<ViewSprite> sprites;
    // The second pose shows for 0.22 seconds after a slap.
    sprites.push_back({teacherPos, viewBigCell(clock - teacherSlapTime < 0.22 ? 1 : 0)});
    sprites.push_back({principalPos, viewBigCell(2)});
    if (curPhase != Phase::JumpRope)
        sprites.push_back({skipsyPos, viewBigCell(3)});
    if (clock < sweepUntil)
        sprites.push_back({sweeperPos, viewBigCell(4)});
    sprites.push_back({hugbotPos, viewBigCell(5)});
    if (bullyPresent)
        sprites.push_back({{bullyCell.x + 0.5f, bullyCell.y + 0.5f}, viewBigCell(6)});
    if (petLoaded)
        sprites.push_back({socksPos, {0, 0, 1, 1}, 1.02f, 1.02f, 0.18f, true});
    else
        sprites.push_back({socksPos, viewBigCell(7)});
    for (int i = 0; i < kNotebooks; ++i)
        if (!notebookTaken[i])
            sprites.push_back({{notebookCells[i].x + 0.5f, notebookCells[i].y + 0.5f}, viewSmallCell(0), 0.46f, 0.46f,
                               0.42f + 0.06f * static_cast<float>(std::sin(2.2 * now + i))});
    for (const FloorItem& item : items)
        if (!item.taken)
            sprites.push_back({item.pos, viewSmallCell(static_cast<int>(item.kind)), 0.34f, 0.34f,
                               0.1f + 0.04f * static_cast<float>(std::sin(2.6 * now + item.pos.x))});
    if (jetActive)
        sprites.push_back({jetPos, viewSmallCell(5), 0.30f, 0.30f, 0.34f});
    for (ViewSprite& s : sprites) {
        const glm::vec2 q = s.pos - playerPos;
        // Depth is measured along the view direction, like the wall distances, which makes the two
        // comparable.
        s.depth = q.x * d.x + q.y * d.y;
    }
    // Far sprites are drawn first so that nearer ones cover them.
    std::sort(sprites.begin(), sprites.end(), [](const ViewSprite& a, const ViewSprite& b) { return a.depth > b.depth; });
    for (const ViewSprite& s : sprites) {
        // Drops what is behind the viewer or so close that dividing by the depth would blow it up.
        if (s.depth < 0.12f)
            continue;
        const glm::vec2 q = s.pos - playerPos;
        const float tx = (q.y * d.x - q.x * d.y) / 0.72f;
        // At depth 4 and 1.44 cells to the side, tx is 2 and sx lands at three quarters of the
        // width.
        const float sx = 0.5f * W * (1.0f + tx / s.depth);
        const float k = H / s.depth;
        const float w = k * s.width;
        const float L = sx - 0.5f * w;
        const int last = std::min(C - 1, static_cast<int>(std::floor((L + w) / E)));
        const int first = std::max(0, static_cast<int>(std::floor(L / E)));
        if (last < 0 || first >= C)
            continue;
        const float bottom = D + 0.5f * k - s.lift * k;
        const float h = k * s.height;
        const float top = bottom - h;
        const glm::vec4 tint = viewTint(std::clamp(1.0f - s.depth / 20.0f, 0.35f, 1.0f), red);
        for (int j = first; j <= last; ++j) {
            // The margin hides a sprite level with the wall instead of letting it flicker through.
            if (!(s.depth < depth_[static_cast<size_t>(j)] - 0.05f))
                continue;
            // a and b are the part of the sprite's width this column shows, from 0 to 1; an empty
            // slice is skipped.
            const float a = std::clamp((E * j - L) / w, 0.0f, 1.0f);
            const float b = std::clamp((E * j + E - L) / w, 0.0f, 1.0f);
            if (b <= a)
                continue;
            if (s.photo) {
                hud.imageSub(E * j, top, E + 0.5f, h, petTexture, {a, 0.0f}, {b, 1.0f}, tint);
            } else {
                const float u0 = s.src.x + (s.src.z - s.src.x) * a, u1 = s.src.x + (s.src.z - s.src.x) * b;
                sheetImage(hud, E * j, top, E + 0.5f, h, {u0, s.src.y + 0.25f, u1, s.src.w - 0.25f}, tint);
            }
        }
    }
}

} // namespace tevak2
