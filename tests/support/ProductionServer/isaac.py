#!/usr/bin/env python3
"""ISAAC (Bob Jenkins) with a result block of any multiple of eight words, written from
the published description. Arguments: words, seed hex (4 x words bytes), data hex. Prints
the data with each whole little-endian 32-bit word XOR-ed with the next output word."""
import struct, sys

M = 0xFFFFFFFF


def mix(v):
    a, b, c, d, e, f, g, h = v
    a ^= (b << 11) & M; d = (d + a) & M; b = (b + c) & M
    b ^= c >> 2; e = (e + b) & M; c = (c + d) & M
    c ^= (d << 8) & M; f = (f + c) & M; d = (d + e) & M
    d ^= e >> 16; g = (g + d) & M; e = (e + f) & M
    e ^= (f << 10) & M; h = (h + e) & M; f = (f + g) & M
    f ^= g >> 4; a = (a + f) & M; g = (g + h) & M
    g ^= (h << 8) & M; b = (b + g) & M; h = (h + a) & M
    h ^= a >> 9; c = (c + h) & M; a = (a + b) & M
    return [a, b, c, d, e, f, g, h]


class Isaac:
    def __init__(self, n, seed):
        self.n, self.shift = n, n.bit_length() - 1
        self.r = list(struct.unpack("<%dI" % n, seed))
        self.m = [0] * n
        self.a = self.b = self.c = 0
        v = [0x9E3779B9] * 8
        for _ in range(4):
            v = mix(v)
        for source in (self.r, self.m):
            for i in range(0, n, 8):
                v = mix([(v[j] + source[i + j]) & M for j in range(8)])
                self.m[i:i + 8] = v
        self.run()
        self.count = n

    def run(self):
        n, m = self.n, self.m
        self.c = (self.c + 1) & M
        self.b = (self.b + self.c) & M
        for i in range(n):
            x = m[i]
            a = self.a
            a ^= [(a << 13) & M, a >> 6, (a << 2) & M, a >> 16][i & 3]
            self.a = a = (a + m[(i + n // 2) % n]) & M
            m[i] = y = (m[(x >> 2) & (n - 1)] + a + self.b) & M
            self.b = (m[(y >> (self.shift + 2)) & (n - 1)] + x) & M
            self.r[i] = self.b

    def next(self):
        if self.count == 0:
            self.run()
            self.count = self.n
        self.count -= 1
        return self.r[self.count]


words, seed, data = int(sys.argv[1]), bytes.fromhex(sys.argv[2]), bytearray.fromhex(sys.argv[3])
generator = Isaac(words, seed)
for offset in range(0, len(data) - len(data) % 4, 4):
    (w,) = struct.unpack_from("<I", data, offset)
    struct.pack_into("<I", data, offset, w ^ generator.next())
print(data.hex())
