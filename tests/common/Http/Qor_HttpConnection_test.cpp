/*
 * Runs real transfers against small servers on the loopback address and compares what the server
 * received with what the caller got back. A connection creates a request, the test fills it in,
 * and performRequest() returns a result the caller owns, or null with the last error set. An HTTP
 * status such as 404 or 302 is still a result; null stands for a transfer that failed or was
 * refused. The response size limit and the certificate authority file are static settings shared
 * by all connections, so the tests that change them set them again before they end.
 */
#include "Http/Qor_HttpConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "Http/Qor_HttpRequestResult.h"
#include "HttpTestSupport.h"
#include "support/Http/LoopbackHttpServer.h"
#include "support/Http/TlsTestServer.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Request = LoopbackHttpServer::Request;
using ResultPtr = std::unique_ptr<Qor_HttpRequestResult>;

class HttpConnectionTest : public ::testing::Test {
protected:
    // A fresh plain connection to the server, so cookies and options start clean.
    std::unique_ptr<Qor_HttpConnection> connect(const LoopbackHttpServer& server) {
        return std::make_unique<Qor_HttpConnection>(L"127.0.0.1", server.port(), false);
    }
    // Does one GET and returns null on failure. A timeOut of 0 leaves the request's own setting in
    // place. The request is released on return, so the result must not depend on it.
    ResultPtr get(Qor_HttpConnection& connection, const wchar_t* path, uint32_t timeOut = 0) {
        std::unique_ptr<Qor_HttpRequest> request(connection.createRequest());
        request->setUrl(path);
        if (timeOut) request->setTimeOut(timeOut);
        return ResultPtr(connection.performRequest(request.get()));
    }
};

