#!/usr/bin/env python3
"""A stand-in for the cloud account service, on 127.0.0.1 over TLS.

Every request is logged as one JSON line (method, path, query and form as
urllib.parse.parse_qs reads them, headers, JSON body). The file named by
--mode holds the answer mode of the next requests: "" (normal), "slow",
"late" (answered as normally, a second later), "drop", "garbage", "401", "409", "expire" (every access token inactive),
"at-only" (a refresh answer without a refresh token), "no-user" (a check answered active
without the user's record), "503" (the service is
unavailable), "trickle" (an answer of 60 bytes sent one a second), "errors" (a file answer
with errors and data), "latin1" (content as ISO-8859-1), "redirect-other"
(files answer with a redirect to --other), "huge" (content of 65 MiB), and for a
listing only "list-no-data" ({"errors": []}), "list-null-data" and "list-object-data"
("data" null or an object in place of the array) and "list-empty" (no records); for an upload
only "upload-unkept" (answered as stored, then forgotten) and "upload-as <uid> <date>"
(answered with that file's uid and the date, nothing stored); for an update only "lost-update"
(applied, then the connection closed without an answer); and "big": any listing answers
100,000 records (about 20 MB) and any content 32 MiB of UTF-8 text, signed in or not.
Answers out of shape, to any request: "stall-body" (headers, then silence), "short-body" (less
than its Content-Length), "chunked-cut" (no last chunk), "deflate" (a deflated 128 MiB),
"redirect-loop", "redirect-http", "429" (Retry-After), "html", "empty" and "deep" (200,000
nested arrays).
"""
import argparse, base64, hashlib, http.server, json, os, ssl, threading, time, urllib.parse, zlib

parser = argparse.ArgumentParser()
parser.add_argument("--cert", required=True)
parser.add_argument("--key", required=True)
parser.add_argument("--port-file", required=True)
parser.add_argument("--log", required=True)
parser.add_argument("--mode", required=True)
parser.add_argument("--other", default="")
args = parser.parse_args()

lock = threading.Lock()
state = {"tokens": {}, "refresh": {}, "challenges": {}, "files": {}, "serial": 0}


big = {}


def big_listing(host, port):
    if "list" not in big:
        records = [{"uid": "file-%06d" % i, "name": "Project %d é" % i, "type": {"typeName": "tessaro_project"},
                    "updatedDate": "2026-12-27 08:00:00 +0000", "size": 4096 + i,
                    "publicUrl": "https://%s:%d/content/file-%06d" % (host, port, i)} for i in range(100000)]
        big["list"] = json.dumps({"errors": [], "data": records}).encode()
    return big["list"]


