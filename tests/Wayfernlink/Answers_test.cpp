#include "Wayfernlink/Answers.h"

#include <gtest/gtest.h>

#include <string>

using namespace Wayfernlink;
using nlohmann::json;

TEST(WayfernAnswers, Base64MatchesTheRfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(base64(plain), encoded) << plain;
        EXPECT_EQ(fromBase64(encoded), std::string(plain)) << encoded;
    }
    for (const char* bad : {"Zg=", "Z===", "Zm9v=Zm9", "Zm9*", "=Zm9"})
        EXPECT_FALSE(fromBase64(bad)) << bad;
    // Bytes outside ASCII are encoded as they are.
    EXPECT_EQ(base64("\xC3\xA9t\xC3\xA9"), "w6l0w6k=");
}

TEST(WayfernAnswers, PkceChallengeOfTheRfc7636Example) {
    EXPECT_EQ(pkceChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    // 16 random bytes of state, 32 of verifier: never the same twice.
    EXPECT_EQ(randomHex(16).size(), 32u);
    EXPECT_NE(randomHex(16), randomHex(16));
    EXPECT_EQ(randomBase64url(32).size(), 43u);
}

TEST(WayfernAnswers, AnswerAddressMustBeTheRedirectWithThisState) {
    const std::string redirect = "intent://tessaro";
    const struct {
        const char* address;
        std::optional<std::string> code;
    } cases[] = {
        {"intent://tessaro?code=abc&state=s1", "abc"},
        {"intent://tessaro/?state=s1&code=a%20b", "a b"},
        {"intent://tessaro?code=first&code=second&state=s1", "first"},
        {"intent://tessaro?code&state=s1", ""},
        {"intent://tessaro?code=abc", std::nullopt},           // no state
        {"intent://tessaro?code=abc&state=s2", std::nullopt},  // another state
        {"intent://tessaro?code=abc&state=s1x", std::nullopt},
        {"intent://tessaro?state=s1", std::nullopt},        // no code
        {"intent://tessaro", std::nullopt},                 // no query
        {"intent://tess?code=abc&state=s1", std::nullopt},  // a host inside the redirect's
        {"intent://evil.tessaro?code=abc&state=s1", std::nullopt},
        {"https://tessaro?code=abc&state=s1", std::nullopt},         // another scheme
        {"intent://tessaro:81?code=abc&state=s1", std::nullopt},     // another port
        {"intent://tessaro/other?code=abc&state=s1", std::nullopt},  // another path
        {"intent:tessaro?code=abc&state=s1", std::nullopt},          // no host
        {"", std::nullopt},
        {"not an address", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codeOfAnswerAddress(c.address, redirect, "s1"), c.code) << c.address;
    // No sign-in under way: no state matches.
    EXPECT_FALSE(codeOfAnswerAddress("intent://tessaro?code=abc&state=", redirect, ""));
}

TEST(WayfernAnswers, TokenAnswers) {
    const int lines[4] = {1, 2, 3, 4};
    const struct {
        const char* text;
        bool refreshRequired;
        bool ok;
        int line;
    } cases[] = {
        {R"({"data":{"at":"A","rt":"R"}})", true, true, 0},
        {R"([1])", true, false, 1},
        {R"("text")", true, false, 1},
        {R"({"errors":["x"]})", true, false, 2},
        {R"({"data":[]})", true, false, 2},
        {R"({"data":{"rt":"R"}})", true, false, 3},
        {R"({"data":{"at":5,"rt":"R"}})", true, false, 3},
        {R"({"data":{"at":"A\r\nX-Injected: 1","rt":"R"}})", true, false, 3},
        {R"({"data":{"at":"A\u0000","rt":"R"}})", false, false, 3},
        {R"({"data":{"at":"A"}})", true, false, 4},
        {R"({"data":{"at":"A","rt":null}})", true, false, 4},
        {R"({"data":{"at":"A"}})", false, true, 0},  // a refresh may keep the refresh token
    };
    for (const auto& c : cases) {
        auto answer = decodeTokenAnswer(*parseAnswer(c.text), lines, c.refreshRequired);
        EXPECT_EQ(answer.ok, c.ok) << c.text;
        EXPECT_EQ(answer.line, c.line) << c.text;
        if (!answer.ok) {
            EXPECT_TRUE(answer.accessToken.empty() && answer.refreshToken.empty());
        }
    }
}

TEST(WayfernAnswers, IntrospectionIsActiveOnlyForANonZeroNumber) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"data":{"active":1,"user_uid":"u"}})", true},
        {R"({"data":{"active":2.5}})", true},
        {R"({"data":{"active":true}})", true},
        {R"({"data":{"active":0},"errors":["gone"]})", false},
        {R"({"data":{"active":0.0}})", false},
        {R"({"data":{}})", false},              // missing
        {R"({"data":{"active":"1"}})", false},  // not a number
        {R"({"data":{"active":null}})", false},
        {R"({"data":"x"})", false},
        {R"(7)", false},
    };
    for (auto [text, active] : cases) {
        auto answer = decodeIntrospection(*parseAnswer(text));
        EXPECT_EQ(answer.ok, active) << text;
        if (active) {
            EXPECT_TRUE(answer.data.is_object());
        }
    }
}

