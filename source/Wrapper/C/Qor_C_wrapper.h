/* The hardware library's exported functions: C11, C linkage, handles only.
 *
 * Handles are unsigned 64-bit numbers; all ones (QOR_NO_HANDLE) names nothing.
 * Flags are 0 or 1. Texts go in as zero-terminated byte strings; returned texts
 * and arrays come from malloc and are freed with Qor_releaseCharBuffer (or
 * DeleteCharPointer). A handle that does not name an object of the function's
 * class fails the call with error 68 (a bad pointer: 67), never a crash.
 *
 * New families append their declarations to the end of this file. */
#ifndef QOR_C_WRAPPER_H
#define QOR_C_WRAPPER_H

#include <stddef.h>
#include <stdint.h>

#define QOR_NO_HANDLE UINT64_MAX
#define QOR_C_WRAPPER_VERSION 2

/* Each family's C declarations sit between these two. */
#ifdef __cplusplus
#define QOR_C_BEGIN extern "C" {
#define QOR_C_END }
#else
#define QOR_C_BEGIN
#define QOR_C_END
#endif

QOR_C_BEGIN

/* ---- Callback records: every function gets the user pointer first ---- */

typedef struct Qor_C_CallBackEnumerate {
    uint64_t _cbind;
    void (*OnBusError)(void* user, int32_t busType, int32_t error);
    void (*OnDeviceFound)(void* user, int32_t busType, int32_t supportState, const char* title,
                          const char* description);
    void (*OnEndEnumerate)(void* user, int32_t error);
} Qor_C_CallBackEnumerate;

typedef struct Qor_C_CallBackHotPlug {
    uint64_t _cbind;
    uint8_t (*onDeviceArrival)(void* user, uint64_t device, int32_t supportState, int32_t busType,
                               const char* modelName, const char* connection);
    uint8_t (*onDeviceLeft)(void* user, uint64_t device, int32_t busType);
    void (*onDeviceListChanged)(void* user);
} Qor_C_CallBackHotPlug;

typedef struct Qor_C_DeviceStateChange {
    uint64_t _cbind;
    void (*onDeviceStateChange)(void* user, uint64_t device, int32_t oldState, int32_t newState);
} Qor_C_DeviceStateChange;

typedef struct Qor_C_CallBackOnProgress {
    uint64_t _cbind;
    void (*OnStandAloneWritingProgress)(void* user, uint64_t device, uint32_t step,
                                        uint32_t stepCount, const char* message);
    void (*OnStandAloneReadingProgress)(void* user, uint64_t device, uint32_t step,
                                        uint32_t stepCount, const char* message);
} Qor_C_CallBackOnProgress;

typedef struct Qor_C_ConfigurationChangedListener {
    uint64_t _cbind;
    void (*onConfigurationChanged)(void* user, uint64_t device);
} Qor_C_ConfigurationChangedListener;

/* A null field answers as the standard profile does. */
typedef struct Qor_C_SoftwareProfile {
    uint8_t (*enumerateUsedDevice)(void* user);
    uint8_t (*enumerateCloseAllDevices)(void* user);
    uint8_t (*getBusSupport)(void* user, int32_t busType);
    uint8_t (*shouldBeDeletedByQor)(void* user);
    uint8_t (*updateDeviceListOnManualChange)(void* user, int32_t busType);
    uint8_t (*isInInternetOfflineMode)(void* user);
} Qor_C_SoftwareProfile;

/* ---- Start, end and memory ---- */

uint8_t Qor_initCWrapper(void);
void Qor_finalizeCWrapper(void);
int32_t Qor_getCWrapperVersion(void);
/* Destroys a temporary object (variant, host address, show ...); others are left alone. */
void Qor_dereferenceHandle(uint64_t handle);
void Qor_releaseCharBuffer(char* buffer);
void DeleteCharPointer(void* pointer);
void Qor_test(void);

/* ---- The library ---- */

void Qor_setSoftware(int32_t softwareCode, const char* name);
void Qor_setSoftwareAndProfile(void* user, int32_t softwareCode, const char* name,
                               Qor_C_SoftwareProfile profile);