TEST_F(HttpConnectionTest, GetCarriesTheFieldsAndReturnsStatusAndBody) {
    LoopbackHttpServer server([](const Request& request) {
        // Matched by prefix, because the target of a GET carries a question mark even when it has
        // no arguments.
        return request.target.rfind("/missing", 0) == 0
                   ? LoopbackHttpServer::reply(404, "no such page")
                   : LoopbackHttpServer::reply(200, "hello");
    });
    ASSERT_TRUE(server.isListening());
    auto connection = connect(server);
    EXPECT_EQ(connection->protocolHeader(), L"http://");
    EXPECT_EQ(connection->getHost(), L"127.0.0.1");
    connection->setUserAgent(L"Qor/test");
    connection->addHeaderField(L"Cache-Control", L"no-cache");

    std::unique_ptr<Qor_HttpRequest> request(connection->createRequest());
    // Later connection fields do not reach requests already made.
    connection->addHeaderField(L"X-Late", L"1");
    request->setUrl(L"/a");
    request->addArgument(L"q", L"x y");
    request->setAcceptAsPlainText();
    request->setContentType(L"application/json");
    ResultPtr result(connection->performRequest(request.get()));
    ASSERT_TRUE(result) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
    EXPECT_EQ(result->getResultStatusCode(), 200u);
    // The status text is empty even for a successful reply, so callers have to go by the numeric
    // code.
    EXPECT_EQ(result->getResultStatusString(), L"");
    EXPECT_EQ(result->getMessageBody(), L"hello");

    ResultPtr missing = get(*connection, L"/missing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->getResultStatusCode(), 404u);
    EXPECT_EQ(missing->getMessageBody(), L"no such page");

    const std::vector<Request> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
    // The space in the argument is sent as %20, not as a plus sign.
    EXPECT_EQ(seen[0].target, "/a?q=x%20y");
    EXPECT_EQ(seen[0].header("User-Agent"), "Qor/test");
    EXPECT_EQ(seen[0].header("Cache-Control"), "no-cache");
    EXPECT_EQ(seen[0].header("Accept"), "text/plain");
    // The content type set on the request is dropped, since a GET made this way sends no body for
    // it to describe.
    EXPECT_EQ(seen[0].header("Content-Type"), "");
    EXPECT_EQ(seen[0].header("X-Late"), "");
    // The connection's port is where the transfer goes; libcurl names it in "Host".
    EXPECT_EQ(seen[0].header("Host"), "127.0.0.1:" + std::to_string(server.port()));
}

TEST_F(HttpConnectionTest, PostSendsEachArgumentOnceAsMultipartForm) {
    LoopbackHttpServer server([](const Request&) { return LoopbackHttpServer::reply(200, "ok"); });
    auto connection = connect(server);
    std::unique_ptr<Qor_HttpRequest> request(connection->createRequest());
    request->setMethod(Qor_HttpRequest::POST);
    request->setUrl(L"/index.php");
    request->addArgument(L"serial", L"A b\u00e9");
    // A repeated name is a second argument and does not replace the first, so two parts named
    // serial are expected.
    request->addArgument(L"serial", L"2");
    request->setMessageBody(L"not sent");
    // The same request is performed twice, to show that sending neither uses up its arguments nor
    // adds them again. Up to three attempts are allowed, but success ends them: two transfers
    // leave exactly two requests on the server.
    for (int transfer = 0; transfer < 2; ++transfer) {
        ResultPtr result(connection->performRequest_TryAgain(request.get(), 3));
        ASSERT_TRUE(result);
    }
    const std::vector<Request> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    for (const Request& post : seen) {
        EXPECT_EQ(post.method, "POST");
        EXPECT_EQ(post.target, "/index.php");
        // Only the start is compared, because the boundary text that follows is generated.
        EXPECT_EQ(post.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
        size_t parts = 0;
        for (size_t at = post.body.find("name=\"serial\""); at != std::string::npos;
             at = post.body.find("name=\"serial\"", at + 1))
            ++parts;
        EXPECT_EQ(parts, 2u);
        // In a multipart body a blank line separates a part's header from its value, and a line
        // break ends the value. The accented letter travels as the UTF-8 bytes C3 A9.
        EXPECT_NE(post.body.find("\r\n\r\nA b\xC3\xA9\r\n"), std::string::npos);
        EXPECT_NE(post.body.find("\r\n\r\n2\r\n"), std::string::npos);
        // The message body set on the request is ignored when the arguments are sent as a form.
        EXPECT_EQ(post.body.find("not sent"), std::string::npos);
    }
    // The same handle then does a plain GET again.
    ResultPtr after = get(*connection, L"/after");
    ASSERT_TRUE(after);
    EXPECT_EQ(server.requests().back().method, "GET");
    EXPECT_EQ(server.requests().back().body, "");
}

// A form declared url-encoded is sent url-encoded, as its content type says.
TEST_F(HttpConnectionTest, PostDeclaredUrlEncodedSendsThatForm) {
    LoopbackHttpServer server([](const Request&) { return LoopbackHttpServer::reply(200, "ok"); });
    auto connection = connect(server);
    std::unique_ptr<Qor_HttpRequest> request(connection->createRequest());
    request->setMethod(Qor_HttpRequest::POST);
    request->setUrl(L"/index.php");
    request->setContentType(L"application/x-www-form-urlencoded");
    request->addArgument(L"action", L"a&b=c");
    request->addArgument(L"serial", L"A b\u00e9");
    ResultPtr result(connection->performRequest_TryAgain(request.get(), 3));
    ASSERT_TRUE(result);
    ASSERT_EQ(server.requests().size(), 1u);
    const Request post = server.requests()[0];
    EXPECT_EQ(post.header("Content-Type"), "application/x-www-form-urlencoded");
    // The & and = inside the first value are escaped as %26 and %3D; unescaped, a&b=c would read
    // as two fields. The order of the arguments is kept.
    EXPECT_EQ(post.body, "action=a%26b%3Dc&serial=A%20b%C3%A9");
    // The same handle then does a plain GET again.
    ResultPtr after = get(*connection, L"/after");
    ASSERT_TRUE(after);
    EXPECT_EQ(server.requests().back().method, "GET");
    EXPECT_EQ(server.requests().back().body, "");
}

TEST_F(HttpConnectionTest, BodyBytesBecomeOneWideCharacterEach) {
    LoopbackHttpServer server([](const Request&) {
        // The length is given because the text contains a zero byte, at which a plain C string
        // would end. Eight bytes stop just before the final d.
        return LoopbackHttpServer::reply(200, std::string("\xE9|\xC3\xA9|\0end", 8));
    });
    auto connection = connect(server);
    ResultPtr result = get(*connection, L"/");
    ASSERT_TRUE(result);
    // E9 alone and the pair C3 A9 give one and two characters: the body is widened byte by byte
    // and not decoded as UTF-8. A caller that expects UTF-8 has to decode it itself.
    const std::wstring expected{0xE9, L'|', 0xC3, 0xA9, L'|', 0, L'e', L'n', L'd'};
    // Compared as std::wstring, whose length includes the zero character. The cut to 8 drops the d
    // that was not sent.
    EXPECT_EQ(static_cast<const std::wstring&>(result->getMessageBody()), expected.substr(0, 8));
}

TEST_F(HttpConnectionTest, CookiesStayWithTheirConnection) {
    LoopbackHttpServer server([](const Request& request) {
        if (request.target.rfind("/login", 0) == 0)
            return LoopbackHttpServer::reply(200, "", "Set-Cookie: session=s3cr3t; Path=/\r\n");
        // Echoes the cookie field as the body, so the client side can see what it sent.
        return LoopbackHttpServer::reply(200, request.header("Cookie"));
    });
    auto connection = connect(server);
    ASSERT_TRUE(get(*connection, L"/login"));
    ResultPtr second = get(*connection, L"/next");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getMessageBody(), L"session=s3cr3t");

    // A second connection to the same host and port starts without cookies, so a session does not
    // leak from one connection object to another.
    auto other = connect(server);
    ResultPtr elsewhere = get(*other, L"/next");
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->getMessageBody(), L"");
}

