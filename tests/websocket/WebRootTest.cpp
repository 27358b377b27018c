// The web root as a browser and an attacker reach it: the page's files with their types, and
// every way out of the folder, every listing and every other method refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Loopback.h"
#include "TestServer.h"
#include "WebRoot.h"
#include "support/TempFolder.h"

namespace mb {
namespace testing {
namespace {

// Checks the serving of web files on two levels. Tables of cases first call the path mapping and
// the Accept-Encoding check directly, with no server involved; then raw requests go over a socket
// to a running server whose folder holds files, links and a secret placed to tempt it. The folder
// must exist before the server starts, because its path is a start argument, and it must outlast
// the server. Tests that need other start arguments run a server of their own.
struct TargetCase {
  const char* Name;
  const char* Target;
  const char* Relative;  // nullptr: refused
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages;
// without it a failure would show the struct's raw bytes.
void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.Name; }

class WebTargets : public ::testing::TestWithParam<TargetCase> {};

// Each target goes in as it would stand in the request line, still escaped. An accepted one comes
// back without its leading slash, ready to be joined to the root.
TEST_P(WebTargets, MapToAPathInsideTheFolderOrAreRefused) {
  const auto relative = WebRelativePath(GetParam().Target);
  if (GetParam().Relative) {
    ASSERT_TRUE(relative) << GetParam().Target;
    EXPECT_EQ(*relative, GetParam().Relative);
  } else {
    // The message is streamed only when the expectation fails, which is exactly when relative
    // holds a value to read.
    EXPECT_FALSE(relative) << *relative;
  }
}

// Escapes are hexadecimal character codes: %61 is a, %2e a dot, %2f a slash and %5c a backslash. A
// check of the raw text alone would therefore let /%2e%2e/secret through, and a split into
// segments before decoding would take a%2f..%2f..%2fsecret for one harmless name. Dot segments are
// refused rather than resolved, even in /./index.html, which would stay inside the folder. The
// last argument turns each Name into part of the test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebTargets,
    ::testing::Values(TargetCase{"Root", "/", "index.html"}, TargetCase{"File", "/marbleton.wasm", "marbleton.wasm"},
                      TargetCase{"QueryIgnored", "/?autopilot=0.5", "index.html"},
                      TargetCase{"FragmentIgnored", "/index.html#top", "index.html"},
                      TargetCase{"FolderGetsItsIndex", "/docs/", "docs/index.html"},
                      TargetCase{"DoubleSlashesCollapse", "//a//b.js", "a/b.js"},
                      TargetCase{"EscapedLetters", "/%61.js", "a.js"}, TargetCase{"EscapedSpace", "/a%20b.js", "a b.js"},
                      TargetCase{"NotAbsolute", "index.html", nullptr},
                      TargetCase{"AbsoluteForm", "http://host/index.html", nullptr}, TargetCase{"Empty", "", nullptr},
                      TargetCase{"ParentSegment", "/../secret", nullptr},
                      TargetCase{"ParentInside", "/a/../../secret", nullptr},
                      TargetCase{"EscapedParent", "/%2e%2e/secret", nullptr},
                      TargetCase{"MixedEscapedParent", "/.%2E/secret", nullptr},
                      TargetCase{"EscapedSlash", "/a%2f..%2f..%2fsecret", nullptr},
                      TargetCase{"Backslash", "/..\\secret", nullptr},
                      TargetCase{"EscapedBackslash", "/..%5csecret", nullptr},
                      TargetCase{"EscapedNul", "/index.html%00.js", nullptr},
                      TargetCase{"DotSegment", "/./index.html", nullptr},
                      TargetCase{"HiddenFile", "/.git/config", nullptr},
                      TargetCase{"TruncatedEscape", "/a%2", nullptr}, TargetCase{"BadEscape", "/a%zz", nullptr},
                      TargetCase{"TruncatedEscapeEnd", "/a%", nullptr}),
    [](const auto& param) { return std::string(param.param.Name); });

// The target has 2004 characters and nothing else wrong with it, so its length alone must be the
// reason for the refusal.
TEST(WebTargets, ALongTargetIsRefused) { EXPECT_FALSE(WebRelativePath("/" + std::string(2000, 'a') + ".js")); }

struct EncodingCase {
  const char* Name;
  const char* Header;
  bool Gzip;
};

void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.Name; }

class AcceptEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(AcceptEncoding, TakesGzipOnlyWhenOffered) { EXPECT_EQ(AcceptsGzip(GetParam().Header), GetParam().Gzip); }

// A weight of zero means refusal, however many decimals it is written with. A gzip entry of its
// own outranks the star: in "*, gzip; q=0.000" the star would allow gzip, but the named entry
// forbids it, though it comes second. The x-gzipped row fails any search for gzip as a mere
// substring.
INSTANTIATE_TEST_SUITE_P(Cases, AcceptEncoding,
                         ::testing::Values(EncodingCase{"Browser", "gzip, deflate, br", true},
                                           EncodingCase{"UpperCase", "GZIP", true}, EncodingCase{"Absent", "", false},
                                           EncodingCase{"OthersOnly", "deflate, br", false},
                                           EncodingCase{"Weighted", "br;q=1.0, gzip;q=0.8", true},
                                           EncodingCase{"Refused", "gzip;q=0", false},
                                           EncodingCase{"RefusedDespiteAny", "*, gzip; q=0.000", false},
                                           EncodingCase{"Any", "*", true}, EncodingCase{"AnyRefused", "*;q=0", false},
                                           EncodingCase{"OnlyAPrefix", "x-gzipped", false}),
                         [](const auto& param) { return std::string(param.param.Name); });

// A page folder as the browser build makes it, beside a secret file outside it.
class ServedPage {
 public:
  ServedPage() {
    const std::filesystem::path root = folder.Path() / "web";
    // Makes web and web/assets in one call. The assets folder stays empty, so a request for it can
    // only yield a listing or a refusal.
    std::filesystem::create_directories(root / "assets");
    Write(root / "index.html", "<!doctype html><title>Marbleton</title>");
    Write(root / "marbleton.js", "var Module = {};");
    // The length is given because the text begins with a zero byte; built from the pointer alone,
    // the string would end there and the file would be empty.
    Write(root / "marbleton.wasm", std::string("\0asm\1\0\0\0", 8));
    Write(root / "marbleton.data", "packed");
    // Deliberately not real gzip data: its text differs from the plain file's, so the body
    // received shows which of the two was sent.
    Write(root / "marbleton.data.gz", "gz-bytes");
    Write(root / ".hidden", "hidden");
    // One level above the root, exactly where /../secret.txt would lead if climbing out were
    // possible.
    Write(folder.Path() / "secret.txt", "secret");
    // The two links differ only in where they lead. The first must be refused and the second
    // served, so neither following every link nor refusing every link passes.
    std::filesystem::create_symlink(folder.Path() / "secret.txt", root / "outside.txt");
    std::filesystem::create_symlink(root / "index.html", root / "inside.html");
  }
  std::string Root() const { return (folder.Path() / "web").string(); }

