#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Pure readers and writers of what crosses the wire: no network, no state.
namespace Wayfernlink {

// Answers larger than this are refused while they arrive.
inline constexpr std::size_t kMaxAnswerBytes = 64u * 1024u * 1024u;
// Lists with more records than this are refused.
inline constexpr std::size_t kMaxListRecords = 32767;

// RFC 4648 base64 with padding; base64url without padding for PKCE.
std::string base64(std::string_view bytes);
std::string base64url(std::string_view bytes);
std::optional<std::string> fromBase64(std::string_view text);

std::string percentEncode(std::string_view text);  // everything but RFC 3986 unreserved
std::string percentDecode(std::string_view text);  // "+" stays "+"
std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields);

// The PKCE S256 challenge of a verifier.
std::string pkceChallenge(std::string_view verifier);
// `bytes` bytes from the kernel's random source, hex or base64url.
std::string randomHex(std::size_t bytes);
std::string randomBase64url(std::size_t bytes);

// A JSON document of outside text: none for bad JSON, a name given twice in one object,
// nesting deeper than 256, or more than kMaxAnswerBytes; top-level fragments are allowed.
std::optional<nlohmann::json> parseAnswer(std::string_view text);
// A listing answer, read as parseAnswer reads it, except that the reading stops at the first
// record past kMaxListRecords of the top-level object's "data" array, before the rest is
// read or held: none then, with `tooMany` set.
std::optional<nlohmann::json> parseListAnswer(std::string_view text, bool* tooMany);

// The code of a sign-in answer address, when its scheme, host, port and path are
// those of `redirectURI` and its first "state" item equals `state`; none
// otherwise. A "code" item without a value gives the empty code.
std::optional<std::string> codeOfAnswerAddress(std::string_view answerUrl,
                                               std::string_view redirectURI,
                                               std::string_view state);
// The query items of an address, in order, names and values percent-decoded;
// an item without "=" has no value.
struct QueryItem {
    std::string name;
    std::optional<std::string> value;
};
std::vector<QueryItem> queryItems(std::string_view query);

// Token answers: {"data": {"at": text, "rt": text}}. A failure carries the
// detail line of the operation's table.
struct TokenAnswer {
    bool ok = false;
    std::string accessToken, refreshToken;
    int line = 0;
    std::string detail;
};
// `lines` are the table's line numbers for no value, no data, no access token, no refresh token.
TokenAnswer decodeTokenAnswer(const nlohmann::json& answer, const int (&lines)[4],
                              bool refreshTokenRequired);

// Introspection: true and the "data" object unless "active" is missing, not a
// number or 0.
struct IntrospectionAnswer {
    bool ok = false;
    nlohmann::json data = nlohmann::json::object();
    int line = 0;
    std::string detail;
    bool inactive = false;
};
IntrospectionAnswer decodeIntrospection(const nlohmann::json& answer);

// File answers: {"errors": [], "data": record or list}.
struct FileAnswer {
    bool ok = false;
    nlohmann::json data;  // the record, or the list
    int line = 0;
    std::string detail;  // "-no value", or "🏮 error ..." when "errors" holds elements
};
enum class FileAnswerKind { Upload, List, Update, Info };
FileAnswer decodeFileAnswer(const nlohmann::json& answer, FileAnswerKind kind);

// The JSON bodies of an upload and an update.
std::string uploadBody(const std::string& name, const std::string& type, std::string_view data);
std::string updateBody(const std::string& type, const std::string& name,
                       const std::optional<std::string>& data);

// The charset of a Content-Type value, lower case; empty when none is named.
std::string charsetOf(std::string_view contentType);
// The text of a body in that charset as UTF-8 (none when it does not decode).
std::optional<std::string> textInCharset(std::string_view body, const std::string& charset);

}  // namespace Wayfernlink
