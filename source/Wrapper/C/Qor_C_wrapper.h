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
/* For factory production tools: the profile is a production tool's, so the producer
 * functions act (with any other profile they answer 31). Null fields answer as the
 * production profile does: OrbUsb only, every device closed before an enumeration. */
void Qor_setSoftwareAndProductionProfile(void* user, int32_t softwareCode, const char* name,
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

/* ---- Stand-alone show interfaces ---- */

QOR_C_BEGIN

char* Qor_DmxComputedStandAloneInterface_getInterfaceName(uint64_t standAlone);
uint8_t Qor_DmxComputedStandAloneInterface_checkShow(uint64_t standAlone, uint64_t show);
void Qor_DmxComputedStandAloneInterface_addCallBackOnProgress(uint64_t standAlone,
                                                              uint64_t listener);
void Qor_DmxComputedStandAloneInterface_removeCallBackOnProgress(uint64_t standAlone,
                                                                 uint64_t listener);
/* Writes an image of size zero bytes. */
uint8_t Qor_DmxComputedStandAloneInterface_writeShow(uint64_t standAlone, uint64_t size);
/* The content read is not handed back. */
uint8_t Qor_DmxComputedStandAloneInterface_readProjectFile(uint64_t standAlone, const char* name,
                                                           uint64_t size, const char* folder);
uint8_t Qor_DmxComputedStandAloneInterface_readShow(uint64_t standAlone, uint64_t show);
uint8_t Qor_DmxComputedStandAloneInterface_eraseShow(uint64_t standAlone);
uint8_t Qor_DmxComputedStandAloneInterface_writeEmptyShow(uint64_t standAlone);
uint8_t Qor_DmxComputedStandAloneInterface_writeDemoShow(uint64_t standAlone);
uint8_t Qor_DmxComputedStandAloneInterface_enterStandAloneMode(uint64_t standAlone);
uint8_t Qor_DmxComputedStandAloneInterface_leaveStandAloneMode(uint64_t standAlone);
uint8_t Qor_DmxComputedStandAloneInterface_isInStandAloneMode(uint64_t standAlone);
uint64_t Qor_DmxComputedStandAloneInterface_getMaxShowSize(uint64_t standAlone);
uint32_t Qor_DmxComputedStandAloneInterface_getMaxStepCount(uint64_t standAlone,
                                                            uint32_t channelCount,
                                                            uint32_t sceneCount);
uint32_t Qor_DmxComputedStandAloneInterface_getMaxChannelCount(uint64_t standAlone);
uint8_t Qor_DmxComputedStandAloneInterface_suppportEraseShow(uint64_t standAlone);

char* Qor_DmxSampledStandAloneInterface_getInterfaceName(uint64_t sampled);
uint8_t Qor_DmxSampledStandAloneInterface_checkShow(uint64_t sampled, uint32_t frequency);
uint8_t Qor_DmxSampledStandAloneInterface_writeShow(uint64_t sampled, uint32_t frequency);

char* Qor_NsaInterface_getInterfaceName(uint64_t nsa);
/* Blocks until written; progress reaches the registered records on this thread. */
uint8_t Qor_NsaInterface_writeShow(uint64_t nsa, uint64_t show);
/* How a write of the show would take the previous show's place, nothing touched: 0 refused
   (the last error says why), 1 beside it (the previous show stays until the new one is whole),
   2 only once the previous show is erased (a cut write leaves none), 3 not told. */
uint8_t Qor_NsaInterface_showRoom(uint64_t nsa, uint64_t show);
/* As Qor_NsaInterface_writeShow; with eraseFirstAllowed 0 a write that would erase the previous
   show before the new one is whole fails with error 149 before touching the device. */
uint8_t Qor_NsaInterface_writeShowKeepingPrevious(uint64_t nsa, uint64_t show,
                                                  uint8_t eraseFirstAllowed);
/* What the last write left: 0 not told, 1 the previous show, 2 the new show whole, 3 the
   previous show or the new one whole, 4 no whole show. */
uint8_t Qor_NsaInterface_lastWriteLeft(uint64_t nsa);
uint32_t Qor_NsaInterface_GetMaxZoneCount(uint64_t nsa);
uint32_t Qor_NsaInterface_GetMaxSceneCount(uint64_t nsa);
uint32_t Qor_NsaInterface_GetMaxTimeTriggerCount(uint64_t nsa);
uint32_t Qor_NsaInterface_getMaxChannelCount(uint64_t nsa);
uint8_t Qor_NsaInterface_isConditionPortMaskAvailable(uint64_t nsa);
/* The record is copied; its _cbind receives the bridge's handle. */
void Qor_NsaInterface_addCallBackOnProgress(uint64_t nsa, Qor_C_CallBackOnProgress* record,
                                            void* user);
void Qor_NsaInterface_removerCallBackOnProgress(uint64_t nsa, Qor_C_CallBackOnProgress record);

/* ---- NSA show builder: every part is the caller's, released with Qor_dereferenceHandle ---- */

typedef struct Qor_C_PlayWithTest {
    uint32_t value;
    uint32_t copy;
    void* self;
} Qor_C_PlayWithTest;
void* Qor_playWithTest(Qor_C_PlayWithTest* record);

uint64_t Qor_NsaShow_NewHandle(void);
void Qor_NsaShow_ShowXML(uint64_t show);
uint8_t Qor_NSaShow_WriteToXMLFile(uint64_t show, const char* path);
/* Names are UTF-8; a byte that starts no UTF-8 sequence counts as a Latin-1 character. */
void Qor_NsaShow_SetName(uint64_t show, const char* name);
void Qor_NsaShow_AddScene(uint64_t show, uint64_t scene);
void Qor_NsaShow_setScene(uint64_t show, uint64_t scene, uint32_t index);
void Qor_NsaShow_AddZone(uint64_t show, uint64_t zone);
void Qor_NsaShow_InsertZone(uint64_t show, uint64_t zone, uint32_t position);
void Qor_NsaShow_AddSceneInZone(uint64_t show, uint64_t scene, uint64_t zone, uint8_t startScene);
/* 0 na, 1 ltp, 2 zoneOrder, 3 htp. */
void Qor_NsaShow_SetMergeMode(uint64_t show, int32_t mode);
void Qor_NsaShow_SetChannelCount(uint64_t show, uint32_t count);
void Qor_NsaShow_SetChannelSetting(uint64_t show, uint32_t channel, int32_t type, uint8_t fade,
                                   uint8_t dimmer, uint32_t colorMin, uint32_t colorMax);
/* Five 32-bit values per channel: type, fade, dimmer, colour minimum, colour maximum. */
void Qor_NsaShow_SetAllChannelsSettings(uint64_t show, const uint32_t* settings, int32_t count);
void Qor_NsaShow_SetChannelType(uint64_t show, uint32_t channel, int32_t type);
void Qor_NsaShow_SetChannelFadeFlag(uint64_t show, uint32_t channel, uint8_t flag);
void Qor_NsaShow_SetChannelDimmerFlag(uint64_t show, uint32_t channel, uint8_t flag);
void Qor_NsaShow_SetChannelColorMin(uint64_t show, uint32_t channel, uint32_t value);
void Qor_NsaShow_SetChannelColorMax(uint64_t show, uint32_t channel, uint32_t value);
void Qor_NsaShow_AddTca(uint64_t show, uint64_t tca);
uint64_t Qor_NsaShow_AddNewTca(uint64_t show);
void Qor_NsaShow_ReIndexScenes(uint64_t show, uint64_t nsa);

uint64_t Qor_NsaScene_NewHandle(uint64_t show);
void Qor_NsaScene_SetName(uint64_t scene, const char* name);
void Qor_NsaScene_SetFadeTransition(uint64_t scene, uint8_t flag);
void Qor_NsaScene_AddNsaStep(uint64_t scene, uint64_t step);
int32_t Qor_NsaScene_AddNsaSteps(uint64_t scene, const uint64_t* steps, int32_t count);
void Qor_NsaScene_SetLoopCount(uint64_t scene, uint32_t count);
void Qor_NsaScene_SetAffectedZone(uint64_t scene, uint64_t zone);
void Qor_NsaScene_SetStopAtEnd(uint64_t scene, uint8_t flag);

uint64_t Qor_NsaZone_NewHandle(uint64_t show, uint8_t defaultState);
/* One flag byte per show channel. */
uint64_t Qor_NsaZone_AffectedChannel(uint64_t show, const uint8_t* flags);
void Qor_NsaZone_SetName(uint64_t zone, const char* name);
void Qor_NsaZone_SetStartScene(uint64_t zone, uint64_t scene);

uint64_t Qor_NsaStep_NewHandle(uint64_t show);
/* One value per show channel. */
void Qor_NsaStep_SetValues(uint64_t step, const uint8_t* values, uint32_t waitTime,
                           uint32_t fadeTime);

void Qor_NsaTca_AddTrigger(uint64_t tca, uint64_t condition);
void Qor_NsaTca_AddCondition(uint64_t tca, uint64_t condition);
void Qor_NsaTca_AddAction(uint64_t tca, uint64_t action);
/* Sunrise codes: 0 time of day (0 to 1439 minutes), 1 sunrise, 2 sunset (-720 to 720). */
/* The coded hour of those two: minutes, or 720 + minutes with 0x800 (sunrise) or 0x1000
 * (sunset); another code gives 0 (midnight). Minutes out of range: 67 and 0. */
uint16_t Qor_NsaTcaConditionTime_ConstructCodedHour(int32_t minutes, uint32_t sunrise);
uint64_t Qor_NsaTcaConditionTime_EveryDaySpecificHour(uint64_t tca, int32_t minutes,
                                                      uint32_t sunrise);
uint64_t Qor_NsaTcaConditionTime_SpecificDaySpecificHour(uint64_t tca, int32_t month, int32_t day,
                                                         int32_t minutes, uint32_t sunrise);
uint64_t Qor_NsaTcaConditionTime_TimeBetwween2DaysSpecificHour(uint64_t tca, int32_t startMonth,
                                                               int32_t startDay, int32_t endMonth,
                                                               int32_t endDay, int32_t minutes,
                                                               uint32_t sunrise);
uint64_t Qor_NsaTcaConditionTime_TimeEveryDayBetween2HoursRepeatedly(
    uint64_t tca, int32_t beginMinutes, uint32_t beginSunrise, int32_t endMinutes,
    uint32_t endSunrise, int32_t repeatMinutes);
uint64_t Qor_NsaTcaConditionTime_SpecificDayBetween2HoursRepeatedly(
    uint64_t tca, int32_t month, int32_t day, int32_t beginMinutes, uint32_t beginSunrise,
    int32_t endMinutes, uint32_t endSunrise, int32_t repeatMinutes);
uint64_t Qor_NsaTcaConditionTime_TimeBetwween2DaysBetween2HoursRepeatedly(
    uint64_t tca, int32_t startMonth, int32_t startDay, int32_t endMonth, int32_t endDay,
    int32_t beginMinutes, uint32_t beginSunrise, int32_t endMinutes, uint32_t endSunrise,
    int32_t repeatMinutes);
uint64_t Qor_NsaTcaConditionNsaState_IsAboutToStop(uint64_t tca, uint64_t scene);
uint64_t Qor_NsaTcaConditionNsaState_IsPlaying(uint64_t tca, uint64_t scene);
uint64_t Qor_NsaTcaConditionNsaState_IsPaused(uint64_t tca, uint64_t scene);
uint64_t Qor_NsaTcaConditionNsaState_IsStopped(uint64_t tca, uint64_t scene);
uint64_t Qor_NsaTcaConditionNsaState_IsPlayingInZone(uint64_t tca, uint64_t zone);
uint64_t Qor_NsaTcaConditionNsaState_IsBlackoutOn(uint64_t tca);
uint64_t Qor_NsaTcaConditionPort_RiseDown(uint64_t tca, uint32_t port, uint32_t mask,
                                          uint8_t maskUsed);
uint64_t Qor_NsaTcaConditionPort_RiseUp(uint64_t tca, uint32_t port, uint32_t mask,
                                        uint8_t maskUsed);
uint64_t Qor_NsaTcaConditionPort_Stayed(uint64_t tca, uint32_t port, uint32_t mask,
                                        uint8_t maskUsed);
uint64_t Qor_NsaTcaAction_StartScene(uint64_t tca, uint64_t scene, uint8_t alwaysRestart);

QOR_C_END

/* ---- Firmware, clock, remote control and file manager ---- */

QOR_C_BEGIN

char* Qor_RtcInterface_getInterfaceName(uint64_t rtc);
/* Time zone in minutes; latitude and longitude in degrees. */
uint8_t Qor_RtcInterface_getSunriseSunsetParam(uint64_t rtc, int32_t* timeZone, double* latitude,
                                               double* longitude);

char* Qor_FirmwareManagementInterface_getInterfaceName(uint64_t firmware);
/* Versions are BCD-style words: 0x0312 is 3.12. */
uint32_t Qor_FirmwareManagementInterface_getDeviceFirmwareVersion(uint64_t firmware);
int64_t Qor_FirmwareManagementInterface_getDeviceFirmwareDate(uint64_t firmware);
/* Channel 0 stable, 1 beta, 2 testing, 3 old keys. */
int32_t Qor_FirmwareManagementInterface_getLibraryFirmwareVersion(uint64_t firmware,
                                                                  int32_t channel);
int64_t Qor_FirmwareManagementInterface_getLibraryFirmwareDate(uint64_t firmware);
uint8_t Qor_FirmwareManagementInterface_canUpdateFirmware(uint64_t firmware);
uint8_t Qor_FirmwareManagementInterface_updateFirmware(uint64_t firmware);
uint32_t Qor_FirmwareManagementInterface_getPeripheralFirmwareCount(uint64_t firmware);
uint8_t Qor_FirmwareManagementInterface_updatePeripheral(uint64_t firmware, int32_t index);
uint8_t Qor_FirmwareManagementInterface_isDeviceFirmwareCompatible(uint64_t firmware);
uint8_t Qor_FirmwareManagementInterface_enterBootloaderMode(uint64_t firmware, uint8_t wait);
/* The device stays registered until destroyed: never released by the caller. */
uint64_t Qor_FirmwareManagementInterface_enterBootloaderModeAndGetDevice(uint64_t firmware,
                                                                         uint8_t wait);
char* Qor_FirmwareManagementInterface_getUserFirmwareChannelName(uint64_t firmware,
                                                                 int32_t channel);
/* The listener is a library object of the firmware progress listener kind. */
void Qor_FirmwareManagementInterface_addCallBackOnProgress(uint64_t firmware, uint64_t listener);
void Qor_FirmwareManagementInterface_removeCallBackOnProgress(uint64_t firmware, uint64_t listener);
/* Needs no interface: an unknown handle raises 68 and the text is returned all the same. */
char* Qor_FirmwareManagementInterface_BCDVersionToString(uint64_t firmware, int32_t version);

char* Qor_RemoteControlInterface_getInterfaceName(uint64_t remote);
/* The first name of the list; an empty text when the list is empty. */
char* Qor_RemoteControlInterface_getSupportedProperties(uint64_t remote);
char* Qor_RemoteControlInterface_getSupportedEvent(uint64_t remote);
uint8_t Qor_RemoteControlInterface_sendEvent(uint64_t remote, const char* name, int32_t eventType,
                                             uint8_t value);
uint8_t Qor_RemoteControlInterface_startRemoteControlling(uint64_t remote);
void Qor_RemoteControlInterface_stopRemoteControlling(uint64_t remote);
uint8_t Qor_RemoteControlInterface_isRemoteControlStarted(uint64_t remote);
void Qor_RemoteControlInterface_addListener(uint64_t remote, uint64_t listener);
void Qor_RemoteControlInterface_removeListener(uint64_t remote, uint64_t listener);
/* Reads the file into a scratch buffer made of bloc's 8 bytes; the content is dropped. */
uint8_t Qor_RemoteControlInterface_readRemoteFile(uint64_t remote, const char* name, int64_t bloc);
void Qor_RemoteControlInterface_emitAllStatusValues(uint64_t remote);
void Qor_RemoteControlInterface_triggerScene(uint64_t remote, int32_t action, uint32_t index,
                                             uint16_t dimmer, uint16_t speed, uint32_t colour);
/* -1 for an unknown handle, without error. */
int32_t Qor_RemoteControlInterface_getInterfaceType(uint64_t remote);

char* Qor_FileManagerInterface_getInterfaceName(uint64_t files);
/* The whole file is bloc's 8 bytes, least significant first. */
uint8_t Qor_FileManagerInterface_writeFile(uint64_t files, const char* name, int64_t bloc);
uint8_t Qor_FileManagerInterface_readFile(uint64_t files, const char* name, int64_t bloc);
uint8_t Qor_FileManagerInterface_formatMemory(uint64_t files);
uint64_t Qor_FileManagerInterface_getMemorySize(uint64_t files);
void Qor_FileManagerInterface_addFileCallBackProgress(uint64_t files, uint64_t listener);
void Qor_FileManagerInterface_removeFileCallBackProgress(uint64_t files, uint64_t listener);

/* ---- Art-Net nodes, the Art-Net bus configuration and virtual nodes ---- */

uint8_t Qor_ArtNetInterface_setInput(uint64_t node, uint8_t* input);
uint16_t Qor_ArtNetInterface_getOem(uint64_t node);
char* Qor_ArtNetInterface_getOemName(uint64_t node);
char* Qor_ArtNetInterface_getEstaName(uint64_t node);
char* Qor_ArtNetInterface_getShortName(uint64_t node);
uint8_t Qor_ArtNetInterface_setShortName(uint64_t node, const char* name);
char* Qor_ArtNetInterface_getLongName(uint64_t node);
uint8_t Qor_ArtNetInterface_setLongName(uint64_t node, const char* name);
char* Qor_ArtNetInterface_getNodeReport(uint64_t node);
/* The node may rewrite the 4 input and 4 output universe bytes in place. */
uint8_t Qor_ArtNetInterface_setAddress(uint64_t node, uint8_t netSwitch, uint8_t subSwitch,
                                       uint8_t* inputs, uint8_t* outputs);
uint8_t Qor_ArtNetInterface_setAddressNodeConfig(uint64_t node, int8_t command);
void Qor_ArtNetInterface_setBroadcastSending(uint64_t node, uint8_t on);
uint8_t Qor_ArtNetInterface_getBroadcastSending(uint64_t node);
uint32_t Qor_ArtNetInterface_getPortCount(uint64_t node);
uint8_t Qor_ArtNetInterface_getNetSwitch(uint64_t node);
uint8_t Qor_ArtNetInterface_getSubSwitch(uint64_t node);
uint8_t Qor_ArtNetInterface_getPortInAddress(uint64_t node, uint32_t port);
uint8_t Qor_ArtNetInterface_getPortOutAddress(uint64_t node, uint32_t port);
uint16_t Qor_ArtNetInterface_getCommonPortAddress(uint64_t node);
uint16_t Qor_ArtNetInterface_getCompletPortInAddress(uint64_t node, uint32_t port);
uint16_t Qor_ArtNetInterface_getCompletPortOutAddress(uint64_t node, uint32_t port);
int32_t Qor_ArtNetInterface_getPortType(uint64_t node, uint32_t port);
uint8_t Qor_ArtNetInterface_canOuputDataFromArtNet(uint64_t node, uint32_t port);
uint8_t Qor_ArtNetInterface_canInputDataOntoArtNet(uint64_t node, uint32_t port);
int32_t Qor_ArtNetInterface_getArtNetProtocol(uint64_t node);
int32_t Qor_ArtNetInterface_getStyleCode(uint64_t node);
char* Qor_ArtNetInterface_getStyleName(uint64_t node);
/* The record's _cbind receives the bridge's handle. */
void Qor_ArtNetInterface_addConfigurationChangedListener(uint64_t node,
                                                         Qor_C_ConfigurationChangedListener* record,
                                                         void* user);
void Qor_ArtNetInterface_removeConfigurationChangedListener(
    uint64_t node, const Qor_C_ConfigurationChangedListener* record);
uint8_t Qor_ArtNetInterface_isCrappyArtNetDevice(uint64_t node);
uint16_t Qor_ArtNetInterface_getUdpPort(uint64_t node);
void Qor_ArtNetInterface_setPerformPeriodicPool(uint64_t node, uint8_t on);
uint8_t Qor_ArtNetInterface_getPerformPeriodicPool(uint64_t node);

void Qor_ArtNetBusConfiguration_setEnumerationDelayTime(uint64_t configuration, uint32_t delay);
uint32_t Qor_ArtNetBusConfiguration_getEnumerationDelayTime(uint64_t configuration);
uint64_t Qor_ArtNetBusConfiguration_getVirtualDeviceCount(uint64_t configuration);
/* 0 for an unknown configuration. */
uint64_t Qor_ArtNetBusConfiguration_getVirtualDevice(uint64_t configuration, uint32_t index);
void Qor_ArtNetBusConfiguration_removeVirtualDeviceById(uint64_t configuration, uint32_t index);
void Qor_ArtNetBusConfiguration_removeAllVirtualDevice(uint64_t configuration);
uint64_t Qor_ArtNetBusConfiguration_addVirtualDevice(uint64_t configuration, uint64_t address,
                                                     uint64_t mask);
uint64_t Qor_ArtNetBusConfiguration_addVirtualBroadcastNode(uint64_t configuration,
                                                            uint64_t network);
void Qor_ArtNetBusConfiguration_addVirtualBroadcastNodeForAllNetworkAdapter(uint64_t configuration);
uint64_t Qor_ArtNetBusConfiguration_addController(uint64_t configuration, uint64_t network,
                                                  const char* shortName, const char* longName,
                                                  uint32_t netSwitch, uint32_t subSwitch,
                                                  uint8_t patchPorts);
void Qor_ArtNetBusConfiguration_addControllerForAllNetworkAdapter(uint64_t configuration,
                                                                  const char* shortName,
                                                                  const char* longName);
void Qor_ArtNetBusConfiguration_removeVirtualDevice(uint64_t configuration, uint64_t device);

void Qor_VirtualArtNetInterface_setReplyToPool(uint64_t node, uint8_t on);
uint8_t Qor_VirtualArtNetInterface_isReplyingToPool(uint64_t node);
void Qor_VirtualArtNetInterface_setOemCode(uint64_t node, uint16_t oem);
void Qor_VirtualArtNetInterface_setEstaName(uint64_t node, const char* name);
void Qor_VirtualArtNetInterface_setStyle(uint64_t node, int32_t style);
void Qor_VirtualArtNetInterface_setArtNetProtocol(uint64_t node, uint32_t protocol);
uint32_t Qor_VirtualArtNetInterface_addNewPort(uint64_t node, int32_t portType, uint8_t input,
                                               uint32_t inputAddress, uint8_t output,
                                               uint32_t outputAddress);
void Qor_VirtualArtNetInterface_removePort(uint64_t node, uint32_t port);
void Qor_VirtualArtNetInterface_setPortAddress(uint64_t node, uint32_t port, int32_t portType,
                                               uint8_t input, uint32_t inputAddress, uint8_t output,
                                               uint32_t outputAddress);

QOR_C_END

QOR_C_BEGIN

/* ---- Settings interface, setting items and variants ---- */

char* Qor_OrbSettingsInterface_getInterfaceName(uint64_t settings);
char* Qor_OrbSettingsInterface_getName(uint64_t settings);
void Qor_OrbSettingsInterface_setName(uint64_t settings, const char* name);
/* The buffer is wiped when released with Qor_releaseCharBuffer. */
char* Qor_OrbSettingsInterface_getPassword(uint64_t settings);
void Qor_OrbSettingsInterface_setPassword(uint64_t settings, const char* password);
uint8_t Qor_OrbSettingsInterface_storeSettings(uint64_t settings);
uint8_t Qor_OrbSettingsInterface_reloadSettings(uint64_t settings);
uint32_t Qor_OrbSettingsInterface_getSettingsCount(uint64_t settings);
uint64_t Qor_OrbSettingsInterface_getSettingItem(uint64_t settings, uint32_t index);
uint64_t Qor_OrbSettingsInterface_getSettingItemByUID(uint64_t settings, uint32_t uid);
uint64_t Qor_OrbSettingsInterface_getSettingItemByName(uint64_t settings, const char* name);
uint8_t Qor_OrbSettingsInterface_restoreDefaultSettings(uint64_t settings);
/* Length: the device's whole record (else 23); a record of another device: 31. */
uint8_t Qor_OrbSettingsInterface_writeRawConfig(uint64_t settings, const uint8_t* bytes,
                                                uint64_t length);
/* Length: at most the device's record (else 23). */
uint8_t Qor_OrbSettingsInterface_readRawConfig(uint64_t settings, uint8_t* bytes, uint64_t length);

uint32_t Qor_SettingItem_getID(uint64_t item);
char* Qor_SettingItem_getName(uint64_t item);
char* Qor_SettingItem_getCategoryName(uint64_t item);
/* The item's own text: copied at once, never released. */
const char* Qor_SettingItem_getHint(uint64_t item);
int32_t Qor_SettingItem_getPropertyType(uint64_t item);
uint8_t Qor_SettingItem_isEnabled(uint64_t item);
void Qor_SettingItem_setEnabled(uint64_t item, uint8_t enabled);
uint8_t Qor_SettingItem_isAllowedValue(uint64_t item);
uint8_t Qor_SettingItem_isInRange(uint64_t item);
/* Variants are temporaries, released with Qor_dereferenceHandle. */
uint64_t Qor_SettingItem_getValue(uint64_t item);
/* A value the item cannot take (type, allowed values, range): 67; a disabled item: 24. */
void Qor_SettingItem_setValue(uint64_t item, uint64_t variant);
/* Array freed with Qor_releaseCharBuffer, each handle with Qor_dereferenceHandle. */
uint64_t* Qor_SettingItem_getAllowedValue(uint64_t item, int32_t* count);
void Qor_SettingItem_setAllowedValue(uint64_t item, uint64_t variantList);
uint64_t Qor_SettingItem_getMinValue(uint64_t item);
uint64_t Qor_SettingItem_getMaxValue(uint64_t item);

uint64_t Qor_Variant_QorVariantBool(uint8_t value);
uint64_t Qor_Variant_QorVariantInt(int32_t value);
uint64_t Qor_Variant_QorVariantString(const char* text);
uint64_t Qor_Variant_QorVariantWString(const char* text);
char* Qor_Variant_toString(uint64_t variant);
uint8_t Qor_Variant_toBool(uint64_t variant);
int32_t Qor_Variant_toInt(uint64_t variant);
/* 0 when the handle names no variant. */
uint64_t Qor_Variant_toQorStringVariant(uint64_t variant);
char* Qor_NamedVariant_getName(uint64_t namedVariant);

/* ---- Ethernet interface, host addresses, networks, Wi-Fi ---- */
/* Functions returning a host address give 0 on failure; addresses are temporaries. */

char* Qor_EthernetInterface_getInterfaceName(uint64_t ethernet);
uint64_t Qor_EthernetInterface_getNetworkAddress(uint64_t ethernet);
uint64_t Qor_EthernetInterface_getLocalNetworkAddress(uint64_t ethernet);
uint64_t Qor_EthernetInterface_getNetworkMask(uint64_t ethernet);
uint8_t Qor_EthernetInterface_getMac(uint64_t ethernet, uint8_t* mac);
uint8_t Qor_EthernetInterface_canModifyMac(uint64_t ethernet, uint32_t adapter);
uint8_t Qor_EthernetInterface_setMac(uint64_t ethernet, uint32_t adapter, const uint8_t* mac,
                                     uint64_t length);
uint8_t Qor_EthernetInterface_canModifyIpConf(uint64_t ethernet, uint32_t adapter);
uint8_t Qor_EthernetInterface_isGetCurrentIpConfSupported(uint64_t ethernet);
uint8_t Qor_EthernetInterface_getIpConfUsedField(uint64_t ethernet, uint32_t adapter,
                                                 uint8_t* enableUsed, uint8_t* dhcpUsed,
                                                 uint8_t* gatewayUsed, uint32_t* dnsCount);
uint8_t Qor_EthernetInterface_getIpConf(uint64_t ethernet, uint32_t adapter, uint8_t* enabled,
                                        uint8_t* dhcp, uint64_t address, uint64_t mask,
                                        uint64_t gateway, uint8_t* mac, uint64_t macLength,
                                        const uint64_t* dns, uint64_t dnsCount);
uint8_t Qor_EthernetInterface_setIpConf(uint64_t ethernet, uint32_t adapter, uint8_t enabled,
                                        uint8_t dhcp, uint64_t address, uint64_t mask,
                                        uint64_t gateway, const uint8_t* mac, uint64_t macLength,
                                        const uint64_t* dns, uint64_t dnsCount);
uint8_t Qor_EthernetInterface_checkNetworkConnection(uint64_t ethernet, uint64_t* roundTripUs);
uint8_t Qor_EthernetInterface_releaseDhcp(uint64_t ethernet);
uint8_t Qor_EthernetInterface_isDhcpReleaseSupported(uint64_t ethernet);
uint32_t Qor_EthernetInterface_getNetworkAdaptersCount(uint64_t ethernet);
char* Qor_EthernetInterface_getNetworkAdapterName(uint64_t ethernet, uint32_t adapter);
uint8_t Qor_EthernetInterface_isDnsSupported(uint64_t ethernet);

uint64_t Qor_HostAddress_NewHandle(void);
/* Host order: 192.168.1.10 is 0xC0A8010A. The four-byte forms use the low 8 bits. */
uint64_t Qor_HostAddress_Init_IP(uint32_t ipv4);
uint64_t Qor_HostAddress_Init_DividedIP(int32_t a, int32_t b, int32_t c, int32_t d);
uint64_t Qor_HostAddress_Init_byCopy(uint64_t address);
void Qor_HostAddress_assignFrom1(uint64_t address, uint32_t ipv4);
void Qor_HostAddress_assignFrom2(uint64_t address, int32_t a, int32_t b, int32_t c, int32_t d);
char* Qor_HostAddress_toString(uint64_t address);
uint8_t Qor_HostAddress_isIpv4(uint64_t address);
uint8_t Qor_HostAddress_isIpv6(uint64_t address);
uint8_t Qor_HostAddress_isValid(uint64_t address);
/* The address's own struct sockaddr_storage (128 bytes), valid while it lives. */
void* Qor_HostAddress_getData(uint64_t address);
uint32_t Qor_HostAddress_toIPv4Address(uint64_t address);
uint8_t Qor_HostAddress_isLoopbackAddress(uint64_t address);
uint64_t Qor_HostAddress_getHostByName(uint64_t address, const char* name);

char* Qor_Network_getName(uint64_t network);
uint64_t Qor_Network_getAddress(uint64_t network);
uint64_t Qor_Network_getNetworkMask(uint64_t network);
uint64_t Qor_Network_getNetworkBroadcastAddress(uint64_t network);
/* An address handle that names none: 67. */
uint8_t Qor_Network_isReachable(uint64_t network, uint64_t address);
uint8_t Qor_Network_isLoopBack(uint64_t network);
/* The machine's networks as temporaries, each released with Qor_dereferenceHandle, the
 * array with Qor_releaseCharBuffer. */
uint64_t* Qor_NetworksManager_getLocalNetworks(int32_t* count);

char** Qor_WifiInterface_STA_getListAccessPointSsid(uint64_t wifi, int32_t* count);
uint8_t Qor_WifiInterface_STA_JoinAP(uint64_t wifi, const char* ssid, const char* password,
                                     uint8_t flash, uint8_t ignoreReturn);
char* Qor_WifiInterface_STA_getCurrentAccessPoint(uint64_t wifi, uint8_t inFlash);
uint8_t Qor_WifiInterface_setWifiMode(uint64_t wifi, int32_t mode);
uint8_t Qor_WifiInterface_getWifiMode(uint64_t wifi, uint32_t* mode);

QOR_C_END

/* ---- Answered by the app-facing module ---- */

QOR_C_BEGIN

/* True when a plain HTTP request to the configured probe host got any answer (at most 2 s). */
uint8_t Qor_NetworksManager_isWanAvailable(void);

QOR_C_END

#endif /* QOR_C_WRAPPER_H */