def big_content():
    if "content" not in big:
        line = "<FIXTURE NAME=\"Par é\" POSX=\"0.25\"/>\n".encode()
        size = 32 * 2**20
        whole = line * (size // len(line))
        big["content"] = whole + b"\n" * (size - len(whole))
    return big["content"]


def mode():
    try:
        with open(args.mode) as f:
            return f.read().strip()
    except OSError:
        return ""


def next_id(prefix):
    state["serial"] += 1
    return "%s-%d-%s" % (prefix, state["serial"], os.urandom(4).hex())


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    lose_answer = False

    def log_message(self, *a):
        pass

    def answer(self, status, body, content_type="application/json", extra=None):
        if self.lose_answer:
            self.close_connection = True
            self.connection.shutdown(2)
            return
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        try:
            self.wfile.write(data)
        except (ConnectionError, ssl.SSLError):
            self.close_connection = True  # the client gave up, as it may

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        url = urllib.parse.urlsplit(self.path)
        entry = {"method": self.command, "path": url.path, "rawQuery": url.query,
                 "query": urllib.parse.parse_qs(url.query, keep_blank_values=True),
                 "headers": {k.lower(): v for k, v in self.headers.items()}}
        ctype = self.headers.get("Content-Type", "")
        if ctype.startswith("application/x-www-form-urlencoded"):
            entry["form"] = urllib.parse.parse_qs(raw.decode(), keep_blank_values=True, strict_parsing=False)
        elif raw:
            try:
                entry["json"] = json.loads(raw)
            except ValueError:
                entry["body"] = raw.decode(errors="replace")
        with lock:
            with open(args.log, "a") as log:
                log.write(json.dumps(entry) + "\n")
        m = mode()
        self.lose_answer = m == "lost-update" and self.command == "PUT"
        if m == "late":
            time.sleep(1)
        if m == "slow":
            time.sleep(8)
            return self.answer(200, {"errors": [], "data": {}})
        if m == "drop":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if m == "garbage":
            return self.answer(200, b"{\"data\": [1, 2", "application/json")
        if m == "503":
            return self.answer(503, {"errors": ["unavailable"]})
        if m == "trickle":
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", "60")
            self.end_headers()
            try:
                for _ in range(60):
                    self.wfile.write(b" ")
                    self.wfile.flush()
                    time.sleep(1)
            except (ConnectionError, ssl.SSLError, OSError):
                pass
            self.close_connection = True
            return
        if m in misbehaviours:
            return misbehaviours[m](self)
        if m == "401":
            return self.answer(401, {"errors": ["unauthorized"]})
        if m == "409":
            return self.answer(409, {"errors": ["conflict"], "data": {"uid": "x", "updatedDate": "d"}})
        with lock:
            return self.route(url, entry, m)

    def issue_tokens(self, with_refresh=True):
        at, rt = next_id("at"), next_id("rt")
        state["tokens"][at] = True
        if with_refresh:
            state["refresh"][rt] = True
        data = {"at": at}
        if with_refresh:
            data["rt"] = rt
        return {"errors": [], "data": data}

    def authorized(self, entry):
        auth = entry["headers"].get("authorization", "")
        return auth.startswith("Bearer ") and state["tokens"].get(auth[7:], False)

    def route(self, url, entry, m):
        path = url.path
        form = {k: v[0] for k, v in entry.get("form", {}).items()}
        if path == "/oauth2/authorize/":
            q = {k: v[0] for k, v in entry["query"].items()}
            code = next_id("code")
            state["challenges"][code] = (q.get("code_challenge", ""), q.get("code_challenge_method", ""))
            target = q.get("redirect_uri", "") + "?code=" + code + "&state=" + urllib.parse.quote(q.get("state", ""))
            return self.answer(302, b"", "text/html", {"Location": target})
        if path == "/oauth2/token/":
            challenge, method = state["challenges"].pop(form.get("code", ""), ("", ""))
            verifier = form.get("code_verifier", "").encode()
            expected = base64.urlsafe_b64encode(hashlib.sha256(verifier).digest()).rstrip(b"=").decode()
            if method != "S256" or not challenge or challenge != expected:
                return self.answer(400, {"errors": ["invalid_grant"]})
            return self.answer(200, self.issue_tokens())
        if path == "/oauth2/token/refresh/":
            rt = form.get("refresh_token", "")
            if not state["refresh"].pop(rt, False):
                return self.answer(401, {"errors": ["invalid_grant"]})
            return self.answer(200, self.issue_tokens(m != "at-only"))
        if path == "/oauth2/token/introspect/":
            token = form.get("token", "")
            if m == "expire" or not state["tokens"].get(token, False):
                return self.answer(200, {"errors": ["inactive"], "data": {"active": 0}})
            if m == "no-user":
                return self.answer(200, {"errors": [], "data": {"active": 1}})
            return self.answer(200, {"errors": [], "data": {"active": 1, "user_uid": "u-1", "user_firstname": "Ada",
                                                             "user_lastname": "Lovelace", "user_email": "ada@example.invalid"}})
        if path == "/oauth2/token/signout/":
            return self.answer(200, b"bye", "text/plain")
        if path.startswith("/content/") and m == "big":
            return self.answer(200, big_content(), "text/plain; charset=utf-8")
        if path == "/V2/CFS/Files/" and self.command == "GET" and m == "big":
            return self.answer(200, big_listing(*self.server.server_address[:2]))
        if path.startswith("/content/"):
            record = state["files"].get(path[len("/content/"):])
            if not record:
                return self.answer(404, b"none", "text/plain")
            if m == "huge":
                return self.answer(200, b"a" * (65 * 2**20), "text/plain")
            if m == "latin1":
                return self.answer(200, record["content"].decode("utf-8").encode("latin-1"), "text/plain; charset=ISO-8859-1")
            return self.answer(200, record["content"], "text/plain; charset=utf-8")
        if path.startswith("/V2/CFS/Files/"):
            if m == "redirect-other":
                return self.answer(302, b"", "text/html", {"Location": args.other + path})
            if not self.authorized(entry):
                return self.answer(401, {"errors": ["unauthorized"]})
            uid = urllib.parse.unquote(path[len("/V2/CFS/Files/"):])
            body = entry.get("json", {})
            errors = []
            if m == "errors":  # reported errors beside a well-formed record, nothing changed
                listing = self.command == "GET" and not uid
                return self.answer(200, {"errors": ["stale"], "data": [] if listing else
                                         {"uid": "x", "updatedDate": "2026-12-27 10:00:00 +0000"}})
            if self.command == "POST" and not uid and m.startswith("upload-as "):
                _, other, date = m.split(" ", 2)
                answer = dict(self.public(other), updatedDate=date)
                return self.answer(200, {"errors": errors, "data": answer})
            if self.command == "POST" and not uid:
                content = base64.b64decode(body["data"], validate=True)
                uid = next_id("file")
                state["files"][uid] = {"uid": uid, "name": body["name"], "type": {"typeName": body["type"]},
                                       "updatedDate": "2026-12-27 08:00:00 +0000", "content": content}
                answer = self.public(uid)
                if m == "upload-unkept":
                    del state["files"][uid]
                return self.answer(200, {"errors": errors, "data": answer})
            listings = {"list-no-data": {"errors": []}, "list-null-data": {"errors": [], "data": None},
                        "list-object-data": {"errors": [], "data": {}}, "list-empty": {"errors": [], "data": []}}
            if self.command == "GET" and not uid and m in listings:
                return self.answer(200, listings[m])
            if self.command == "GET" and not uid:
                wanted = entry["query"].get("deepValue", [""])[0]
                files = [self.public(u) for u, r in state["files"].items() if r["type"]["typeName"] == wanted]
                return self.answer(200, {"errors": errors, "data": files})
            if uid not in state["files"]:
                return self.answer(404, {"errors": ["not found"]})
            if self.command == "GET":
                return self.answer(200, {"errors": errors, "data": self.public(uid)})
            if self.command == "PUT":
                record = state["files"][uid]
                record["name"] = body["name"]
                record["type"] = {"typeName": body["type"]}
                if "data" in body:
                    record["content"] = base64.b64decode(body["data"], validate=True)
                record["updatedDate"] = "2026-12-27 09:00:00 +0000"
                return self.answer(200, {"errors": errors, "data": self.public(uid)})
            if self.command == "DELETE":
                del state["files"][uid]
                return self.answer(200, {"errors": errors, "data": None})
        return self.answer(404, {"errors": ["no such path"]})

    def public(self, uid):
        r = state["files"][uid]
        host, port = self.server.server_address[:2]
        return {"uid": uid, "name": r["name"], "type": r["type"], "updatedDate": r["updatedDate"],
                "publicUrl": "https://%s:%d/content/%s" % (host, port, uid)}

    # Each path answered is noted once its answer has gone, so that a test can wait for it.
    def handle_noted(self):
        self.handle_any()
        with lock:
            with open(os.path.join(os.path.dirname(args.log), "answered"), "a") as noted:
                noted.write(urllib.parse.urlsplit(self.path).path + "\n")

    do_GET = do_POST = do_PUT = do_DELETE = handle_noted

    # The head and parts as they are, a pause after each part; `cut` ends the TLS session cleanly
    # there, so the client sees the body end rather than a broken connection.
    def send_raw(self, head, parts, pause=0, cut=False):
        self.close_connection = True
        try:
            self.wfile.write(head)
            for part in parts:
                self.wfile.write(part)
                self.wfile.flush()
                time.sleep(pause)
            if cut:
                self.connection.unwrap()
        except (ConnectionError, ssl.SSLError, OSError):
            pass


def stall_body(h):  # headers, then nothing for 20 s
    h.send_raw(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n", [b"{"], 20)


def short_body(h):  # a Content-Length longer than the body
    h.send_raw(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n",
               [b'{"errors": [], "data": []}'], cut=True)


def chunked_cut(h):  # a chunked body that ends without its last chunk
    h.send_raw(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n",
               [b"1a\r\n{\"errors\": [], \"data\": []}\r\n"], cut=True)


def deflated(h):  # 128 MiB of zeros, deflated to about 128 KiB
    if "bomb" not in big:
        big["bomb"] = zlib.compress(b"\0" * 2**27, 9)
    data = big["bomb"]
    h.answer(200, data, "text/plain; charset=utf-8", {"Content-Encoding": "deflate"})


def redirect_to(where):
    return lambda h: h.answer(302, b"", "text/html", {"Location": where(h)})


def here(h):
    return "https://127.0.0.1:%d%s" % (h.server.server_address[1], h.path)


misbehaviours = {
    "stall-body": stall_body, "short-body": short_body, "chunked-cut": chunked_cut,
    "deflate": deflated,
    "redirect-loop": redirect_to(here),
    "redirect-http": redirect_to(lambda h: "http" + here(h)[5:]),
    "429": lambda h: h.answer(429, b"", "text/plain", {"Retry-After": "3600"}),
    "html": lambda h: h.answer(200, b"<html><body>Maintenance</body></html>", "text/html"),
    "empty": lambda h: h.answer(200, b"", "application/json"),
    "deep": lambda h: h.answer(200, b"[" * 200000 + b"]" * 200000),
}


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(args.cert, args.key)


class TlsServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    # The handshake runs in the connection's own thread: a client that connects and
    # stays silent (a browser's spare connection) holds up no other.
    def finish_request(self, request, client_address):
        request.settimeout(15)
        try:
            tls = context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        self.RequestHandlerClass(tls, client_address, self)


server = TlsServer(("127.0.0.1", 0), Handler)
with open(args.port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(args.port_file + ".tmp", args.port_file)
# Bounded: a server left behind by a crashed test ends by itself.
threading.Timer(600, lambda: os._exit(0)).start()
server.serve_forever()
