#include "support/Http/TlsTestServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "support/ToolRun.h"

namespace {

const char* const Script = R"(import http.server, ssl, sys, threading
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_GET(self):
        body = b"secure"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
threading.Timer(60, server.shutdown).start()
server.serve_forever(poll_interval=0.05)
)";

}  // namespace

TlsTestServer::TlsTestServer(const std::string& dir, const std::string& certificate,
                             const std::string& key) {
    const std::string script = dir + "/tls_server.py";
    std::ofstream(script) << Script;
    int output[2];
    if (pipe(output) != 0) return;
    _pid = fork();
    if (_pid == 0) {
        dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        execlp("python3", "python3", script.c_str(), certificate.c_str(), key.c_str(), nullptr);
        _exit(127);
    }
    ::close(output[1]);
    std::string line;
    char c = 0;
    pollfd entry{output[0], POLLIN, 0};
    while (_pid > 0 && poll(&entry, 1, 10000) > 0 && read(output[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(output[0]);
    const long port = std::strtol(line.c_str(), nullptr, 10);
    if (port > 0 && port < 65536) _port = static_cast<uint16_t>(port);
}

TlsTestServer::~TlsTestServer() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
}

bool TlsTestServer::makeCertificate(const std::string& dir, const std::string& names,
                                    std::string& certificate, std::string& key) {
    if (!toolAvailable("openssl")) return false;
    certificate = dir + "/certificate.pem";
    key = dir + "/key.pem";
    bool ok = false;
    runTool(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=loopback-test -addext subjectAltName=" +
            names + " -keyout " + key + " -out " + certificate + " 2>&1",
        &ok);
    return ok;
}
