/*
 * Assembles the URL, header fields and body of a request from its wide texts. Adding or clearing
 * arguments and setting the body rewrite Content-Length from getFullBody, whose result depends on
 * the method. The method therefore has to be chosen first, or updateContentLength called after it
 * changes.
 */
#include "Http/Qor_HttpRequest.h"

#include <new>

#include "Qor_HttpRequestPlateform.h"
#include "Runtime/Qor_String.h"

namespace {

std::string utf8(const std::wstring& text) { return Qor_WString(text).toUtf8String(); }

Qor_WString widened(const std::string& ascii) {
    Qor_WString wide;
    wide.fromString(ascii);
    return wide;
}

}  // namespace

Qor_HttpRequest::Qor_HttpRequest() : Qor_HttpRequest(nullptr, HeaderFields()) {}

Qor_HttpRequest::Qor_HttpRequest(Qor_HttpConnectionPlatform* connectionPlatform,
                                 const HeaderFields& fields)
    : Qor_Object("Qor_HttpRequest"),
      _headerFields(fields),
      _connectionPlatform(connectionPlatform),
      _platform(new (std::nothrow) Qor_HttpRequestPlateform(this)) {}

Qor_HttpRequest::~Qor_HttpRequest() { SafeDeleteAndNull(_platform); }

// With the path "/a" and the argument x=1, a GET gives "/a?x=1" and a POST gives "/a", since a
// POST carries its arguments in the body.
Qor_WString Qor_HttpRequest::getUrl() const {
    if (_method != GET) return _url;
    Qor_WString url(_url);
    url.append(L"?");
    url.append(widened(getArgumentRawData()));
    return url;
}

void Qor_HttpRequest::setTimeOut(uint32_t milliseconds) {
    _timeOut = milliseconds;
    _timeOutSet = true;
}

void Qor_HttpRequest::addHeaderField(const Qor_WString& name, const Qor_WString& value) {
    _headerFields[name] = value;
}

Qor_WString Qor_HttpRequest::getHeaderField(const Qor_WString& name) const {
    const auto found = _headerFields.find(name);
    return found == _headerFields.end() ? Qor_WString() : Qor_WString(found->second);
}

uint32_t Qor_HttpRequest::getContentLength() const {
    unsigned int length = 0;
    if (!getHeaderField(ContentLength).to(length, std::dec)) return 0;
    return length;
}

void Qor_HttpRequest::addArgument(const Qor_WString& name, const Qor_WString& value) {
    _arguments.emplace_back(name, value);
    updateContentLength();
}

void Qor_HttpRequest::clearArgument() {
    _arguments.clear();
    updateContentLength();
}

void Qor_HttpRequest::setMessageBody(const Qor_WString& body) {
    _messageBody = body;
    updateContentLength();
}

// A count other than ComputedLength is written as given, so 0 really announces an empty body.
void Qor_HttpRequest::updateContentLength(uint64_t count) {
    if (count == ComputedLength) count = getFullBody().size();
    addHeaderField(ContentLength, widened(std::to_string(count)));
}

// Each pair adds at least "=", so the text is empty only before the first pair and the "&" falls
// strictly between pairs.
std::string Qor_HttpRequest::getArgumentRawData() const {
    std::string text;
    for (const auto& [name, value] : _arguments) {
        if (!text.empty()) text += '&';
        text += UriEncode(utf8(name)) + "=" + UriEncode(utf8(value));
    }
    return text;
}

// Nothing is put between the two parts: a POST with a=1 and the body "xyz" gives "a=1xyz", 6
// bytes.
std::string Qor_HttpRequest::getFullBody() const {
    const std::string body = _messageBody.toUtf8String();
    return _method == POST ? getArgumentRawData() + body : body;
}

// The method value indexes HttpMethodTexts, so the table must keep the order of the enumeration.
std::string Qor_HttpRequest::getRequestRawData() const {
    std::string raw =
        std::string(HttpMethodTexts[_method]) + " " + getUrl().toUtf8String() + " HTTP/1.1\r\n";
    for (const auto& [name, value] : _headerFields) raw += utf8(name) + ": " + utf8(value) + "\r\n";
    return raw + "\r\n" + getFullBody();
}
