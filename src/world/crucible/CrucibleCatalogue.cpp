// The 24 chamber records: texts, frames, elements and the ordered layout
// operations their blocks are evaluated from.

#include "world/crucible/CrucibleChambers.h"

#include <glm/common.hpp>

#include <algorithm>

namespace tevak2::crucible {
namespace {

// Block numbers written into the layout operations. kCatDropper stands for cube droppers and gel
// pipes alike; what tells them apart is the record added beside the block.
constexpr uint16_t kCatAir = 0;
constexpr uint16_t kCatSludge = 95;
constexpr uint16_t kCatPanel = 399;
constexpr uint16_t kCatMetal = 400;
constexpr uint16_t kCatGlass = 401;
constexpr uint16_t kCatButton = 402;
constexpr uint16_t kCatDoor = 403;
constexpr uint16_t kCatLift = 404;
constexpr uint16_t kCatLight = 405;
constexpr uint16_t kCatPedestal = 406;
constexpr uint16_t kCatDropper = 407;
constexpr uint16_t kCatSign = 408;
constexpr uint16_t kCatPropulsion = 409;
constexpr uint16_t kCatRepulsion = 410;
constexpr uint16_t kCatAdhesion = 412;
constexpr uint16_t kCatSheetMetal = 444;
constexpr uint16_t kCatYellow = 442;
constexpr uint16_t kCatBlue = 443;

// GelKind values of the pipes.
constexpr uint8_t kPipePropulsion = 0;
// The pipe kinds and the gel coat blocks are separate number ranges: pipes take these, while
// ready-made coats are laid as blocks with one of the coat states below.
constexpr uint8_t kPipeRepulsion = 1;

// Gel coat states: the direction from the coat's cell into the coated block.
constexpr uint8_t kCoatFloor = 0;
constexpr uint8_t kCoatCeiling = 1;
// Points towards higher x: in chamber 21 these coats sit at x = 27 against the ledge face at x =
// 28.
constexpr uint8_t kCoatEast = 3;
// Points towards lower z: in chamber 19 these coats sit at z = -6 against the wall at z = -7.
constexpr uint8_t kCoatSouth = 4;

constexpr ButtonKind kSwitch = ButtonKind::Switch;
constexpr ButtonKind kSocket = ButtonKind::Socket;

// A chamber under construction: local coordinates in, world records out.
struct Build {
    Chamber& c;
    // The chamber's index. Chambers stand in a row along x, kChamberPitch apart, so it sets the x
    // offset of every record.
    int k;

    // Shifts x by the chamber's place in the row and raises y by kFloorY; z is the same in both
    // systems.
    glm::ivec3 world(int x, int y, int z) const { return {kChamberPitch * k + x, kFloorY + y, z}; }
    float wx(float x) const { return static_cast<float>(kChamberPitch * k) + x; }