TEST(WayfernAnswers, FileAnswers) {
    using K = FileAnswerKind;
    const struct {
        K kind;
        const char* text;
        bool ok;
        int line;
    } cases[] = {
        {K::Upload, R"({"errors":[],"data":{"uid":"u","updatedDate":"d"}})", true, 0},
        {K::Upload, R"([])", false, 30},
        {K::Upload, R"({"data":{}})", false, 36},
        {K::Upload, R"({"errors":{},"data":{}})", false, 36},
        {K::Upload, R"({"errors":["e"],"data":{"uid":"u","updatedDate":"d"}})", false, 0},
        {K::Upload, R"({"errors":[]})", false, 46},
        {K::Upload, R"({"errors":[],"data":{"updatedDate":"d"}})", false, 46},  // no uid
        {K::Upload, R"({"errors":[],"data":{"uid":"u","updatedDate":1}})", false, 46},
        {K::List, R"({"errors":[],"data":[{"uid":"u"}]})", true, 0},
        {K::List, R"({"errors":[]})", false, 86},  // no data: a failed listing
        {K::List, R"({"errors":[],"data":{}})", false, 86},
        {K::List, R"({"errors":[],"data":null})", false, 86},
        {K::List, R"({"errors":[],"data":[]})", true, 0},
        {K::List, R"({"errors":["e"],"data":[]})", false, 0},
        {K::Update, R"({"errors":[],"data":{"updatedDate":"d"}})", true, 0},
        {K::Update, R"({"errors":["stale"],"data":{"updatedDate":"d"}})", false,
         0},  // errors count
        {K::Update, R"({"data":{"updatedDate":"d"}})", false, 140},
        {K::Update, R"({"errors":[],"data":{}})", false, 145},
        {K::Info, R"({"errors":[],"data":{"name":"n"}})", true, 0},
        {K::Info, R"({"errors":[],"data":[]})", true, 206},
        {K::Info, R"("x")", false, 189},
    };
    for (const auto& c : cases) {
        auto answer = decodeFileAnswer(*parseAnswer(c.text), c.kind);
        EXPECT_EQ(answer.ok, c.ok) << c.text;
        EXPECT_EQ(answer.line, c.line) << c.text;
    }
    // More records than the app's tables take are refused.
    json many = {{"errors", json::array()}, {"data", json::array()}};
    for (std::size_t i = 0; i <= kMaxListRecords; ++i) many["data"].push_back(i);
    EXPECT_FALSE(decodeFileAnswer(many, K::List).ok);
}

