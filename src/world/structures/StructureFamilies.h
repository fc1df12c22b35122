#pragma once

// The structure families the stamping driver runs for each chunk. A family
// narrows its own placement cells to those that can reach the chunk and writes
// only through the writer.

#include <glm/vec2.hpp>

namespace tevak2 {

class WorldGen;
struct RiverCrossing;
struct StampWriter;
struct SurfaceStructureSite;

namespace Structures {

void stampJadeCastles(const WorldGen& gen, const StampWriter& w);
void stampZodazedFortresses(const WorldGen& gen, const StampWriter& w);
void stampJadeCity(const WorldGen& gen, const StampWriter& w);
void stampFirehouses(const WorldGen& gen, const StampWriter& w);
void stampRevavAriHuts(const WorldGen& gen, const StampWriter& w);
void stampDungeons(const WorldGen& gen, const StampWriter& w);
void stampCornPalaces(const WorldGen& gen, const StampWriter& w);
void stampSewerPipes(const WorldGen& gen, const StampWriter& w);
// Settlements, septic vaults, pump stations, garbage compactors and dungworm burrows, in that order.
void stampScatlingSettlements(const WorldGen& gen, const StampWriter& w);
void stampCornTowersAndCloudRuins(const WorldGen& gen, const StampWriter& w);
void stampStrongholds(const WorldGen& gen, const StampWriter& w);

// The Weed world's stadium: whether there is one, its centre and its floor height.
bool bisonStadiumInfo(const WorldGen& gen, int& x, int& z, int& floor);
// The floor height over the highest sampled surface: two above it, kept within 52-228.
int bisonStadiumFloor(int highestSurface);
void emitBisonStadium(const WorldGen& gen, const StampWriter& w);
void emitWorldCupStadium(const WorldGen& gen, const StampWriter& w);
void emitGrandPurifier(const WorldGen& gen, const StampWriter& w);
void emitScatlingDock(const StampWriter& w);
void emitBoymoderVillage(const WorldGen& gen, int cellX, int cellZ, const StampWriter& w);
// Re-derives the site's anchor from its cell and builds it; a cell that holds
// no valid site of its kind writes nothing.
void emitSurfaceSite(const WorldGen& gen, const SurfaceStructureSite& site, const StampWriter& w);
// The buildings of one anchor column (X, Z), built without re-validation.
void emitIceCastle(const WorldGen& gen, int X, int Z, const StampWriter& w);
void emitFarmersMarket(const WorldGen& gen, int X, int Z, const StampWriter& w);
void emitDataCenter(const WorldGen& gen, int X, int Z, const StampWriter& w);
void emitPellvarYacht(int X, int Z, const StampWriter& w);
void emitBordentownTruckStop(const WorldGen& gen, int X, int Z, const StampWriter& w);
void emitEVCODealership(const WorldGen& gen, int X, int Z, const StampWriter& w);
void emitRiverBridge(const WorldGen& gen, const RiverCrossing& crossing, const StampWriter& w);

} // namespace Structures
} // namespace tevak2
