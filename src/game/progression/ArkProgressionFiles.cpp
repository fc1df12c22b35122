/*
 * Turns progression, guidance and escrow records into bytes and back, and keeps the escrow's
 * wallet arithmetic. save and load wrap write and read with a magic number, and the escrow file
 * nests the guidance record. Each reader parses into a local value and assigns the output only
 * after its checks pass, so a failed read leaves the caller's object as it was. Writers and
 * readers must list fields in the same order, because the bytes carry no field names. reserve and
 * reconcile work on an Escrow in memory; saving it is a separate call.
 */
#include "game/progression/ArkProgression.h"

#include "world/ByteIO.h"

#include <fstream>

namespace tevak2 {

namespace {

constexpr uint32_t kProgressionFileMagic = 0x41524B31u;
constexpr uint32_t kEscrowFileMagic = 0x45534331u;
// Magic 4, two ids 16, four single bytes 4, wallet 24, guidance 3 + 2 * 13 = 29: together 77. A
// change to any of these records has to change this number, or loadEscrow refuses the files.
constexpr size_t kEscrowFileSize = 77;
// One flag byte and three 32-bit coordinates.
constexpr size_t kArkSiteBytes = 13;
// Bounds the allocation in bytesAt. A progression file with the full 4096 receipts takes 41023
// bytes, well below this.
constexpr std::streamoff kArkFileCap = 1 << 20;
constexpr int32_t kArkCoordLimit = 30000000;

void writeSite(ByteWriter& w, const ArkProgression::Site& s)
{
    w.u8(s.valid ? 1 : 0);
    w.i32(s.pos.x);
    w.i32(s.pos.y);
    w.i32(s.pos.z);
}

bool arkCoordInRange(int32_t v)
{
    return v > -kArkCoordLimit && v < kArkCoordLimit;
}

// The coordinates are consumed even when the flag is 0, so the next field stays aligned; only a
// valid site has its position checked.
bool readSite(ByteReader& r, ArkProgression::Site& out)
{
    if (r.remaining() < kArkSiteBytes)
        return false;
    const uint8_t valid = r.u8();
    ArkProgression::Site s;
    s.pos.x = r.i32();
    s.pos.y = r.i32();
    s.pos.z = r.i32();
    if (valid > 1)
        return false;
    if (valid == 1 && !ArkProgression::siteStorable(s.pos))
        return false;
    s.valid = valid == 1;
    out = s;
    return true;
}

bool bytesAt(const std::string& path, std::vector<uint8_t>& out)
{
    // Opened at the end so that tellg gives the file's size. An empty file succeeds with no bytes,
    // and the callers reject it by size.
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f)
        return false;
    const std::streamoff size = f.tellg();
    if (size < 0 || size > kArkFileCap)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    f.seekg(0);
    if (size > 0 && !f.read(reinterpret_cast<char*>(bytes.data()), size))
        return false;
    out = std::move(bytes);
    return true;
}

} // namespace

// A site marked valid has to pass this before it is saved, since one bad site makes the reader
// refuse the whole record. Heights 2 and 239 are both accepted; the horizontal limit itself is
// not.
bool ArkProgression::siteStorable(const glm::ivec3& p)
{
    return p.y >= 2 && p.y <= 239 && arkCoordInRange(p.x) && arkCoordInRange(p.z);
}

void ArkProgression::write(ByteWriter& w, const State& s, bool withReceipts)
{
    w.u64(s.world);
    w.u32(s.revision);
    writeSite(w, s.gateway);
    writeSite(w, s.forge);
    writeSite(w, s.arkReturn);
    w.u8(s.deposited);
    w.u8(s.localPaid);
    w.u8(s.encounter);
    w.u8(s.busAwarded ? 1 : 0);
    w.u8(s.gatewayBuilt ? 1 : 0);
    w.u8(s.forgeBuilt ? 1 : 0);
    // Without receipts not even a count is written, so the reader must be given the same flag.
    if (!withReceipts)
        return;
    w.u16(static_cast<uint16_t>(s.receipts.size() & 0xFFFFu));
    for (const Receipt& r : s.receipts) {
        w.u64(r.transaction);
        w.u8(r.socket);
        w.u8(static_cast<uint8_t>(r.result));
    }
}

bool ArkProgression::read(ByteReader& r, State& out, bool withReceipts)
{
    if (r.remaining() < 12)
        return false;
    State s;
    s.world = r.u64();
    s.revision = r.u32();
    if (!readSite(r, s.gateway) || !readSite(r, s.forge) || !readSite(r, s.arkReturn))
        return false;
    if (r.remaining() < 6)
        return false;
    s.deposited = r.u8();
    s.localPaid = r.u8();
    s.encounter = r.u8();
    // A braced list is evaluated left to right, which keeps these three reads in the order they
    // were written.
    const uint8_t flags[3] = {r.u8(), r.u8(), r.u8()};
    for (uint8_t f : flags)
        if (f > 1)
            return false;
    s.busAwarded = flags[0] == 1;
    s.gatewayBuilt = flags[1] == 1;
    s.forgeBuilt = flags[2] == 1;
    if (withReceipts) {
        if (r.remaining() < 2)
            return false;
        const size_t n = r.u16();
        // Checked before reserving, so the count cannot ask for more than the data holds. A
        // receipt is 10 bytes: 8 for the id, 1 for the socket, 1 for the result.
        if (n > kMaxReceipts || r.remaining() < 10 * n)
            return false;
        s.receipts.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            Receipt rc;
            rc.transaction = r.u64();
            rc.socket = r.u8();
            const uint8_t result = r.u8();
            if (rc.transaction == 0 || rc.socket > 5 || result == 0 || result > 2)
                return false;
            rc.result = static_cast<Deposit>(result);
            // An id may have one receipt only, as lookups stop at the first match.
            for (const Receipt& earlier : s.receipts)
                if (earlier.transaction == rc.transaction)
                    return false;
            s.receipts.push_back(rc);
        }
    }
    // Also refuses world 0, so a State without an id can be written but not read back. On success
    // the output is replaced whole, which empties its receipts when none were asked for.
    if (!valid(s))
        return false;
    out = std::move(s);
    return true;
}

