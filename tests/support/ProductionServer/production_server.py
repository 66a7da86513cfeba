#!/usr/bin/env python3
"""A stand-in for the production server: form posts to /index.php over TLS.

Every request is logged as one JSON line: its path, content type and the form fields in
their order as urllib.parse.parse_qsl reads them. The JSON file named by --mode may give
an action a fixed reply ({"action": [status, body]}); otherwise the server answers as
below. The operator is --login with --password; tokens carry the firmware of the files
--key-block and --image and are signed with the P-256 key --signing-key."""
import argparse, hashlib, http.server, json, os, ssl, sys, threading, time, urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import production_token  # noqa: E402

parser = argparse.ArgumentParser()
for name in ("cert", "key", "log", "mode", "login", "password", "signing-key", "key-block",
             "image", "ready"):
    parser.add_argument("--" + name, required=True)
parser.add_argument("--port", type=int, default=443)
args = parser.parse_args()

lock = threading.Lock()
state = {"logged": False}
signing_key = production_token.load_key(args.signing_key)


def fixed_reply(action):
    try:
        with open(args.mode) as f:
            replies = json.load(f)
    except (OSError, ValueError):
        return None
    return replies.get(action)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def answer_action(fields):
    action = fields.get("action", "")
    fixed = fixed_reply(action)
    if fixed is not None:
        if action == "Qor_login":
            state["logged"] = str(fixed[1]).lstrip("-").isdigit() and int(fixed[1]) >= 1
        return fixed[0], fixed[1]
    if action == "Qor_login":
        parts = fields.get("LOGIN", "").split("|")
        if len(parts) < 3 or fields.get("name") != "QorPROD":
            return 200, "0"
        login, password = parts[0], "|".join(parts[1:-1])
        state["logged"] = login.lower() == args.login.lower() and password == args.password
        return 200, "2" if state["logged"] else "-3"
    if action == "Qor_logout":
        state["logged"] = False
        return 200, "OK"
    if not state["logged"]:
        return 200, "ERROR:54:Not logged in"
    if action == "Qor_isSessionExist":
        return 200, "SUCCESS"
    if action == "Qor_getProductionFirmware":
        uids = json.loads(fields["UIDSJSON"])
        words = bytes.fromhex(uids["NXPUID"].replace("-", ""))
        uid = b"".join(words[i:i + 4][::-1] for i in range(0, 16, 4))
        token = production_token.make(
            signing_key, int(fields["serial"]), int(time.time()) + 3600, uid, args.login.lower(),
            hashlib.sha256(args.password.encode()).hexdigest(), fields["machineUid"],
            read(args.key_block), read(args.image))
        return 200, "SUCCESS:" + token
    if action == "Qor_logProduction":
        return 200, "OK"
    return 200, "ERROR:28:Unknown action"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length).decode("utf-8", errors="replace")
        pairs = urllib.parse.parse_qsl(raw, keep_blank_values=True)
        fields = dict(pairs)
        entry = {"path": self.path, "type": self.headers.get("Content-Type", ""),
                 "cacheControl": self.headers.get("Cache-Control", ""), "fields": pairs}
        with lock:
            with open(args.log, "a") as log:
                log.write(json.dumps(entry) + "\n")
            status, body = answer_action(fields)
        data = body.encode("utf-8") if isinstance(body, str) else bytes(body)
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(args.cert, args.key)
server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(args.ready, "w") as f:
    f.write("ready\n")
server.serve_forever()
