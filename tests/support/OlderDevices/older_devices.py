#!/usr/bin/env python3
"""Emulates the older network devices for the tests: discovery on UDP 2430 as
Drune1, Parvo7B and Drune3, Drune1 and Parvo7B status, and a Drune3 on TCP
2431 (version, salt, login checked with hmac, status, file chunks).

A Parvo7B answers its initialisation and every scene command or edit with its
24-byte status: the scene last commanded (zone x 50 + scene) with the command
as its state, the dimmer and speed as last edited (sent as given, even above
1000) and the colour of the last colour edit.

Faults (--fault): silence, split, merged, bad-id, chunk-dotdot, chunk-past.
For the Parvo7B status, split sends its first 16 bytes and then the other 8
as a second datagram, and merged sends the status and the one before it in
one datagram.
The login key prefix comes from --prefix-hex (the tests generate their own).
"""
import argparse
import hmac
import hashlib
import os
import socket
import struct
import threading
import time

DRUNE1, PARVO, DRUNE3 = b"Drune_U1", b"Parvo_7B", b"Drune_3A"


def text(value, width=10):
    data = value.encode()[:width]
    return data + bytes(width - len(data))


def discovery_reply(kind, args):
    ident = b"Drune_X1" if args.fault == "bad-id" else kind
    if kind == DRUNE1:
        d = bytearray(34)
        d[0:8] = ident
        d[8:10] = struct.pack("<H", 1)
        d[10:20] = text(args.name)
        d[20:30] = text(args.password)
        d[32:34] = struct.pack("<H", args.serial & 0xFFFF)
        return bytes(d)
    d = bytearray(58 if kind == DRUNE3 else 44)
    d[0:8] = ident
    d[8:10] = struct.pack("<H", args.opcode if kind == DRUNE3 else 201)
    d[10:20] = text(args.name)
    if kind == PARVO:
        d[20:30] = text(args.password)
        d[40:44] = struct.pack("<HH", 7, 9)
    d[30:32] = struct.pack("<H", args.firmware)
    d[36:40] = struct.pack("<I", args.serial)
    if kind == DRUNE3:
        d[56:58] = struct.pack("<H", 2431)
    return bytes(d)


class Parvo7BState:
    def __init__(self):
        self.index, self.state, self.dimmer, self.speed = 0, 0, 1000, 500
        self.blue, self.green, self.red, self.alpha = 0, 0, 0, 0x7F
        self.last = None

    def apply(self, data):
        if len(data) < 16:
            return
        scene, zone, command = struct.unpack("<HHH", data[10:16])
        values = data[16:]
        if command == 5 and len(values) >= 2:
            self.dimmer = struct.unpack("<H", values[:2])[0]
        elif command == 6 and len(values) >= 2:
            self.speed = struct.unpack("<H", values[:2])[0]
        elif command == 7 and len(values) >= 3:
            self.blue, self.green, self.red = values[0], values[1], values[2]
        else:
            self.index, self.state = zone * 50 + scene, command

    def status(self, ident):
        d = bytearray(24)
        d[0:8] = ident
        d[8:10] = struct.pack("<H", 109)
        d[10:12] = struct.pack("<H", self.index & 0xFFFF)
        d[13] = self.state & 0xFF
        d[14:18] = struct.pack("<HH", self.dimmer, self.speed)
        d[20:24] = bytes([self.blue, self.green, self.red, self.alpha])
        return bytes(d)

    def replies(self, fault):
        now = self.status(b"Parvo_X7" if fault == "bad-id" else PARVO)
        before, self.last = self.last or now, now
        if fault == "split":
            return [now[:16], now[16:]]
        if fault == "merged":
            return [now + before]
        return [now]


def udp_loop(args, log):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    s.bind(("0.0.0.0", 2430))
    parvo = Parvo7BState()
    while True:
        data, sender = s.recvfrom(2048)
        log.write("udp %s %s\n" % (sender[0], data.hex()))
        log.flush()
        if args.fault == "silence":
            continue
        if data == PARVO or (data[:8] == PARVO and data[8:10] == struct.pack("<H", 109)):
            parvo.apply(data)
            for reply in parvo.replies(args.fault):
                s.sendto(reply, sender)
            continue
        if len(data) < 10:
            continue
        kind, opcode = data[:8], struct.unpack("<H", data[8:10])[0]
        if opcode == 0 and kind in (DRUNE1, PARVO, DRUNE3) and kind in args.kinds:
            s.sendto(discovery_reply(kind, args), sender)
        elif kind == DRUNE1 and opcode in (101, 108):
            # status: mode = scene mask, state = zone mask and slider
            mode = data[10] if len(data) > 10 else 0
            state = (data[11] | (data[12] << 8)) if len(data) > 12 else 0
            s.sendto(DRUNE1 + struct.pack("<HHH", 2, mode, state), sender)


