#!/usr/bin/env python3
"""Decoder of the computed-show binary image (layouts 2 and 3), written from its byte
tables. Every offset the image stores is followed and checked against the bytes.

Usage: csa_decode.py FILE little|big  -> one JSON summary; exit 1 on the first mismatch.
The byte order names the device's order for layout 2 (layout 3 is always little endian).
"""
import json
import struct
import sys


class Bad(Exception):
    pass


def need(cond, what):
    if not cond:
        raise Bad(what)


class Reader:
    def __init__(self, data, big):
        self.b = data
        self.e = ">" if big else "<"

    def u8(self, o):
        need(o + 1 <= len(self.b), "u8 past end at %d" % o)
        return self.b[o]

    def u16(self, o, e=None):
        need(o + 2 <= len(self.b), "u16 past end at %d" % o)
        return struct.unpack_from((e or self.e) + "H", self.b, o)[0]

    def u24le(self, o):
        need(o + 3 <= len(self.b), "u24 past end at %d" % o)
        return self.b[o] | self.b[o + 1] << 8 | self.b[o + 2] << 16

    def u32le(self, o):
        need(o + 4 <= len(self.b), "u32 past end at %d" % o)
        return struct.unpack_from("<I", self.b, o)[0]


def scene(r, o, layout, channels, e):
    count = r.u16(o, e)
    need(count >= 1, "scene at %d has no step" % o)
    loop, flags, nxt = r.u8(o + 2), r.u8(o + 3), r.u16(o + 4, e)
    if layout == 2:
        nxt = (nxt + 1) % 65536
    p = o + 6
    steps = []
    for _ in range(count):
        if layout == 2:
            fade, wait = r.u16(p, e) * 40, r.u16(p + 2, e) * 40
            p += 4
        else:
            fade, wait = r.u24le(p), r.u24le(p + 3)
            p += 6
        need(p + channels <= len(r.b), "step values past end at %d" % p)
        steps.append({"fade": fade, "wait": wait, "values": list(r.b[p:p + channels])})
        p += channels
    return {"offset": o, "loop": loop, "useNext": bool(flags & 1), "skipped": bool(flags & 2),
            "fadeTransition": bool(flags & 4), "next": nxt, "steps": steps}, p


def layout2(r):
    b = r.b
    need(r.u8(0) == 2 and r.u8(1) == 5, "layout 2 header")
    first = 2 * r.u8(2) + 1
    channels = (r.u8(3) + 1) * 2
    kib = r.u8(4)
    need(r.u8(5) == 0, "byte 5")
    scenes, ports, triggers, block = r.u16(6), r.u8(8), r.u8(9), r.u16(10)
    o = 12
    portList = [r.u16(o + 2 * i) for i in range(ports)]
    o += 2 * ports + block
    need(o + channels <= len(b), "channels past end")
    settings = list(b[o:o + channels])
    o += channels
    need(o % 2 == 0, "offset table at odd offset %d" % o)
    out = []
    end = o + 2 * scenes
    for i in range(scenes):
        start = 2 * r.u16(o + 2 * i)
        need(start >= end, "scene %d overlaps what comes before" % i)
        s, end = scene(r, start, 2, channels, r.e)
        end += end % 2
        out.append(s)
    need(end == len(b), "image is %d bytes, records end at %d" % (len(b), end))
    need(kib == max(1, len(b) // 1024), "KiB field %d for %d bytes" % (kib, len(b)))
    return {"layout": 2, "first": first, "channels": channels, "kib": kib, "ports": portList,
            "triggers": triggers, "settings": settings, "scenes": out}


def layout3(r):
    b = r.b
    need(r.u8(0) == 3 and r.u8(1) == 0, "layout 3 header")
    L = "<"
    channels, size, start = r.u16(2, L), r.u32le(4), r.u16(8, L)
    scenes, pairs, triggers = r.u16(10, L), r.u16(12, L), r.u16(14, L)
    block, blackout, fine = r.u32le(16), r.u32le(20), r.u16(24, L)
    need(r.u16(26, L) == 0, "reserved word")
    need(size == len(b), "size field %d for %d bytes" % (size, len(b)))
    o = 28
    portPairs = [[r.u16(o + 4 * i, L), r.u16(o + 4 * i + 2, L)] for i in range(pairs)]
    o += 4 * pairs + block
    o += -o % 4
    settings = [[r.u8(o + 2 * i), r.u8(o + 2 * i + 1)] for i in range(channels)]
    o += 2 * channels
    o += -o % 4
    finePairs = [[r.u16(o + 4 * i, L), r.u16(o + 4 * i + 2, L)] for i in range(fine)]
    o += 4 * fine
    o += -o % 4
    table = [r.u32le(o + 4 * i) for i in range(scenes)]
    o += 4 * scenes
    names = []
    for _ in range(scenes):
        n = r.u8(o)
        need(o + 1 + n <= len(b), "name past end")
        names.append(b[o + 1:o + 1 + n].decode("utf-8"))
        o += 1 + n
    need(r.u8(o) == 0, "names end byte")
    o += 1
    o += o % 2
    out = []
    end = o
    for i, start_ in enumerate(table):
        need(start_ == end, "scene %d at %d, expected %d" % (i, start_, end))
        s, end = scene(r, start_, 3, channels, L)
        end += end % 2
        s["name"] = names[i]
        out.append(s)
    black = None
    if blackout:
        need(blackout == end, "blackout at %d, expected %d" % (blackout, end))
        black, end = scene(r, blackout, 3, channels, L)
        end += end % 2
    need(end == len(b), "image is %d bytes, records end at %d" % (len(b), end))
    return {"layout": 3, "channels": channels, "start": start, "ports": portPairs,
            "triggers": triggers, "fine": finePairs, "settings": settings, "scenes": out,
            "blackout": black}


def main():
    data = open(sys.argv[1], "rb").read()
    r = Reader(data, sys.argv[2] == "big")
    try:
        need(len(data) > 0, "empty image")
        result = layout2(r) if data[0] == 2 else layout3(r)
    except Bad as e:
        print("BAD:", e)
        return 1
    print(json.dumps(result, sort_keys=True))
    return 0


if __name__ == "__main__":
    sys.exit(main())
