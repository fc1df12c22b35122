// Whom a direct joiner talks to: proxies that substitute keys are refused with
// a reason the player reads and never get a sealed frame, a plain forwarder of
// the same datagrams joins, a host whose key changed under a pinned address is
// refused, and a replayed hello makes no second peer.

#include "net/Account.h"
#include "net/DatagramTransport.h"
#include "net/RelayProtocol.h"
#include "support/FakeRelay.h"
#include "support/TempHome.h"
#include "support/UdpTap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace tevak2::net {

namespace {

constexpr uint8_t kHelloCode = 21;
constexpr uint8_t kAcceptCode = 22;
constexpr uint8_t kDataCode = 9;

// Swaps both sides' X25519 keys in the handshake and forwards the rest as it is.
class KeySwapProxy {
public:
    bool open(const Address& host)
    {
        host_ = host;
        keys_ = makeKeyPair();
        if (!front_.open(0, "127.0.0.1") || !back_.open(0, "127.0.0.1"))
            return false;
        listen_ = Address::resolve("127.0.0.1", front_.localPort());
        return true;
    }
    const Address& address() const { return listen_; }
    void pump()
    {
        uint8_t buf[1500];
        Address from;
        for (int n; (n = front_.recv(buf, sizeof buf, from)) > 0;) {
            client_ = from;
            if (n >= 34 && buf[0] == kRelayMarker && buf[1] == kHelloCode)
                std::memcpy(buf + 2, keys_.publicKey.data(), 32);
            if (n >= 2 && buf[0] == kRelayMarker && buf[1] == kDataCode)
                ++dataFromClient;
            back_.send(host_, buf, static_cast<size_t>(n));
        }
        for (int n; (n = back_.recv(buf, sizeof buf, from)) > 0;) {
            if (n >= 34 && buf[0] == kRelayMarker && buf[1] == kAcceptCode)
                std::memcpy(buf + 2, keys_.publicKey.data(), 32);
            front_.send(client_, buf, static_cast<size_t>(n));
        }
    }
    int dataFromClient = 0;

private:
    UdpSocket front_, back_;
    Address host_, listen_, client_;
    KeyPair keys_;
};

struct Clock {
    double now = 1.0;
};

bool stepUntil(Clock& clock, const std::vector<DatagramTransport*>& sides, const std::function<bool()>& done,
               const std::function<void()>& between = {}, int maxSteps = 400)
{
    for (int i = 0; i < maxSteps; ++i) {
        if (done())
            return true;
        clock.now += 0.02;
        if (between)
            between();
        for (DatagramTransport* t : sides)
            t->update(clock.now);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

size_t payloadsWaiting(DatagramTransport& t)
{
    size_t count = 0;
    uint8_t buf[1500];
    Route r;
    for (int64_t n; (n = t.recv(buf, sizeof buf, r)) != 0;)
        ++count;
    return count;
}

} // namespace

TEST(DirectIdentity, KeySubstitutingProxiesAreRefusedAndAPlainForwarderJoins)
{
    testsupport::TempHome home("direct-identity-mitm");
    Clock clock;
    DatagramTransport host;
    ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
    const Address hostAddr = Address::resolve("127.0.0.1", host.localPort());
    const std::string fingerprint = host.hostFingerprint();
    ASSERT_EQ(fingerprint.size(), kFingerprintLength);

    struct Case {
        const char* what;
        bool giveFingerprint;
    };
    for (const Case& c : {Case{"fingerprint from the copied address", true}, Case{"first use, nothing pinned", false}}) {
        SCOPED_TRACE(c.what);
        KeySwapProxy proxy;
        ASSERT_TRUE(proxy.open(hostAddr));
        DatagramTransport client;
        ASSERT_TRUE(client.openDirectClient(proxy.address(), c.giveFingerprint ? fingerprint : std::string()));
        EXPECT_TRUE(stepUntil(clock, {&host, &client}, [&] { return client.rejection() != 0; }, [&] { proxy.pump(); }));
        EXPECT_FALSE(client.relayReady());
        EXPECT_EQ(client.rejection(), kRefusedUnverified);
        EXPECT_NE(client.rejectionText().find("failed its identity check"), std::string::npos) << client.rejectionText();
        EXPECT_EQ(proxy.dataFromClient, 0) << "the joiner sealed nothing for the proxy to read";
        EXPECT_EQ(payloadsWaiting(host), 0u);
        EXPECT_TRUE(account::pinnedHostKey(proxy.address().str()).empty()) << "nothing unverified is pinned";
    }

    // The same datagrams relayed untouched: the join seals and checks out.
    testsupport::UdpTap tap;
    ASSERT_TRUE(tap.open("127.0.0.1", hostAddr));
    DatagramTransport client;
    ASSERT_TRUE(client.openDirectClient(tap.address(), fingerprint));
    ASSERT_TRUE(stepUntil(clock, {&host, &client}, [&] { return client.relayReady(); }, [&] { tap.pump(); }));
    EXPECT_EQ(client.hostFingerprint(), fingerprint);
    const std::string hi = "sealed through a forwarder";
    ASSERT_TRUE(client.send(Route{}, reinterpret_cast<const uint8_t*>(hi.data()), hi.size()));
    EXPECT_TRUE(stepUntil(clock, {&host, &client}, [&] { return payloadsWaiting(host) == 1; }, [&] { tap.pump(); }));
}

TEST(DirectIdentity, AnotherIdentityIsRefusedAgainstTheInviteAndAgainstThePin)
{
    testsupport::TempHome joinerHome("direct-identity-joiner");
    const std::filesystem::path realHome = testsupport::freshTempDir("direct-identity-real");
    const std::filesystem::path evilHome = testsupport::freshTempDir("direct-identity-evil");
    Clock clock;

    DatagramTransport real, evil;
    {
        testsupport::ScopedHome as(realHome);
        ASSERT_TRUE(real.openDirect(0, "127.0.0.1"));
    }
    const std::string realPrint = real.hostFingerprint();
    const Address realAddr = Address::resolve("127.0.0.1", real.localPort());

    // First use pins the host's key for its address.
    DatagramTransport client;
    ASSERT_TRUE(client.openDirectClient(realAddr));
    ASSERT_TRUE(stepUntil(clock, {&real, &client}, [&] { return client.relayReady(); }));
    EXPECT_EQ(account::pinnedHostKey(realAddr.str()), realPrint);
    client.close();
    const uint16_t port = real.localPort();
    real.close();

    // Another host, with a key of its own, now answers at that address.
    {
        testsupport::ScopedHome as(evilHome);
        ASSERT_TRUE(evil.openDirect(port, "127.0.0.1"));
    }
    const std::string evilPrint = evil.hostFingerprint();
    ASSERT_NE(evilPrint, realPrint);

    struct Case {
        const char* what;
        std::string given;
        uint8_t refusal;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"pinned key differs", "", kRefusedHostChanged,
         {"changed since the last join", groupedFingerprint(realPrint), groupedFingerprint(evilPrint), "--forget-host-pin " + realAddr.str()}},
        {"copied fingerprint differs", realPrint, kRefusedHostKey,
         {"does not match the one you were given", groupedFingerprint(realPrint), groupedFingerprint(evilPrint)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatagramTransport joiner;
        ASSERT_TRUE(joiner.openDirectClient(realAddr, c.given));
        EXPECT_TRUE(stepUntil(clock, {&evil, &joiner}, [&] { return joiner.rejection() != 0; }));
        EXPECT_EQ(joiner.rejection(), c.refusal);
        EXPECT_FALSE(joiner.relayReady());
        for (const std::string& part : c.told)
            EXPECT_NE(joiner.rejectionText().find(part), std::string::npos) << joiner.rejectionText();
        EXPECT_EQ(payloadsWaiting(evil), 0u);
    }
    EXPECT_EQ(account::pinnedHostKey(realAddr.str()), realPrint) << "a refused key never replaces the pin";

    // Named explicitly, the new key is taken and becomes the pin.
    DatagramTransport trusting;
    ASSERT_TRUE(trusting.openDirectClient(realAddr, groupedFingerprint(evilPrint)));
    EXPECT_TRUE(stepUntil(clock, {&evil, &trusting}, [&] { return trusting.relayReady(); }));
    EXPECT_EQ(account::pinnedHostKey(realAddr.str()), evilPrint);
    std::error_code ec;
    std::filesystem::remove_all(realHome, ec);
    std::filesystem::remove_all(evilHome, ec);
}

TEST(DirectIdentity, TheIdentityKeyIsKeptOwnerOnlyAndStaysTheSame)
{
    testsupport::TempHome home("direct-identity-file");
    DatagramTransport first, second;
    ASSERT_TRUE(first.openDirect(0, "127.0.0.1"));
    ASSERT_TRUE(second.openDirect(0, "127.0.0.1"));
    EXPECT_EQ(first.hostFingerprint(), second.hostFingerprint());
    std::filesystem::path found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.dir()))
        if (e.path().filename() == "host-identity.key")
            found = e.path();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(std::filesystem::file_size(found), 32u);
    const auto perms = std::filesystem::status(found).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

// A host identity that does not read back is never replaced in silence: the
// file is kept aside, the host does not start and says why, and a new identity
// comes only when asked for.
TEST(DirectIdentity, ADamagedIdentityKeyStopsTheHostUnlessANewOneIsAsked)
{
    const auto readBytes = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const auto writeBytes = [](const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    };
    const auto identityFixture = [&](const char* name) {
        return readBytes(std::filesystem::path(TEVAK2_TEST_DATA_DIR) / "keys" / name);
    };
    testsupport::TempHome home("direct-identity-damaged");
    const std::filesystem::path saves = testsupport::dataFolderOf(home.dir());
    std::filesystem::create_directories(saves);
    const std::filesystem::path keyPath = saves / "host-identity.key";
    const std::vector<uint8_t> intact = identityFixture("intact.key");
    ASSERT_EQ(intact.size(), 32u);
    Key32 seed{};
    std::copy(intact.begin(), intact.end(), seed.begin());
    const std::string intactPrint = keyFingerprint(signingKeyFromSeed(seed).publicKey);
    writeBytes(keyPath, intact);
    {
        DatagramTransport host;
        ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
        EXPECT_EQ(host.hostFingerprint(), intactPrint);
    }
    int n = 0;
    for (const char* fixture : {"one-byte-appended.key", "cut-short.key", "all-zero.key", "empty.key"}) {
        SCOPED_TRACE(fixture);
        const std::vector<uint8_t> bad = identityFixture(fixture);
        writeBytes(keyPath, bad);
        testing::internal::CaptureStderr();
        {
            DatagramTransport host;
            EXPECT_FALSE(host.openDirect(0, "127.0.0.1"));
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("host identity key does not read back"), std::string::npos) << said;
        EXPECT_NE(said.find("--new-host-identity"), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(keyPath));
        const std::string aside = "host-identity.key.damaged" + (n == 0 ? std::string() : "-" + std::to_string(n));
        EXPECT_EQ(readBytes(saves / aside), bad);
        ++n;
    }
    writeBytes(keyPath, identityFixture("one-byte-appended.key"));
    DatagramTransport asked;
    asked.setReplaceDamagedKeys(true);
    ASSERT_TRUE(asked.openDirect(0, "127.0.0.1"));
    EXPECT_NE(asked.hostFingerprint(), intactPrint) << "a new identity, as asked";
    EXPECT_EQ(std::filesystem::file_size(keyPath), 32u);
    EXPECT_TRUE(std::filesystem::exists(saves / ("host-identity.key.damaged-" + std::to_string(n))));
}

// Both host keys, start after start: a missing key is made; a damaged one is
// kept aside and the host refuses, and keeps refusing over plain restarts while
// the damaged copy lies beside no key; only --new-host-identity makes a new key,
// which the next plain start keeps. A key the host cannot read is reported as
// such and left where it is, even when a new identity is asked for. The tests
// may run as root, which reads a mode-000 file: a folder in the key's place is
// the unreadable key then, and the mode-000 case runs only for other users.
TEST(DirectIdentity, KeyFilesStartAfterStart)
{
    struct Kind {
        const char* file;
        const char* damagedText;
        const char* unreadableText;
        std::function<std::optional<std::string>(bool asked)> start; // the key's print; none: refused
    };
    const Kind kinds[] = {
        {"host-identity.key", "host identity key does not read back", "host identity key",
         [](bool asked) -> std::optional<std::string> {
             DatagramTransport host;
             host.setReplaceDamagedKeys(asked);
             if (!host.openDirect(0, "127.0.0.1"))
                 return std::nullopt;
             return host.hostFingerprint();
         }},
        {"relay-host.key", "relay host key does not read back", "relay host key",
         [](bool asked) -> std::optional<std::string> {
             DatagramTransport host;
             host.setReplaceDamagedKeys(asked);
             if (!host.openRelayHost("127.0.0.1", 9, RelaySessionOptions{}))
                 return std::nullopt;
             return keyFingerprint(host.publicKey());
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.file);
        testsupport::TempHome home("identity-starts");
        const std::filesystem::path saves = testsupport::dataFolderOf(home.dir());
        std::filesystem::create_directories(saves);
        const std::filesystem::path key = saves / kind.file;
        const std::filesystem::path aside = saves / (std::string(kind.file) + ".damaged");
        const auto started = [&](bool asked, std::string& said) {
            testing::internal::CaptureStderr();
            std::optional<std::string> print = kind.start(asked);
            said = testing::internal::GetCapturedStderr();
            return print;
        };
        std::string said;

        const std::optional<std::string> first = started(false, said);
        ASSERT_TRUE(first.has_value()) << said;
        EXPECT_EQ(std::filesystem::file_size(key), 32u) << "a first start makes and keeps a key";
        EXPECT_EQ(started(false, said), first) << "and the next start reads it back";

        std::ofstream(key, std::ios::binary | std::ios::app).put('x');
        EXPECT_FALSE(started(false, said).has_value());
        EXPECT_NE(said.find(kind.damagedText), std::string::npos) << said;
        EXPECT_TRUE(std::filesystem::exists(aside));
        for (int restart = 1; restart <= 3; ++restart) {
            SCOPED_TRACE(restart);
            EXPECT_FALSE(started(false, said).has_value()) << "a plain restart does not undo the refusal";
            EXPECT_NE(said.find(kind.damagedText), std::string::npos) << said;
            EXPECT_NE(said.find(aside.string()), std::string::npos) << "it names the copy: " << said;
            EXPECT_NE(said.find("--new-host-identity"), std::string::npos) << said;
            EXPECT_FALSE(std::filesystem::exists(key)) << "no key is made unasked";
        }
        const std::optional<std::string> renewed = started(true, said);
        ASSERT_TRUE(renewed.has_value()) << said;
        EXPECT_NE(renewed, first) << "a new identity, as asked";
        EXPECT_TRUE(std::filesystem::exists(aside)) << "the damaged copy stays for its owner";
        EXPECT_EQ(started(false, said), renewed) << "the new key holds on the next plain start";

        // A folder in the key's place cannot be read, by root or anyone.
        const std::filesystem::path keptKey = saves / "kept.key";
        std::filesystem::rename(key, keptKey);
        std::filesystem::create_directory(key);
        for (bool asked : {false, true}) {
            SCOPED_TRACE(asked);
            EXPECT_FALSE(started(asked, said).has_value());
            EXPECT_NE(said.find(std::string(kind.unreadableText) + " " + key.string() + " cannot be read"),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find("(Is a directory)"), std::string::npos) << "with the system's reason: " << said;
            EXPECT_EQ(said.find("does not read back"), std::string::npos) << "not called damaged: " << said;
            EXPECT_TRUE(std::filesystem::is_directory(key)) << "left where it is";
            EXPECT_FALSE(std::filesystem::exists(saves / (std::string(kind.file) + ".damaged-1")));
        }
        std::filesystem::remove(key);
        std::filesystem::rename(keptKey, key);
        if (geteuid() != 0) {
            std::filesystem::permissions(key, std::filesystem::perms::none);
            EXPECT_FALSE(started(false, said).has_value());
            EXPECT_NE(said.find("Permission denied"), std::string::npos) << said;
            std::filesystem::permissions(key, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
            EXPECT_EQ(std::filesystem::file_size(key), 32u) << "an unreadable key is never moved or written over";
        }
        EXPECT_EQ(started(false, said), renewed) << "once readable again, the same key";
    }
}

TEST(DirectIdentity, AReplayedHelloMakesNoSecondPeer)
{
    testsupport::TempHome home("direct-identity-replay");
    Clock clock;
    DatagramTransport host, client;
    ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
    testsupport::UdpTap tap;
    ASSERT_TRUE(tap.open("127.0.0.1", Address::resolve("127.0.0.1", host.localPort())));
    ASSERT_TRUE(client.openDirectClient(tap.address()));
    ASSERT_TRUE(stepUntil(clock, {&host, &client}, [&] { return client.relayReady(); }, [&] { tap.pump(); }));
    const std::string hi = "confirm";
    ASSERT_TRUE(client.send(Route{}, reinterpret_cast<const uint8_t*>(hi.data()), hi.size()));
    ASSERT_TRUE(stepUntil(clock, {&host, &client}, [&] { return payloadsWaiting(host) == 1; }, [&] { tap.pump(); }));

    std::vector<uint8_t> hello;
    for (const auto& d : tap.seenToHost)
        if (d.size() >= 2 && d[1] == kHelloCode)
            hello = d;
    ASSERT_FALSE(hello.empty());
    const size_t answersBefore = tap.seenToClient.size();
    for (int i = 0; i < 5; ++i)
        tap.injectToHost(hello);
    stepUntil(clock, {&host, &client}, [] { return false; }, [&] { tap.pump(); }, 20);
    EXPECT_EQ(host.peerCount(), 1u);
    EXPECT_TRUE(host.hasPeer(client.localPeerId()));
    for (size_t i = answersBefore; i < tap.seenToClient.size(); ++i)
        EXPECT_NE(tap.seenToClient[i][1], kAcceptCode) << "a sealed peer's hello is not answered again";
    ASSERT_TRUE(client.send(Route{}, reinterpret_cast<const uint8_t*>(hi.data()), hi.size()));
    EXPECT_TRUE(stepUntil(clock, {&host, &client}, [&] { return payloadsWaiting(host) == 1; }, [&] { tap.pump(); }));
}

TEST(DirectIdentity, ARelayedJoinChecksTheHostAgainstTheInvite)
{
    testsupport::TempHome home("direct-identity-relay");
    Clock clock;
    testsupport::FakeRelay relay;
    ASSERT_TRUE(relay.open("127.0.0.1"));
    DatagramTransport host;
    RelaySessionOptions opts;
    opts.maxPlayers = 8;
    ASSERT_TRUE(host.openRelayHost("127.0.0.1", relay.port(), opts));
    ASSERT_TRUE(stepUntil(clock, {&host}, [&] { return host.relayReady(); }, [&] { relay.pump(); }));
    const std::optional<ParsedInvite> invite = parseInvite(host.invite(), "", 0);
    ASSERT_TRUE(invite.has_value());
    ASSERT_EQ(invite->fingerprint, host.hostFingerprint());

    struct Case {
        const char* what;
        std::string fingerprint;
        bool joins;
    };
    const Case cases[] = {
        {"the invite's fingerprint", invite->fingerprint, true},
        {"no fingerprint (a bare code)", "", true},
        {"another host's fingerprint", "ABCDEFGHJK0123456789", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParsedInvite given = *invite;
        given.fingerprint = c.fingerprint;
        DatagramTransport joiner;
        ASSERT_TRUE(joiner.openRelayClient(given, "", "j", "install-j"));
        stepUntil(clock, {&host, &joiner}, [&] { return joiner.relayReady() || joiner.rejection() != 0; },
                  [&] { relay.pump(); });
        EXPECT_EQ(joiner.relayReady(), c.joins) << joiner.rejectionText();
        if (c.joins) {
            EXPECT_EQ(joiner.hostFingerprint(), host.hostFingerprint());
        } else {
            EXPECT_EQ(joiner.rejection(), kRefusedHostKey);
            EXPECT_NE(joiner.rejectionText().find(groupedFingerprint(host.hostFingerprint())), std::string::npos);
        }
    }
}

TEST(DirectIdentity, AddressTextsAndInvitesCarryTheFingerprint)
{
    const std::string print = "ABCDEFGHJK0123456789";
    struct Case {
        std::string text;
        std::string rest;
        std::string fingerprint;
    };
    const Case direct[] = {
        {"192.168.1.4:25665", "192.168.1.4:25665", ""},
        {directAddressText("192.168.1.4", 25665, print), "192.168.1.4:25665", print},
        {"  10.0.0.2:4000?k=abcde-fghjk-01234-56789  ", "10.0.0.2:4000", print},
        {"[::1]:4000?k=" + print, "[::1]:4000", print},
        {"10.0.0.2:4000?k=short", "10.0.0.2:4000", ""},
    };
    for (const Case& c : direct) {
        std::string text = c.text;
        EXPECT_EQ(takeHostFingerprint(text), c.fingerprint) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
    const char* invites[] = {"relay.example:28000#0123-4567-89AB?k=", "tevak2://join/0123456789AB?r=my.relay:28000&k=",
                             "https://join.example/j/0123456789ab?k="};
    for (const char* invite : invites) {
        const auto parsed = parseInvite(invite + print, "default.relay", 25667);
        ASSERT_TRUE(parsed.has_value()) << invite;
        EXPECT_EQ(parsed->code, "0123456789AB");
        EXPECT_EQ(parsed->fingerprint, print);
    }
    for (const std::string& link : {inviteLink("0123456789AB", "my.relay", 28000, "", 0, print),
                                    inviteLink("0123456789AB", "my.relay", 28000, "my.relay", 28000, print)}) {
        const auto parsed = parseInvite(link, "my.relay", 28000);
        ASSERT_TRUE(parsed.has_value()) << link;
        EXPECT_EQ(parsed->relayHost, "my.relay");
        EXPECT_EQ(parsed->fingerprint, print) << link;
    }
    const auto old = parseInvite("relay.example:28000#0123-4567-89AB", "", 0);
    ASSERT_TRUE(old.has_value());
    EXPECT_TRUE(old->fingerprint.empty());
}

} // namespace tevak2::net

namespace tevak2::net {

// A join with no fingerprint given and none pinned is a first join: it says so
// and shows the identity that answered in the host's own log form; a pinned or
// given identity is no first join, and forgetting the one pin makes it one again.
TEST(DirectIdentity, AFirstJoinSaysSoAndShowsTheIdentityThatAnswered)
{
    testsupport::TempHome home("direct-identity-first");
    Clock clock;
    DatagramTransport host;
    ASSERT_TRUE(host.openDirect(0, "127.0.0.1"));
    const Address addr = Address::resolve("127.0.0.1", host.localPort());
    struct Join {
        const char* what;
        std::string given;
        bool forgetFirst;
        bool first;
    };
    const Join joins[] = {
        {"nothing given, nothing pinned", "", false, true},
        {"the pin of that first join", "", false, false},
        {"the fingerprint given", host.hostFingerprint(), false, false},
        {"after its pin is forgotten", "", true, true},
    };
    for (const Join& j : joins) {
        SCOPED_TRACE(j.what);
        if (j.forgetFirst) {
            EXPECT_TRUE(account::forgetHostPin(addr.str()));
        }
        DatagramTransport joiner;
        ASSERT_TRUE(joiner.openDirectClient(addr, j.given));
        ASSERT_TRUE(stepUntil(clock, {&host, &joiner}, [&] { return joiner.relayReady(); }));
        EXPECT_EQ(joiner.firstContact(), j.first);
        EXPECT_EQ(joiner.hostFingerprint(), host.hostFingerprint());
    }
    EXPECT_FALSE(account::forgetHostPin("127.0.0.1:1")) << "no pin there to forget";
}

} // namespace tevak2::net