void ArkProgression::writeGuidance(ByteWriter& w, const Guidance& g)
{
    w.u8(static_cast<uint8_t>(g.target));
    w.u8(g.route);
    w.u8(g.discovered);
    writeSite(w, g.infernoReturn);
    writeSite(w, g.raid);
}

bool ArkProgression::readGuidance(ByteReader& r, Guidance& out)
{
    if (r.remaining() < 3)
        return false;
    Guidance g;
    const uint8_t target = r.u8();
    g.route = r.u8();
    g.discovered = r.u8();
    if (target > 4 || g.route > 1)
        return false;
    g.target = static_cast<Target>(target);
    if (!readSite(r, g.infernoReturn) || !readSite(r, g.raid))
        return false;
    out = g;
    return true;
}

bool ArkProgression::save(const std::string& path, const State& s)
{
    if (!valid(s))
        return false;
    ByteWriter w;
    w.u32(kProgressionFileMagic);
    write(w, s, true);
    return atomicFileWrite(path, w.data);
}

bool ArkProgression::load(const std::string& path, State& out)
{
    std::vector<uint8_t> bytes;
    if (!bytesAt(path, bytes) || bytes.size() < 4)
        return false;
    ByteReader r(bytes);
    if (r.u32() != kProgressionFileMagic)
        return false;
    State s;
    // Bytes left over after the record make the file invalid.
    if (!read(r, s, true) || r.remaining() != 0)
        return false;
    out = std::move(s);
    return true;
}

bool ArkProgression::saveEscrow(const std::string& path, const Escrow& e)
{
    ByteWriter w;
    w.u32(kEscrowFileMagic);
    w.u64(e.world);
    w.u64(e.transaction);
    w.u8(e.socket);
    w.u8(static_cast<uint8_t>(e.result));
    w.u8(e.active ? 1 : 0);
    w.u8(e.walletValid ? 1 : 0);
    for (uint32_t v : e.wallet)
        w.u32(v);
    writeGuidance(w, e.guidance);
    return atomicFileWrite(path, w.data);
}

bool ArkProgression::loadEscrow(const std::string& path, Escrow& out)
{
    std::vector<uint8_t> bytes;
    // The exact size covers the fixed-size reads below, which do not test for remaining bytes
    // themselves.
    if (!bytesAt(path, bytes) || bytes.size() != kEscrowFileSize)
        return false;
    ByteReader r(bytes);
    if (r.u32() != kEscrowFileMagic)
        return false;
    Escrow e;
    e.world = r.u64();
    e.transaction = r.u64();
    e.socket = r.u8();
    const uint8_t result = r.u8();
    const uint8_t active = r.u8();
    const uint8_t walletValid = r.u8();
    for (uint32_t& v : e.wallet) {
        v = r.u32();
        // Counts must fit in a signed 32-bit integer.
        if (v >= 0x80000000u)
            return false;
    }
    if (!readGuidance(r, e.guidance))
        return false;
    if (active > 1 || walletValid > 1 || e.socket > 5 || result > 2)
        return false;
    // An active escrow needs both ids to be matched to an answer; an inactive one may hold zeros.
    if (active == 1 && (e.world == 0 || e.transaction == 0))
        return false;
    e.result = static_cast<Deposit>(result);
    e.active = active == 1;
    e.walletValid = walletValid == 1;
    out = e;
    return true;
}

// Takes one shard out of the escrow's copy of the wallet, not the caller's array. For wallet {2,
// 0, 1, 0, 0, 0} and socket 2 the copy becomes {2, 0, 0, 0, 0, 0}. An active escrow is refused, so
// an unanswered payment is not overwritten, and a zero count is refused because the subtraction
// would wrap.
bool ArkProgression::reserve(Escrow& e, uint64_t world, uint64_t transaction, int socket,
                             const std::array<uint32_t, 6>& wallet, const Guidance& guidance)
{
    if (socket < 0 || socket > 5 || transaction == 0 || world == 0 || e.active ||
        wallet[static_cast<size_t>(socket)] == 0)
        return false;
    e.world = world;
    e.transaction = transaction;
    e.socket = static_cast<uint8_t>(socket);
    e.result = Deposit::Pending;
    e.active = true;
    e.walletValid = true;
    e.wallet = wallet;
    --e.wallet[static_cast<size_t>(socket)];
    e.guidance = guidance;
    return true;
}

// Settles the escrow when world, id and socket all match and the answer is final. Here wallet is
// the current count with the shard already taken out: a refusal turns {2, 0, 0, 0, 0, 0} into {2,
// 0, 1, 0, 0, 0} for socket 2. The result lands in e.wallet, from where the caller has to take it.
bool ArkProgression::reconcile(Escrow& e, uint64_t world, uint64_t transaction, int socket, Deposit result,
                               const std::array<uint32_t, 6>& wallet)
{
    if (!e.active || world != e.world || transaction != e.transaction || socket != e.socket ||
        (result != Deposit::Accepted && result != Deposit::Rejected))
        return false;
    e.wallet = wallet;
    // Clearing this makes a repeated answer fail the test above, so a shard is refunded once.
    e.active = false;
    e.walletValid = true;
    e.result = result;
    if (result == Deposit::Rejected)
        ++e.wallet[static_cast<size_t>(socket)];
    return true;
}

} // namespace tevak2
