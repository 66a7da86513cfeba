#!/usr/bin/env python3
"""Decoder of the NSA device files, written from their byte tables: "Show.nsa",
"Triggers.nsa" and the scene files "sNNNNNNN.nsa". Every offset a file stores is
followed and checked against where the table says the data lies. A scene's "values" are
its steps' channel bytes (channels first .. first + range - 1), one hex text per step.

Usage: nsa_decode.py FOLDER  -> prints one JSON summary, exits 1 on the first mismatch.
"""
import json
import os
import struct
import sys


class Bad(Exception):
    pass


def need(cond, what):
    if not cond:
        raise Bad(what)


def u8(b, o):
    need(o + 1 <= len(b), "u8 past end at %d" % o)
    return b[o]


def u16(b, o):
    need(o + 2 <= len(b), "u16 past end at %d" % o)
    return struct.unpack_from("<H", b, o)[0]


def u24(b, o):
    need(o + 3 <= len(b), "u24 past end at %d" % o)
    return b[o] | b[o + 1] << 8 | b[o + 2] << 16


def u32(b, o):
    need(o + 4 <= len(b), "u32 past end at %d" % o)
    return struct.unpack_from("<I", b, o)[0]


def zstring(b, o, length, what):
    need(o + length + 1 <= len(b), what + " past end")
    need(b[o + length] == 0, what + " not followed by 0")
    return bytes(b[o:o + length]), o + length + 1


def decode_zone(b, o, channels):
    start = o
    zone = {"syncId": u16(b, o), "params": u8(b, o + 2), "merge": u8(b, o + 3),
            "startScene": u16(b, o + 4)}
    scenes = u32(b, o + 6)
    latin_len, words, utf8_len = u8(b, o + 10), u8(b, o + 11), u16(b, o + 12)
    need(latin_len <= 254 and utf8_len <= 254, "zone name longer than 254")
    bits = (channels + 7) // 8
    o += 14
    mask = bytes(b[o:o + bits])
    o += bits
    zone["scenes"] = [u32(b, o + 4 * i) for i in range(scenes)]
    o += 4 * scenes
    latin, o = zstring(b, o, latin_len, "zone latin-1 name")
    o += 2 * words
    utf8, o = zstring(b, o, utf8_len, "zone utf-8 name")
    utf8.decode("utf-8")
    full = u16(b, o) - 1
    o += 2
    need(bytes(b[o:o + bits]) == mask, "zone bit field copies differ")
    o += bits
    full_name, o = zstring(b, o, full, "zone full name")
    need(full_name[:latin_len] == latin, "zone names differ")
    zone["name"] = utf8.decode("utf-8")
    zone["size"] = o - start
    return zone, o


def decode_show(b):
    need(u16(b, 0) == 22 and u16(b, 2) == 4, "Show.nsa magic")
    channels, zones, scenes, pairs = u16(b, 4), u16(b, 6), u16(b, 8), u16(b, 10)
    latin_len, words, utf8_len = u8(b, 14), u8(b, 15), u16(b, 16)
    patches = u16(b, 19)
    need(bytes(b[21:24]) == b"\0\0\0", "Show.nsa reserved bytes")
    need(latin_len <= 254 and utf8_len <= 254, "show name longer than 254")
    o = 24 + 8 * channels + 4 * pairs
    scene_zones = [u16(b, o + 2 * i) for i in range(scenes)]
    o += 2 * scenes + 10 * patches
    o += (-o) % 4
    table = o
    offsets = [u32(b, table + 4 * i) for i in range(zones)]
    o = table + 4 * zones
    latin, o = zstring(b, o, latin_len, "show latin-1 name")
    o += 2 * words
    utf8, o = zstring(b, o, utf8_len, "show utf-8 name")
    o += o % 2
    decoded = []
    for i in range(zones):
        need(offsets[i] == o, "zone %d offset %d, block at %d" % (i, offsets[i], o))
        zone, o = decode_zone(b, o, channels)
        decoded.append(zone)
        o += o % 2
    need(o == len(b), "Show.nsa has %d trailing bytes" % (len(b) - o))
    for z in scene_zones:
        need(z == 0xFFFF or z < zones, "scene zone index out of range")
    return {"channels": channels, "scenes": scenes, "zones": decoded,
            "sceneZones": scene_zones, "name": utf8.decode("utf-8"),
            "mergeMode": u8(b, 12), "uiPriority": u8(b, 13), "rgbw": u8(b, 18)}