    // Both corners are inclusive and stay local, unlike the records below, which are stored in
    // world coordinates. The operations are evaluated in the order they are added, so a later one
    // overrides an earlier one where they overlap.
    void op(bool room, int x0, int y0, int z0, int x1, int y1, int z1, uint16_t block, uint8_t state = 0)
    {
        c.ops.push_back({room, {x0, y0, z0}, {x1, y1, z1}, block, state});
    }
    void room(int x0, int y0, int z0, int x1, int y1, int z1) { op(true, x0, y0, z0, x1, y1, z1, kCatMetal); }
    void fill(int x0, int y0, int z0, int x1, int y1, int z1, uint16_t block, uint8_t state = 0)
    {
        op(false, x0, y0, z0, x1, y1, z1, block, state);
    }
    // The order of these calls numbers the chamber's buttons. Doors refer to them by bit and
    // platforms by index, so swapping two calls rewires both.
    void button(int x, int y, int z, ButtonKind kind)
    {
        fill(x, y, z, x, y, z, kCatButton);
        c.buttons.push_back({world(x, y, z), kind});
    }
    // Bit i of the mask stands for the i-th button added: 1 is the first, 2 the second, 3 both.
    // The seconds matter to Timed doors; the Hold and Latched ones in the catalogue leave them at
    // 0.
    void door(int x0, int y0, int z0, int x1, int y1, int z1, uint8_t buttons, DoorMode mode, float seconds = 0.0f)
    {
        fill(x0, y0, z0, x1, y1, z1, kCatDoor);
        c.doors.push_back({world(x0, y0, z0), world(x1, y1, z1), buttons, mode, seconds});
    }
    void dropper(int x, int y, int z, bool companion = false)
    {
        fill(x, y, z, x, y, z, kCatDropper);
        // The drop point is the centre of the cell in x and z, two below the base of the dropper
        // block: a dropper at y = 5 drops from kFloorY + 3.
        c.droppers.push_back({{wx(x + 0.5f), static_cast<float>(kFloorY + y - 2), z + 0.5f}, companion});
    }
    void gelPipe(int x, int y, int z, uint8_t gel)
    {
        fill(x, y, z, x, y, z, kCatDropper);
        // The stream starts 0.6 below the underside of the pipe block and points straight down.
        c.gelSources.push_back({{wx(x + 0.5f), kFloorY + y - 0.6f, z + 0.5f}, {0.0f, -1.0f, 0.0f}, gel});
    }
    void goo(int x0, int y0, int z0, int x1, int y1, int z1)
    {
        fill(x0, y0, z0, x1, y1, z1, kCatSludge);
        // Records the same box as the fill, so the visible sludge and the goo volume cannot drift
        // apart.
        c.goo.push_back({world(x0, y0, z0), world(x1, y1, z1)});
    }
    // Lays no blocks, so a platform takes no part in the chamber's operations or its box. The
    // travel is the offset from the given corners to the far stop, and a button of -1 ties it to
    // no button.
    void platform(int x0, int y0, int z0, int x1, int y1, int z1, glm::ivec3 travel, float period, int button,
                  float dockSeconds)
    {
        c.platforms.push_back({world(x0, y0, z0), world(x1, y1, z1), travel, period, static_cast<int8_t>(button),
                               kCatMetal, dockSeconds});
    }
    void turret(int x, int y, int z, float yaw)
    {
        c.turrets.push_back({{wx(x + 0.5f), static_cast<float>(kFloorY + y), z + 0.5f}, yaw});
    }
    // Takes no lower height: a grill starts at y = 1, just above the floor. The arguments
    // therefore run x0, z0, x1, y1, z1, which is easy to misread next to the other helpers.
    void grill(int x0, int z0, int x1, int y1, int z1)
    {
        c.grills.push_back({world(x0, 1, z0), world(x1, y1, z1)});
    }
    // Adds the lift room on the chamber's east side, with y as its floor level. It must come after
    // the main room, whose wall would otherwise close the opening again, and before any exit door,
    // which fills that same opening.
    void exitEast(int x, int y, int length)
    {
        const int e = x + length;
        room(x, y, -2, e, y + 4, 1);
        // Cuts a gap two wide and two high through the shared wall, from y + 1 to y + 2; the exit
        // doors are placed on exactly these cells.
        fill(x, y + 1, -1, x, y + 2, 0, kCatAir);
        fill(x, y + 3, -2, x, y + 3, 1, kCatLight);
        fill(x + 1, y + 4, -1, e - 1, y + 4, 0, kCatLight);
        fill(e - 2, y, -1, e - 2, y, 0, kCatLift);
        // The pad is two cells long in z, and the record names the one at z = -1. With x = 20 and
        // a length of 6 the room ends at 26 and the lift stands at 24.
        c.lift = world(e - 2, y, -1);
    }
    void sign(int z) { fill(2, 3, z, 2, 3, z, kCatSign); }
    // Unlike the other helpers this one stores its points untouched: callers pass world
    // coordinates, heights included, and add the chamber's x offset themselves.
    void frame(glm::vec3 start, float yaw, glm::vec3 overseer)
    {
        c.start = start;
        c.startYaw = yaw;
        c.overseer = overseer;
    }
};

struct ChamberText {
    const char* title;
    const char* goal;
    const char* hint;
};

// Row k belongs to case k of buildChamber, so a row moved here needs its layout, and its entry in
// chamberNeedsPortals, moved with it.
const ChamberText kChamberTexts[kChambers] = {
    {"Weight of Entry", "Set a cube on the red switch.", "Use the cube to carry it. Use again to set it down."},
    {"A Live Pair", "Walk into the open blue portal.", "The departure lift is across the room from orange."},
    {"Short Circuit", "Cross the gate before the timer runs out.", "Step on the switch when you are facing the gate."},
    {"Issued Equipment", "Take the portal device and cross the glass.",
     "Use the pedestal. The white tile takes both portal colors."},
    {"Upper Landing", "Reach the lift on the high ledge.", "Look above the lip of the ledge for white tile."},
    {"Special Delivery", "Get the cube out of the glass bay.",
     "Aim over the glass. Bring the cube back through your pair."},
    {"Free Fall", "Launch across the spillway.",
     "Look behind and above you. Build speed by dropping into the floor."},
    {"The Ferry", "Ride the platform across the reservoir.", "The ferry stops at both docks. Wait on the solid landing."},
    {"Double Lock", "Power both sockets with storage cubes.", "The first socket opens the bay holding the second cube."},
    {"Bounce House", "Reach the high landing on blue gel.", "Drop onto blue to build the height you need."},
    {"Runway", "Build speed and clear the spill.", "Run down the orange lane. Jump at the very edge."},
    {"Paint the Landing", "Redirect the blue gel toward the ledge.",
     "Watch where the stream falls before placing the second portal."},
    {"Between the Beams", "Get a cube onto the switch behind the turrets.",
     "Move from cover to cover. A held cube can block a laser."},
    {"Plus One", "Take the Buddy Cube across the spillway.",
     "The switch by the first gate stays on. The far socket needs the cube."},
    {"Around the Field", "Get the cube past the scrubbing field.",
     "Shots stop at the field. Look above the divider for the far panel."},
    {"Four Seconds", "Use a portal shortcut to beat the timer.", "Set both ends before stepping on the distant switch."},
    {"Freight Elevator", "Send a cube up to the balcony switch.", "One cube powers the lift. Board with the other."},
    {"Stored Momentum", "Turn a bounce into a long launch.", "Bounce on blue, then fall into the floor portal."},
    {"Borrowed Runway", "Coat the runway before making the jump.",
     "Catch orange gel from the pipe and send it out of the ceiling."},
    {"Ceiling Traverse", "Cross the reservoir on purple gel.",
     "Follow the wall up onto the ceiling where the stripe breaks."},
    {"Relay Race", "Power the far socket, then start the clock.", "Leave your pair in place for the return trip."},
    {"Wall Delivery", "Carry the cube up to the balcony switch.", "Follow the purple strip onto the top of the wall."},
    {"Final Rehearsal", "Work through the stations to the far lift.",
     "Cube socket, redirected gel, momentum, then purple at the far wall."},
    {"Bring It Home", "Deliver the Buddy Cube to the final socket.",
     "Get the cube around the field. Carry it through the run and bounce."},
};

void buildChamber(Build& b)
{
    // The world x of the chamber's origin, for the frame calls. Chamber 0 leaves it out because it
    // would add 0.
    const float wx = static_cast<float>(kChamberPitch * b.k);
    switch (b.k) {
    case 0:
        b.room(0, 0, -6, 20, 7, 6);
        // A side room behind the window at z = 6, holding the overseer point that frame sets at
        // (13.5, 67.6, 9.5). Each chamber has such a set of room, window and point, so the three
        // have to move together.
        b.room(10, 1, 6, 16, 7, 11);
        b.fill(11, 3, 6, 15, 5, 6, kCatGlass);
        b.fill(6, 1, -5, 6, 6, 5, kCatGlass);
        // Order matters: the glass closes the whole cross-section, this cuts a doorway four wide
        // and three high into it, and the light forms the lintel above.
        b.fill(6, 1, -2, 6, 3, 1, kCatAir);
        b.fill(6, 4, -2, 6, 4, 1, kCatLight);
        b.fill(9, 0, -4, 11, 0, -2, kCatSheetMetal);
        b.dropper(10, 5, -3);
        // Fills the one-cell gap between the dropper at y = 5 and the ceiling at y = 7.
        b.fill(10, 6, -3, 10, 6, -3, kCatMetal);
        b.fill(13, 0, 1, 15, 0, 3, kCatYellow);
        b.button(14, 1, 2, kSwitch);
        b.exitEast(20, 0, 6);
        b.door(20, 1, -1, 20, 2, 0, 1, DoorMode::Hold);
        b.sign(-6);
        b.frame({3.5f, 65.0f, 0.0f}, -9.0f, {13.5f, 67.6f, 9.5f});
        break;
    case 1:
        b.room(0, 0, -6, 20, 7, 6);
        b.room(2, 1, 6, 8, 7, 11);
        b.fill(3, 3, 6, 7, 5, 6, kCatGlass);
        // Glass from wall to wall and from floor to ceiling, so the fixed pair is the way to the
        // lift on the other side.
        b.fill(10, 1, -5, 10, 6, 5, kCatGlass);
        b.fill(9, 1, 0, 9, 2, 0, kCatPanel);
        b.fill(9, 3, 0, 9, 3, 0, kCatMetal);
        b.fill(15, 1, -6, 15, 2, -6, kCatPanel);
        b.fill(13, 0, 2, 17, 0, 4, kCatSheetMetal);
        b.fill(15, 0, 3, 15, 0, 4, kCatLift);
        b.fill(14, 4, 6, 16, 4, 6, kCatLight);
        b.sign(-6);
        b.c.lift = b.world(15, 0, 3);
        b.c.hasFixedPortals = true;
        // Each end names the lower cell of a two-high panel and the direction it faces: the entry
        // looks back towards the start, the exit into the room beyond the glass.
        b.c.fixedPortals[0] = {b.world(9, 1, 0), {-1, 0, 0}};
        b.c.fixedPortals[1] = {b.world(15, 1, -6), {0, 0, 1}};
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 5.5f, 67.6f, 9.5f});
        break;
    case 2:
        b.room(0, 0, -6, 27, 7, 6);
        b.room(13, 1, 6, 19, 7, 11);
        b.fill(14, 3, 6, 18, 5, 6, kCatGlass);
        b.fill(10, 0, -1, 12, 0, 1, kCatYellow);
        b.button(11, 1, 0, kSwitch);
        b.fill(20, 0, -2, 26, 0, 1, kCatSheetMetal);
        b.exitEast(27, 0, 6);
        // The switch is at x = 11 and the gate at x = 27, so 5.5 seconds leave about 2.9 blocks a
        // second.
        b.door(27, 1, -1, 27, 2, 0, 1, DoorMode::Timed, 5.5f);
        b.sign(-6);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 16.5f, 67.6f, 9.5f});
        break;
    case 3:
        b.room(0, 0, -6, 29, 8, 6);
        b.room(9, 1, 6, 15, 7, 11);
        b.fill(10, 3, 6, 14, 5, 6, kCatGlass);
        // Two cells high under a ceiling at y = 8: it stops a walker but leaves room to shoot over
        // it at the panel on the far wall.
        b.fill(16, 1, -5, 16, 2, 5, kCatGlass);
        b.fill(6, 1, 0, 6, 1, 0, kCatPedestal);
        b.fill(8, 1, -6, 11, 3, -6, kCatPanel);
        b.fill(29, 2, -2, 29, 4, 1, kCatPanel);
        b.fill(26, 0, 3, 26, 0, 4, kCatLift);
        b.fill(24, 3, 6, 28, 3, 6, kCatLight);
        b.sign(-6);
        b.c.lift = b.world(26, 0, 3);
        b.c.hasPedestal = true;
        b.c.pedestal = b.world(6, 1, 0);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 12.5f, 67.6f, 9.5f});
        break;
    case 4:
        b.room(0, 0, -6, 25, 13, 6);
        b.room(8, 4, 6, 14, 10, 11);
        b.fill(9, 6, 6, 13, 8, 6, kCatGlass);
        // The ledge's top row is y = 6. The lift pad is set into that row by the next fill, so it
        // has to come second.
        b.fill(20, 1, -5, 24, 6, 5, kCatMetal);
        b.fill(22, 6, -1, 22, 6, 0, kCatLift);
        b.fill(7, 1, -6, 10, 3, -6, kCatPanel);
        b.fill(25, 8, -2, 25, 10, 1, kCatPanel);
        b.fill(21, 9, -6, 23, 9, -6, kCatLight);
        b.sign(-6);
        b.c.lift = b.world(22, 6, -1);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 11.5f, 70.6f, 9.5f});
        break;
    case 5:
        b.room(0, 0, -6, 27, 8, 6);
        b.room(5, 0, 6, 15, 6, 15);
        b.room(17, 1, -11, 23, 8, -6);
        // Opens the wall shared with the cube bay from y = 1 to 5. The glass that follows takes
        // back the lower two rows, leaving y = 3 to 5 open for a shot.
        b.fill(6, 1, 6, 14, 5, 6, kCatAir);
        b.fill(6, 1, 6, 14, 2, 6, kCatGlass);
        b.fill(18, 3, -6, 22, 5, -6, kCatGlass);
        b.dropper(10, 6, 11);
        b.fill(8, 1, 15, 12, 5, 15, kCatPanel);
        b.fill(6, 1, -6, 12, 3, -6, kCatPanel);
        b.button(18, 1, 0, kSwitch);
        b.exitEast(27, 0, 6);
        b.door(27, 1, -1, 27, 2, 0, 1, DoorMode::Hold);
        b.sign(-6);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 20.5f, 67.6f, -9.0f});
        break;
    case 6:
        b.room(0, 0, -6, 52, 34, 6);
        b.room(37, 8, -11, 43, 14, -6);
        b.fill(38, 10, -6, 42, 12, -6, kCatGlass);
        // The start ledge, topped at y = 18. The floor panels beside it lie at y = 0, which gives
        // the long fall that the jump over the goo needs.
        b.fill(1, 1, -5, 6, 18, 5, kCatMetal);
        b.fill(32, 1, -5, 51, 6, 5, kCatMetal);
        b.goo(13, 1, -5, 31, 2, 5);
        b.fill(7, 0, -2, 9, 0, 1, kCatPanel);
        b.fill(0, 21, -2, 0, 24, 1, kCatPanel);
        // Rises 17 from y = 1 to y = 18, level with the start ledge, as the way back up after a
        // failed try.
        b.platform(10, 1, 3, 12, 1, 5, {0, 17, 0}, 14.0f, -1, 0.0f);
        b.exitEast(52, 6, 6);
        b.sign(-6);
        b.frame({wx + 3.5f, 83.0f, 0.5f}, 0.0f, {wx + 40.5f, 74.6f, -8.5f});
        break;
    case 7:
        b.room(0, 0, -6, 34, 10, 6);
        b.room(14, 3, 6, 20, 9, 11);
        b.fill(15, 5, 6, 19, 7, 6, kCatGlass);
        b.fill(1, 1, -5, 7, 2, 5, kCatMetal);
        b.fill(27, 1, -5, 33, 2, 5, kCatMetal);
        b.fill(7, 2, -5, 7, 2, 5, kCatYellow);
        b.fill(27, 2, -5, 27, 2, 5, kCatYellow);
        b.goo(8, 1, -5, 26, 1, 5);
        // Starts against the near dock, which ends at x = 7. Travelling 15 takes cells 8 to 11 to
        // cells 23 to 26, touching the far dock at x = 27. A change to the travel or to the docks
        // needs the other adjusted.
        b.platform(8, 2, -2, 11, 2, 2, {15, 0, 0}, 12.0f, -1, 1.8f);
        b.exitEast(34, 2, 6);
        b.sign(-6);
        b.frame({wx + 3.5f, 67.0f, 0.5f}, 0.0f, {wx + 17.5f, 69.6f, 9.5f});
        break;
    case 8:
        b.room(0, 0, -6, 29, 8, 5);
        b.room(19, 1, -11, 25, 7, -6);
        b.room(10, 0, 5, 19, 6, 11);
        b.fill(20, 3, -6, 24, 5, -6, kCatGlass);
        b.fill(13, 1, 5, 18, 5, 5, kCatGlass);
        b.fill(7, 7, -3, 7, 7, -3, kCatMetal);
        b.dropper(7, 6, -3);
        b.dropper(16, 6, 8);
        b.fill(9, 0, -3, 11, 0, -1, kCatBlue);
        b.button(10, 1, -2, kSocket);
        b.fill(21, 0, 1, 23, 0, 3, kCatYellow);
        b.button(22, 1, 2, kSocket);
        // Mask 1 is the socket added first, at x = 10. It opens the bay with the second dropper,
        // whose cube the other socket needs.
        b.door(11, 1, 5, 12, 2, 5, 1, DoorMode::Hold);
        b.fill(11, 3, 5, 12, 3, 5, kCatLight);
        b.exitEast(29, 0, 6);
        // Mask 3 asks for both sockets, so each of the two cubes has to stay in place.
        b.door(29, 1, -1, 29, 2, 0, 3, DoorMode::Hold);
        b.sign(-6);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 9.0f, {wx + 22.5f, 67.6f, -8.5f});
        break;
    case 9:
        b.room(0, 0, -6, 40, 16, 6);
        b.room(9, 4, 6, 15, 10, 11);
        b.fill(10, 6, 6, 14, 8, 6, kCatGlass);
        b.fill(30, 1, -5, 39, 8, 5, kCatMetal);
        // The coat's cells lie at y = 1, on top of the floor, and end right before the ledge at x
        // = 30, whose top is at y = 8.
        b.fill(24, 1, -3, 29, 1, 3, kCatRepulsion, kCoatFloor);
        b.exitEast(40, 8, 6);
        b.sign(-6);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 12.5f, 70.6f, 9.5f});
        break;
    case 10:
        b.room(0, 0, -6, 62, 8, 6);
        b.room(17, 1, 6, 23, 7, 11);
        b.fill(18, 3, 6, 22, 5, 6, kCatGlass);
        // Metal reaching two below the floor makes a basin, and the goo then replaces its inside.
        // One cell of metal remains around and beneath it, which is why the metal has to be laid
        // first.
        b.fill(29, -2, -6, 38, 0, 6, kCatMetal);
        b.goo(30, -1, -5, 37, 0, 5);
        // The lane runs on to x = 29, the rim of the basin, so the jump has to clear the eight goo
        // cells from 30 to 37.
        b.fill(10, 1, -1, 29, 1, 1, kCatPropulsion, kCoatFloor);
        b.exitEast(62, 0, 6);
        b.sign(-6);
        b.frame({wx + 2.5f, 65.0f, 0.5f}, 0.0f, {wx + 20.5f, 67.6f, 9.5f});
        break;
    case 11:
        b.room(0, 0, -6, 40, 16, 6);
        b.room(17, 9, 6, 23, 15, 11);
        b.fill(18, 11, 6, 22, 13, 6, kCatGlass);
        b.fill(30, 1, -5, 39, 9, 5, kCatMetal);
        b.gelPipe(12, 16, -4, kPipeRepulsion);
        // Centred under the pipe at x = 12, z = -4, so the falling stream lands on tiles that can
        // take a portal.
        b.fill(11, 0, -5, 13, 0, -3, kCatPanel);
        // Ceiling tiles over x = 24 to 26, short of the ledge that begins at x = 30: gel sent out
        // here coats the floor in front of it.
        b.fill(24, 16, -2, 26, 16, 1, kCatPanel);
        b.exitEast(40, 9, 6);
        b.sign(-6);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 20.5f, 75.6f, 9.5f});
        break;
    case 12:
        b.room(0, 0, -7, 40, 8, 7);
        b.room(19, 1, -12, 25, 7, -7);
        b.fill(20, 3, -7, 24, 5, -7, kCatGlass);
        b.dropper(7, 8, 0);
        // The five blocks are three high and staggered in z, to serve as cover on the way past the
        // turrets.
        b.fill(12, 1, -3, 13, 3, -1, kCatMetal);
        b.fill(12, 1, 1, 13, 3, 3, kCatMetal);
        b.fill(18, 1, -1, 19, 3, 1, kCatMetal);
        b.fill(28, 1, -3, 29, 3, -1, kCatMetal);
        b.fill(28, 1, 2, 29, 3, 4, kCatMetal);
        b.turret(22, 1, -4, 180.0f);
        b.turret(23, 1, 5, 185.0f);
        b.turret(32, 1, 5, 205.0f);
        b.turret(35, 1, -5, 190.0f);
        b.turret(36, 1, 0, 180.0f);
        // The socket stands at x = 36, level with the farthest turret, so the cube has to be
        // carried past all the others.
        b.button(36, 1, -4, kSocket);
        b.exitEast(40, 0, 6);
        b.door(40, 1, -1, 40, 2, 0, 1, DoorMode::Hold);
        b.sign(-7);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 22.5f, 67.6f, -9.5f});
        break;
    case 13:
        b.room(0, 0, -6, 20, 8, 6);
        // Shares the wall at x = 20 with the first room, and the door added below is set into that
        // wall.
        b.room(20, 0, -6, 42, 8, 6);
        b.room(27, 1, 6, 33, 7, 11);
        b.fill(28, 3, 6, 32, 5, 6, kCatGlass);
        b.dropper(8, 8, -4, true);
        b.button(16, 1, 4, kSwitch);
        // Latched, so the cube may be lifted off the switch and taken along.
        b.door(20, 1, -1, 20, 2, 0, 1, DoorMode::Latched);
        b.fill(23, -2, -6, 32, 0, 6, kCatMetal);
        b.goo(24, -1, -5, 31, 0, 5);
        // Moves cells 24 to 26 on to 29 to 31, the far end of the goo, which spans 24 to 31.
        b.platform(24, 1, -1, 26, 1, 1, {5, 0, 0}, 8.0f, -1, 1.4f);
        b.button(36, 1, 0, kSocket);
        b.exitEast(42, 0, 6);
        // Mask 2 is the socket alone; the switch at the first gate does not count towards the
        // exit.
        b.door(42, 1, -1, 42, 2, 0, 2, DoorMode::Hold);
        b.sign(-6);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 30.5f, 67.6f, 9.5f});
        break;
    case 14:
        b.room(0, 0, -6, 60, 14, 6);
        b.room(27, 1, -11, 33, 7, -6);
        b.fill(28, 3, -6, 32, 5, -6, kCatGlass);
        b.dropper(8, 14, 0);
        // The divider stops at y = 4 under a ceiling at y = 14. The grill fills its doorway, but
        // the space above stays open for a shot at the panels at y = 8 to 10.
        b.fill(20, 1, -5, 20, 4, 5, kCatMetal);
        b.fill(20, 1, -1, 20, 2, 0, kCatAir);
        b.grill(20, -1, 20, 2, 0);
        b.fill(10, 1, 6, 13, 3, 6, kCatPanel);
        b.fill(26, 8, 6, 29, 10, 6, kCatPanel);
        b.button(34, 1, 3, kSocket);
        b.fill(40, 1, -5, 40, 6, 5, kCatMetal);
        // Replaces part of the wall laid just before it, so the order of the two has to stay.
        b.door(40, 1, -5, 40, 2, -4, 1, DoorMode::Hold);
        // Spans the whole inside of the room, y = 1 to 13 and z = -5 to 5, so nothing gets around
        // or over this field.
        b.grill(41, -5, 41, 13, 5);
        b.fill(46, 1, -5, 59, 6, 5, kCatMetal);
        b.fill(46, 1, -3, 46, 3, 3, kCatPanel);
        b.fill(48, 14, -1, 50, 14, 1, kCatPanel);
        b.fill(10, 13, -5, 10, 13, 5, kCatMetal);
        b.fill(30, 13, -5, 30, 13, 5, kCatMetal);
        b.fill(56, 13, -5, 56, 13, 5, kCatMetal);
        b.fill(5, 1, -5, 5, 12, -5, kCatMetal);
        b.fill(5, 1, 5, 5, 12, 5, kCatMetal);
        b.fill(35, 1, -5, 35, 12, -5, kCatMetal);
        b.fill(35, 1, 5, 35, 12, 5, kCatMetal);
        b.exitEast(60, 6, 6);
        b.sign(-6);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 30.5f, 67.6f, -8.5f});
        break;
    case 15:
        b.room(0, 0, -6, 58, 8, 6);
        b.room(27, 1, 6, 33, 7, 11);
        b.room(2, 0, -12, 8, 4, -6);
        b.fill(28, 3, 6, 32, 5, 6, kCatGlass);
        b.fill(3, 3, -6, 6, 3, -6, kCatLight);
        b.fill(3, 4, -11, 7, 4, -7, kCatLight);
        b.fill(4, 0, -10, 5, 0, -10, kCatLift);
        // The switch is 49 blocks away at x = 54. Four seconds would demand over 12 blocks a
        // second on foot, hence the panels near both ends.
        b.door(4, 1, -6, 5, 2, -6, 1, DoorMode::Timed, 4.0f);
        b.fill(58, 1, -2, 58, 3, 1, kCatPanel);
        b.fill(10, 1, -6, 12, 3, -6, kCatPanel);
        b.button(54, 1, 0, kSwitch);
        b.sign(-6);
        // The lift is in a room beside the start, not at the east end, so it is laid by hand in
        // place of exitEast.
        b.c.lift = b.world(4, 0, -10);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 30.5f, 67.6f, 9.5f});
        break;
    case 16:
        b.room(0, 0, -6, 30, 22, 6);
        b.room(5, 8, 6, 11, 14, 11);
        b.fill(6, 10, 6, 10, 12, 6, kCatGlass);
        b.dropper(4, 22, -4);
        b.dropper(11, 22, 3);
        b.fill(9, 0, -3, 11, 0, -1, kCatYellow);
        b.button(10, 1, -2, kSocket);
        // Tied to button 0, the socket on the ground. It rises 13 from y = 1 to y = 14, level with
        // the balcony that begins at x = 18.
        b.platform(14, 1, -2, 17, 1, 1, {0, 13, 0}, 13.0f, 0, 2.3f);
        b.fill(18, 1, -5, 29, 14, 5, kCatMetal);
        b.fill(23, 14, 2, 25, 14, 4, kCatYellow);
        b.button(24, 15, 3, kSocket);
        b.exitEast(30, 14, 6);
        // Needs the balcony socket alone. The ground socket's cube keeps the lift powered, which
        // is why the chamber has two droppers.
        b.door(30, 15, -1, 30, 16, 0, 2, DoorMode::Hold);
        b.sign(-6);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 8.5f, 74.6f, 9.5f});
        break;
    case 17:
        b.room(0, 0, -6, 62, 40, 6);
        b.room(47, 8, 6, 53, 14, 11);
        b.fill(48, 10, 6, 52, 12, 6, kCatGlass);
        b.fill(41, 1, -5, 61, 6, 5, kCatMetal);
        b.goo(12, 1, -5, 40, 2, 5);
        b.fill(6, 1, -3, 10, 1, 3, kCatRepulsion, kCoatFloor);
        // The floor panel beside the gel takes the falling player, and the one high on the wall
        // behind, at y = 18 to 22, sends them out over the goo.
        b.fill(1, 0, -2, 3, 0, 1, kCatPanel);
        b.fill(0, 18, -2, 0, 22, 1, kCatPanel);
        b.exitEast(62, 6, 6);
        b.sign(-6);
        b.frame({wx + 4.5f, 65.0f, 0.5f}, 0.0f, {wx + 50.5f, 74.6f, 9.5f});
        break;
    case 18:
        b.room(0, 0, -6, 60, 14, 6);
        b.room(37, 1, 6, 43, 7, 11);
        b.fill(38, 3, 6, 42, 5, 6, kCatGlass);
        b.fill(1, 1, -5, 22, 7, 5, kCatMetal);
        b.goo(23, 1, -5, 30, 2, 5);
        b.fill(31, 1, -5, 59, 7, 5, kCatMetal);
        b.gelPipe(6, 14, -4, kPipePropulsion);
        // Set into the top of the start block after its metal, right below the pipe, to catch the
        // orange stream.
        b.fill(5, 7, -5, 7, 7, -3, kCatPanel);
        // Over the last stretch of the runway, which ends at x = 22 where the goo begins.
        b.fill(18, 14, -1, 21, 14, 1, kCatPanel);
        b.exitEast(60, 7, 6);
        b.sign(-6);
        b.frame({wx + 3.5f, 72.0f, 0.5f}, 0.0f, {wx + 40.5f, 67.6f, 9.5f});
        break;
    case 19:
        b.room(0, 0, -7, 56, 14, 7);
        b.room(25, 4, 7, 31, 10, 12);
        b.fill(26, 6, 7, 30, 8, 7, kCatGlass);
        b.fill(1, 1, -6, 7, 2, 6, kCatMetal);
        b.fill(49, 1, -6, 55, 2, 6, kCatMetal);
        b.goo(8, 1, -6, 48, 1, 6);
        // Bridges the gap from x = 23 to 31 between the two wall stripes. It overlaps both by five
        // columns at y = 13, z = -6; the stripes are laid later, so those shared cells end up with
        // the wall's state.
        b.fill(18, 13, -6, 36, 13, -1, kCatAdhesion, kCoatCeiling);
        b.fill(3, 3, -6, 22, 13, -6, kCatAdhesion, kCoatSouth);
        b.fill(32, 3, -6, 54, 13, -6, kCatAdhesion, kCoatSouth);
        b.exitEast(56, 2, 6);
        b.sign(-7);
        b.frame({wx + 3.5f, 67.0f, 0.5f}, 0.0f, {wx + 28.5f, 70.6f, 10.5f});
        break;
    case 20:
        b.room(0, 0, -6, 43, 10, 6);
        b.room(18, 3, 6, 24, 9, 11);
        b.fill(19, 5, 6, 23, 7, 6, kCatGlass);
        b.dropper(5, 10, 3);
        // Added first, so the far socket is bit 1 and the switch near the start is bit 2, whatever
        // their places along x.
        b.button(35, 1, 0, kSocket);
        b.button(10, 1, -3, kSwitch);
        b.goo(13, 1, -5, 28, 2, 5);
        b.fill(11, 1, -6, 12, 3, -6, kCatPanel);
        b.fill(37, 1, 6, 40, 3, 6, kCatPanel);
        b.exitEast(43, 0, 6);
        // Waits for both buttons and then runs on the timer, so the socket has to be filled before
        // the switch is stepped on.
        b.door(43, 1, -1, 43, 2, 0, 3, DoorMode::Timed, 8.0f);
        b.sign(-6);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 21.5f, 69.6f, 9.5f});
        break;
    case 21:
        b.room(0, 0, -6, 40, 16, 6);
        b.room(9, 4, 6, 15, 10, 11);
        b.fill(10, 6, 6, 14, 8, 6, kCatGlass);
        b.dropper(6, 16, 0);
        b.fill(28, 1, -5, 39, 8, 5, kCatMetal);
        // One unbroken path in three pieces: along the floor to x = 26, up the column at x = 27
        // against the ledge, then over its top at y = 9. Each piece carries the state for the side
        // it clings to.
        b.fill(20, 1, -1, 26, 1, 1, kCatAdhesion, kCoatFloor);
        b.fill(27, 1, -1, 27, 8, 1, kCatAdhesion, kCoatEast);
        b.fill(28, 9, -1, 29, 9, 1, kCatAdhesion, kCoatFloor);
        b.button(34, 9, 0, kSocket);
        b.exitEast(40, 8, 6);
        b.door(40, 9, -1, 40, 10, 0, 1, DoorMode::Hold);
        b.sign(-6);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 12.5f, 70.6f, 9.5f});
        break;
    case 22:
        b.room(0, 0, -7, 88, 24, 7);
        b.room(67, 8, 7, 73, 14, 12);
        b.fill(68, 10, 7, 72, 12, 7, kCatGlass);
        b.dropper(6, 24, -5);
        b.button(14, 1, 5, kSocket);
        // Closes off the first station up to the ceiling. The door set into it next is latched, so
        // the station need not be powered again.
        b.fill(20, 1, -6, 20, 23, 6, kCatMetal);
        b.door(20, 1, -1, 20, 2, 0, 1, DoorMode::Latched);
        b.gelPipe(26, 24, -5, kPipeRepulsion);
        b.fill(25, 0, -6, 27, 0, -4, kCatPanel);
        // Divides the gel station from the jump, with a panel on each face: the low one at x = 36
        // and a raised one at x = 43 that looks out over the goo.
        b.fill(36, 1, -6, 43, 8, 6, kCatMetal);
        b.fill(36, 1, -1, 36, 3, 1, kCatPanel);
        b.fill(43, 5, -3, 43, 7, -1, kCatPanel);
        // Rises 17 from y = 1 to y = 18. The floor panels beside it, at z = -3 to -1, turn the
        // drop from there into speed.
        b.platform(44, 1, 3, 46, 1, 5, {0, 17, 0}, 12.0f, -1, 0.0f);
        b.fill(44, 0, -3, 46, 0, -1, kCatPanel);
        b.goo(47, 1, -6, 58, 2, 6);
        b.fill(70, 1, -1, 71, 3, 1, kCatMetal);
        b.turret(78, 1, -4, 180.0f);
        b.turret(78, 1, 4, 180.0f);
        b.fill(82, 1, -6, 87, 9, 6, kCatMetal);
        // Same three-piece path as in chamber 21: floor to x = 80, wall at x = 81, then the top of
        // the ledge at y = 10.
        b.fill(76, 1, -2, 80, 1, 2, kCatAdhesion, kCoatFloor);
        b.fill(81, 1, -2, 81, 9, 2, kCatAdhesion, kCoatEast);
        b.fill(82, 10, -2, 83, 10, 2, kCatAdhesion, kCoatFloor);
        b.exitEast(88, 9, 6);
        b.sign(-7);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, 0.0f, {wx + 70.5f, 74.6f, 10.5f});
        break;
    // Chamber 23; buildCatalogue passes no higher index.
    default:
        b.room(0, 0, -7, 90, 20, 7);
        b.room(37, 8, 7, 43, 14, 12);
        b.fill(38, 10, 7, 42, 12, 7, kCatGlass);
        b.dropper(6, 20, -5, true);
        b.fill(8, 1, 7, 11, 3, 7, kCatPanel);
        b.fill(16, 1, -6, 16, 3, 6, kCatMetal);
        b.fill(16, 4, -6, 16, 4, 6, kCatLight);
        // The one doorway in the low wall. The grill on the next line fills exactly these cells,
        // so the two must keep the same bounds.
        b.fill(16, 1, 2, 16, 2, 3, kCatAir);
        b.grill(16, 2, 16, 2, 3);
        b.fill(19, 7, 7, 22, 9, 7, kCatPanel);
        b.fill(20, 0, -6, 22, 0, -4, kCatYellow);
        b.button(21, 1, -5, kSwitch);
        b.fill(24, 1, -6, 24, 19, 6, kCatMetal);
        // Works off the switch at x = 21. The gap has to be cut into the full-height wall after
        // that wall is laid.
        b.door(24, 1, -1, 24, 2, 0, 1, DoorMode::Timed, 5.0f);
        b.fill(24, 3, -2, 24, 3, 1, kCatLight);
        b.fill(30, 1, -1, 46, 1, 1, kCatPropulsion, kCoatFloor);
        // The same basin as in chamber 10, wall to wall: the orange lane ends on its rim at x = 46
        // and eight cells of goo follow.
        b.fill(46, -2, -7, 55, 0, 7, kCatMetal);
        b.goo(47, -1, -6, 54, 0, 6);
        b.fill(64, 1, -2, 69, 1, 2, kCatRepulsion, kCoatFloor);
        b.fill(70, 1, -6, 89, 5, 6, kCatMetal);
        // Overwrites the front edge of the ledge's top row to mark where the bounce must land.
        b.fill(70, 5, -6, 70, 5, 6, kCatLight);
        b.button(80, 6, 0, kSocket);
        b.turret(86, 6, -4, 180.0f);
        b.turret(86, 6, 4, 180.0f);
        b.fill(30, 19, -6, 30, 19, 6, kCatMetal);
        b.fill(60, 19, -6, 60, 19, 6, kCatMetal);
        b.fill(60, 1, -6, 60, 18, -6, kCatMetal);
        b.fill(60, 1, 6, 60, 18, 6, kCatMetal);
        b.fill(35, 1, -6, 35, 18, -6, kCatMetal);
        b.exitEast(90, 5, 4);
        // Mask 2 is the socket on the final ledge. The opening sits one and two above the exit's
        // floor at y = 5.
        b.door(90, 6, -1, 90, 7, 0, 2, DoorMode::Hold);
        b.sign(-7);
        b.frame({wx + 3.5f, 65.0f, 0.5f}, -10.0f, {wx + 40.5f, 74.6f, 10.5f});
        break;
    }
}

