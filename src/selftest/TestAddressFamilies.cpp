/*
 * Builds four addresses from literals and checks how they are parsed, printed, compared and
 * hashed, with IPv4 and IPv6 sharing one storage form. It ends with the machine's own candidate
 * addresses, with and without IPv6.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Socket.h"

namespace tevak2 {

void testAddressFamilies()
{
    selftest::describe("address: IPv4-mapped storage, IPv6 literals, hashing");
    using net::Address;
    const Address v4 = Address::resolve("10.1.2.3", 4321);
    const Address v6 = Address::resolve("2001:db8::1", 25666);
    const Address lookalike = Address::resolve("2001:db8::a01:203", 4321);
    const Address other = Address::resolve("10.1.2.3", 9999);

    CHECK(v4.valid());
    CHECK(v4.v4());
    CHECK(v4.v4Ip() == 0x0A010203u);
    CHECK(v4.port == 4321);
    CHECK(v4.str() == "10.1.2.3:4321");
    CHECK(v4 == Address::fromV4(0x0A010203u, 4321));
    for (int i = 0; i < 10; ++i)
        CHECK(v4.bytes[i] == 0);
    CHECK(v4.bytes[10] == 0xFF && v4.bytes[11] == 0xFF);
    CHECK(v4.bytes[12] == 10 && v4.bytes[15] == 3);

    CHECK(v6.valid());
    CHECK(!v6.v4());
    CHECK(v6.v4Ip() == 0);
    CHECK(v6.port == 25666);
    CHECK(v6.str() == "[2001:db8::1]:25666");
    CHECK(Address::resolve("[2001:db8::1]", 25666) == v6);
    CHECK(!(v6 == v4));

    // The low 32 bits of lookalike are 0a01:0203, the same four bytes and port as v4, so the first
    // twelve bytes alone tell the two apart.
    CHECK(!(lookalike == v4));
    CHECK(net::AddressHash{}(lookalike) != net::AddressHash{}(v4));

    CHECK(Address::resolve("127.0.0.1", 1).loopback());
    CHECK(Address::resolve("::1", 1).loopback());
    CHECK(Address::resolve("localhost", 7) == Address::resolve("127.0.0.1", 7));

    CHECK(!Address::resolve("not a host at all", 7).valid());
    CHECK(!Address{}.valid());
    CHECK(!Address::fromV4(0, 25666).valid());
    CHECK(!Address::resolve("::", 25666).valid());

    CHECK(v4.sameHost(other) && !(v4 == other));
    CHECK(v4.hostOnly() == other.hostOnly());

    for (const Address& a : net::localCandidateAddresses(4321, true)) {
        CHECK(a.valid());
        CHECK(!a.loopback());
        CHECK(a.port == 4321);
        // Link-local IPv6 (fe80::/10) is refused: 0xFE, then a byte whose top two bits are 10, so
        // 0x9A & 0xC0 gives 0x80.
        if (!a.v4())
            CHECK(!(a.bytes[0] == 0xFE && (a.bytes[1] & 0xC0) == 0x80));
    }
    for (const Address& a : net::localCandidateAddresses(4321, false))
        CHECK(a.v4());
}

} // namespace tevak2