# Parameter bytes of the time conditions by condition type: 16-bit codes, high byte first.
TIME_CODES = {3: 1, 4: 2, 5: 3, 6: 3, 7: 4, 8: 5}


def time_trigger(b, o, length):
    """The trigger (first entry) of a time rule: its type and its hour and day codes."""
    header = u16(b, o)
    need(header & 1 == 0, "a time rule's first entry is no condition")
    kind = header >> 2
    need(kind in TIME_CODES, "time family rule with condition type %d" % kind)
    count = TIME_CODES[kind]
    need(2 + 2 * count <= length, "time condition past its rule")
    codes = [b[o + 2 + 2 * i] << 8 | b[o + 3 + 2 * i] for i in range(count)]
    return {"type": kind, "negate": bool(header & 2), "codes": codes}


def decode_triggers(b):
    need(u16(b, 0) == 4, "Triggers.nsa magic")
    families = []
    ends = []
    time = []
    for f in range(5):
        off, count = u16(b, 5 + 4 * f), u16(b, 7 + 4 * f)
        need((off == 0) == (count == 0), "family %d offset/count disagree" % f)
        families.append((off, count))
    o = 25
    for f, (off, count) in enumerate(families):
        if count == 0:
            continue
        need(off == o, "family %d starts at %d, rules continue at %d" % (f, off, o))
        for _ in range(count):
            length = u16(b, o)
            need(o + 2 + length <= len(b), "rule past end")
            if f == 1:
                time.append(time_trigger(b, o + 2, length))
            o += 2 + length
        ends.append(o)
    need(o == len(b), "Triggers.nsa has %d trailing bytes" % (len(b) - o))
    return {"refresh": u16(b, 2), "simulate": u8(b, 4), "families": families,
            "time": time}


def decode_scene(b):
    need(u16(b, 0) == 48 and u16(b, 2) == 1, "scene magic")
    steps, fade_in = u32(b, 10), u32(b, 14)
    first, rng, cycle = u16(b, 20), u16(b, 22), u32(b, 24)
    per_entry, table, dmx, dali = u16(b, 28), u32(b, 30), u32(b, 34), u32(b, 40)
    latin_len, words, utf8_len = u8(b, 46), u8(b, 47), u16(b, 48)
    need(per_entry == 64, "steps per table entry")
    need(latin_len <= 254 and utf8_len <= 254, "scene name longer than 254")
    need(dali == 0, "DALI block present")
    o = 50
    latin, o = zstring(b, o, latin_len, "scene latin-1 name")
    o += 2 * words
    utf8, o = zstring(b, o, utf8_len, "scene utf-8 name")
    utf8.decode("utf-8")
    o += o % 2
    entries = steps // 64
    need(table == (o if entries else 0), "step table offset %d, expected %d" % (table, o))
    times = [u32(b, o + 4 * i) for i in range(entries)]
    o += 4 * entries
    need(dmx == o, "first step record at %d, header says %d" % (o, dmx))
    width = 0 if first == 0xFFFF else rng
    total = 0
    starts = []
    values = []
    for k in range(steps):
        fade, wait = u24(b, o), u24(b, o + 3)
        need(o + 6 + width <= len(b), "step %d past end" % k)
        values.append(bytes(b[o + 6:o + 6 + width]).hex())
        o += 6 + width
        total = (total + fade + wait) & 0xFFFFFFFF
        if k % 64 == 63:
            starts.append(total)
    need(o == len(b), "scene file has %d trailing bytes" % (len(b) - o))
    need(starts == times, "step time table disagrees with the records")
    need(cycle == total, "cycle duration disagrees with the records")
    return {"steps": steps, "first": first, "range": rng, "fadeIn": fade_in,
            "flags": u8(b, 4), "loop": u16(b, 6), "zone": u16(b, 8),
            "name": utf8.decode("utf-8"), "words": words, "latinLength": latin_len,
            "values": values}


def main(folder):
    summary = {"scenes": {}}
    try:
        for name in sorted(os.listdir(folder)):
            data = open(os.path.join(folder, name), "rb").read()
            if name == "Show.nsa":
                summary["show"] = decode_show(data)
            elif name == "Triggers.nsa":
                summary["triggers"] = decode_triggers(data)
            elif name.startswith("s") and name.endswith(".nsa"):
                summary["scenes"][name] = decode_scene(data)
    except Bad as error:
        print("BAD " + name + ": " + str(error))
        return 1
    print(json.dumps(summary, sort_keys=True))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
