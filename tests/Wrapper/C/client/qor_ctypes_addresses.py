"""Host addresses made through the exported functions, checked against Python's own readers."""
import ctypes
import ipaddress
import random
import socket
import struct
import sys

lib = ctypes.CDLL(sys.argv[1])
H = ctypes.c_uint64
for name, args, result in [
        ("Qor_initCWrapper", [], ctypes.c_uint8),
        ("Qor_HostAddress_Init_IP", [ctypes.c_uint32], H),
        ("Qor_HostAddress_Init_DividedIP", [ctypes.c_int32] * 4, H),
        ("Qor_HostAddress_NewHandle", [], H),
        ("Qor_HostAddress_assignFrom2", [H] + [ctypes.c_int32] * 4, None),
        ("Qor_HostAddress_toString", [H], ctypes.c_void_p),
        ("Qor_HostAddress_toIPv4Address", [H], ctypes.c_uint32),
        ("Qor_HostAddress_isLoopbackAddress", [H], ctypes.c_uint8),
        ("Qor_HostAddress_isValid", [H], ctypes.c_uint8),
        ("Qor_HostAddress_getData", [H], ctypes.c_void_p),
        ("Qor_releaseCharBuffer", [ctypes.c_void_p], None),
        ("Qor_dereferenceHandle", [H], None)]:
    function = getattr(lib, name)
    function.argtypes = args
    function.restype = result


def text(handle):
    pointer = lib.Qor_HostAddress_toString(handle)
    value = ctypes.string_at(pointer).decode()
    lib.Qor_releaseCharBuffer(pointer)
    return value


def check(handle, expected):
    """Every view of one address against ipaddress, inet_aton and getaddrinfo."""
    shown = text(handle)
    assert shown == str(expected), (shown, expected)
    assert lib.Qor_HostAddress_toIPv4Address(handle) == int(expected)
    assert socket.inet_aton(shown) == expected.packed
    assert bool(lib.Qor_HostAddress_isLoopbackAddress(handle)) == expected.is_loopback, shown
    record = ctypes.string_at(lib.Qor_HostAddress_getData(handle), 16)
    family, = struct.unpack_from("=H", record, 0)
    assert family == socket.AF_INET, family
    assert record[4:8] == expected.packed, shown
    numeric = socket.getaddrinfo(shown, None, socket.AF_INET, 0, 0, socket.AI_NUMERICHOST)
    assert numeric[0][4][0] == shown


assert lib.Qor_initCWrapper() == 1
rng = random.Random(108)
values = [0, 1, 0x7F000001, 0x80000001, 0xC0A8010A, 0xFFFFFFFF] + \
    [rng.getrandbits(32) for _ in range(200)]
for value in values:
    expected = ipaddress.IPv4Address(value)
    handle = lib.Qor_HostAddress_Init_IP(value)
    check(handle, expected)
    lib.Qor_dereferenceHandle(handle)
    parts = list(expected.packed)
    # Only the low 8 bits of each part count.
    handle = lib.Qor_HostAddress_Init_DividedIP(*[p + 256 * rng.randint(-3, 3) for p in parts])
    check(handle, expected)
    lib.Qor_dereferenceHandle(handle)

empty = lib.Qor_HostAddress_NewHandle()
assert lib.Qor_HostAddress_isValid(empty) == 0
assert text(empty) == "Invalid Address"
lib.Qor_HostAddress_assignFrom2(empty, 10, 0, 0, 7)
check(empty, ipaddress.IPv4Address("10.0.0.7"))
print("addresses %d" % (2 * len(values) + 1))
