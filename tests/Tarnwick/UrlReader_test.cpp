#include <gtest/gtest.h>

#include "HttpTestServer.h"
#include "Tarnwick/File.h"
#include "Tarnwick/SdkException.h"
#include "TarnwickTestSupport.h"

using namespace Tarnwick;
using TarnwickTest::HttpTestServer;

namespace {

class UrlReaderTest : public TarnwickTest::DocumentsTest {};

}  // namespace

// Redirects are followed within the hop limit, may move up from http to
// https, and never move down from https or to another scheme; a refused hop
// sends nothing to its target.
TEST_F(UrlReaderTest, RedirectsNeverLeaveHttps) {
    if (!TarnwickTest::haveTool("openssl")) GTEST_SKIP() << "openssl not installed";
    HttpTestServer secure(root + "/https", true);
    HttpTestServer plain(root + "/http", false);
    ASSERT_TRUE(secure.ready() && plain.ready());
    plain.serve("plain", "clear text");
    TarnwickSettings::setCaFile(secure.caFile());
    const std::string toPlain = plain.url("/plain");

    struct Case {
        std::string url;
        bool read;
    } cases[] = {
        {secure.url("/hops?n=5"), true},
        {secure.url("/hops?n=6"), false},
        {plain.url("/redirect?to=" + secure.url("/hops?n=0")), true},
        {secure.url("/redirect?to=" + toPlain), false},
        {plain.url("/redirect?to=" + secure.url("/redirect?to=" + toPlain)), false},
        {plain.url("/redirect?to=file://" + documents + "/secret"), false},
        {plain.url("/redirect?to=http:///plain"), false},  // no host: never looked up
    };
    write("secret", "local secret");
    File target(documents + "/out.bin");
    for (const auto& c : cases) {
        target.delete_();
        bool ok = true;
        try {
            target.writeContentFromURL(c.url);
        } catch (const FileException& e) {
            EXPECT_TRUE(e == FileException::sdk_EXCEPTION__FILE_MANAGEMENT__DATA_IS_NULL);
            ok = false;
        }
        EXPECT_EQ(ok, c.read) << c.url;
        EXPECT_EQ(target.exist(), c.read) << c.url;
        if (c.read) {
            EXPECT_EQ(read(target.getPath()), "arrived") << c.url;
        }
    }
    // Only the first hop of each plain start reached the plain server.
    EXPECT_EQ(plain.requests(), 4);

    // Without the test authority the certificate is not trusted.
    TarnwickSettings::setCaFile("");
    EXPECT_THROW(target.writeContentFromURL(secure.url("/hops?n=0")), FileException);
}
