/*
 * Gives a test a live TLS server: the constructor makes a CA, a server certificate and a signing
 * key with openssl, starts the Python script through NamespaceProcess and waits for its ready file
 * before it points the library at 127.0.0.1. From then on the object and the script talk through
 * files in the temporary folder: replies, key block and image are written here, the request log is
 * read back. A step that fails ends the constructor early with isRunning() false, so tests have to
 * look at that first. The destructor stops the process and resets the library's settings.
 */
#include "support/ProductionServer/ProductionServer.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "Http/Qor_HttpConnection.h"

namespace {
bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}
}  // namespace

ProductionServer::ProductionServer(const std::string& scriptFolder,
                                   const std::string& namespaceName, const std::string& login,
                                   const std::string& password, const std::string& signingKeyFile)
    : _signingKeyFile(signingKeyFile) {
    const std::string d = _dir.path() + "/";
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    std::ofstream(d + "ext.cnf") << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
    // The order matters, as each command reads what earlier ones wrote: the CA signs the server's
    // request, and the public key comes from the signing key. The chain stops at the first
    // failure. A signing key file that already exists is kept.
    const bool made =
        run("openssl req -x509" + ec + " -keyout " + d + "ca.key -out " + d +
            "ca.pem -days 2 -subj '/CN=Production test CA' -addext "
            "basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign") &&
        run("openssl req" + ec + " -keyout " + d + "server.key -out " + d +
            "server.csr -subj /CN=127.0.0.1") &&
        run("openssl x509 -req -in " + d + "server.csr -CA " + d + "ca.pem -CAkey " + d +
            "ca.key -CAcreateserial -out " + d + "server.pem -days 2 -extfile " + d + "ext.cnf") &&
        (std::ifstream(signingKeyFile).good() ||
         run("openssl ecparam -name prime256v1 -genkey -noout -out " + signingKeyFile)) &&
        run("openssl ec -in " + signingKeyFile +
            " -pubout -conv_form compressed -outform DER -out " + d + "signing.der");
    if (!made) return;
    const Qor_ToolRunner::Bytes der = Qor_ToolRunner::readFile(d + "signing.der");
    if (der.size() < 33) return;
    // The DER form ends with the compressed point, one prefix byte and 32 bytes of x, so the last
    // 33 bytes are the key and the header needs no parsing.
    _signingPublic.assign(der.end() - 33, der.end());
    // Written before the process starts, so that the files named on its command line exist from
    // its first moment.
    setReplies(nlohmann::json::object());
    setFirmware({}, {});
    const std::string script = scriptFolder + "/production_server.py";
    _process = std::make_unique<NamespaceProcess>(
        namespaceName, std::vector<std::string>{"python3",       script,
                                                "--cert",        d + "server.pem",
                                                "--key",         d + "server.key",
                                                "--log",         d + "requests.log",
                                                "--mode",        d + "replies.json",
                                                "--login",       login,
                                                "--password",    password,
                                                "--signing-key", signingKeyFile,
                                                "--key-block",   d + "keyblock",
                                                "--image",       d + "image",
                                                "--ready",       d + "ready"},
        120);
    // Waits at most 400 × 25 ms, about 10 seconds, and leaves as soon as the ready file can be
    // opened.
    for (int i = 0; i < 400 && !_running; ++i) {
        _running = std::ifstream(d + "ready").good();
        if (!_running) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (!_running) return;
    Qor_HttpConnection::setCertificateAuthorityFile(d + "ca.pem");
    setenv("VERBANE_GROUP_DOMAIN", "127.0.0.1", 1);
    unsetenv("VERBANE_GROUP_PORT");
}

ProductionServer::~ProductionServer() {
    // Null when the constructor returned before the launch; the settings below are reset in that
    // case too.
    if (_process) _process->stop(SIGTERM);
    Qor_HttpConnection::setCertificateAuthorityFile("");
    unsetenv("VERBANE_GROUP_DOMAIN");
    unsetenv("VERBANE_GROUP_PORT");
}

void ProductionServer::setReplies(const nlohmann::json& replies) const {
    std::ofstream(_dir.file("replies.json"), std::ios::trunc) << replies.dump();
}

void ProductionServer::setFirmware(const Qor_ToolRunner::Bytes& keyBlock,
                                   const Qor_ToolRunner::Bytes& image) const {
    Qor_ToolRunner::writeFile(_dir.file("keyblock"), keyBlock);
    Qor_ToolRunner::writeFile(_dir.file("image"), image);
}

// Expects one JSON value per line, oldest first. A log that does not exist yet gives an empty
// list; a line that is not valid JSON makes parse throw.
std::vector<nlohmann::json> ProductionServer::requests() const {
    std::vector<nlohmann::json> entries;
    std::ifstream in(_dir.file("requests.log"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) entries.push_back(nlohmann::json::parse(line));
    return entries;
}

void ProductionServer::clearRequests() const {
    std::ofstream(_dir.file("requests.log"), std::ios::trunc);
}

std::vector<std::pair<std::string, std::string>> ProductionServer::fields(
    const nlohmann::json& request) {
    // A vector of pairs rather than a map keeps the order of the fields and any repeated name.
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& pair : request["fields"])
        pairs.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    return pairs;
}
