#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/Network/NamespaceProcess.h"
#include "support/Qor_ToolRunner.h"

// The tests' production server (production_server.py beside this file) on
// 127.0.0.1:443 inside the test's network namespace, over TLS with a certificate of
// a CA made with openssl, and signing tokens with a P-256 key of its own. The library
// is pointed at it (host, CA file) for the object's life.
class ProductionServer {
public:
    // The folder holds production_server.py (tests pass QOR_SOURCE_DIR's). The signing
    // key is made in signingKeyFile unless that file exists, so that servers of one
    // process can share the key the library loads once.
    ProductionServer(const std::string& scriptFolder, const std::string& namespaceName,
                     const std::string& login, const std::string& password,
                     const std::string& signingKeyFile);
    ~ProductionServer();
    ProductionServer(const ProductionServer&) = delete;
    ProductionServer& operator=(const ProductionServer&) = delete;

    bool isRunning() const { return _running; }
    // The signing key's public half, compressed (33 bytes), and its PEM file.
    const Qor_ToolRunner::Bytes& signingPublicKey() const { return _signingPublic; }
    const std::string& signingKeyFile() const { return _signingKeyFile; }
    // Fixed replies by action name: {"Qor_login": [200, "0"]}; {} for the normal ones.
    void setReplies(const nlohmann::json& replies) const;
    // The firmware its tokens carry.
    void setFirmware(const Qor_ToolRunner::Bytes& keyBlock,
                     const Qor_ToolRunner::Bytes& image) const;
    std::vector<nlohmann::json> requests() const;
    void clearRequests() const;
    // The request's form fields in order, as [name, value] pairs.
    static std::vector<std::pair<std::string, std::string>> fields(const nlohmann::json& request);

private:
    Qor_ToolRunner::TempDir _dir;
    std::unique_ptr<NamespaceProcess> _process;
    std::string _signingKeyFile;
    Qor_ToolRunner::Bytes _signingPublic;
    bool _running = false;
};
