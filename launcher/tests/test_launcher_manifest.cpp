#include <gtest/gtest.h>

#include "runtime/Http.h"
#include "runtime/Manifest.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using namespace test;

const std::string kSha(64, 'a');

std::string manifestJson(const std::string& version = "1.2.3", const std::string& platform = std::string(kPlatform),
                         const std::string& sha = kSha, const std::string& exe = "tevak2") {
    return R"({"version":")" + version + R"(","platform":")" + platform + R"(","url":"https://127.0.0.1/b.tar.gz","sha256":")" +
           sha + R"(","executable":")" + exe + R"("})";
}

class LauncherManifest : public ::testing::Test {
protected:
    TestServer server;
    Scratch scratch;
    EnvGuard xdg{"XDG_DATA_HOME", scratch.dir().string()};
    EnvGuard manifestEnv{"TEVAK2_UPDATE_MANIFEST", server.url("/m.json")};

    Result<Manifest> fetch(const Runtime& rt) {
        HttpClient client(rt);
        return fetch_manifest(client, rt);
    }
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

TEST_F(LauncherManifest, FormsAndTheOrderOfChecks) {
    const std::string platform(kPlatform);
    std::string padded = manifestJson();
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
         R"({"extra":{"a":[1,{"b":2}]},"executable":"tevak2","sha256":")" + kSha +
             R"(","url":"https://x/b.tar.gz","platform":")" + platform + R"(","version":"1.2.3","n":3})",
         "", ""},
        {"array of five", R"(["1.2.3",")" + platform + R"(","https://x/b.zip",")" + kSha + R"(","tevak2"])", "", ""},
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
        server.route("/elsewhere.json", Route{});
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
    setup.selfPath = scratch.dir() / "app" / "tevak2-launcher";
    const Runtime rt = Runtime::create(setup).value();
    const Result<Manifest> m = fetch(rt);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message, "The update server is unavailable");
    ASSERT_EQ(m.error().causes.size(), 1u);
    EXPECT_NE(m.error().causes[0].find("certificate"), std::string::npos) << m.error().causes[0];
}

TEST_F(LauncherManifest, BrokenAndStalledTransfersFail) {
    Route cut;
    cut.body = manifestJson() + std::string(1000, ' ');
    cut.cutAfter = 40;
    Result<Manifest> m = serve(cut);
    ASSERT_FALSE(m);
    EXPECT_NE(m.error().message, "Invalid update manifest") << "a cut-off body must fail as a read error";

    Limits quick = fastLimits();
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
    steady.trickleBytes = steady.body.size() / 8 + 1;
    steady.trickleDelay = std::chrono::milliseconds(150);
    server.route("/m.json", steady);
    m = fetch(testRuntime(scratch.dir(), quick));
    EXPECT_TRUE(m) << m.error().fullText();
}

TEST_F(LauncherManifest, NoServerListening) {
    int port = 0;
    {
        TestServer gone;
        port = gone.port();
    }
    EnvGuard env("TEVAK2_UPDATE_MANIFEST", "https://127.0.0.1:" + std::to_string(port) + "/m.json");
    const Result<Manifest> m = fetch(testRuntime(scratch.dir()));
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message, "The update server is unavailable");
    EXPECT_EQ(m.error().causes.size(), 1u);
}

TEST(LauncherManifestUrl, DefaultsToTheLinkServiceReleasePath) {
    EnvGuard env("TEVAK2_UPDATE_MANIFEST", std::nullopt);
    Runtime rt;
    rt.platform = "linux-x86_64";
    const std::string url = manifestUrl(rt);
    EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_TRUE(url.ends_with("/release/linux-x86_64-manifest.json")) << url;
    EnvGuard bad("TEVAK2_UPDATE_MANIFEST", std::string("https://x/\xff"));
    EXPECT_EQ(manifestUrl(rt), url) << "a value that is not UTF-8 is not used";
}

}  // namespace
}  // namespace tevak2::launcher
