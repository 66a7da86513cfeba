#pragma once

#include <cstdint>

#include "Http/Qor_HttpRequest.h"

// The answer to a request: its body is the response body (one wide character per
// received byte); header fields are filled only by parseHeader.
class Qor_HttpRequestResult : public Qor_HttpRequest {
public:
    Qor_HttpRequestResult();
    ~Qor_HttpRequestResult() override;

    uint32_t getResultStatusCode() const { return _statusCode; }
    void setResultStatusCode(uint32_t code) { _statusCode = code; }
    Qor_WString getResultStatusString() const { return _statusText; }

    // A raw response head: the status line, then "name: value" lines, each ending in CRLF.
    bool parseHeader(const Qor_WString& head);
    // "HTTP/1.1 <code> <text>"; error 54 when the line has another form.
    bool parseStatusCode(const Qor_WString& line);
    bool parseHeaderField(const Qor_WString& line);

private:
    uint32_t _statusCode = 0;
    Qor_WString _statusText;
};