TEST_F(HttpConnectionTest, RedirectsAreNotFollowed) {
    LoopbackHttpServer server([](const Request&) {
        return LoopbackHttpServer::reply(302, "", "Location: file:///etc/passwd\r\n");
    });
    auto connection = connect(server);
    ResultPtr result = get(*connection, L"/");
    ASSERT_TRUE(result);
    // The redirect itself is the result. A followed file: target would not reach this server, so
    // it is the status, more than the request count, that shows it was left alone.
    EXPECT_EQ(result->getResultStatusCode(), 302u);
    EXPECT_EQ(server.requests().size(), 1u);
}

// Transport failures and malformed replies end in null and a library error.
TEST_F(HttpConnectionTest, FailuresAreReportedThroughTheLastError) {
    // One failing exchange: the raw reply, how long the server holds it back, the request's
    // time-out (0 for none set), and the error and message text it must lead to.
    struct Case {
        const char* name;
        std::string reply;
        int delayMs;
        uint32_t timeOut;
        Qor_ErrorCode error;
        const char* message;
    };
    // Twice the limit of 1024 set below. It is also the chunk size written as hexadecimal 800 in
    // the chunked case.
    const std::string huge(2048, 'x');
    // The two oversized replies differ in when the excess can be known: an announced length can be
    // refused at once, while a chunked reply has no total and must be counted as it arrives. The
    // truncated case promises 100 bytes and delivers 5, which libcurl reports as error 18. The
    // time-out case waits 3000 ms against a limit of 200 ms.
    const Case cases[] = {
        {"nothing", "", 0, 0, Qor_Error_Qor_CommunicationErrorWithServer, "CURLE_GOT_NOTHING"},
        {"time-out", LoopbackHttpServer::reply(200, "late"), 3000, 200, Qor_Error_Qor_TimeOut,
         "CURLE_OPERATION_TIMEDOUT"},
        {"truncated", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nHELLO", 0, 0,
         Qor_Error_UnknownError, "Curl Error 18"},
        {"garbage", "this is not http\r\n\r\n", 0, 0, Qor_Error_Qor_InternalError,
         "CURLE_UNSUPPORTED_PROTOCOL"},
        {"announced too large", LoopbackHttpServer::reply(200, huge), 0, 0,
         Qor_Error_Qor_CommunicationErrorWithServer, "Response larger than the limit of 1024"},
        {"chunked too large",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n800\r\n" + huge + "\r\n0\r\n\r\n", 0,
         0, Qor_Error_Qor_CommunicationErrorWithServer, "Response larger than the limit of 1024"},
    };
    // Static, so it applies to every connection in the process. It is put back after the loop, or
    // later tests would be held to 1024 bytes.
    Qor_HttpConnection::setMaximumResponseSize(1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server and connection, so a broken exchange cannot affect the
        // next one.
        LoopbackHttpServer server([&c](const Request&) { return c.reply; });
        server.setReplyDelay(c.delayMs);
        auto connection = connect(server);
        EXPECT_FALSE(get(*connection, L"/", c.timeOut));
        EXPECT_EQ(Qor_Object::getLastError(), c.error);
        EXPECT_TRUE(lastErrorMessageHas(c.message)) << Qor_Object::getLastErrorDescription();
    }
    Qor_HttpConnection::setMaximumResponseSize(Qor_HttpConnection::DefaultMaximumResponseSize);

    // Nothing listens on this port, so the failure comes before any HTTP is exchanged.
    Qor_HttpConnection refused(L"127.0.0.1", LoopbackHttpServer::unusedPort(), false);
    EXPECT_FALSE(get(refused, L"/"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationErrorWithServer);
    EXPECT_TRUE(lastErrorMessageHas("CURLE_COULDNT_CONNECT"));
}

TEST_F(HttpConnectionTest, TryAgainMakesEveryAttemptAndKeepsTheLastError) {
    // An empty reply closes the connection without sending a byte, which the client treats as a
    // communication error. Every attempt then needs a new connection, so the server's connection
    // count equals the number of attempts.
    LoopbackHttpServer server([](const Request&) { return std::string(); });
    auto connection = connect(server);
    std::unique_ptr<Qor_HttpRequest> request(connection->createRequest());
    EXPECT_FALSE(connection->performRequest_TryAgain(request.get(), 5));
    EXPECT_EQ(server.connections(), 5);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationErrorWithServer);
    // Zero attempts still performs once.
    EXPECT_FALSE(connection->performRequest_TryAgain(request.get(), 0));
    EXPECT_EQ(server.connections(), 6);
    // A null request is refused with an error of its own and does not reach the server.
    EXPECT_FALSE(connection->performRequest(nullptr));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
}

