#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// An HTTPS server on 127.0.0.1 run by python3's ssl module with a certificate the test
// made: every GET is answered 200 with the body "secure". It ends after 60 s at the
// latest, and with the object.
class TlsTestServer {
public:
    // Writes its script into dir.
    TlsTestServer(const std::string& dir, const std::string& certificate, const std::string& key);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    bool isRunning() const { return _port != 0; }
    uint16_t port() const { return _port; }

    // A self-signed certificate (P-256) for these subject alternative names, e.g.
    // "DNS:localhost,IP:127.0.0.1"; false when openssl is missing or fails.
    static bool makeCertificate(const std::string& dir, const std::string& names,
                                std::string& certificate, std::string& key);

private:
    pid_t _pid = -1;
    uint16_t _port = 0;
};
