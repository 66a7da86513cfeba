/*
 * Turns the raw bytes of a server's answer into checked results, and builds the encoded texts that
 * requests and sign-in addresses carry. A body can pass from charsetOf and textInCharset, which
 * give UTF-8, to parseAnswer or parseListAnswer, which give a bounded JSON tree, and on to the
 * decode function that checks its shape. Bad input comes back as no value, or as a result whose
 * detail says what was wrong; a failing random source throws instead. The functions share only
 * constant tables, so each call stands alone.
 */
#include "Wayfernlink/Answers.h"

#include <iconv.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <set>
#include <stdexcept>

#include "Wayfernlink/Endpoints.h"

namespace Wayfernlink {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Packs each 3 bytes into 24 bits and writes them as four 6-bit letters. The output is sized first
// and filled with '=', so padding is whatever the last group leaves unwritten. One byte "M" (77)
// gives indexes 19 and 16, so "TQ==" with padding and "TQ" without.
std::string encode(std::string_view bytes, const char* alphabet, bool pad) {
    std::size_t whole = bytes.size() / 3, rest = bytes.size() % 3;
    // A rest of 1 byte needs 2 letters and a rest of 2 needs 3, hence rest + 1 when unpadded.
    std::size_t length = whole * 4 + (rest ? (pad ? 4 : rest + 1) : 0);
    std::string out(length, '=');
    char* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t k = 0; k < whole; ++k, p += 3, o += 4) {
        unsigned v = (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
        o[0] = alphabet[v >> 18];
        o[1] = alphabet[(v >> 12) & 63];
        o[2] = alphabet[(v >> 6) & 63];
        o[3] = alphabet[v & 63];
    }
    // Missing bytes count as zero bits; the third letter is written only when a second byte
    // supplies some of its bits.
    if (rest) {
        unsigned v = unsigned(p[0]) << 16;
        if (rest == 2) v |= unsigned(p[1]) << 8;
        o[0] = alphabet[v >> 18];
        o[1] = alphabet[(v >> 12) & 63];
        if (rest == 2) o[2] = alphabet[(v >> 6) & 63];
    }
    return out;
}

// A JSON text value; the base64 alphabet needs no escapes, so big bodies are joined, not dumped.
std::string jsonText(const std::string& text) {
    // The replace handler turns invalid UTF-8 into U+FFFD; the default handler would throw on a
    // file name with such bytes.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Gives -1 for anything but a hex digit, which percentDecode tests before it combines two digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Fills the whole buffer or throws: a short or failed read must not leave zero bytes in a state or
// verifier.
std::string randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // continues from what is done.
        ssize_t n = ::getrandom(bytes.data() + done, count - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("no random source");
        }
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

// Compares without regard to case. Sizes are compared first because std::equal reads as many
// characters from b as a has.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// An empty path and "/" name the same place, so a redirect address without a path still matches an
// answer that has the slash.
std::string normalPath(std::string path) { return path.empty() ? "/" : path; }

}  // namespace

std::string base64(std::string_view bytes) { return encode(bytes, kAlphabet, true); }
std::string base64url(std::string_view bytes) { return encode(bytes, kUrlAlphabet, false); }

// Strict inverse of base64: a length that is not a multiple of 4, a letter outside the alphabet
// (blanks and line breaks too) or misplaced padding gives no value. Empty text decodes to empty
// bytes.
std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        unsigned v = 0;
        int pads = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            int d;
            if (c == '=') {
                // Padding is valid only in the last group and not among its first two letters,
                // since one byte already needs two letters.
                if (i + 4 != text.size() || k < 2) return std::nullopt;
                ++pads;
                d = 0;
            } else {
                // A letter after '=' in the same group, as in "TQ=A", is refused.
                if (pads) return std::nullopt;
                // The search covers exactly 64 characters, so the array's closing zero is not
                // taken for a letter.
                const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
                if (!at) return std::nullopt;
                d = static_cast<int>(at - kAlphabet);
            }
            v = (v << 6) | static_cast<unsigned>(d);
        }
        // Each '=' drops one byte: "TQ==" has two pads and yields just the first byte, 77.
        out += static_cast<char>(v >> 16);
        if (pads < 2) out += static_cast<char>((v >> 8) & 255);
        if (pads < 1) out += static_cast<char>(v & 255);
    }
    return out;
}

