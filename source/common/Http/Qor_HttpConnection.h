#pragma once

#include <cstdint>
#include <string>

#include "Http/Qor_HttpRequest.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_WString.h"

class Qor_HttpConnectionPlatform;
class Qor_HttpRequestResult;

// One HTTP server (host, port, TLS or not) and the header fields every request to it
// carries. Transfers of one connection run one after the other under its mutex.
// Certificate and host-name checks are always on; only http and https are spoken.
class Qor_HttpConnection : public Qor_Object, public Qor_Mutex {
public:
    Qor_HttpConnection(const Qor_WString& host, uint16_t port, bool useTls);
    Qor_HttpConnection(const Qor_HttpConnection&) = delete;
    Qor_HttpConnection& operator=(const Qor_HttpConnection&) = delete;
    ~Qor_HttpConnection() override;

    bool open() { return true; }
    void close() {}

    // The host name (no scheme, no port); also sets the default "Host" field.
    void setHostUrl(const Qor_WString& host);
    Qor_WString getHostUrl() const { return _hostUrl; }
    void setHost(const Qor_WString& host) { addHeaderField(Qor_HttpRequest::Host, host); }
    Qor_WString getHost() const { return getHeaderField(Qor_HttpRequest::Host); }
    void setPort(uint16_t port) { _port = port; }
    uint16_t getPort() const { return _port; }
    void setUseSsl(bool useTls) { _useTls = useTls; }
    bool isUsingSsl() const { return _useTls; }

    void addHeaderField(const Qor_WString& name, const Qor_WString& value);
    Qor_WString getHeaderField(const Qor_WString& name) const;
    void setUserAgent(const Qor_WString& value) {
        addHeaderField(Qor_HttpRequest::UserAgent, value);
    }
    Qor_WString getUserAgent() const { return getHeaderField(Qor_HttpRequest::UserAgent); }

    Qor_WString protocolHeader() const { return Qor_WString(_useTls ? L"https://" : L"http://"); }

    // A request with this connection's handle and a copy of its fields, or null when
    // out of memory. The caller frees it.
    Qor_HttpRequest* createRequest();
    // A new result the caller frees, or null with the last error set.
    Qor_HttpRequestResult* performRequest(Qor_HttpRequest* request);
    // At most `attempts` transfers (at least one) until one gives a result.
    Qor_HttpRequestResult* performRequest_TryAgain(Qor_HttpRequest* request, uint32_t attempts);

    static uint32_t getCreatedConnectionCount();

    // Process-wide transfer settings. A CA file (PEM) replaces the system's certificate
    // store, for a deployment's own authority; empty restores the system store.
    static void setCertificateAuthorityFile(const std::string& path);
    static std::string getCertificateAuthorityFile();
    // Bounds a request that sets no time-out (or 0) of its own.
    static void setDefaultTimeOut(uint32_t milliseconds);
    static uint32_t getDefaultTimeOut();
    // A response body beyond this size ends the transfer with error 77.
    static void setMaximumResponseSize(uint64_t bytes);
    static uint64_t getMaximumResponseSize();

    static constexpr uint32_t DefaultTimeOut = 30000;
    static constexpr uint64_t DefaultMaximumResponseSize = 16u * 1024u * 1024u;

private:
    Qor_WString _hostUrl;
    uint16_t _port;
    Qor_HttpConnectionPlatform* _platform = nullptr;
    bool _useTls = false;
    Qor_HttpRequest::HeaderFields _defaultHeaderFields;
};
