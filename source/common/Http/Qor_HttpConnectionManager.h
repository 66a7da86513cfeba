#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_ReadWriteLock.h"
#include "Runtime/Qor_WString.h"

class Qor_HttpConnection;

// The process-wide source of HTTP connections: one per host text and port, shared by
// every caller and owned here. It also tells where the maker's two web services are.
class Qor_HttpConnectionManager : public Qor_Object, public Qor_ReadWriteLock {
public:
    struct ConnectionDescription {
        Qor_WString host;
        uint32_t port;
        bool operator<(const ConnectionDescription& other) const;
    };

    // The hosts are deployment settings: no host is built in, the environment names them.
    static constexpr const wchar_t* DefaultQorVerbaneGroupDomain = L"";
    static constexpr const wchar_t* DefaultVorncoreDomain = L"";
    static constexpr uint16_t DefaultPort = 443;
    static constexpr uint16_t TlsPort = 443;

    static Qor_HttpConnectionManager* getInstance();

    Qor_HttpConnectionManager();
    Qor_HttpConnectionManager(const Qor_HttpConnectionManager&) = delete;
    Qor_HttpConnectionManager& operator=(const Qor_HttpConnectionManager&) = delete;
    ~Qor_HttpConnectionManager() override;

    // The library's user agent; applies to connections made afterwards.
    static void setDefaultUserAgent(const Qor_WString& userAgent);
    static Qor_WString getDefaultUserAgent();

    // Read from the environment at every call.
    static Qor_WString getQorVerbaneGroupDomain();
    static uint16_t getQorVerbaneGroupPort();
    static Qor_WString getVorncoreDomain();
    static uint16_t getVorncorePort();
    // The public services that tell the address this machine is seen under: a plain-text
    // echo ("QOR_ADDRESS_ECHO_HOST"/"QOR_ADDRESS_ECHO_PORT") and an HTML check page
    // ("QOR_ADDRESS_CHECK_HOST"/"QOR_ADDRESS_CHECK_PORT"); no host by default, port 80.
    static Qor_WString getAddressEchoDomain();
    static uint16_t getAddressEchoPort();
    static Qor_WString getAddressCheckDomain();
    static uint16_t getAddressCheckPort();
    static constexpr uint16_t DefaultAddressServicePort = 80;

    // The manager's connection (TLS exactly on port 443), or null with the last error:
    // 28 for an empty host, 38 for an Internet host in offline mode, 11 out of memory.
    Qor_HttpConnection* getConnection(const Qor_WString& host, uint16_t port, bool defaultFields);
    void closeAllConnections();

private:
    std::map<ConnectionDescription, Qor_HttpConnection*> _connections;
};