int32_t Qor_getSoftware(void);
uint8_t Qor_enableBus(int32_t busType);
uint8_t Qor_isBusEnabled(int32_t busType);
void Qor_disableBus(int32_t busType);
void Qor_refreshNetworksList(void);
int32_t Qor_getLastError(void);
/* Also prints "error : " and the description on standard output. */
char* Qor_getLastErrorDescription(void);
char* Qor_getErrorStream(void);
char* Qor_getInfoStream(void);
char* Qor_getWarningStream(void);
void Qor_setErrorStream(void* stream);
uint8_t Qor_enumerate(uint8_t acceptFirmwareTooOld, uint8_t acceptFirmwareTooRecent);
uint8_t Qor_enumerateAssyncStart(uint8_t acceptFirmwareTooOld, uint8_t acceptFirmwareTooRecent);
uint8_t Qor_enumerateAssyncIsRunning(void);
uint8_t Qor_enumerateAssyncWaitFor(void);
uint32_t Qor_getDeviceCount(void);
uint64_t Qor_getDevice_byIndex(uint32_t index);
uint64_t Qor_getDevice_byUID(const char* uid);
uint64_t Qor_getDevice_byUIDandBus(const char* uid, int32_t busType);
void Qor_closeAndCleanDeviceList(void);
uint8_t Qor_isLanAvailable(void);
uint64_t Qor_waitForDeviceWithUID(const char* uid, uint32_t timeoutMs, uint8_t announceArrival,
                                  uint8_t returnLocked);
uint8_t Qor_isValidDevice(uint64_t device);
void Qor_purgeDevices(void);
void Qor_lockAll(void);
uint8_t Qor_tryLockAll(void);
void Qor_unlockAll(void);
uint8_t Qor_startRpcServer(void);
uint8_t Qor_stopRpcServer(void);
uint8_t Qor_isRpcServerRunning(void);
uint64_t Qor_getBusConfiguration(int32_t busType);
void Qor_setResourcesPath(const char* path);
void Qor_destroyInstance(void);
char* Qor_getVersionName(void);
int32_t Qor_getVersion(void);
int32_t Qor_getBackEndVersionNumber(void);
char* Qor_getCompilationDate(void);
/* Times in milliseconds after local midnight; sunset first. */
void Qor_getSunriseAndSunsetAtPos(int32_t year, int32_t month, int32_t day, double longitude,
                                  double latitude, int32_t timeZoneMinutes, int64_t* sunset,
                                  int64_t* sunrise);

/* ---- Enumeration and hot-plug callbacks (the per-handle overloads: C++ only, below) ---- */

void Qor_addCallBackEnumerate(void* user, Qor_C_CallBackEnumerate* record);
void Qor_removeCallBackEnumerate(const Qor_C_CallBackEnumerate* record);
void Qor_addCallBackHotPlug(void* user, Qor_C_CallBackHotPlug* record);
void Qor_removeCallBackHotPlug(const Qor_C_CallBackHotPlug* record);

/* ---- Devices ---- */

int32_t Qor_Device_getDeviceState(uint64_t device);
uint8_t Qor_Device_open(uint64_t device);
void Qor_Device_close(uint64_t device);
uint8_t Qor_Device_isSupportedInterface(uint64_t device, int32_t interfaceType);
uint64_t Qor_Device_getInterface(uint64_t device, int32_t interfaceType);
/* Owned by the library: never released. */
const char* Qor_Device_getDeviceTypeName(uint64_t device);
int32_t Qor_Device_getDeviceTypeId(uint64_t device);
char* Qor_Device_getUID(uint64_t device);
int32_t Qor_Device_getOwnerBusType(uint64_t device);
uint8_t Qor_Device_isOpen(uint64_t device);
uint8_t Qor_Device_isCommunicationOpen(uint64_t device);
char* Qor_Device_getSVG(uint64_t device);
/* UTF-32LE, 256 characters with the terminating zero. */
uint8_t Qor_Device_getDeviceName(uint64_t device, uint32_t name[256]);
uint8_t Qor_Device_takeOwnership(uint64_t device);
uint8_t Qor_Device_releaseOwnership(uint64_t device);
uint8_t Qor_Device_isUserOwnership(uint64_t device);
/* The record is copied; its _cbind receives the listener's handle. */
void Qor_Device_addDeviceStateChangeListener(uint64_t device, Qor_C_DeviceStateChange* record,
                                             void* user);
void Qor_Device_removeDeviceStateChangeListener(uint64_t device, const uint64_t* cbind);
uint8_t Qor_Device_restart(uint64_t device);
uint8_t Qor_Device_canRestart(uint64_t device);
void Qor_Device_setCredential(uint64_t device, const char* password);
/* Owned by the library; null for a type id without a name. */
const char* Qor_Device_getDeviceTypeNameForTypeId(uint64_t device, int32_t deviceTypeId);

uint32_t Qor_BootloaderInterface_getSerial(uint64_t bootloader);
uint8_t Qor_BootloaderInterface_getHardwareUID(uint64_t bootloader, char* buffer, uint32_t length);
void Qor_System_getHachedMachineUID(char* buffer, uint32_t length);

int32_t Qor_OrbDeviceProducer_getVersionNumber(void);
uint8_t Qor_OrbDeviceProducer_logout(void);
uint64_t Qor_OrbDeviceProducer_getProducerForDeviceTypeId(int32_t deviceTypeId);
uint8_t Qor_OrbDeviceProducer_destroyed(uint64_t producer);

QOR_C_END

