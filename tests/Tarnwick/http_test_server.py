#!/usr/bin/env python3
"""A loopback HTTP(S) server for the fixture-framework tests.

Usage: http_test_server.py FOLDER [CERT KEY]
Prints its port on the first line, then serves until it is terminated:
  /hops?n=N          N redirects down to /hops?n=0, which answers "arrived"
  /redirect?to=URL   one redirect to URL
  /silent            accepts the request and never answers (at most 60 s)
  /                  as /root
  /NAME              the bytes of FOLDER/NAME, with the status in FOLDER/NAME.status
                     when that file exists (200 otherwise), after the milliseconds
                     in FOLDER/NAME.delay when that exists; 404 when NAME is missing
Every request is counted in FOLDER/requests.log, one line each.
"""
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse

FOLDER = sys.argv[1]
LOG_LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with LOG_LOCK:
            with open(os.path.join(FOLDER, "requests.log"), "a") as log:
                log.write(self.path + "\n")
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path == "/hops":
            n = int(query["n"][0])
            if n > 0:
                self.reply(302, b"", [("Location", "/hops?n=%d" % (n - 1))])
            else:
                self.reply(200, b"arrived")
        elif url.path == "/redirect":
            self.reply(302, b"moved", [("Location", query["to"][0])])
        elif url.path == "/silent":
            time.sleep(60)
        else:
            name = "root" if url.path == "/" else os.path.basename(url.path)
            path = os.path.join(FOLDER, name)
            if not name or not os.path.isfile(path):
                self.reply(404, b"missing")
                return
            status = 200
            if os.path.isfile(path + ".status"):
                with open(path + ".status") as f:
                    status = int(f.read().strip())
            if os.path.isfile(path + ".delay"):
                with open(path + ".delay") as f:
                    time.sleep(int(f.read().strip()) / 1000.0)
            with open(path, "rb") as f:
                body = f.read()
            self.reply(status, body, [("Content-Type", "application/json")])


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
if len(sys.argv) > 3:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
