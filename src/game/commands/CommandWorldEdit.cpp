/*
 * Handles the chat commands that put things into the world: handing out items, filling a box with
 * one block and spawning a creature. The handlers check their words in order and reply and return
 * at the first that fails, so a refused line changes nothing. The inventory and the world are
 * reached through pointers and hooks of the context, which are tested before use. summonKind turns
 * a word into an entity kind and variant without side effects, and summonByName builds on it to
 * spawn.
 */
#include "game/commands/CommandHandlers.h"
#include "game/commands/Commands.h"

#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "entity/EntityManager.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tevak2 {

namespace {

constexpr int kGiveMaxCount = 6400;
// Ids below this are cast straight to block ids by /fill; ids from here up are refused there.
constexpr ItemId kFirstNonBlockItem = 448;
constexpr int kFillTopY = 255;
constexpr int kCornGuardKind = 98;
constexpr int kSoftbodyKind = 129;
constexpr uint8_t kFuzzyVariantBit = 128;

// The length test must come first, because s.size() - tail.size() would wrap around for a shorter
// s.
bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Base for "~" coordinates; without a player they count from the world origin.
glm::vec3 feetOf(const CommandCtx& ctx)
{
    return ctx.player != nullptr ? ctx.player->pos : glm::vec3(0.0f);
}

// Whether this context may hand out the item: developer-only ones need developer mode.
bool givable(ItemId id, const CommandCtx& ctx)
{
    return !ItemRegistry::get(id).developerOnly || ctx.developerMode;
}

} // namespace

// The item is looked up in the first word and, if that names none, in the second, with the first
// then taken as the target. With an item called dirt, "/give dirt 5" serves the caller, while
// "/give @a dirt 5" moves at to 2 and sends a request. A player named like an item is therefore
// read as the item.
void cmdGive(const CommandWords& t, CommandCtx& ctx)
{
    if (t.size() < 2) {
        ctx.reply("usage: /give <item> [count]");
        return;
    }
    size_t at = 1;
    std::string targets;
    // A word that names an item, even one this context may not hand out, is the item word.
    ItemId item = ItemRegistry::byName(t[1]);
    if (item == ITEM_NONE) {
        if (t.size() < 3) {
            ctx.reply("unknown item: " + t[1]);
            return;
        }
        targets = t[1];
        at = 2;
        item = ItemRegistry::byName(t[2]);
    }
    if (item == ITEM_NONE || !givable(item, ctx)) {
        ctx.reply("unknown item: " + t[at]);
        return;
    }
    int count = 1;
    if (t.size() > at + 1) {
        if (!Commands::toInt(t[at + 1], count)) {
            ctx.reply("bad count: " + t[at + 1]);
            return;
        }
        // A count of 0 becomes 1 and 9999 becomes 6400, for the caller and for targets alike.
        count = std::clamp(count, 1, kGiveMaxCount);
    }
    if (!targets.empty()) {
        TargetCommandRequest r;
        r.kind = TargetCommandKind::Give;
        r.targets = targets;
        r.value = item;
        r.aux = count;
        Commands::dispatchTarget(ctx, r);
        return;
    }
    if (ctx.inventory == nullptr) {
        ctx.reply("give unavailable here");
        return;
    }
    // add returns what did not fit, so asking for 100 with 30 left over reports 70 given.
    const int left = ctx.inventory->add(item, count);
    std::string line = "Gave " + std::to_string(count - left) + " " + ItemRegistry::get(item).name;
    if (left > 0)
        line += " (" + std::to_string(left) + " didn't fit)";
    ctx.reply(line);
}

void cmdFill(const CommandWords& t, CommandCtx& ctx)
{
    if (t.size() < 8) {
        ctx.reply("usage: /fill <x1> <y1> <z1> <x2> <y2> <z2> <block> [state]");
        return;
    }
    if (!ctx.setBlock) {
        ctx.reply("fill unavailable here");
        return;
    }
    const glm::vec3 feet = feetOf(ctx);
    int c[6];
    for (int i = 0; i < 6; ++i) {
        if (!Commands::blockCoordinate(t[static_cast<size_t>(1 + i)], feet[i % 3], c[i])) {
            ctx.reply("bad fill coordinates");
            return;
        }
    }
    const ItemId block = ItemRegistry::byName(t[7]);
    if (block >= kFirstNonBlockItem) {
        ctx.reply("unknown block: " + t[7]);
        return;
    }
    int state = 0;
    if (t.size() >= 9) {
        if (!Commands::toInt(t[8], state)) {
            ctx.reply("bad block state: " + t[8]);
            return;
        }
        state = std::clamp(state, 0, 255);
    }
    const glm::ivec3 lo(std::min(c[0], c[3]), std::min(c[1], c[4]), std::min(c[2], c[5]));
    const glm::ivec3 hi(std::max(c[0], c[3]), std::max(c[1], c[4]), std::max(c[2], c[5]));
    uint64_t count = 1;
    for (int a = 0; a < 3; ++a) {
        // Widened to 64 bits before subtracting, since corners at opposite ends of the int range
        // would overflow. Both corners are inside the box, so 3 to 5 is 3 cells. The extent is at
        // least 1, which keeps the division below valid.
        const uint64_t extent = static_cast<uint64_t>(int64_t{hi[a]} - lo[a] + 1);
        // Tested before multiplying, because a wrapped product could slip under the limit: two
        // extents of 2^32 would multiply to 0.
        if (count > std::numeric_limits<uint64_t>::max() / extent) {
            ctx.reply("fill coordinates are too large to count safely");
            return;
        }
        count *= extent;
    }
    const uint64_t limit = ctx.fillLimit;
    if (count > limit) {
        ctx.reply("fill is limited to " + std::to_string(limit) + " blocks per command (asked for " +
                  std::to_string(count) + ")");
        return;
    }
    if (lo.y < 0 || hi.y > kFillTopY) {
        ctx.reply("fill y must be within 0..255");
        return;
    }
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                ctx.setBlock({x, y, z}, static_cast<BlockId>(block), static_cast<uint8_t>(state));
    ctx.reply("Filled " + std::to_string(count) + " blocks with " + ItemRegistry::get(block).name);
}