// Lists the chambers laid out with portal panels, save for chamber 1, whose pair is fixed. The
// list is kept by hand: a layout that gains or loses its panels needs a matching change here.
bool chamberNeedsPortals(int k)
{
    switch (k) {
    case 3: case 4: case 5: case 6: case 11: case 14: case 15: case 17: case 18: case 20: case 22: case 23:
        return true;
    default:
        return false;
    }
}

// The box is the union of the operations grown by one cell on every side.
void frameBox(Chamber& c, int k)
{
    // Needs at least one operation; every layout begins with a room.
    glm::ivec3 lo = c.ops.front().lo, hi = c.ops.front().hi;
    for (const Op& o : c.ops) {
        // Compares both corners each time, so an operation with swapped corners still counts in
        // full. Platforms, turrets and grills add no operations and do not widen the box.
        lo = glm::min(lo, glm::min(o.lo, o.hi));
        hi = glm::max(hi, glm::max(o.lo, o.hi));
    }
    // Example: chamber 0 covers x 0 to 26, y 0 to 7 and z -6 to 11, so its box runs from (-1,
    // kFloorY - 1, -7) to (27, kFloorY + 8, 12).
    c.lo = glm::ivec3(kChamberPitch * k + lo.x - 1, kFloorY + lo.y - 1, lo.z - 1);
    c.hi = glm::ivec3(kChamberPitch * k + hi.x + 1, kFloorY + hi.y + 1, hi.z + 1);
}

struct Catalogue {
    Chamber chambers[kChambers];
};

Catalogue buildCatalogue()
{
    Catalogue cat;
    for (int k = 0; k < kChambers; ++k) {
        Chamber& c = cat.chambers[k];
        Build b{c, k};
        buildChamber(b);
        // True from chamber 3 on, the one whose pedestal hands out the device.
        c.deviceAvailable = k > 2;
        c.portalsRequired = chamberNeedsPortals(k);
        c.title = kChamberTexts[k].title;
        c.goal = kChamberTexts[k].goal;
        c.hint = kChamberTexts[k].hint;
        // Comes after buildChamber, because the box is worked out from the finished operations.
        frameBox(c, k);
    }
    return cat;
}

// Built on first use from any thread; the guard makes the others wait.
const Catalogue& catalogue()
{
    static const Catalogue s_catalogue = buildCatalogue();
    return s_catalogue;
}

} // namespace

const Chamber& chamber(int index)
{
    // An index out of range gives the nearest chamber instead of failing: -1 yields chamber 0 and
    // 99 the last. The reference points into the one static catalogue, so callers may keep it.
    return catalogue().chambers[std::clamp(index, 0, kChambers - 1)];
}

} // namespace tevak2::crucible