// A listing's records are counted as they are read: the reading stops at the first record past
// the limit, so what follows it is never read.
TEST(WayfernAnswers, AListingIsRefusedAtItsFirstRecordPastTheLimit) {
    auto records = [](std::size_t count, const std::string& record) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += (i ? "," : "") + record;
        return text;
    };
    const std::string limit = records(kMaxListRecords, "{\"uid\":\"u\",\"n\":[1,2]}");
    const std::string past = records(kMaxListRecords + 1, "0");
    const struct {
        std::string text;
        bool read, tooMany;
    } cases[] = {
        {R"({"errors":[],"data":[)" + limit + "]}", true, false},
        {R"({"errors":[],"data":[)" + limit + ",{}]}", false, true},
        {R"({"errors":[],"data":[)" + limit + ",[],{\"never\":", false, true},  // unread tail
        {R"({"data":[0],"other":[)" + past + "]}", true, false},
        {R"({"x":{"data":[)" + past + "]}}", true, false},
        {"[" + past + "]", true, false},
        {R"({"data":[)" + past + R"(],"data":[]})", false, true},
        {R"({"errors":[],"data":[1,2)", false, false},
        {std::string(300, '[') + std::string(300, ']'), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        bool tooMany = true;
        auto value = parseListAnswer(c.text, &tooMany);
        EXPECT_EQ(value.has_value(), c.read);
        EXPECT_EQ(tooMany, c.tooMany);
        if (value) {
            EXPECT_EQ(*value, *parseAnswer(c.text));
        }
    }
}

TEST(WayfernAnswers, OutsideTextIsBounded) {
    EXPECT_FALSE(parseAnswer(std::string(300, '[') + std::string(300, ']')));
    EXPECT_TRUE(parseAnswer(std::string(200, '[') + std::string(200, ']')));
    EXPECT_TRUE(parseAnswer(R"("[[[[ not nesting")"));
    EXPECT_FALSE(parseAnswer(""));
    EXPECT_FALSE(parseAnswer("{\"a\":"));
    EXPECT_TRUE(parseAnswer("12"));  // fragments are answers too
}

// Which of two values of one name the server meant cannot be known: an upload answered with a
// second "data" naming another file would link the project to a file the server never made.
TEST(WayfernAnswers, ANameGivenTwiceInAnObjectIsNoAnswer) {
    const struct {
        const char* text;
        bool read;
    } cases[] = {
        {R"({"errors":[],"data":{"uid":"f-1","updatedDate":"d"},"data":{"uid":"f-9"}})", false},
        {R"({"errors":[],"data":{"uid":"f-1","uid":"f-9","updatedDate":"d"}})", false},
        {R"({"errors":[],"data":[{"uid":"f-1","name":"A"},{"uid":"f-2","name":"A","name":"B"}]})",
         false},
        {R"({"errors":[],"data":[{"uid":"f-1"},{"uid":"f-2"}],"uid":"f-3"})", true},
        {R"({"a":{"a":{"a":1}},"b":[{"a":1},{"a":2}]})", true},
    };
    for (const auto& c : cases) {
        bool tooMany = true;
        EXPECT_EQ(parseAnswer(c.text).has_value(), c.read) << c.text;
        EXPECT_EQ(parseListAnswer(c.text, &tooMany).has_value(), c.read) << c.text;
        EXPECT_FALSE(tooMany);
    }
}

TEST(WayfernAnswers, TextFollowsTheContentTypeCharset) {
    EXPECT_EQ(charsetOf("text/plain; charset=ISO-8859-1"), "iso-8859-1");
    EXPECT_EQ(charsetOf("text/plain;charset=\"UTF-8\"; x=y"), "utf-8");
    EXPECT_EQ(charsetOf("text/plain"), "");
    EXPECT_EQ(textInCharset("caf\xE9", "iso-8859-1"), "caf\xC3\xA9");
    EXPECT_EQ(textInCharset("caf\xC3\xA9", ""), "caf\xC3\xA9");
    EXPECT_FALSE(textInCharset("caf\xE9", ""));            // not UTF-8
    EXPECT_FALSE(textInCharset("\xED\xA0\x80", "utf-8"));  // a surrogate
    EXPECT_FALSE(textInCharset("\xC0\xAF", "utf-8"));      // overlong
    EXPECT_FALSE(textInCharset("abc", "no-such-charset"));
}

TEST(WayfernAnswers, BodiesAndForms) {
    auto upload = json::parse(uploadBody("n", "tessaro_project", ""));
    EXPECT_EQ(
        upload,
        (json{{"name", "n"}, {"type", "tessaro_project"}, {"encoding", "base64"}, {"data", ""}}));
    auto update = json::parse(updateBody("t", "n", std::nullopt));
    EXPECT_EQ(update, (json{{"type", "t"}, {"encoding", "base64"}, {"name", "n"}}));
    EXPECT_EQ(formBody({{"a b", "c&d=e+f"}, {"g", ""}}), "a%20b=c%26d%3De%2Bf&g=");
}