class Drune3Session:
    def __init__(self, conn, args, log):
        self.conn, self.args, self.log = conn, args, log
        self.wide = args.firmware >= 200
        self.salt = os.urandom(32)
        self.stamp = 0

    def header(self, opcode):
        ident = b"Drune_X3" if self.args.fault == "bad-id" else DRUNE3
        return ident + (struct.pack("<H", opcode) if self.wide else bytes([opcode]))

    def send(self, replies):
        data = b"".join(replies)
        if self.args.fault == "split":
            for i in range(0, len(data), 5):
                self.conn.sendall(data[i:i + 5])
                time.sleep(0.002)
        else:
            self.conn.sendall(data)

    def status(self):
        body = bytearray(45)
        body[0:2] = struct.pack("<H", 3)
        body[2:14] = text("Deck", 12)
        body[14] = 1
        body[15:27] = text("Main", 12)
        return self.header(35) + bytes([4]) + bytes(body) + bytes(9)

    def chunk(self, path, data, more, claimed=None):
        field = path.encode()[:32]
        field += bytes(32 - len(field))
        length = len(data) if claimed is None else claimed
        if self.wide:
            return self.header(32) + field + bytes([more, 0]) + struct.pack("<H", length) + bytes(2) + data
        return self.header(32) + field + bytes([more]) + struct.pack("<H", length) + data

    def handle(self, request):
        opcode_size = 2 if len(request) > 9 and self.wide else 1
        opcode = request[8] if opcode_size == 1 else struct.unpack("<H", request[8:10])[0]
        replies = []
        if opcode == 9:
            replies.append(self.header(9) + (b"" if self.wide else b"\0") + struct.pack("<I", 13))
            if self.args.fault == "merged":
                replies.append(self.status())
        elif opcode == 71:
            self.stamp = int(time.time() * 1000) + 17
            replies.append(self.header(71) + (b"" if self.wide else b"\0")
                           + struct.pack("<QI", self.stamp, 0) + self.salt)
        elif opcode == 72:
            key = bytes.fromhex(self.args.prefix_hex) + self.args.password.encode()
            ok = (len(request) == 114 and request[18:24] == b"remote"
                  and struct.unpack("<Q", request[10:18])[0] == self.stamp
                  and request[50:82] == self.salt
                  and hmac.compare_digest(hmac.new(key, request[:82], hashlib.sha256).digest(),
                                          request[82:114]))
            self.log.write("login %s\n" % ("ok" if ok else "refused"))
            self.log.flush()
            replies.append(self.header(72) + (b"" if self.wide else b"\0")
                           + struct.pack("<QI", self.stamp, 0 if ok else 10))
        elif opcode == 31:
            offset = 9 + (opcode_size - 1)
            path = request[offset:offset + 32].split(b"\0")[0].decode()
            mode = request[offset + 32]
            # Both forms carry 00 00 02 00 00 behind the read mode; a controller answers
            # nothing else.
            if request[offset + 33:offset + 38] != bytes([0, 0, 2, 0, 0]):
                self.log.write("file-request refused\n")
                self.log.flush()
                return True
            files = self.args.files
            content = open(os.path.join(files, os.path.basename(path)), "rb").read() \
                if files and os.path.exists(os.path.join(files, os.path.basename(path))) else b""
            if self.args.fault == "chunk-dotdot":
                replies.append(self.chunk("../x", b"evil", 0))
            elif self.args.fault == "chunk-past":
                replies.append(self.chunk(path, content[:20], 0, claimed=400))
            else:
                # First request sends chunk 0; each next one the following.
                self.sent = 0 if mode == 0 else getattr(self, "sent", 0) + 512
                # Data chunks carry the more flag 1; an empty one with 0 ends the file.
                part = content[self.sent:self.sent + 512]
                replies.append(self.chunk(path, part, 1 if part else 0))
        elif opcode == 60:
            return False
        if replies and self.args.fault != "silence":
            self.send(replies)
        return True


def request_length(buffer, wide):
    if len(buffer) < 9 + wide:
        return 0
    opcode = buffer[8] if not wide else struct.unpack("<H", buffer[8:10])[0]
    lengths = {9: 14, 71: 18, 72: 114, 60: 10, 31: 559 + wide, 101: 12 + 2 * wide, 109: 24}
    need = lengths.get(opcode, len(buffer))
    return need if len(buffer) >= need else 0


def tcp_loop(args, log):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("0.0.0.0", 2431))
    server.listen(4)
    while True:
        conn, _ = server.accept()
        session = Drune3Session(conn, args, log)
        with conn:
            try:
                serve(conn, session, log)
            except OSError:
                pass
        log.write("closed\n")
        log.flush()


def serve(conn, session, log):
    buffer = b""
    while True:
        data = conn.recv(4096)
        if not data:
            return
        buffer += data
        while True:
            n = request_length(buffer, 1 if session.wide else 0)
            if n == 0:
                break
            request, buffer = buffer[:n], buffer[n:]
            log.write("tcp %s\n" % request.hex())
            log.flush()
            if not session.handle(request):
                return


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kinds", default="Drune_U1,Parvo_7B,Drune_3A")
    p.add_argument("--name", default="Hall")
    p.add_argument("--password", default="")
    p.add_argument("--serial", type=int, default=4242)
    p.add_argument("--firmware", type=int, default=123)
    p.add_argument("--opcode", type=int, default=201)
    p.add_argument("--prefix-hex", default="")
    p.add_argument("--files", default="")
    p.add_argument("--fault", default="")
    p.add_argument("--log", required=True)
    p.add_argument("--lifetime", type=float, default=60)
    args = p.parse_args()
    args.kinds = [k.encode() for k in args.kinds.split(",")]
    log = open(args.log, "a")
    for loop in (udp_loop, tcp_loop):
        threading.Thread(target=loop, args=(args, log), daemon=True).start()
    log.write("ready\n")
    log.flush()
    time.sleep(args.lifetime)


if __name__ == "__main__":
    main()