void cmdSummon(const CommandWords& t, CommandCtx& ctx)
{
    const char* usage = "usage: /summon <mob> [x y z]";
    if (t.size() < 2) {
        ctx.reply(usage);
        return;
    }
    if (!ctx.summon) {
        ctx.reply("summon unavailable here");
        return;
    }
    glm::vec3 at(0.0f);
    // With no position given, the creature appears 2.5 units ahead of the player along the view
    // direction.
    if (t.size() == 2) {
        if (ctx.player != nullptr)
            at = ctx.player->pos + 2.5f * ctx.player->camera.front();
    } else if (t.size() < 5) {
        ctx.reply(usage);
        return;
    } else {
        const glm::vec3 feet = feetOf(ctx);
        for (int i = 0; i < 3; ++i) {
            if (!Commands::coordinate(t[static_cast<size_t>(2 + i)], feet[i], at[i])) {
                ctx.reply(usage);
                return;
            }
        }
    }
    if (ctx.summon(Commands::lowered(t[1]), at))
        ctx.reply("Summoned " + t[1]);
    else
        ctx.reply("unknown mob: " + t[1]);
}

namespace Commands {

bool summonByName(EntityManager& entities, DimId dim, const std::string& word, const glm::vec3& pos)
{
    int kind = -1;
    uint8_t variant = 0;
    if (!summonKind(dim, word, kind, variant))
        return false;
    Entity& e = entities.spawn(static_cast<EntityType>(kind), pos);
    if (kind == kSoftbodyKind)
        e.variant = variant;
    return true;
}

// Peels prefixes and suffixes off the word, then matches the rest. The comparisons are
// case-sensitive, so the caller lowers the word first, as cmdSummon does. The outputs are written
// only on success.
bool summonKind(DimId dim, const std::string& word, int& kindOut, uint8_t& variantOut)
{
    if (dim == DimId::NoahsArk)
        return false;
    std::string name = word;
    if (name.size() > 10 && name[9] == ':')
        name.erase(0, 10);
    if (endsWith(name, "_spawn_egg"))
        name.resize(name.size() - 10);
    int kind = -1;
    uint8_t variant = 0;
    if (name == "cornguard" || name == "corn_guard")
        kind = kCornGuardKind;
    std::string body = name;
    if (body.rfind("fuzzy_", 0) == 0) {
        body.erase(0, 6);
        variant = kFuzzyVariantBit;
    }
    if (body == "softbody_ball") {
        kind = kSoftbodyKind;
    } else {
        static const char* const kShapes[] = {"softbody_i", "softbody_o", "softbody_t", "softbody_s",
                                              "softbody_z", "softbody_j", "softbody_l"};
        for (int i = 0; i < 7; ++i)
            if (body == kShapes[i]) {
                kind = kSoftbodyKind;
                // i + 1 numbers the shapes from 1, leaving 0 for the ball; "fuzzy_softbody_t"
                // gives 128 | 3 = 131.
                variant = static_cast<uint8_t>(variant | (i + 1));
            }
    }
    for (const SpawnEggDef& egg : spawnEggDefs()) {
        std::string eggName = egg.name;
        if (endsWith(eggName, "_spawn_egg"))
            eggName.resize(eggName.size() - 10);
        if (eggName == body) {
            // A spawn egg match replaces whatever the fixed names above chose and clears the
            // variant.
            kind = static_cast<int>(egg.type);
            variant = 0;
            break;
        }
    }
    if (kind < 0 || !EntityManager::canExistInDimension(static_cast<EntityType>(kind), dim))
        return false;
    kindOut = kind;
    variantOut = kind == kSoftbodyKind ? variant : 0;
    return true;
}

} // namespace Commands

} // namespace tevak2