TEST_F(HttpConnectionTest, SharedConnectionConcurrencyRunsTransfersOneAtATime) {
    LoopbackHttpServer server(
        [](const Request& request) { return LoopbackHttpServer::reply(200, request.target); });
    auto connection = connect(server);
    std::vector<std::thread> threads;
    // Atomic because four threads add to it.
    std::atomic<int> good{0};
    for (int thread = 0; thread < 4; ++thread) {
        // The thread number is captured by value, since the loop goes on changing it while the
        // threads run.
        threads.emplace_back([&, thread] {
            for (int round = 0; round < 5; ++round) {
                // Each path is unique, from /t0 to /t34, as a thread has only five rounds and its
                // numbers start at ten times its own.
                const std::wstring path = L"/t" + std::to_wstring(thread * 10 + round);
                ResultPtr result = get(*connection, path.c_str());
                // The server echoes the target, so a reply that reached the wrong thread would not
                // match. The added question mark is the one a GET without arguments carries.
                if (result && result->getMessageBody() == path + L"?") ++good;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(good.load(), 20);
}

// Certificates and host names are always checked; a CA file setting trusts our own.
TEST_F(HttpConnectionTest, TlsVerifiesTheServer) {
    Qor_ToolRunner::TempDir dir;
    std::string certificate, key, otherCertificate, otherKey;
    if (!TlsTestServer::makeCertificate(dir.path(), "DNS:localhost,IP:127.0.0.1", certificate, key))
        GTEST_SKIP() << "openssl cannot make a certificate here";
    Qor_ToolRunner::TempDir otherDir;
    ASSERT_TRUE(TlsTestServer::makeCertificate(otherDir.path(), "DNS:elsewhere.invalid",
                                               otherCertificate, otherKey));
    TlsTestServer server(dir.path(), certificate, key);
    ASSERT_TRUE(server.isRunning());

    // Makes a new connection for each call, so each one picks up the authority file set at that
    // moment. The result remains usable after the connection is gone.
    auto fetch = [&](const wchar_t* host) {
        Qor_HttpConnection connection(host, server.port(), true);
        EXPECT_EQ(connection.protocolHeader(), L"https://");
        return get(connection, L"/s", 5000);
    };
    // Not trusted: the system store does not know our authority.
    EXPECT_FALSE(fetch(L"127.0.0.1"));
    EXPECT_NE(Qor_Object::getLastError(), Qor_Error_NoError);

    // The server's own certificate is named as the authority, which changes the outcome of the
    // very same request from refused to accepted.
    Qor_HttpConnection::setCertificateAuthorityFile(certificate);
    ResultPtr trusted = fetch(L"127.0.0.1");
    ASSERT_TRUE(trusted) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(trusted->getMessageBody(), L"secure");
    EXPECT_TRUE(fetch(L"localhost"));

    // Trusted authority, but the server's certificate names another host.
    TlsTestServer mismatched(otherDir.path(), otherCertificate, otherKey);
    ASSERT_TRUE(mismatched.isRunning());
    // This server's certificate is made trusted as well, so the host name is the only thing left
    // that can make the transfer fail.
    Qor_HttpConnection::setCertificateAuthorityFile(otherCertificate);
    Qor_HttpConnection wrongName(L"127.0.0.1", mismatched.port(), true);
    EXPECT_FALSE(get(wrongName, L"/s", 5000));
    EXPECT_NE(Qor_Object::getLastError(), Qor_Error_NoError);
    Qor_HttpConnection::setCertificateAuthorityFile("");
}

}  // namespace
