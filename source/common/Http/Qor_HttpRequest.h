#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_WString.h"

class Qor_HttpConnectionPlatform;
class Qor_HttpRequestPlateform;

// One HTTP request: method, path, header fields, form arguments, body and time-out.
// Texts are wide; what goes on the wire is UTF-8. Made by a connection (which copies
// its default fields into it) or stand-alone; the caller frees it.
class Qor_HttpRequest : public virtual Qor_Object {
public:
    enum HttpMethod : int { OPTIONS = 0, GET = 1, POST = 2 };
    static constexpr const char* HttpMethodTexts[] = {"OPTIONS", "GET", "POST"};

    static constexpr const wchar_t* UserAgent = L"User-Agent";
    static constexpr const wchar_t* ContentType = L"Content-Type";
    static constexpr const wchar_t* ContentLength = L"Content-Length";
    static constexpr const wchar_t* Accept = L"Accept";
    static constexpr const wchar_t* Host = L"Host";
    static constexpr const wchar_t* AcceptPlainText = L"text/plain";

    // Plain comparison of the wide names orders the fields.
    using HeaderFields = std::map<std::wstring, std::wstring>;
    using Arguments = std::list<std::pair<std::wstring, std::wstring>>;

    // Asks for the computed length (the bytes of getFullBody).
    static constexpr uint64_t ComputedLength = UINT64_MAX;

    Qor_HttpRequest();
    Qor_HttpRequest(Qor_HttpConnectionPlatform* connectionPlatform, const HeaderFields& fields);
    Qor_HttpRequest(const Qor_HttpRequest&) = delete;
    Qor_HttpRequest& operator=(const Qor_HttpRequest&) = delete;
    ~Qor_HttpRequest() override;

    void setMethod(HttpMethod method) { _method = method; }
    HttpMethod getMethod() const { return _method; }
    void setUrl(const Qor_WString& url) { _url = url; }
    // The path; a GET adds "?" and the argument text, also without arguments.
    Qor_WString getUrl() const;
    void setTimeOut(uint32_t milliseconds);
    bool isTimeOutSet() const { return _timeOutSet; }
    uint32_t getTimeOut() const { return _timeOut; }

    virtual void addHeaderField(const Qor_WString& name, const Qor_WString& value);
    // Empty when the field is absent.
    Qor_WString getHeaderField(const Qor_WString& name) const;
    const HeaderFields& getHeaderFields() const { return _headerFields; }
    void setUserAgent(const Qor_WString& value) { addHeaderField(UserAgent, value); }
    Qor_WString getUserAgent() const { return getHeaderField(UserAgent); }
    void setHost(const Qor_WString& value) { addHeaderField(Host, value); }
    Qor_WString getHost() const { return getHeaderField(Host); }
    void setContentType(const Qor_WString& value) { addHeaderField(ContentType, value); }
    Qor_WString getContentType() const { return getHeaderField(ContentType); }
    void setAccept(const Qor_WString& value) { addHeaderField(Accept, value); }
    void setAcceptAsPlainText() { setAccept(AcceptPlainText); }
    // The "Content-Length" field as a number; 0 when absent or unreadable.
    uint32_t getContentLength() const;

    virtual void addArgument(const Qor_WString& name, const Qor_WString& value);
    virtual void clearArgument();
    const Arguments& getArguments() const { return _arguments; }
    void setMessageBody(const Qor_WString& body);
    const Qor_WString& getMessageBody() const { return _messageBody; }
    // The transfer appends received bytes here.
    Qor_WString& pMessageBody() { return _messageBody; }
    void updateContentLength(uint64_t count = ComputedLength);

    // name=value pairs joined by "&", both UTF-8 and percent-encoded.
    std::string getArgumentRawData() const;
    // POST: the argument text then the UTF-8 body; otherwise the body alone.
    std::string getFullBody() const;
    // The request as HTTP/1.1 text, for logs.
    std::string getRequestRawData() const;

    Qor_HttpConnectionPlatform* getConnectionPlatform() const { return _connectionPlatform; }
    Qor_HttpRequestPlateform* getPlatform() const { return _platform; }

private:
    HttpMethod _method = GET;
    HeaderFields _headerFields;
    Arguments _arguments;
    Qor_WString _messageBody;
    Qor_WString _url;
    Qor_HttpConnectionPlatform* _connectionPlatform = nullptr;
    Qor_HttpRequestPlateform* _platform = nullptr;
    bool _timeOutSet = false;
    uint32_t _timeOut = 0;
};