// Works byte by byte, so a UTF-8 letter becomes several escapes: C3 A9 gives "%C3%A9". A space
// becomes "%20", not '+'.
std::string percentEncode(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps c >> 4 within 0 to 15; a negative char would index outside the hex
    // table.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Lenient: a '%' without two hex digits after it stays as it is, so "%zz" and a trailing "%4" come
// through unchanged. '+' is not turned into a space. The result may hold any byte, zero included.
std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Keeps the order of the fields and escapes names and values alike, so "a b" with "1&2" gives
// "a%20b=1%262".
std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // After the first field the body holds at least '=', so this test places the separator
        // correctly even for an empty name.
        if (!body.empty()) body += '&';
        body += percentEncode(name) + '=' + percentEncode(value);
    }
    return body;
}

// The S256 challenge of PKCE: the SHA-256 digest of the verifier in unpadded base64url. The 32
// bytes make 10 whole groups and a rest of 2, so the result has 43 characters.
std::string pkceChallenge(std::string_view verifier) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, verifier.size(), reinterpret_cast<const uint8_t*>(verifier.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    return base64url(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

// Gives two characters per random byte, so the text is twice as long as the count asked for.
std::string randomHex(std::size_t bytes) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : randomBytes(bytes)) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

// The count is in random bytes, not characters: 32 bytes give 43 characters.
std::string randomBase64url(std::size_t bytes) { return base64url(randomBytes(bytes)); }

namespace {

// Nesting is bounded before the parser sees the text.
bool nestingWithin(std::string_view text, int limit) {
    // Counts open brackets outside strings. It doesn't check that they match or that the text is
    // JSON; the parser does that afterwards.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and later
            // brackets inside it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The parser's own tree builder, which also stops at a name given twice in one object (which
// of its values the server meant cannot be known) and counts the records of the listing
// ("data" of the top-level object), stopping at the first past `records`.
class AnswerReader {
public:
    using json = nlohmann::json;
    // The false tells the tree builder to report a parse error by its return value rather than by
    // an exception.
    AnswerReader(json& out, std::size_t records) : m_tree(out, false), m_limit(records) {}
    // Tells a stop at the record limit apart from malformed text, as both make the parse return
    // false.
    bool tooMany = false;

    bool null() { return counted() && m_tree.null(); }
    bool boolean(bool value) { return counted() && m_tree.boolean(value); }
    bool number_integer(json::number_integer_t value) {
        return counted() && m_tree.number_integer(value);
    }
    bool number_unsigned(json::number_unsigned_t value) {
        return counted() && m_tree.number_unsigned(value);
    }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return counted() && m_tree.number_float(value, text);
    }
    bool string(json::string_t& value) { return counted() && m_tree.string(value); }
    bool binary(json::binary_t& value) { return counted() && m_tree.binary(value); }
    // Counted before the depth grows, because an object that is a listing's element belongs to the
    // array around it.
    bool start_object(std::size_t size) {
        if (!counted()) return false;
        ++m_depth;
        m_names.emplace_back();
        return m_tree.start_object(size);
    }
    bool key(json::string_t& name) {
        // Returning false ends the whole parse. Each open object has its own set, so the same name
        // in two different records is fine.
        if (!m_names.back().insert(name).second) return false;
        // Noted only for names of the top-level object; a "data" inside a record does not start a
        // listing. The next top-level name clears it again.
        if (m_depth == 1) m_dataNext = name == "data";
        return m_tree.key(name);
    }
    bool end_object() {
        --m_depth;
        m_names.pop_back();
        return m_tree.end_object();
    }
    bool start_array(std::size_t size) {
        if (!counted()) return false;
        // At depth 1 with "data" just read, this array is the listing. Its elements then start at
        // depth 2, the depth kept in m_listDepth.
        bool listing = m_depth == 1 && m_dataNext;
        ++m_depth;
        if (listing) {
            m_listDepth = m_depth;
            m_records = 0;
        }
        return m_tree.start_array(size);
    }
    bool end_array() {
        // Must run before the depth drops. Without the reset, values at depth 2 in a later
        // top-level member, such as "errors", would count as records.
        if (m_depth == m_listDepth) m_listDepth = 0;
        --m_depth;
        return m_tree.end_array();
    }
    bool parse_error(std::size_t at, const std::string& token,
                     const nlohmann::detail::exception& error) {
        return m_tree.parse_error(at, token, error);
    }

private:
    // A value starts: one more record when it is an element of the listing.
    bool counted() {
        // Depth 0 means no listing is open; without that test a lone top-level value would count.
        // Values deeper than the elements are a record's own fields and cost nothing.
        if (m_listDepth == 0 || m_depth != m_listDepth) return true;
        // With a limit of 2, the third element makes m_records 3 and stops the parse before it is
        // stored.
        if (++m_records <= m_limit) return true;
        tooMany = true;
        return false;
    }
    nlohmann::detail::json_sax_dom_parser<json> m_tree;
    std::size_t m_limit;
    // m_depth counts open objects and arrays together; m_listDepth is its value inside the
    // listing, or 0 outside.
    int m_depth = 0, m_listDepth = 0;
    bool m_dataNext = false;
    std::size_t m_records = 0;
    std::vector<std::set<std::string>> m_names;  // of each object open
};

}  // namespace

namespace {

std::optional<nlohmann::json> parseWithin(std::string_view text, std::size_t records,
                                          bool* tooMany) {
    *tooMany = false;
    // The cheap checks come first: size, then a scan of the nesting, so an oversized or too deep
    // text never builds a tree. Up to 256 levels pass, the 257th fails.
    if (text.size() > kMaxAnswerBytes || !nestingWithin(text, 256)) return std::nullopt;
    nlohmann::json value;
    AnswerReader reader(value, records);
    bool read = nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
    *tooMany = reader.tooMany;
    // A partly built tree is dropped, so callers get a complete value or none.
    if (!read) return std::nullopt;
    return value;
}

}  // namespace

// Takes JSON of any kind, so the decode functions check for an object themselves. Listings are not
// limited in number here.
std::optional<nlohmann::json> parseAnswer(std::string_view text) {
    bool tooMany = false;
    return parseWithin(text, std::numeric_limits<std::size_t>::max(), &tooMany);
}

// tooMany is written on every call and must not be null. When it comes back true the result is
// empty, though the text may have been well formed.
std::optional<nlohmann::json> parseListAnswer(std::string_view text, bool* tooMany) {
    return parseWithin(text, kMaxListRecords, tooMany);
}

// Splits at '&' before decoding, so an escaped "%26" stays inside its value. Empty items are
// skipped, and repeated names are kept in order.
std::vector<QueryItem> queryItems(std::string_view query) {
    std::vector<QueryItem> items;
    if (query.empty()) return items;
    std::size_t start = 0;
    // The bound includes the size itself, so a query ending in '&' gives one last empty item,
    // which is skipped; start then passes the size and the loop ends.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view item = query.substr(start, end - start);
        if (!item.empty()) {
            std::size_t equals = item.find('=');
            // A name without '=' has no value, which differs from an empty one: "a&b=" gives a
            // without a value and b with empty text. Later '=' signs belong to the value.
            if (equals == std::string_view::npos)
                items.push_back({percentDecode(item), std::nullopt});
            else
                items.push_back({percentDecode(item.substr(0, equals)),
                                 percentDecode(item.substr(equals + 1))});
        }
        if (items.size() > 1024) break;  // no address needs more
        start = end + 1;
    }
    return items;
}

