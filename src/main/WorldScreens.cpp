/*
 * Draws the flat layers that lie over the world view: inventory, minimap, instrument, boss bar and
 * effect rows. drawScreensOverWorld is the entry and its call order is the paint order, so later
 * layers cover earlier ones. Choices and layout sums sit in functions that take plain values and
 * return colours, positions, text or a BossBar, while the draw helpers turn those into HUD
 * rectangles and text. Nothing here keeps state between frames; what is shown is worked out again
 * from the session on each call.
 */
#include "main/WorldScreens.h"

#include "block/ItemIds.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "main/DimensionTable.h"
#include "main/Startup.h"
#include "render/BiomeTints.h"
#include "render/HudRenderer.h"
#include "ui/HudFrames.h"
#include "ui/UiDraw.h"
#include "world/Chunk.h"
#include "world/Dimension.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

// In blocks, measured horizontally and inclusive. It limits both the choice of the nearest boss
// and the raiders summed into the shared raid bar.
constexpr float kBossReach = 80.0f;
constexpr glm::vec4 kUnloadedCell{0.02f, 0.03f, 0.025f, 0.94f};

// The kinds that get a bar, and their titles.
struct BossKind {
    EntityType type;
    const char* title;
    bool finalBoss;
};
// Membership in this table is what makes an entity a boss for the bar; a type without a row is
// skipped by nearestBossBar.
constexpr BossKind kBosses[] = {
    {EntityType::SleepyStar, "SLEEPY STAR", false},
    {EntityType::HostileFirehouseEmployee, "HOSTILE FIREHOUSE EMPLOYEE", false},
    {EntityType::Zorvek, "Z O R V E K", true},
    {EntityType::HomeroomRaider, "HOMEROOM RAID", false},
    {EntityType::Zuvovoz, "O D D C A R D - FINAL BOSS", true},
    {EntityType::Vantosh, "V A N T O S H", false},
};

const BossKind* bossKind(EntityType t)
{
    for (const BossKind& k : kBosses)
        if (k.type == t)
            return &k;
    return nullptr;
}

