"""Drives the library through its exported functions from Python, as an app would."""
import ctypes
import sys
import threading

lib = ctypes.CDLL(sys.argv[1])
USER = ctypes.c_void_p
BUS_ERROR = ctypes.CFUNCTYPE(None, USER, ctypes.c_int32, ctypes.c_int32)
FOUND = ctypes.CFUNCTYPE(None, USER, ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p,
                         ctypes.c_char_p)
END = ctypes.CFUNCTYPE(None, USER, ctypes.c_int32)
BUS_ANSWER = ctypes.CFUNCTYPE(ctypes.c_uint8, USER, ctypes.c_int32)
LIST_CHANGED = ctypes.CFUNCTYPE(None, USER)


class Enumerate(ctypes.Structure):
    _fields_ = [("_cbind", ctypes.c_uint64), ("OnBusError", BUS_ERROR),
                ("OnDeviceFound", FOUND), ("OnEndEnumerate", END)]


class HotPlug(ctypes.Structure):
    _fields_ = [("_cbind", ctypes.c_uint64), ("onDeviceArrival", ctypes.c_void_p),
                ("onDeviceLeft", ctypes.c_void_p), ("onDeviceListChanged", LIST_CHANGED)]


class Profile(ctypes.Structure):
    _fields_ = [("enumerateUsedDevice", ctypes.c_void_p),
                ("enumerateCloseAllDevices", ctypes.c_void_p), ("getBusSupport", BUS_ANSWER),
                ("shouldBeDeletedByQor", ctypes.c_void_p),
                ("updateDeviceListOnManualChange", ctypes.c_void_p),
                ("isInInternetOfflineMode", ctypes.c_void_p)]


main_thread = threading.get_ident()
events = []
callbacks = (
    BUS_ERROR(lambda user, bus, error: events.append("bus %d %d" % (bus, error))),
    FOUND(lambda user, bus, support, title, description: events.append("found")),
    END(lambda user, error: events.append(
        "end %d %s" % (error, "library-thread" if threading.get_ident() != main_thread
                       else "main-thread"))),
)
only_orbnet = BUS_ANSWER(lambda user, bus: 1 if bus == 2 else 0)
list_changed = LIST_CHANGED(lambda user: events.append("list changed"))

lib.Qor_initCWrapper.restype = ctypes.c_uint8
lib.Qor_enumerateAssyncStart.restype = ctypes.c_uint8
lib.Qor_getLastErrorDescription.restype = ctypes.c_void_p
lib.Qor_getLastError.restype = ctypes.c_int32
lib.Qor_Device_open.argtypes = [ctypes.c_uint64]
lib.Qor_Device_open.restype = ctypes.c_uint8

assert lib.Qor_initCWrapper() == 1
lib.Qor_setSoftwareAndProfile(None, 7, b"ctypes", Profile(None, None, only_orbnet, None, None,
                                                        None))
record = Enumerate(0, *callbacks)
lib.Qor_addCallBackEnumerate(None, ctypes.byref(record))
hot_plug = HotPlug(0, None, None, list_changed)
lib.Qor_addCallBackHotPlug(None, ctypes.byref(hot_plug))
print("handles %d %d" % (record._cbind, hot_plug._cbind))
print("started %d" % lib.Qor_enumerateAssyncStart(0, 0))
lib.Qor_enumerateAssyncWaitFor()
print("events " + "; ".join(events))

print("open %d error %d" % (lib.Qor_Device_open(123456), lib.Qor_getLastError()))
text = lib.Qor_getLastErrorDescription()
print("description " + ctypes.string_at(text).decode().splitlines()[0])
lib.Qor_releaseCharBuffer(ctypes.c_void_p(text))
sys.stdout.flush()
lib.Qor_removeCallBackHotPlug(ctypes.byref(hot_plug))
lib.Qor_removeCallBackEnumerate(ctypes.byref(record))
lib.Qor_finalizeCWrapper()