// Returns the code only when the address matches the redirect address in scheme, host, port and
// path, and carries the expected state. The first item of each name decides.
std::optional<std::string> codeOfAnswerAddress(std::string_view answerUrl,
                                               std::string_view redirectURI,
                                               std::string_view state) {
    auto answer = Url::parse(std::string(answerUrl));
    auto expected = Url::parse(std::string(redirectURI));
    if (!answer || !expected) return std::nullopt;
    if (answer->scheme != expected->scheme || answer->host != expected->host ||
        answer->port != expected->port || normalPath(answer->path) != normalPath(expected->path))
        return std::nullopt;
    if (!answer->hasQuery) return std::nullopt;
    auto items = queryItems(answer->query);
    auto code = std::find_if(items.begin(), items.end(),
                             [](const QueryItem& i) { return i.name == "code"; });
    if (code == items.end()) return std::nullopt;
    auto stateItem = std::find_if(items.begin(), items.end(),
                                  [](const QueryItem& i) { return i.name == "state"; });
    // An empty expected state matches nothing, so an answer cannot be accepted when no state was
    // set.
    if (stateItem == items.end() || !stateItem->value || state.empty() ||
        *stateItem->value != state)
        return std::nullopt;
    // A "code" item without a value still counts as found and gives empty text, not a missing
    // result.
    return code->value.value_or("");
}