// Height is left out, so a boss far above or below the player still counts as near.
float horizontalDistance(const glm::vec3& a, const glm::vec3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool isCurse(EffectType t)
{
    // A range test on the enumerators: it holds as long as the dungeon effects stay contiguous,
    // with DungeonWater first and DungeonFire last.
    return t >= EffectType::DungeonWater && t <= EffectType::DungeonFire;
}

bool minimapHeld(const Session& s)
{
    const ItemStack& held = s.inventory.slot(s.inventory.selected);
    const ItemStack& offhand = s.inventory.offhand();
    return (held.id == items::Minimap && held.count > 0) || (offhand.id == items::Minimap && offhand.count > 0);
}

// The top block of a loaded column and whether its chunk is loaded.
bool topBlock(const World& world, int x, int z, BlockId& block)
{
    // Shift and mask round towards negative infinity, so x = -1 gives chunk -1 and local column
    // 15. A division by 16 would give chunk 0.
    const ChunkPos cp{x >> 4, z >> 4};
    const std::shared_ptr<Chunk> chunk = world.getChunk(cp);
    if (!chunk)
        return false;
    const int h = chunk->height(x & 15, z & 15);
    // The height is one above the top block, so 0 means an empty column and reports air instead of
    // reading below the world.
    block = h >= 1 ? world.getBlock(x, h - 1, z) : BlockId::Air;
    return true;
}

void drawMinimap(Session& s, Dimension& d)
{
    HudRenderer& hud = s.hud;
    const Player& p = s.player;
    // Floor rather than a plain cast, which would put x = -0.5 into block 0 instead of -1.
    const int bx = static_cast<int>(std::floor(p.pos.x)), bz = static_cast<int>(std::floor(p.pos.z));
    const WorldGen& gen = d.generator();
    hudDigitalFrame(hud, 11, 46, 138, 178, {0.3f, 0.92f, 0.2f, 0.78f}, {0.01f, 0.052f, 0.03f, 0.82f});
    MinimapCells cells;
    minimapCellColours(d, bx, bz, cells);
    for (int i = 0; i < kMinimapCells; ++i)
        for (int j = 0; j < kMinimapCells; ++j)
            hud.rect(18.0f + 4.0f * static_cast<float>(j), 72.0f + 4.0f * static_cast<float>(i), 4, 4,
                     cells[static_cast<size_t>(i * kMinimapCells + j)]);
    // The player's own column is row 15, column 15 of the grid, drawn at 18 + 4 * 15 = 78 and 72 +
    // 4 * 15 = 132. The marker sits on that cell in its inverted colour, with a border one pixel
    // wider on each side.
    const glm::vec4 centre = cells[static_cast<size_t>(kMinimapCells / 2 * kMinimapCells + kMinimapCells / 2)];
    hud.rect(77, 131, 6, 6, minimapMarkerBorder(centre));
    hud.rect(78, 132, 4, 4, {1 - centre.r, 1 - centre.g, 1 - centre.b, 1});
    const glm::vec3 front = p.camera.front();
    hud.rect(minimapFacingMark({front.x, front.z}).x, minimapFacingMark({front.x, front.z}).y, 4, 4,
             {1.0f, 0.22f, 0.12f, 1.0f});
    const Biome biome = gen.biomeAt(bx, bz);
    const ClimateSample climate = gen.climateAt(bx, bz);
    hud.text(18, 53, 1.05f, {0.78f, 1.0f, 0.12f, 1.0f}, std::string("MINIMAP - ") + WorldGen::biomeStats(biome).name);
    char line[160];
    std::snprintf(line, sizeof line, "X %d  Z %d  %s  TEMP %.2f  DANGER %.2f", bx, bz, climateName(climate.climate),
                  static_cast<double>(climate.temperature), static_cast<double>(WorldGen::biomeStats(biome).danger));
    // Shrunk to stay inside the frame where the text is wider than it.
    const float width = uidraw::textWidth(hud, line, 0.75f);
    const float scale = width > 124.0f ? 0.75f * 124.0f / width : 0.75f;
    hud.text(18, 204, scale, {0.82f, 1.0f, 0.66f, 0.92f}, line);
}

void drawBossBar(HudRenderer& hud, const BossBar& bar)
{
    if (bar.title.empty())
        return;
    const float W = hud.width;
    const float w = std::min(W - 80, 560.0f), x = (W - w) / 2, y = 28;
    // The floor of 1 under maxHealth prevents a division by zero, and the clamp keeps the fill
    // inside its frame when health is negative or above the maximum.
    const float share = std::clamp(bar.health / std::max(bar.maxHealth, 1.0f), 0.0f, 1.0f);
    glm::vec4 fill{0.86f, 0.16f, 0.22f, 1};
    // A final boss changes colour by thirds, matching the two marks drawn below: a share of 0.5
    // takes the middle colour. Other bosses keep the red fill throughout.
    if (bar.finalBoss)
        fill = share > 0.66f ? glm::vec4(0.72f, 0.3f, 1, 1) : share > 0.33f ? glm::vec4(1, 0.5f, 0.16f, 1) : fill;
    hud.text(x + (w - uidraw::textWidth(hud, bar.title, 1.1f)) / 2, y, 1.1f, {1, 0.92f, 0.9f, 1}, bar.title);
    hud.rect(x - 2, y + 20, w + 4, 12, {0.02f, 0.01f, 0.02f, 0.85f});
    hud.rect(x, y + 22, w * share, 8, fill);
    if (bar.finalBoss)
        for (float third : {1.0f / 3.0f, 2.0f / 3.0f})
            hud.rect(x + w * third - 1, y + 20, 2, 12, {1, 1, 1, 0.8f});
}

void drawEffects(Session& s)
{
    HudRenderer& hud = s.hud;
    const Player& p = s.player;
    float y = hud.height * 0.32f;
    for (const ActiveEffect& e : p.effects) {
        // An expired effect is passed over before y advances, so it leaves no gap between rows.
        if (e.timeLeft <= 0.0f)
            continue;
        const glm::vec3 c = effectColor(e.type);
        const std::string text = effectRowText(static_cast<uint8_t>(e.type), e.amplifier, e.timeLeft, 0.0f);
        const float w = uidraw::textWidth(hud, text, 0.85f) + 40;
        const float x = hud.width - w - 16;
        hudDigitalFrame(hud, x, y, w, 26, {c.r, c.g, c.b, 0.9f}, {0.01f, 0.02f, 0.04f, 0.8f});
        hud.rect(x + 12, y + 8, 10, 10, {c.r, c.g, c.b, 1});
        hud.text(x + 28, y + 6, 0.85f, {0.94f, 0.96f, 1, 1}, text);
        y += 32;
    }
}

} // namespace

void minimapCellColours(const Dimension& d, int blockX, int blockZ, MinimapCells& out)
{
    const WorldGen& gen = d.generator();
    for (int i = 0; i < kMinimapCells; ++i)
        for (int j = 0; j < kMinimapCells; ++j) {
            // Cells are stored row by row, the layout drawMinimap indexes. A column whose chunk is
            // not loaded keeps the dark placeholder colour.
            const glm::ivec2 c = minimapColumn(blockX, blockZ, i, j);
            glm::vec4 colour = kUnloadedCell;
            BlockId block = BlockId::Air;
            if (topBlock(d.world, c.x, c.y, block))
                colour = minimapCellColor(block, gen.biomeAt(c.x, c.y));
            out[static_cast<size_t>(i * kMinimapCells + j)] = colour;
        }
}

