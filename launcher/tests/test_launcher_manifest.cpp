/*
 * Checks how an update manifest is located, fetched over HTTPS, parsed, verified and refused, by
 * running the launcher's own fetch against a local TLS server. Many cases build a signed JSON
 * text, change one part of it, publish it through the fixture and compare the exact error message,
 * so each refusal is tied to one check. The fixture points TEVAK2_UPDATE_MANIFEST at its server,
 * so a route has to be in place before a fetch that should succeed. Other tests swap the release
 * key, the trust anchors or the time limits, and one runs the release tool as a separate program
 * to show that both sides agree on the format.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include "runtime/Download.h"
#include "runtime/Http.h"
#include "runtime/Manifest.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using namespace test;

// A well-formed digest of 64 digits. The tests that use it stop at the manifest, so only its form
// matters, not whether an archive hashes to it.
const std::string kSha(64, 'a');

// Only ever a member of the manifest here: no test in this suite downloads the archive it names.
const std::string kUrl = "https://127.0.0.1/b.tar.gz";

// The values stand in the order version, platform, URL, archive digest, size, executable.
// executableSha256 stays unset, which gives the first form of the manifest; a test that wants the
// second form sets it before signing. The size is text, so that a badly written number such as
// "01000" can be signed as well.
ManifestFields fields(const std::string& version = "1.2.3", const std::string& platform = std::string(kPlatform),
                      const std::string& sha = kSha, const std::string& exe = "tevak2") {
    return {version, platform, kUrl, sha, "1000", exe};
}

// Signs whatever it is given, valid or not. A case with a bad version or digest therefore passes
// the signature check, and its refusal comes from the check of that member.
std::string manifestJson(const std::string& version = "1.2.3", const std::string& platform = std::string(kPlatform),
                         const std::string& sha = kSha, const std::string& exe = "tevak2") {
    return signedManifest(fields(version, platform, sha, exe));
}

// Changes the first match only and returns the text as it was when there is none. A pattern that
// no longer matches therefore leaves a valid manifest, and the case that expects a refusal fails
// instead of passing unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The order of the members matters: manifestEnv needs the server's URL and xdg needs the scratch
// folder, so both guards are declared after what they read. They are also destroyed first, while
// the server and the folder still exist.
class LauncherManifest : public ::testing::Test {
protected:
    TestServer server;
    Scratch scratch;
    EnvGuard xdg{"XDG_DATA_HOME", scratch.dir().string()};
    EnvGuard manifestEnv{"TEVAK2_UPDATE_MANIFEST", server.url("/m.json")};

    // Uses a new client for each call. The address comes from the environment at the time of the
    // call, so a test can redirect one fetch with a nested EnvGuard.
    Result<Manifest> fetch(const Runtime& rt) {
        HttpClient client(rt);
        return fetch_manifest(client, rt);
    }
    // Publishes the route before fetching, with the test runtime's usual limits and key. Tests
    // that need other limits or keys set the route themselves and call fetch.
    Result<Manifest> serve(Route r) {
        server.route("/m.json", std::move(r));
        return fetch(testRuntime(scratch.dir()));
    }
    Result<Manifest> serveBody(const std::string& body) {
        Route r;
        r.body = body;
        return serve(r);
    }
};

// The checks run in a fixed order, and the cases pin it down: the JSON's shape comes first, then
// the signature, then the members, with the version before the platform. A manifest for
// "windows-x64" with version "1.2" is thus refused for its version, while the same platform with
// "1.2.3" is refused for the platform.
TEST_F(LauncherManifest, FormsAndTheOrderOfChecks) {
    const std::string platform(kPlatform);
    std::string padded = manifestJson();
    // Spaces after the closing brace are legal JSON, so only the length can decide: 65536 bytes
    // are accepted, and the one more space in oversize makes 65537, which is refused.
    padded.resize(65536, ' ');
    std::string oversize = padded + " ";
    const struct {
        const char* name;
        std::string body;
        std::string message;       // empty: accepted
        std::string causeHas;
    } cases[] = {
        {"object", manifestJson(), "", ""},
        {"reverse order with extra members",
         R"({"extra":{"a":[1,{"b":2}]},"signature":")" +
             signatureOf({"1.2.3", platform, "https://x/b.tar.gz", kSha, "7", "tevak2"}) +
             R"(","executable":"tevak2","size":"7","sha256":")" + kSha + R"(","url":"https://x/b.tar.gz","platform":")" +
             platform + R"(","version":"1.2.3","n":3})",
         "", ""},
        {"array of five: it has no room for a signature",
         R"(["1.2.3",")" + platform + R"(","https://x/b.zip",")" + kSha + R"(","tevak2"])",
         "The update manifest is not signed", ""},
        {"upper-case digest", manifestJson("1.2.3", platform, std::string(64, 'F')), "", ""},
        {"exactly 65536 bytes", padded, "", ""},
        {"array of four", R"(["1.2.3",")" + platform + R"(","u",")" + kSha + R"("])", "Invalid update manifest",
         "struct Manifest with 5 elements"},
        {"array of six", R"(["1.2.3",")" + platform + R"(","u",")" + kSha + R"(","tevak2","x"])",
         "Invalid update manifest", "struct Manifest with 5 elements"},
        {"a number", "42", "Invalid update manifest", "struct Manifest"},
        {"missing platform",
         R"({"version":"1.2.3","url":"u","sha256":")" + kSha + R"(","executable":"tevak2"})",
         "Invalid update manifest", "\"platform\" at line 1"},
        {"repeated version",
         "{\n\"version\":\"1.2.3\",\n\"version\":\"1.2.4\"}", "Invalid update manifest",
         "\"version\" at line 3"},
        {"a member that is not a string", R"({"version":1})", "Invalid update manifest", "\"version\""},
        {"trailing text", manifestJson() + " x", "Invalid update manifest", "line 1"},
        {"bad JSON", "{\"version\":", "Invalid update manifest", "line 1"},
        {"other platform, valid version", manifestJson("1.2.3", "windows-x64"), "The update is for another platform", ""},
        {"other platform, invalid version", manifestJson("1.2", "windows-x64"), "Invalid update version", ""},
        {"other executable", manifestJson("1.2.3", platform, kSha, "game"),
         "Unexpected game executable in the update manifest", ""},
        {"digest of 63 digits", manifestJson("1.2.3", platform, std::string(63, 'a')), "Invalid update checksum", ""},
        {"digest with a g", manifestJson("1.2.3", platform, std::string(63, 'a') + "g"), "Invalid update checksum", ""},
        {"65537 bytes", oversize, "The update manifest is too large", ""},
    };
    // Accepted cases compare only version and executable, since the other members differ between
    // them: the reversed one has its own URL and a size of "7".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Manifest> m = serveBody(c.body);
        if (c.message.empty()) {
            ASSERT_TRUE(m) << m.error().fullText();
            EXPECT_EQ(m.value().version, "1.2.3");
            EXPECT_EQ(m.value().executable, "tevak2");
            continue;
        }
        ASSERT_FALSE(m);
        EXPECT_EQ(m.error().message, c.message);
        if (!c.causeHas.empty()) {
            ASSERT_EQ(m.error().causes.size(), 1u);
            EXPECT_NE(m.error().causes[0].find(c.causeHas), std::string::npos) << m.error().causes[0];
        }
    }
}

// Only what the release key signed is believed: every member that says what to
// install is covered, and a stranger's key or none at all installs nothing.
TEST_F(LauncherManifest, SignaturesDecideBeforeAnyMember) {
    // Each part is 2^32-1. The same version is accepted when properly signed, so the forged cases
    // are refused for their signature and not for the size of the number.
    const std::string top = "4294967295.4294967295.4294967295";
    const std::string good = manifestJson();
    // Cuts the text where the signature member begins and closes the object again, which relies on
    // the signature being the last member of the first form.
    std::string unsignedForm = good.substr(0, good.find(",\"signature\"")) + "}";
    const std::string notMatching = "The update manifest's signature does not match the release key";
    const struct {
        const char* name;
        std::string body;
        std::string message;  // empty: accepted
    } cases[] = {
        {"signed", good, ""},
        {"signed, top version", manifestJson(top), ""},
        {"unsigned", unsignedForm, "The update manifest is not signed"},
        {"unsigned, forged top version", replaced(unsignedForm, "1.2.3", top), "The update manifest is not signed"},
        {"signature not a string", replaced(unsignedForm, "}", R"(,"signature":7})"), "The update manifest is not signed"},
        {"a stranger's key", signedManifest(fields(), &strangerSecret()), notMatching},
        {"a stranger's key, forged top version", signedManifest(fields(top), &strangerSecret()), notMatching},
        {"tampered version: forged top version", replaced(good, "\"1.2.3\"", "\"" + top + "\""), notMatching},
        {"tampered url", replaced(good, kUrl, "https://127.0.0.1/evil.tar.gz"), notMatching},
        {"tampered sha256", replaced(good, kSha, std::string(64, 'b')), notMatching},
        {"tampered size", replaced(good, "\"1000\"", "\"1001\""), notMatching},
        {"tampered platform", replaced(good, "\"platform\":\"" + std::string(kPlatform), "\"platform\":\"macos-arm64"),
         notMatching},
        {"signature cut short", good.substr(0, good.size() - 4) + "\"}", notMatching},
        {"signature not hexadecimal", replaced(good, "\"signature\":\"", "\"signature\":\"zz"), notMatching},
        {"signed without a size",
         replaced(good, ",\"size\":\"1000\"", ""), "Invalid update manifest"},
        {"size with a leading zero", signedManifest({"1.2.3", std::string(kPlatform), kUrl, kSha, "01000", "tevak2"}),
         "Invalid update size"},
        {"size with a sign", signedManifest({"1.2.3", std::string(kPlatform), kUrl, kSha, "-1", "tevak2"}),
         "Invalid update size"},
    };
    // The last three cases are not signature failures: removing the size from a signed text is
    // reported as a malformed manifest and not as a mismatch, and the two bad sizes are covered by
    // a valid signature, so the number's own check has to refuse them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Manifest> m = serveBody(c.body);
        // The size arrives as text and is kept as a number, "1000" becoming 1000, and the
        // signature stays in the result at its full length.
        if (c.message.empty()) {
            ASSERT_TRUE(m) << m.error().fullText();
            EXPECT_EQ(m.value().size, 1000u);
            EXPECT_EQ(m.value().signature.size(), kSignatureHexChars);
            continue;
        }
        ASSERT_FALSE(m);
        EXPECT_EQ(m.error().message, c.message);
    }
}

// The key setting replaces the built-in key for a private channel; a setting
// that is not a key refuses every update instead of falling back.
// The second form adds the game executable's digest under a signature of its
// own; the first signature stays as it was, so older launchers still read it.
TEST_F(LauncherManifest, TheExecutableDigestIsBelievedOnlyUnderItsSignature) {
    // A different digit from the one in kSha, so that replacing this digest cannot touch the
    // archive's digest, which has the same length.
    const std::string exe(64, 'e');
    ManifestFields f = fields();
    f.executableSha256 = exe;
    const std::string good = signedManifest(f);
    const std::string notMatching = "The update manifest's executable signature does not match the release key";
    const std::string invalid = "Invalid game executable checksum in the update manifest";
    // Drops everything from the executable signature to the end. The first signature comes earlier
    // in the text and survives, so the refusal is about the lone digest and not about an unsigned
    // manifest.
    const std::string withoutSignature = good.substr(0, good.find(",\"executable_signature\"")) + "}";
    const struct {
        const char* name;
        std::string body;
        std::string message;  // empty: accepted with the digest; "first": accepted as the first form
    } cases[] = {
        {"signed", good, ""},
        {"first form", signedManifest(fields()), "first"},
        {"digest replaced", replaced(good, exe, std::string(64, 'f')), notMatching},
        {"digest without its signature", withoutSignature, invalid},
        {"signature without its digest", replaced(good, "\"executable_sha256\":\"" + exe + "\",", ""), invalid},
        {"digest of 63 digits", signedManifest([&] {
             ManifestFields g = f;
             g.executableSha256.pop_back();
             return g;
         }()),
         invalid},
        {"executable signed by a stranger",
         replaced(good, good.substr(good.find("\"executable_signature\":")),
                  "\"executable_signature\":\"" + executableSignatureOf(f, &strangerSecret()) + "\"}"),
         notMatching},
    };
    // The digest and its signature are accepted only as a pair. With neither, the manifest is read
    // as the first form and executableSha256 is empty; with just one of them it is refused, not
    // treated as the first form.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Manifest> m = serveBody(c.body);
        if (c.message.empty() || c.message == "first") {
            ASSERT_TRUE(m) << m.error().fullText();
            EXPECT_EQ(m.value().executableSha256, c.message.empty() ? exe : "");
            continue;
        }
        ASSERT_FALSE(m);
        EXPECT_EQ(m.error().message, c.message);
    }
}

TEST_F(LauncherManifest, TheKeySettingReplacesTheReleaseKey) {
    const std::string stranger = signedManifest(fields(), &strangerSecret());
    // An Ed25519 public key has 32 bytes, which gives the 64 hexadecimal digits that the setting
    // expects. It is derived from the secret key, so the pair cannot drift apart.
    unsigned char pub[32];
    crypto_sign_ed25519_sk_to_pk(pub, reinterpret_cast<const unsigned char*>(strangerSecret().data()));
    {
        // The setting replaces the key and does not add one: the stranger's manifest is now
        // accepted, and the one signed with the usual test key, accepted elsewhere, is refused.
        EnvGuard key(kReleaseKeyVariable, hexOf(pub));
        EXPECT_TRUE(serveBody(stranger));
        const Result<Manifest> own = serveBody(manifestJson());
        ASSERT_FALSE(own);
        EXPECT_EQ(own.error().message, "The update manifest's signature does not match the release key");
    }
    {
        // The manifest served here would pass under the test key, so the error shows that a
        // malformed setting stops the update before any other key is tried.
        EnvGuard key(kReleaseKeyVariable, "not a key");
        const Result<Manifest> m = serveBody(manifestJson());
        ASSERT_FALSE(m);
        EXPECT_EQ(m.error().message, "TEVAK2_UPDATE_PUBLIC_KEY is not a release key (64 hexadecimal digits)");
    }
    // Without the setting or a test's key, the built-in key decides.
    RuntimeSetup setup;
    // The test authority has to be trusted here, or the fetch would already fail at the
    // certificate and the signature would never be checked. Runtime::create is used in place of
    // testRuntime so that no test key is set.
    setup.trustAnchors = std::make_shared<const std::string>(TestServer::caPem());
    setup.selfPath = scratch.dir() / "app" / "tevak2-launcher";
    Route r;
    r.body = manifestJson();
    server.route("/m.json", r);
    const Result<Manifest> builtin = fetch(Runtime::create(setup).value());
    ASSERT_FALSE(builtin);
    EXPECT_EQ(builtin.error().message, "The update manifest's signature does not match the release key");
    EXPECT_NE(hexOf(builtinReleaseKey()), std::string(64, '0')) << "a release key is built in";
}

// Runs the command through the shell and returns its standard output without trailing newlines, so
// that a printed key can be compared or put in a variable directly. The error stream is included
// only if the command redirects it. status receives the raw value from pclose, where 0 means a
// normal exit with code 0; if the command cannot be started, status is left as it was, which is
// why callers start from -1.
std::string commandOutput(const std::string& cmd, int* status) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        *status = ::pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The release tool's key pair and manifest are what the launcher checks: a
// manifest it signs installs under its public key, and a key file inside a
// source tree is refused.
TEST_F(LauncherManifest, TheReleaseToolSignsWhatTheLauncherAccepts) {
    const std::string tool = TEVAK2_RELEASE_SIGN_EXE;
    const fs::path secret = scratch.dir() / "keys" / "release.sk";
    fs::create_directories(secret.parent_path());
    int status = -1;
    const std::string pub = commandOutput(tool + " keygen '" + secret.string() + "'", &status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(parseReleaseKey(pub)) << pub;
    // Masked to the permission bits and compared for equality: exactly 0600, so one more bit for
    // group or others fails the test.
    EXPECT_EQ((fs::status(secret).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(commandOutput(tool + " public '" + secret.string() + "'", &status), pub);
    // A second keygen on the same path has to fail. The signing below depends on it too: if the
    // secret had been replaced, the manifest would no longer verify under the public key printed
    // first.
    commandOutput(tool + " keygen '" + secret.string() + "' 2>/dev/null", &status);
    EXPECT_NE(status, 0) << "an existing key is never overwritten";

    const fs::path archive = scratch.dir() / "build.tar.gz";
    // The second entry takes part in the archive's digest but not in the executable's, so the two
    // digests checked below cover different bytes.
    const std::string bytes = makeTarGz({fileEntry("tevak2", "#!/bin/sh\n", 0755), fileEntry("data.pak", "x")});
    writeFile(archive, bytes);
    // Kept as a string because it runs twice: the archive is rewritten in between under the same
    // path, and the tool reads it anew.
    const std::string signCommand = tool + " sign '" + secret.string() + "' 3.1.4 " + std::string(kPlatform) +
                                    " https://127.0.0.1/b.tar.gz '" + archive.string() + "'";
    const std::string manifest = commandOutput(signCommand, &status);
    ASSERT_EQ(status, 0);
    // Set only now, because the launcher must verify with the key that the tool printed and not
    // with the test key that serveBody would otherwise use.
    EnvGuard key(kReleaseKeyVariable, pub);
    const Result<Manifest> m = serveBody(manifest);
    ASSERT_TRUE(m) << m.error().fullText() << "\n" << manifest;
    EXPECT_EQ(m.value().version, "3.1.4");
    EXPECT_EQ(m.value().sha256, sha256Hex(bytes));
    EXPECT_EQ(m.value().size, bytes.size());
    EXPECT_EQ(m.value().executableSha256, sha256Hex("#!/bin/sh\n")) << "the executable's digest is signed too";

    // An archive without the game at its top is refused on the error stream, with a failing status.
    writeFile(archive, makeTarGz({fileEntry("bin/tevak2", "#!/bin/sh\n", 0755)}));
    // With both streams joined, the comparison also shows that no part of a manifest was printed
    // before the error.
    EXPECT_EQ(commandOutput(signCommand + " 2>&1", &status),
              "Error: " + archive.string() + ": The archive did not contain the game executable");
    EXPECT_NE(status, 0);

    // An empty .git folder is enough to make this count as a source tree. Besides the failing
    // status, no key file may be left behind.
    const fs::path tree = scratch.dir() / "checkout";
    fs::create_directories(tree / ".git");
    commandOutput(tool + " keygen '" + (tree / "release.sk").string() + "' 2>/dev/null", &status);
    EXPECT_NE(status, 0);
    EXPECT_FALSE(fs::exists(tree / "release.sk"));
}

// Every answer carries a valid, signed manifest, so the status alone can cause the refusal. The
// 2xx and 3xx codes other than 200 are reported as unexpected, 404 and 500 as an unavailable
// server.
TEST_F(LauncherManifest, StatusOtherThan200IsRefused) {
    const struct {
        int status;
        const char* message;
    } cases[] = {
        {204, "Unexpected update server response"},
        {302, "Unexpected update server response"},
        {304, "Unexpected update server response"},
        {404, "The update server is unavailable"},
        {500, "The update server is unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        Route r;
        r.status = c.status;
        r.body = manifestJson();
        if (c.status == 302) r.headers = {{"Location", server.url("/elsewhere.json")}};
        // The redirect's target exists, so a client that followed it would reach the same server
        // and show up in the connection count.
        server.route("/elsewhere.json", Route{});
        // The count keeps growing over the cases, so each one is measured against its own starting
        // value.
        const int before = server.connections();
        const Result<Manifest> m = serve(r);
        ASSERT_FALSE(m);
        EXPECT_EQ(m.error().message, c.message);
        // Redirects are never followed.
        EXPECT_EQ(server.connections(), before + 1);
    }
}

TEST_F(LauncherManifest, OnlyHttpsUrlsReachTheNetwork) {
    server.route("/m.json", Route{});
    const std::string port = std::to_string(server.port());
    for (const std::string& url : {"http://127.0.0.1:" + port + "/m.json", "HTTPS://127.0.0.1:" + port + "/m.json",
                                  std::string()}) {
        SCOPED_TRACE(url);
        EnvGuard env("TEVAK2_UPDATE_MANIFEST", url);
        const Result<Manifest> m = fetch(testRuntime(scratch.dir()));
        ASSERT_FALSE(m);
        EXPECT_EQ(m.error().message, "The update URL must use HTTPS");
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(LauncherManifest, UntrustedServerIsUnavailable) {
    Route r;
    r.body = manifestJson();
    server.route("/m.json", r);
    // The built-in authorities do not know the test authority: verification stays on.
    RuntimeSetup setup;
    // trustAnchors is left unset, the one difference that matters here: the route and the manifest
    // are good, so only the certificate can fail.
    setup.selfPath = scratch.dir() / "app" / "tevak2-launcher";
    const Runtime rt = Runtime::create(setup).value();
    const Result<Manifest> m = fetch(rt);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message, "The update server is unavailable");
    // The message is the same as for a server that is down; only the cause tells the user that the
    // certificate was the reason.
    ASSERT_EQ(m.error().causes.size(), 1u);
    EXPECT_NE(m.error().causes[0].find("certificate"), std::string::npos) << m.error().causes[0];
}

TEST_F(LauncherManifest, BrokenAndStalledTransfersFail) {
    Route cut;
    cut.body = manifestJson() + std::string(1000, ' ');
    // The connection ends after 40 bytes, in the middle of the JSON. If that piece reached the
    // parser, the result would be "Invalid update manifest", which is the message ruled out below.
    cut.cutAfter = 40;
    Result<Manifest> m = serve(cut);
    ASSERT_FALSE(m);
    EXPECT_NE(m.error().message, "Invalid update manifest") << "a cut-off body must fail as a read error";

    Limits quick = fastLimits();
    // The server waits 3000 ms and the client may wait 300 ms. The bound of 2000 ms below leaves
    // room for a busy machine and still shows that the client gave up before the server answered.
    quick.readTimeout = std::chrono::milliseconds(300);
    Route stall;
    stall.body = manifestJson();
    stall.stallBeforeBody = std::chrono::milliseconds(3000);
    server.route("/m.json", stall);
    const auto t0 = std::chrono::steady_clock::now();
    m = fetch(testRuntime(scratch.dir(), quick));
    ASSERT_FALSE(m);
    EXPECT_NE(m.error().fullText().find("timed out"), std::string::npos) << m.error().fullText();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2000));

    // Slow but steady is never cut off: 1.2 s in all, no gap near the time-out.
    Route steady;
    steady.body = manifestJson();
    // An eighth of the body plus one byte gives at most eight pieces: 500 bytes would go out as
    // seven pieces of 63 and one of 59. At 150 ms each, the transfer takes far longer than the 300
    // ms read time-out, while each gap is only half of it, so the test fails if that limit is
    // applied to the whole body.
    steady.trickleBytes = steady.body.size() / 8 + 1;
    steady.trickleDelay = std::chrono::milliseconds(150);
    server.route("/m.json", steady);
    m = fetch(testRuntime(scratch.dir(), quick));
    EXPECT_TRUE(m) << m.error().fullText();
}

// Each phase of a request has its own deadline, and so has the whole: a server
// that answers only "100 Continue", keeps its headers back, never finishes its
// TLS handshake or trickles its body is left within the deadline, with the reason.
TEST_F(LauncherManifest, SlowServersAreLeftWithinTheirDeadline) {
    // The limits are chosen so that the expected one expires first: handshake and headers at 300
    // ms, the whole request at 600 ms, and the read time-out at 2000 ms, too late to hide any of
    // them.
    Limits quick = fastLimits();
    quick.tlsTimeout = std::chrono::milliseconds(300);
    quick.headersTimeout = std::chrono::milliseconds(300);
    quick.requestTimeout = std::chrono::milliseconds(600);
    quick.readTimeout = std::chrono::milliseconds(2000);
    Route endless;
    endless.interimFor = std::chrono::milliseconds(5000);
    endless.body = manifestJson();
    Route late;
    late.stallBeforeHeaders = std::chrono::milliseconds(5000);
    late.body = manifestJson();
    Route trickled;
    trickled.body = manifestJson();
    // At one byte every 100 ms, the 64 digits of the digest alone would take 6.4 s, so the limit
    // of 600 ms is reached early in the body although data never stops arriving.
    trickled.trickleBytes = 1;
    trickled.trickleDelay = std::chrono::milliseconds(100);  // steady: no wait near the read time-out
    const struct {
        const char* name;
        Route route;
        bool silentHandshake;
        std::string text;
    } cases[] = {
        {"endless 100 Continue", endless, false,
         "The update server is unavailable: Operation timed out: no complete answer headers within 300 milliseconds"},
        {"headers held back", late, false,
         "The update server is unavailable: Operation timed out: no complete answer headers within 300 milliseconds"},
        {"silent TLS peer", Route{}, true,
         "The update server is unavailable: Operation timed out: no TLS handshake within 300 milliseconds"},
        {"trickled body", trickled, false, "Operation timed out: the whole request took longer than 600 milliseconds"},
    };
    // The texts also show where the failure happened: before the headers are complete it is
    // wrapped as an unavailable server, while a failure in the body is reported by itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/m.json", c.route);
        // Set for every case, with 0 for the others, so that a stalled handshake cannot carry over
        // from one case to the next.
        server.stallHandshakes(std::chrono::milliseconds(c.silentHandshake ? 5000 : 0));
        // Each server gives in after 5 s: a launcher that waited for it would succeed, or fail otherwise.
        const Result<Manifest> m = fetch(testRuntime(scratch.dir(), quick));
        ASSERT_FALSE(m);
        EXPECT_EQ(m.error().fullText(), c.text);
    }
    server.stallHandshakes(std::chrono::milliseconds(0));
}

TEST_F(LauncherManifest, NoServerListening) {
    int port = 0;
    {
        // Started only to obtain a free port. It is gone at the end of this block, so the
        // connection below is made to a port that was valid a moment ago and now has no listener.
        TestServer gone;
        port = gone.port();
    }
    EnvGuard env("TEVAK2_UPDATE_MANIFEST", "https://127.0.0.1:" + std::to_string(port) + "/m.json");
    const Result<Manifest> m = fetch(testRuntime(scratch.dir()));
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message, "The update server is unavailable");
    EXPECT_EQ(m.error().causes.size(), 1u);
}

// Stands outside the fixture because the fixture sets the variable that has to be absent here.
// Only the address is computed; nothing is fetched.
TEST(LauncherManifestUrl, DefaultsToTheLinkServiceReleasePath) {
    EnvGuard env("TEVAK2_UPDATE_MANIFEST", std::nullopt);
    Runtime rt;
    // Set by hand so that the expected path does not depend on the machine that runs the test: the
    // platform's name becomes the start of the file name.
    rt.platform = "linux-x86_64";
    const std::string url = manifestUrl(rt);
    EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_TRUE(url.ends_with("/release/linux-x86_64-manifest.json")) << url;
    EnvGuard bad("TEVAK2_UPDATE_MANIFEST", std::string("https://x/\xff"));
    EXPECT_EQ(manifestUrl(rt), url) << "a value that is not UTF-8 is not used";
}

}  // namespace
}  // namespace tevak2::launcher
