#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "HttpTestServer.h"
#include "Platform/ExitGate.h"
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

// A download under way when the program exits stops before the exit goes on: its thread is
// not joined, and the TLS library frees what the transfer uses in its own exit handler (a
// crash in the handshake was seen there).
TEST_F(UrlReaderTest, ADownloadUnderWayAtExitStopsBeforeTheExitGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A server that takes the connection in its backlog and never says a word.
            int silent = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in at{};
            at.sin_family = AF_INET;
            at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof at;
            if (::bind(silent, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
                ::listen(silent, 4) != 0 ||
                ::getsockname(silent, reinterpret_cast<sockaddr*>(&at), &length) != 0)
                std::exit(2);
            TarnwickSettings::setUrlTimeoutSeconds(30);
            static std::atomic<bool> ended{false};
            const std::string url =
                "https://127.0.0.1:" + std::to_string(ntohs(at.sin_port)) + "/fixture.fyx";
            const std::string path = documents + "/fixture.fyx";
            std::thread([url, path] {
                try {
                    File(path).writeContentFromURL(url);
                } catch (const FileException&) {
                }
                ended = true;
            }).detach();
            // The download has connected: the exit comes while it waits for the first byte.
            timeval patience{};
            patience.tv_sec = 20;
            ::setsockopt(silent, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
            if (::accept(silent, nullptr, nullptr) < 0) std::exit(3);
            // Runs before the exit handlers registered earlier, the gate's among them.
            std::atexit([] {
                Platform::ExitGate::process().closeAndWait(std::chrono::seconds(4));
                for (int i = 0; i < 100 && !ended; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::fputs(ended ? "the download stopped\n" : "the download went on\n", stderr);
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "the download stopped");
}
