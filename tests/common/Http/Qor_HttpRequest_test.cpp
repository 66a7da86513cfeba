/*
 * Pins down the exact text a request produces, its URL, body and raw head, and how a result reads
 * a status line and header fields, without opening a connection. Requests are filled through
 * setters and compared as whole strings, so escaping, field order and the stored content length
 * all take part. Results are given literal text, and the checks look at the return value as well
 * as at what stays in the object after a refusal.
 */
#include "Http/Qor_HttpRequest.h"

#include <gtest/gtest.h>

#include "Http/Qor_HttpRequestResult.h"

namespace {

TEST(HttpRequest, UrlArgumentsAndContentLength) {
    Qor_HttpRequest request;
    EXPECT_EQ(request.getMethod(), Qor_HttpRequest::GET);
    // A GET URL ends in "?" even without arguments, here after an empty path.
    EXPECT_EQ(request.getUrl(), L"?");
    EXPECT_EQ(request.getContentLength(), 0u);

    request.setUrl(L"/path");
    request.addArgument(L"a", L"1");
    request.addArgument(L"b", L"x y");
    EXPECT_EQ(request.getUrl(), L"/path?a=1&b=x%20y");
    request.setMethod(Qor_HttpRequest::OPTIONS);
    EXPECT_EQ(request.getUrl(), L"/path");

    Qor_HttpRequest post;
    post.setMethod(Qor_HttpRequest::POST);
    post.setUrl(L"/index.php");
    post.addArgument(L"a", L"1");
    post.addArgument(L"b", L"x y");
    post.setMessageBody(L"Z");
    EXPECT_EQ(post.getUrl(), L"/index.php");
    EXPECT_EQ(post.getFullBody(), "a=1&b=x%20yZ");
    // The arguments "a=1&b=x%20y" take 11 bytes and the body "Z" one more, with nothing put
    // between them.
    EXPECT_EQ(post.getContentLength(), 12u);
    // Only arguments and body recompute it, not the method.
    post.setMethod(Qor_HttpRequest::GET);
    EXPECT_EQ(post.getFullBody(), "Z");
    EXPECT_EQ(post.getContentLength(), 12u);
    // Clearing the arguments recomputes the length, so the stale 12 gives way to the one byte of
    // "Z".
    post.clearArgument();
    EXPECT_EQ(post.getContentLength(), 1u);
    EXPECT_EQ(post.getArgumentRawData(), "");

    // UTF-8 bytes count, and arguments are encoded from UTF-8.
    Qor_HttpRequest accented;
    accented.setMessageBody(L"\u00e9");
    EXPECT_EQ(accented.getContentLength(), 2u);
    accented.addArgument(L"n\u00e9", L"&=");
    EXPECT_EQ(accented.getArgumentRawData(), "n%C3%A9=%26%3D");
    accented.updateContentLength(7);
    EXPECT_EQ(accented.getHeaderField(Qor_HttpRequest::ContentLength), L"7");
    accented.addHeaderField(Qor_HttpRequest::ContentLength, L"many");
    EXPECT_EQ(accented.getContentLength(), 0u);
}

TEST(HttpRequest, FieldsAndRawText) {
    Qor_HttpRequest request;
    request.setUserAgent(L"first");
    request.setUserAgent(L"Qor/1");
    request.setHost(L"h.example");
    request.addHeaderField(L"Cache-Control", L"no-cache");
    request.setAcceptAsPlainText();
    EXPECT_EQ(request.getUserAgent(), L"Qor/1");
    EXPECT_EQ(request.getHeaderField(L"Absent"), L"");
    request.setUrl(L"/V2/Ping");
    // The fields come out sorted by name, not in the order they were set, and the second user
    // agent has replaced the first. No Content-Length is written here, where neither an argument
    // nor a body was set.
    EXPECT_EQ(request.getRequestRawData(),
              "GET /V2/Ping? HTTP/1.1\r\n"
              "Accept: text/plain\r\n"
              "Cache-Control: no-cache\r\n"
              "Host: h.example\r\n"
              "User-Agent: Qor/1\r\n"
              "\r\n");

    request.setMethod(Qor_HttpRequest::POST);
    // Under POST the argument goes to the body; adding it after the method change also stores the
    // length 3 for "k=v".
    request.addArgument(L"k", L"v");
    EXPECT_EQ(request.getRequestRawData(),
              "POST /V2/Ping HTTP/1.1\r\n"
              "Accept: text/plain\r\n"
              "Cache-Control: no-cache\r\n"
              "Content-Length: 3\r\n"
              "Host: h.example\r\n"
              "User-Agent: Qor/1\r\n"
              "\r\n"
              "k=v");
}

TEST(HttpRequestResult, StatusLine) {
    struct Case {
        const wchar_t* line;
        bool accepted;
        uint32_t code;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"HTTP/1.1 200 OK", true, 200, L"OK"},
        {L"HTTP/1.1 404 Not Found", true, 404, L"Not Found"},
        {L"HTTP/1.0 200 OK", false, 0, L""},
        {L"HTTP/1.1 200", false, 0, L""},
        {L"HTTP/1.1 abc OK", false, 0, L""},
        {L"garbage", false, 0, L""},
        {L"", false, 0, L""},
    };
    for (const Case& c : cases) {
        Qor_HttpRequestResult result;
        // The last error outlives a case, so it is cleared first; an accepted line must then leave
        // it alone.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_EQ(result.parseStatusCode(c.line), c.accepted) << Qor_WString(c.line).toString();
        EXPECT_EQ(result.getResultStatusCode(), c.code);
        EXPECT_EQ(result.getResultStatusString(), c.text);
        EXPECT_EQ(Qor_Object::getLastError(),
                  c.accepted ? Qor_Error_NoError : Qor_Error_Qor_InternalError);
    }
}

TEST(HttpRequestResult, HeaderParsing) {
    Qor_HttpRequestResult result;
    // A value is what follows the first ": ", so B keeps its own colon; a repeated name keeps the
    // last value, and the blank line ends the fields.
    EXPECT_TRUE(result.parseHeader(L"HTTP/1.1 200 OK\r\nA: 1\r\nB: x: y\r\nA: 2\r\n\r\ntail"));
    EXPECT_EQ(result.getResultStatusCode(), 200u);
    EXPECT_EQ(result.getHeaderField(L"A"), L"2");
    EXPECT_EQ(result.getHeaderField(L"B"), L"x: y");
    EXPECT_EQ(result.getHeaderField(L"tail"), L"");

    // Parsing stops at the first line without ": ".
    Qor_HttpRequestResult stopped;
    EXPECT_FALSE(stopped.parseHeader(L"HTTP/1.1 503 Busy\r\nA: 1\r\nbroken\r\nC: 3\r\n"));
    EXPECT_EQ(stopped.getResultStatusCode(), 503u);
    EXPECT_EQ(stopped.getHeaderField(L"A"), L"1");
    EXPECT_EQ(stopped.getHeaderField(L"C"), L"");

    Qor_HttpRequestResult refused;
    EXPECT_FALSE(refused.parseHeader(L"ICY 200 OK\r\nA: 1\r\n"));
    EXPECT_EQ(refused.getHeaderField(L"A"), L"");
    // A status line alone is a complete head.
    EXPECT_TRUE(Qor_HttpRequestResult().parseHeader(L"HTTP/1.1 204 No Content"));
}

}  // namespace