 private:
  // The temporary stream closes at the end of the statement, so the bytes are on file before a
  // server is started on the folder.
  static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
  test::TempFolder folder;
};

struct HttpCase {
  const char* Name;
  const char* Request;  // the request line
  int Status;
  const char* ContentType;  // checked when not empty
  const char* Body;         // checked when not null
  // Pasted into the request as it stands, so each header in it must end with its own line break.
  const char* ExtraHeaders = "";
  const char* ContentEncoding = "";  // empty: none
};

void PrintTo(const HttpCase& c, std::ostream* out) { *out << c.Name; }

// A browser's upgrade request; the test's own "Connection: close" comes after, and the first
// Connection header is the one read.
constexpr const char* kUpgradeHeaders =
    "Upgrade: websocket\r\nConnection: Upgrade, close\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
    "Sec-WebSocket-Version: 13\r\n";

// One server for the whole suite: the requests here change nothing on it.
class PageServer : public ::testing::Test {
 protected:
  // GoogleTest runs this once for each suite built on the fixture, so the parameterised suite and
  // the plain one each get a fresh folder and server through the same two pointers.
  static void SetUpTestSuite() {
    page = new ServedPage();
    server = new TestServer({"--ws-port", "0", "--ws-bind", "127.0.0.1", "--web-root", page->Root()});
  }
  // The server goes first, since it serves from the folder that the page owns.
  static void TearDownTestSuite() {
    delete server;
    delete page;
  }
  // A fatal failure here keeps the test's body from running, so a server that did not start is
  // reported with its log instead of as a refused connection.
  void SetUp() override { ASSERT_TRUE(server->Running() && server->WsPort() != 0) << server->Log(); }

