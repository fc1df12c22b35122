// The sealed-frame decoder driven by its input as a trace of steps: seal a
// genuine frame (and open it, or hold it back), open held frames out of order
// or twice, and open frames made of raw input bytes or damaged genuine ones.
// A frame opens at most once, never from forged bytes, and only within the
// replay window.
#include "FuzzCheck.h"
#include "net/Crypto.h"
#include "net/RelayProtocol.h"
#include "world/ByteIO.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace tevak2;
using namespace tevak2::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Key32 key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(i * 7 + 1);
    SecureChannel tx, rx;
    tx.reset(key);
    rx.reset(key);
    struct Held {
        std::vector<uint8_t> frame, plain;
        uint64_t counter;
        bool opened;
    };
    std::vector<Held> held;
    ByteReader r(data, size);
    std::vector<uint8_t> out;
    for (int step = 0; step < 256 && r.remaining() > 0; ++step) {
        const uint8_t op = r.u8();
        switch (op % 4) {
        case 0: { // seal, and maybe hold it back
            const size_t n = r.u8() * 6;
            std::vector<uint8_t> plain(n, static_cast<uint8_t>(step));
            const uint64_t counterBefore = tx.sendCounter;
            Held h{tx.seal(plain.data(), n, 5), plain, counterBefore, false};
            if (n > kMaxSealedPlain) {
                FUZZ_REQUIRE(h.frame.empty() && tx.sendCounter == counterBefore);
                break;
            }
            FUZZ_REQUIRE(h.frame.size() == n + kSealOverhead);
            if (op & 0x10) {
                FUZZ_REQUIRE(rx.open(h.frame.data(), h.frame.size(), out, 5) == (h.counter + 64 > rx.recvHighest));
                h.opened = true;
            }
            if (held.size() < 512)
                held.push_back(std::move(h));
            break;
        }
        case 1: { // open a held frame, in any order, any number of times
            if (held.empty())
                break;
            Held& h = held[r.u16() % held.size()];
            const uint64_t highest = rx.recvHighest;
            const bool ok = rx.open(h.frame.data(), h.frame.size(), out, 5);
            if (h.opened)
                FUZZ_REQUIRE(!ok);
            else
                FUZZ_REQUIRE(ok == (h.counter > highest || highest - h.counter < 64));
            if (ok) {
                FUZZ_REQUIRE(out == h.plain);
                h.opened = true;
            }
            break;
        }
        case 2: { // a damaged copy of a held frame never opens
            if (held.empty())
                break;
            std::vector<uint8_t> f = held[r.u16() % held.size()].frame;
            const size_t at = r.u16() % (f.size() + 1);
            if (at == f.size())
                f.pop_back();
            else
                f[at] ^= static_cast<uint8_t>(r.u8() | 1);
            FUZZ_REQUIRE(!rx.open(f.data(), f.size(), out, 5));
            break;
        }
        default: { // raw bytes as a frame, or as a relay datagram body
            const size_t n = r.u16() % 1500;
            const size_t take = n < r.remaining() ? n : r.remaining();
            const uint8_t* raw = data + r.pos;
            r.pos += take;
            FUZZ_REQUIRE(!rx.open(raw, take, out, 5));
            ByteReader body(raw, take);
            std::string text;
            uint8_t k[32];
            if (readString(body, text, 64))
                FUZZ_REQUIRE(text.size() <= 64 && body.pos <= take);
            readKey(body, k);
            FUZZ_REQUIRE(body.pos <= take);
            break;
        }
        }
    }
    return 0;
}
