// A relay typed as "host:port": the port is the number the text after the last
// colon starts with, taken when it is in 1..65535; anything else leaves the
// default port.

#include "net/NetAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace tevak2 {

TEST(RelayEndpoint, PortsAtBothEndsOfTheRange)
{
    struct Case {
        const char* text;
        uint16_t port;
    };
    const Case cases[] = {
        {"relay.test:1", 1},
        {"relay.test:65535", 65535},
        {"relay.test:65536", kDefaultRelayPort},
        {"relay.test:0", kDefaultRelayPort},
        {"relay.test:-1", kDefaultRelayPort},
        {"relay.test:", kDefaultRelayPort},
        {"relay.test:4000 ", 4000}, // a space typed after the port
        {"relay.test:80x", 80},
        {"relay.test:x80", kDefaultRelayPort},
        {"relay.test:99999999999", kDefaultRelayPort},
    };
    for (const Case& c : cases) {
        std::string host;
        uint16_t port = 0;
        splitRelayEndpoint(c.text, host, port);
        EXPECT_EQ(host, "relay.test") << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

} // namespace tevak2