glm::ivec2 minimapColumn(int blockX, int blockZ, int row, int column)
{
    // Each cell samples one column out of four in both directions, so smaller features can be
    // missed. With blockX = 100, column 0 reads x = 40 and column 15 reads x = 100; rows run along
    // z in the same way.
    return {blockX - 60 + 4 * column, blockZ - 60 + 4 * row};
}

glm::vec4 minimapMarkerBorder(const glm::vec4& c)
{
    // These are the Rec. 709 weights for linear RGB; green counts most, so a bright green cell
    // gets the black border.
    const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return luminance > 0.5f ? glm::vec4(0, 0, 0, 1) : glm::vec4(1, 1, 1, 1);
}

glm::vec2 minimapFacingMark(glm::vec2 front)
{
    const float len = std::hypot(front.x, front.y);
    // Looking straight up or down leaves no horizontal direction, and the mark then rests on the
    // centre instead of dividing by zero. The negated test also catches NaN.
    if (!(len > 0.0001f))
        return {78, 132};
    // The mark lies 8 pixels out: a front of (0, 1) gives (78, 140), so +z points down the map.
    return glm::vec2(78, 132) + 8.0f * front / len;
}

BossBar nearestBossBar(const std::vector<Entity>& entities, const glm::vec3& player)
{
    BossBar bar;
    const Entity* nearest = nullptr;
    // Starting at the reach makes this one variable both the cut-off and the running minimum. With
    // the inclusive comparison below, a boss at exactly 80 counts and the later of two equally
    // near ones wins.
    float best = kBossReach;
    for (const Entity& e : entities) {
        if (!e.alive || !bossKind(e.type))
            continue;
        const float d = horizontalDistance(e.pos, player);
        if (d <= best) {
            best = d;
            nearest = &e;
        }
    }
    // The untitled bar tells drawBossBar to draw nothing.
    if (!nearest)
        return bar;
    const BossKind& kind = *bossKind(nearest->type);
    bar.title = kind.title;
    bar.finalBoss = kind.finalBoss;
    if (nearest->type != EntityType::HomeroomRaider) {
        bar.health = nearest->health;
        bar.maxHealth = mobDef(nearest->type).maxHealth;
        return bar;
    }
    // One bar for the whole raid within reach.
    bar.health = bar.maxHealth = 0.0f;
    for (const Entity& e : entities)
        if (e.alive && e.type == EntityType::HomeroomRaider && horizontalDistance(e.pos, player) <= kBossReach) {
            // Dead raiders drop out of both sums, so the maximum shrinks too as the raid is beaten
            // down. Negative health is counted as 0 to keep it from eating into the others' share.
            bar.health += std::max(e.health, 0.0f);
            bar.maxHealth += mobDef(e.type).maxHealth;
        }
    return bar;
}

std::string effectRowText(uint8_t type, int32_t amplifier, float timeLeft, float heartsLost)
{
    const auto t = static_cast<EffectType>(type);
    if (t == EffectType::RabbitCurse)
        return "RABBIT CURSE -" + std::to_string(static_cast<int>(heartsLost)) + " HEARTS  ";
    std::string text = effectName(t);
    if (isCurse(t))
        text += " +" + std::to_string(amplifier + 1) + " DMG";
    // Rounded up, so 4.2 seconds reads "5s" and a running effect does not show 0.
    return text + "  " + std::to_string(static_cast<int>(std::ceil(std::max(timeLeft, 0.0f)))) + "s";
}

void drawScreensOverWorld(Session& s)
{
    const FrameState& f = s.frame;
    const bool playing = f.gameState == GameState::Playing;
    const bool inventoryOpen = s.inventoryScreen && s.inventoryScreen->isOpen();
    if (playing && inventoryOpen)
        s.inventoryScreen->render(s.hud, s.itemAtlas, static_cast<float>(f.now));
    Dimension* d = currentDimension(s);
    if (d && minimapHeld(s) && !inventoryOpen)
        drawMinimap(s, *d);
    if (playing)
        drawInstrument(s.hud, f.instrument, f.pointer, f.now);
    // The boss bar and the effect rows do not depend on the game state, unlike the inventory and
    // the instrument.
    if (d && d->entities)
        drawBossBar(s.hud, nearestBossBar(d->entities->entities(), s.player.pos));
    drawEffects(s);
}

} // namespace tevak2
