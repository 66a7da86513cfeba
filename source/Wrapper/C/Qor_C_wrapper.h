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

#endif /* QOR_C_WRAPPER_H */