#ifdef __cplusplus
#include <string>
/* C++ only: overloads of the record functions, and functions taking library strings. */
uint8_t Qor_addCallBackHotPlug(uint64_t listener);
void Qor_removeCallBackHotPlug(uint64_t listener);
uint8_t Qor_hasCallBackHotPlug(uint64_t listener);
uint8_t Qor_OrbDeviceProducer_login(const std::string& user, const std::string& password);
uint8_t Qor_OrbDeviceProducer_addCallBackOnProgress(uint64_t producer, uint64_t listener);
uint8_t Qor_OrbDeviceProducer_removeCallBackOnProgress(uint64_t producer, uint64_t listener);
#endif

/* ---- DMX input/output, universes and secured buffers ---- */

QOR_C_BEGIN

char* Qor_DmxIoInterface_getInterfaceName(uint64_t dmxIo);
uint32_t Qor_DmxIoInterface_getUniversesCount(uint64_t dmxIo);
uint8_t Qor_DmxIoInterface_areAllPortsFemale(uint64_t dmxIo);
uint64_t Qor_DmxIoInterface_getDMXUniverse(uint64_t dmxIo, uint32_t index);
/* Takes the DMX-IO interface handle and a universe index. */
uint32_t Qor_DmxUniverse_getChannelCount(uint64_t dmxIo, uint32_t index);
uint8_t Qor_DmxIoInterface_operator(uint64_t dmxIo, uint32_t index);
uint8_t Qor_DmxIoInterface_setDmxIoMode(uint64_t dmxIo);
void Qor_DmxIoInterface_backupDmxIoMode(uint64_t dmxIo);
void Qor_DmxIoInterface_restoreDmxIoMode(uint64_t dmxIo);
void Qor_DmxIoInterface_setDmxIoModeUnknow(uint64_t dmxIo);
uint8_t Qor_DmxIoInterface_saveDmxTuning(uint64_t dmxIo);
void Qor_DmxIoInterface_addDmxIoConfigurationChangeListener(uint64_t dmxIo);
void Qor_DmxIoInterface_removeDmxIoConfigurationChangeListener(uint64_t dmxIo);

uint8_t Qor_DmxUniverse_isIoModeSupported(uint64_t universe, int32_t ioMode);
int32_t Qor_DmxUniverse_getIoMode(uint64_t universe);
uint8_t Qor_DmxUniverse_setIoMode(uint64_t universe, int32_t ioMode);
uint8_t Qor_DmxUniverse_isSuportDmxTuning(uint64_t universe);
uint64_t Qor_DmxUniverse_getTuning(uint64_t universe);
int32_t Qor_DmxUniverse_getIoGender(uint64_t universe);
uint64_t Qor_DmxUniverse_getDroppedTrameCount(uint64_t universe);
uint64_t Qor_DmxUniverse_getTrameCount(uint64_t universe);
double Qor_DmxUniverse_getDroppedTrameRate(uint64_t universe);
void Qor_DmxUniverse_resetTrameStatistic(uint64_t universe);
uint64_t Qor_DmxUniverse_getOwnerDevice(uint64_t universe);
uint32_t Qor_DmxUniverse_getIndexInDevice(uint64_t universe);
/* Sends the buffer at once; nothing is copied, queued or awaited. */
uint8_t Qor_DmxUniverse_sendDmx(uint64_t universe, uint64_t securedBuffer);

/* A buffer made for the caller: released with Qor_dereferenceHandle. */
uint64_t Qor_DmxSecuredBuffer_init(uint32_t size);
void Qor_DmxSecuredBuffer_setSize(uint64_t buffer, uint32_t size);
uint32_t Qor_DmxSecuredBuffer_getSize(uint64_t buffer);
uint8_t Qor_DmxSecuredBuffer_getValue(uint64_t buffer, uint32_t channel);
void Qor_DmxSecuredBuffer_setValue(uint64_t buffer, uint32_t channel, uint32_t value);
/* Zeroes the channels and returns the zeros in a new array of count bytes. */
uint8_t* Qor_DmxSecuredBuffer_copyFrom(uint64_t buffer, uint32_t count);
uint8_t* Qor_DmxSecuredBuffer_copyFromStartChannel(uint64_t buffer, uint32_t startChannel,
                                                   uint32_t count);
void Qor_DmxSecuredBuffer_copyFromDMXSecuredBuffer(uint64_t buffer, uint64_t source);
void Qor_DmxSecuredBuffer_copyTo(uint64_t buffer, uint8_t* bytes);
void Qor_DmxSecuredBuffer_copyToSize(uint64_t buffer, uint8_t* bytes, uint32_t count);
void Qor_DmxSecuredBuffer_copyToStartChannel(uint64_t buffer, uint32_t startChannel, uint8_t* bytes,
                                             uint32_t count);

QOR_C_END

#endif /* QOR_C_WRAPPER_H */