// Checks from the outside in and stops at the first failure; lines holds the number to report for
// no object, no data, no access token and no refresh token, in that order.
TokenAnswer decodeTokenAnswer(const nlohmann::json& answer, const int (&lines)[4],
                              bool refreshTokenRequired) {
    TokenAnswer result;
    auto fail = [&](int index, const char* detail) {
        result.line = lines[index];
        result.detail = detail;
        return result;
    };
    if (!answer.is_object()) return fail(0, "-no value");
    auto data = answer.find("data");
    if (data == answer.end() || !data->is_object()) return fail(1, "-no data");
    auto at = data->find("at");
    // The access token goes into a request header: one with a control character is no token
    // that can be sent, and kept it would only fail every request.
    auto sendable = [](const std::string& token) {
        return std::none_of(token.begin(), token.end(),
                            [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    };
    if (at == data->end() || !at->is_string() || !sendable(at->get_ref<const std::string&>()))
        return fail(2, "-no accesstoken");
    auto rt = data->find("rt");
    bool hasRefresh = rt != data->end() && rt->is_string();
    // When the refresh token is not required, its absence leaves refreshToken unset and the answer
    // still succeeds, so the caller has to keep the one it holds.
    if (!hasRefresh && refreshTokenRequired) return fail(3, "-no refreshToken");
    result.ok = true;
    result.accessToken = at->get<std::string>();
    if (hasRefresh) result.refreshToken = rt->get<std::string>();
    return result;
}

// Separates two failures: an answer of the wrong shape sets line and detail, while a well-formed
// one that does not call the token active sets inactive.
IntrospectionAnswer decodeIntrospection(const nlohmann::json& answer) {
    IntrospectionAnswer result;
    if (!answer.is_object()) {
        result.line = 164;
        result.detail = "-no value";
        return result;
    }
    auto data = answer.find("data");
    if (data == answer.end() || !data->is_object()) {
        result.line = 169;
        result.detail = "-no data";
        return result;
    }
    // Only a number other than 0 says the token is active.
    auto active = data->find("active");
    // A boolean true counts as active as well. A missing value, null or a text such as "1" does
    // not.
    bool isActive = active != data->end() && ((active->is_number() && active->get<double>() != 0) ||
                                              (active->is_boolean() && active->get<bool>()));
    if (!isActive) {
        result.inactive = true;
        auto errors = answer.find("errors");
        // Dumped as plain ASCII with bad bytes replaced, so building the message cannot throw on
        // the server's text.
        result.detail = errors == answer.end()
                            ? "nil"
                            : errors->dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
        return result;
    }
    result.ok = true;
    result.data = *data;
    return result;
}

// Applies the checks in a fixed order: object, errors array, reported errors, data, then the
// fields the kind needs. Errors come before data, so an answer with both fails.
FileAnswer decodeFileAnswer(const nlohmann::json& answer, FileAnswerKind kind) {
    // The kind's numeric value selects the row, so the rows must follow the order of
    // FileAnswerKind. The columns used are no object, no errors array and no usable data.
    static const int lines[4][4] = {
        {30, 36, 46, 0}, {70, 76, 86, 0}, {134, 140, 145, 0}, {189, 195, 206, 0}};
    const int* line = lines[static_cast<int>(kind)];
    FileAnswer result;
    if (!answer.is_object()) {
        result.line = line[0];
        result.detail = "-no value";
        return result;
    }
    auto errors = answer.find("errors");
    // The errors array is required even on success, where it is empty; an answer without it fails
    // whatever data it holds.
    if (errors == answer.end() || !errors->is_array()) {
        result.line = line[1];
        result.detail = kind == FileAnswerKind::Update ? "- errors" : "-no errors";
        return result;
    }
    // Any reported error fails the operation, update's included.
    if (!errors->empty()) {
        result.detail =
            "🏮 error " + errors->dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
        return result;
    }
    auto data = answer.find("data");
    bool list = kind == FileAnswerKind::List;
    // A listing's data must be an array, the other kinds' an object; null fits neither.
    bool fits = data != answer.end() && (list ? data->is_array() : data->is_object());
    if (!fits) {
        result.line = line[2];
        result.detail = "-no data";
        // An info answer without data is an empty success. A list without its
        // array is a failed listing: taken as empty, it would drop every project.
        result.ok = kind == FileAnswerKind::Info;
        // Sets the empty container of the expected kind, so a caller can still iterate over it or
        // look up a name.
        result.data = list ? nlohmann::json::array() : nlohmann::json::object();
        return result;
    }
    // parseListAnswer stops earlier at the same limit; this check also holds for a tree that came
    // from parseAnswer, which sets none.
    if (list && data->size() > kMaxListRecords) {
        result.line = line[2];
        result.detail = "-too many files";
        result.data = nlohmann::json::array();
        return result;
    }
    if (kind == FileAnswerKind::Upload || kind == FileAnswerKind::Update) {
        auto uid = data->find("uid");
        auto date = data->find("updatedDate");
        // Only an upload must return the uid, as an update already names its file; both need
        // updatedDate as text.
        bool needsUid = kind == FileAnswerKind::Upload;
        if ((needsUid && (uid == data->end() || !uid->is_string())) || date == data->end() ||
            !date->is_string()) {
            result.line = line[2];
            result.detail = "-no data";
            return result;
        }
    }
    result.ok = true;
    result.data = *data;
    return result;
}

// The name and type are escaped as JSON text, while the data is joined as base64, so binary
// content is fine.
std::string uploadBody(const std::string& name, const std::string& type, std::string_view data) {
    return "{\"name\":" + jsonText(name) + ",\"type\":" + jsonText(type) +
           ",\"encoding\":\"base64\",\"data\":\"" + base64(data) + "\"}";
}

std::string updateBody(const std::string& type, const std::string& name,
                       const std::optional<std::string>& data) {
    std::string body =
        "{\"type\":" + jsonText(type) + ",\"encoding\":\"base64\",\"name\":" + jsonText(name);
    // No data leaves the field out altogether, while empty data sends "data" with empty text, so
    // the two must not be mixed up.
    if (data) body += ",\"data\":\"" + base64(*data) + "\"";
    return body + "}";
}

// Gives the charset in lower case without quotes, or empty text when none is named: a type ending
// in charset="UTF-8" gives utf-8.
std::string charsetOf(std::string_view contentType) {
    std::string lowerType(contentType);
    std::transform(lowerType.begin(), lowerType.end(), lowerType.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto at = lowerType.find("charset=");
    if (at == std::string::npos) return {};
    // Skips the 8 characters of "charset=", then cuts at the next separator, so further parameters
    // are not taken in.
    std::string value = lowerType.substr(at + 8);
    auto end = value.find_first_of("; \t");
    if (end != std::string::npos) value.resize(end);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

namespace {
// Decodes each sequence and checks its value as well as its bit pattern. E2 82 AC has two
// continuation bytes and gives 0x20AC, above the minimum 0x800, so it passes.
bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The leading bits tell how many bytes follow: 110 one, 1110 two, 11110 three. A stray
        // continuation byte gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The last continuation byte must lie within the text, so a sequence cut off at the end is
        // refused before anything is read past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return false;
        unsigned code = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n >> 6) != 2) return false;
            code = (code << 6) | (n & 0x3f);
        }
        static const unsigned minimum[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms (C0 80 would give 0, below 0x80), surrogates and values above the
        // Unicode range.
        if (code < minimum[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += 1 + static_cast<std::size_t>(extra);
    }
    return true;
}
}  // namespace

// Gives the body as UTF-8, or no value when it is not valid in its charset or the charset is
// unknown to iconv. An empty charset is taken as UTF-8, and such a body is checked but not
// changed.
std::optional<std::string> textInCharset(std::string_view body, const std::string& charset) {
    if (charset.empty() || sameText(charset, "utf-8") || sameText(charset, "utf8")) {
        if (!validUtf8(body)) return std::nullopt;
        return std::string(body);
    }
    iconv_t convert = ::iconv_open("UTF-8", charset.c_str());
    if (convert == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // iconv takes a non-const input pointer, hence the copy. Were the output too small, iconv
    // would report an error and the call would give no value, not a shortened text.
    std::string in(body), out(body.size() * 4 + 16, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    std::size_t done = ::iconv(convert, &inPointer, &inLeft, &outPointer, &outLeft);
    ::iconv_close(convert);
    // Both tests demand that the whole body was converted; an invalid or cut-off sequence makes
    // the call fail.
    if (done == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
    // outLeft is the unused room, so what remains is exactly the converted text.
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace Wayfernlink