  static ServedPage* page;
  static TestServer* server;
};

ServedPage* PageServer::page = nullptr;
TestServer* PageServer::server = nullptr;

// The parameter comes from the interface class because PageServer is already a test fixture; that
// lets the same fixture serve the plain tests below.
class WebRootServed : public PageServer, public ::testing::WithParamInterface<HttpCase> {};

TEST_P(WebRootServed, AnswersWithTheFileOrARefusal) {
  Loopback link(server->WsPort());
  ASSERT_TRUE(link.Connected());
  // "Connection: close" makes the end of the connection mark the end of the answer. Without it the
  // server would hold the connection open for another request, and ReadUntilClosed would sit
  // waiting.
  ASSERT_TRUE(link.Write(std::string(GetParam().Request) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + GetParam().ExtraHeaders +
                         "Connection: close\r\n\r\n"));
  ASSERT_TRUE(link.ReadUntilClosed()) << link.Received;
  EXPECT_EQ(StatusOf(link.Received), GetParam().Status) << link.Received;
  if (*GetParam().ContentType) {
    EXPECT_EQ(HeaderOf(link.Received, "Content-Type"), GetParam().ContentType);
  }
  if (GetParam().Body) {
    EXPECT_EQ(BodyOf(link.Received), GetParam().Body);
  }
  // Checked for every case: HeaderOf gives an empty string for a missing header, so the default
  // also proves that a plain answer claims no encoding.
  EXPECT_EQ(HeaderOf(link.Received, "Content-Encoding"), GetParam().ContentEncoding);
  // The word is the secret file's whole content. It also stands in several of the targets, so a
  // refusal that echoed the requested path would fail here too.
  EXPECT_EQ(BodyOf(link.Received).find("secret"), std::string::npos);
}

// Forbidden paths expect the same 404 as a missing file, so the status does not reveal that
// something lies there. Other methods expect 405 even for a file that exists. The gzip rows ask
// for marbleton.data, which has a compressed copy, and for marbleton.js, which has none; the
// content type stays that of the plain file whichever copy is sent. HEAD must carry the type but
// an empty body.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebRootServed,
    ::testing::Values(
        HttpCase{"RootIsTheIndex", "GET /", 200, "text/html; charset=utf-8", "<!doctype html><title>Marbleton</title>"},
        HttpCase{"ScriptIsJavaScript", "GET /marbleton.js", 200, "text/javascript", "var Module = {};"},
        HttpCase{"WasmIsApplicationWasm", "GET /marbleton.wasm", 200, "application/wasm", nullptr},
        HttpCase{"DataIsOctetStream", "GET /marbleton.data", 200, "application/octet-stream", "packed"},
        HttpCase{"HeadHasNoBody", "HEAD /marbleton.js", 200, "text/javascript", ""},
        HttpCase{"GzipCopyWhenAccepted", "GET /marbleton.data", 200, "application/octet-stream", "gz-bytes",
                 "Accept-Encoding: deflate, gzip\r\n", "gzip"},
        HttpCase{"PlainWhenGzipIsNotAccepted", "GET /marbleton.data", 200, "application/octet-stream", "packed",
                 "Accept-Encoding: br\r\n"},
        HttpCase{"PlainWhenGzipIsRefused", "GET /marbleton.data", 200, "application/octet-stream", "packed",
                 "Accept-Encoding: gzip;q=0, *\r\n"},
        HttpCase{"PlainWithoutACopy", "GET /marbleton.js", 200, "text/javascript", "var Module = {};",
                 "Accept-Encoding: gzip\r\n"},
        HttpCase{"QueryIsIgnored", "GET /?autopilot=0.5", 200, "text/html; charset=utf-8", nullptr},
        HttpCase{"LinkInsideIsServed", "GET /inside.html", 200, "text/html; charset=utf-8", nullptr},
        HttpCase{"MissingFile", "GET /nothing.js", 404, "", nullptr},
        HttpCase{"FolderIsNotListed", "GET /assets/", 404, "", nullptr},
        HttpCase{"FolderWithoutSlashIsNotListed", "GET /assets", 404, "", nullptr},
        HttpCase{"HiddenFile", "GET /.hidden", 404, "", nullptr},
        HttpCase{"ParentSegment", "GET /../secret.txt", 404, "", nullptr},
        HttpCase{"EscapedParent", "GET /%2e%2e/secret.txt", 404, "", nullptr},
        HttpCase{"EscapedSlashes", "GET /assets%2f..%2f..%2fsecret.txt", 404, "", nullptr},
        HttpCase{"LinkOutOfTheFolder", "GET /outside.txt", 404, "", nullptr},
        HttpCase{"AbsoluteFormTarget", "GET http://127.0.0.1/../secret.txt", 404, "", nullptr},
        HttpCase{"PostIsRefused", "POST /index.html", 405, "", nullptr},
        HttpCase{"PutIsRefused", "PUT /index.html", 405, "", nullptr},
        HttpCase{"DeleteIsRefused", "DELETE /index.html", 405, "", nullptr},
        HttpCase{"OptionsIsRefused", "OPTIONS *", 405, "", nullptr},
        HttpCase{"PropfindIsRefused", "PROPFIND /", 405, "", nullptr},
        // An upgrade is taken only at the WebSocket path; anywhere else there is nothing to
        // upgrade to, even where a file lies.
        HttpCase{"UpgradeAtTheRootIsNotFound", "GET /", 404, "", nullptr, kUpgradeHeaders},
        HttpCase{"UpgradeAtAFileIsNotFound", "GET /marbleton.js", 404, "", nullptr, kUpgradeHeaders}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST_F(PageServer, RefusedMethodsNameTheAllowedOnes) {
  Loopback link(server->WsPort());
  // The announced length matches the three bytes of the body, so the request is well formed and
  // only its method can be at fault.
  ASSERT_TRUE(link.Write("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc"));
  ASSERT_TRUE(link.ReadUntilClosed());
  EXPECT_EQ(HeaderOf(link.Received, "Allow"), "GET, HEAD");
}

// The web port runs without a folder too; a page request then gets an ordinary 404 rather than a
// dropped connection.
TEST(WebRoot, WithoutAFolderNothingIsServed) {
  TestServer server({"--ws-port", "0", "--ws-bind", "127.0.0.1"});
  ASSERT_TRUE(server.Running()) << server.Log();
  Loopback link(server.WsPort());
  ASSERT_TRUE(link.Write("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  ASSERT_TRUE(link.ReadUntilClosed());
  EXPECT_EQ(StatusOf(link.Received), 404) << link.Received;
}

// With the root at / every file on the machine would lie inside the folder, and the checks against
// leaving it would hold nothing back. The server must therefore refuse to start and give the
// reason in its log.
TEST(WebRoot, TheWholeFileSystemIsNoWebRoot) {
  TestServer server({"--ws-port", "0", "--ws-bind", "127.0.0.1", "--web-root", "/"});
  EXPECT_FALSE(server.Running());
  EXPECT_NE(server.Log().find("event=bad_web_root"), std::string::npos) << server.Log();
}

TEST_F(PageServer, ServesSeveralRequestsOnOneConnection) {
  Loopback link(server->WsPort());
  ASSERT_TRUE(link.Write("GET /marbleton.js HTTP/1.1\r\nHost: x\r\n\r\n"));
  // Waiting for the first body makes the second request go out on a connection that has already
  // answered once, rather than queue behind the first.
  ASSERT_TRUE(link.ReadUntil("var Module = {};"));
  ASSERT_TRUE(link.Write("GET /marbleton.data HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  ASSERT_TRUE(link.ReadUntilClosed());
  // Received holds both answers one after the other, so the text is searched as a whole; BodyOf
  // would cut at the first header block and return the second answer's headers as well.
  EXPECT_NE(link.Received.find("packed"), std::string::npos) << link.Received;
}

}  // namespace
}  // namespace testing
}  // namespace mb
