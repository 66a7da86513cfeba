#!/ usr / bin / env python3
"""A loopback HTTP server for the internet-probe tests.

probe_server.py STATUS [LOCATION]: answers every GET with STATUS (and a Location header
when given) and a short body, prints its port once bound, then one line "GET <path>" per
request it serves, flushed at once. Ends when its standard input closes."""
import http.server
import sys
import threading


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        print("GET " + self.path, flush=True)
        body = b"not for the probe\n" * 64
        self.send_response(int(sys.argv[1]))
        if len(sys.argv) > 2:
            self.send_header("Location", sys.argv[2])
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
server.shutdown()
