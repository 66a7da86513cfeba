/*
 * Splits a raw response head into status code, status text and header fields. parseHeader hands
 * the first line to parseStatusCode and the following ones to parseHeaderField, and stops at the
 * first line that is refused.
 */
#include "Http/Qor_HttpRequestResult.h"

namespace {
constexpr const wchar_t* LineEnd = L"\r\n";
}  // namespace

Qor_HttpRequestResult::Qor_HttpRequestResult() : Qor_Object("Qor_HttpRequestResult") {}

Qor_HttpRequestResult::~Qor_HttpRequestResult() = default;

// Fields stored before a refused line stay stored. After the status line, text without a closing
// CRLF is ignored.
bool Qor_HttpRequestResult::parseHeader(const Qor_WString& head) {
    size_t end = head.find(LineEnd);
    bool parsed = parseStatusCode(Qor_WString(head.substr(0, end)));
    if (!parsed) return false;
    while (end != std::wstring::npos) {
        const size_t start = end + 2;
        end = head.find(LineEnd, start);
        if (end == std::wstring::npos) break;
        // An empty line, such as the one that ends the head, is no field and must not count as a
        // failure.
        if (end == start) continue;
        parsed = parseHeaderField(Qor_WString(head.substr(start, end - start)));
        if (!parsed) break;
    }
    return parsed;
}

bool Qor_HttpRequestResult::parseStatusCode(const Qor_WString& line) {
    const size_t first = line.find(L' ');
    if (first == std::wstring::npos || line.compare(0, first, L"HTTP/1.1") != 0) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    // For "HTTP/1.1 200 OK" the spaces are at 8 and 12, so the code is the three characters from 9
    // and the text starts at 13. The second space is required even when no text follows it.
    const size_t second = line.find(L' ', first + 1);
    unsigned int code = 0;
    if (second == std::wstring::npos ||
        !Qor_WString(line.substr(first + 1, second - first - 1)).to(code, std::dec)) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    _statusCode = code;
    _statusText = line.substr(second + 1);
    return true;
}

bool Qor_HttpRequestResult::parseHeaderField(const Qor_WString& line) {
    const size_t separator = line.find(L": ");
    if (separator == std::wstring::npos) return false;
    addHeaderField(line.substr(0, separator), line.substr(separator + 2));
    return true;
}
