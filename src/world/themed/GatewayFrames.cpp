/*
 * Searches the world around a start cell for an upright rectangle framed in one block type and
 * returns the cells it encloses. The two public finders differ just in the frame kind they pass to
 * a shared search, which tries both horizontal axes, each allowed size and each placement that
 * keeps the start cell inside. Every candidate is checked by reading blocks, nothing is written,
 * and the first fit ends the search.
 */
#include "world/themed/GatewayFrames.h"

#include "block/BlockId.h"
#include "world/World.h"

#include <array>

namespace tevak2 {

namespace {

struct GatewayFrameKind {
    BlockId frame;
    std::array<BlockId, 3> inside; // what may fill the opening
};

// The portal block is an accepted filling, so a gateway that is already open is still found.
constexpr GatewayFrameKind kLapisGateway{BlockId::BlockOfLapisLazuli,
                                         {BlockId::Air, BlockId::Water, BlockId::ZodazedPortal}};
constexpr GatewayFrameKind kLumeniteGateway{BlockId::Lumenite,
                                            {BlockId::Air, BlockId::Water, BlockId::CirrusPortal}};

constexpr int kGatewayMinWidth = 2, kGatewayMaxWidth = 21;
constexpr int kGatewayMinHeight = 3, kGatewayMaxHeight = 21;

// One upright plane: columns run along `across`, rows along y.
struct GatewayPlane {
    const World& world;
    const GatewayFrameKind& kind;
    glm::ivec3 across;

    // Columns -1 and w and rows -1 and h are valid arguments here: they address the frame itself.
    BlockId at(const glm::ivec3& origin, int col, int row) const
    {
        const glm::ivec3 c = origin + across * col + glm::ivec3(0, row, 0);
        return world.getBlock(c.x, c.y, c.z);
    }
    bool accepted(BlockId b) const
    {
        for (BlockId ok : kind.inside)
            if (b == ok)
                return true;
        return false;
    }
    // origin: the bottom-left interior cell; the frame lies one cell outside.
    bool fits(const glm::ivec3& origin, int w, int h) const
    {
        // The side columns run from row -1 to h and so cover the corners; the loop below needs to
        // test only the bottom and top cells between them.
        for (int col : {-1, w})
            for (int row = -1; row <= h; ++row)
                if (at(origin, col, row) != kind.frame)
                    return false;
        for (int col = 0; col < w; ++col) {
            if (at(origin, col, -1) != kind.frame || at(origin, col, h) != kind.frame)
                return false;
            for (int row = 0; row < h; ++row)
                if (!accepted(at(origin, col, row)))
                    return false;
        }
        return true;
    }
};

std::vector<glm::ivec3> gatewayInterior(const World& world, const glm::ivec3& start, const GatewayFrameKind& kind)
{
    // Frame blocks are not accepted fillings, so one plane holds at most one match and the size
    // order cannot change the result. The axis order can: x wins when start is framed both ways. A
    // miss tries 230 * 228 = 52440 placements per axis.
    for (const glm::ivec3 across : {glm::ivec3(1, 0, 0), glm::ivec3(0, 0, 1)}) {
        const GatewayPlane plane{world, kind, across};
        for (int w = kGatewayMinWidth; w <= kGatewayMaxWidth; ++w)
            for (int h = kGatewayMinHeight; h <= kGatewayMaxHeight; ++h)
                for (int a = 0; a < w; ++a)
                    for (int b = 0; b < h; ++b) {
                        // Puts start at column a, row b. Along x, start (10, 64, 5) with a = 1 and
                        // b = 2 gives origin (9, 62, 5).
                        const glm::ivec3 origin = start - across * a - glm::ivec3(0, b, 0);
                        if (!plane.fits(origin, w, h))
                            continue;
                        std::vector<glm::ivec3> cells;
                        cells.reserve(static_cast<size_t>(w * h));
                        for (int col = 0; col < w; ++col)
                            for (int row = 0; row < h; ++row)
                                cells.push_back(origin + across * col + glm::ivec3(0, row, 0));
                        return cells;
                    }
    }
    return {};
}

} // namespace

std::vector<glm::ivec3> zodazedPortalInterior(const World& world, const glm::ivec3& start)
{
    return gatewayInterior(world, start, kLapisGateway);
}

std::vector<glm::ivec3> cirrusPortalInterior(const World& world, const glm::ivec3& start)
{
    return gatewayInterior(world, start, kLumeniteGateway);
}

} // namespace tevak2
