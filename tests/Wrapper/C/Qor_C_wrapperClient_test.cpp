/*
 * Checks the C interface of the built shared library from outside, through the same tools a C
 * developer would use. One group of tests compiles the header as plain C11, then builds small C
 * programs, links them to the library and searches their output for expected lines. The other
 * group reads the library's dynamic symbol table with nm and holds it against the name lists kept
 * here. The comparison runs both ways: a listed name has to be exported, and an exported function
 * whose plain name starts with Qor_ has to be listed. The tests share constants and no changing
 * state, so their order doesn't matter, but the library must be built first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

// QOR_SOURCE_DIR and QOR_BUILD_DIR have to be defined by the build as string literals. This
// directory is passed to gcc with -I, and the header's text is also read from it directly.
const std::string kHeaderDir = std::string(QOR_SOURCE_DIR) + "/source/Wrapper/C";
// The same file is linked into the C programs and read by nm, so the run tests and the symbol
// tests speak about one binary.
const std::string kLibrary = std::string(QOR_BUILD_DIR) + "/libQorvane.so";

// The C programs load the library as built, sanitizers included.
std::string sanitizerFlags() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer macros describe how this test was compiled, so the answer fits the library as
    // long as both are built with the same flags. An instrumented library needs the sanitizer's
    // runtime in the program that loads it; a C program built without the flag would fail to link
    // or to start. The leading space lets the result be appended straight after another option.
    return " -fsanitize=address,undefined";
#elif defined(__SANITIZE_THREAD__)
    // Thread and address sanitizers can't be combined in one program, which is why the branches
    // exclude each other.
    return " -fsanitize=thread";
#else
    // An ordinary build adds nothing to the gcc command, and the surrounding text still forms a
    // valid command line.
    return "";
#endif
}

// Two separate proofs: the compiler accepts the header with nothing included before it, and the
// text of the header names exactly the expected includes. The first alone would let an extra
// standard header slip in, since that compiles too.
TEST(QorCWrapperHeader, CompilesAloneAsC11AndIncludesOnlyTheTwoStandardHeaders) {
    // A missing gcc fails the test here with a clear cause, instead of showing up later as a
    // header that doesn't compile.
    ASSERT_TRUE(toolAvailable("gcc"));
    Qor_ToolRunner::TempDir dir;
    const std::string source = dir.file("alone.c");
    // The characters spell a single line that includes Qor_C_wrapper.h, followed by a newline.
    // With nothing before it, any type the header uses has to come from the header's own includes;
    // a forgotten stdint.h, for example, would leave uint64_t unknown and stop the compile.
    Qor_ToolRunner::writeFile(source,
                              {'#', 'i', 'n', 'c', 'l', 'u', 'd', 'e', ' ', '"', 'Q', 'o', 'r', '_',
                               'C', '_', 'w', 'r', 'a', 'p', 'p', 'e', 'r', '.', 'h', '"', '\n'});
    bool ok = false;
    // With -fsyntax-only gcc checks the source and writes no object file. The options -std=c11,
    // -pedantic and -Werror together turn a use of a compiler extension that gcc warns about into
    // a failure. Sending stderr to stdout puts the diagnostics into output, which the expectation
    // prints when the compile fails.
    const std::string output =
        runTool("gcc -std=c11 -Wall -Wextra -Werror -pedantic -fsyntax-only -I" + kHeaderDir + " " +
                    source + " 2>&1",
                &ok);
    EXPECT_TRUE(ok) << output;
    // The first grep takes the lines that begin with #include, in file order and without a file
    // name; the second drops the C++ header <string>. A C compiler has no such header, so the
    // compile above would already have failed if C code could reach that line.
    const std::string includes =
        runTool("grep -h '^#include' " + kHeaderDir + "/Qor_C_wrapper.h | grep -v '<string>'");
    // The comparison is exact, so it fixes the order as well as the set. Swapping the two
    // includes, adding a third or leaving a trailing comment on one of them makes the test fail.
    EXPECT_EQ(includes, "#include <stddef.h>\n#include <stdint.h>\n");
}

// Builds one C program of client/ against the library as built and runs it: its output,
// ok when both steps succeeded.
std::string runClient(const std::string& name, bool* ok) {
    Qor_ToolRunner::TempDir dir;
    // One name serves twice: qor_c_client is the source client/qor_c_client.c and also the name of
    // the program built in the temporary directory.
    const std::string program = dir.file(name);
    // The library is given by its full path, so no other copy on the linker's search path can be
    // picked up. The rpath option stores the build directory in the program, where the loader
    // looks at run time without LD_LIBRARY_PATH being set. Warnings are errors here too, so a call
    // that doesn't match the header's declarations stops the build.
    std::string output =
        runTool("gcc -std=c11 -Wall -Werror" + sanitizerFlags() + " -I" + kHeaderDir + " " +
                    QOR_SOURCE_DIR + "/tests/Wrapper/C/client/" + name + ".c -o " + program + " " +
                    kLibrary + " -Wl,-rpath," + QOR_BUILD_DIR + " 2>&1",
                ok);
    // The result of the build must be looked at before the next runTool, which reports through the
    // same flag. After a failed build the compiler's messages are returned, so the caller's
    // failure text shows them. ok is dereferenced here and must not be null.
    if (!*ok) return output;
    // The variable is set for this one command. In an address sanitizer build a leak found at exit
    // makes the program end with a failure status, so memory the C side forgot to release fails
    // the test even when the printed text is right. Without that sanitizer the setting has no
    // effect.
    return runTool("ASAN_OPTIONS=detect_leaks=1 " + program + " 2>&1", ok);
}

// Checks the exit result and two pieces of the output; the whole output is attached to each
// failure, since the C program runs as a separate process and its steps aren't visible here.
TEST(QorCWrapperHeader, CClientDrivesTheLibrary) {
    bool ok = false;
    const std::string output = runClient("qor_c_client", &ok);
    EXPECT_TRUE(ok) << output;
    // The newline belongs to the match: without it, "first handle 20" would pass as well. The
    // program is a fresh process, so the number doesn't depend on handles made by other tests.
    EXPECT_NE(output.find("first handle 2\n"), std::string::npos) << output;
    // This text ends without a newline, so the message may go on after the words searched for.
    EXPECT_NE(output.find("error : [MVTR] Invalid handle"), std::string::npos) << output;
}

// Found from outside: a C production tool could never use the producer functions (31 with
// every profile C could register). With the production profile they act; with the standard
// one they still answer 31.
TEST(QorCWrapperHeader, CProductionToolRegistersItsProfile) {
    bool ok = false;
    const std::string output = runClient("qor_c_production_client", &ok);
    EXPECT_TRUE(ok) << output;
    // Both lines are searched for as one string, which also proves their order and that nothing is
    // printed between them. Two separate searches would accept a tool that acted first and was
    // refused later.
    EXPECT_NE(output.find("application refused 31\nproduction tool acts\n"), std::string::npos)
        << output;
}

// Every function exported with C linkage; families add theirs here.
const std::vector<std::string> kCLinkage = {
    // Start, end, memory and the library.
    "Qor_initCWrapper",
    "Qor_finalizeCWrapper",
    "Qor_getCWrapperVersion",
    "Qor_dereferenceHandle",
    "Qor_releaseCharBuffer",
    "DeleteCharPointer",
    "Qor_test",
    "Qor_setSoftware",
    "Qor_setSoftwareAndProfile",
    "Qor_setSoftwareAndProductionProfile",
    "Qor_getSoftware",
    "Qor_enableBus",
    "Qor_isBusEnabled",
    "Qor_disableBus",
    "Qor_refreshNetworksList",
    "Qor_getLastError",
    "Qor_getLastErrorDescription",
    "Qor_getErrorStream",
    "Qor_getInfoStream",
    "Qor_getWarningStream",
    "Qor_setErrorStream",
    "Qor_enumerate",
    "Qor_enumerateAssyncStart",
    "Qor_enumerateAssyncIsRunning",
    "Qor_enumerateAssyncWaitFor",
    "Qor_getDeviceCount",
    "Qor_getDevice_byIndex",
    "Qor_getDevice_byUID",
    "Qor_getDevice_byUIDandBus",
    "Qor_closeAndCleanDeviceList",
    "Qor_isLanAvailable",
    "Qor_waitForDeviceWithUID",
    "Qor_isValidDevice",
    "Qor_purgeDevices",
    "Qor_lockAll",
    "Qor_tryLockAll",
    "Qor_unlockAll",
    "Qor_startRpcServer",
    "Qor_stopRpcServer",
    "Qor_isRpcServerRunning",
    "Qor_getBusConfiguration",
    "Qor_setResourcesPath",
    "Qor_destroyInstance",
    "Qor_getVersionName",
    "Qor_getVersion",
    "Qor_getBackEndVersionNumber",
    "Qor_getCompilationDate",
    "Qor_getSunriseAndSunsetAtPos",
    // Callbacks.
    "Qor_addCallBackEnumerate",
    "Qor_removeCallBackEnumerate",
    "Qor_addCallBackHotPlug",
    "Qor_removeCallBackHotPlug",
    // Devices, bootloaders, machine identity, production drivers.
    "Qor_Device_getDeviceState",
    "Qor_Device_open",
    "Qor_Device_close",
    "Qor_Device_isSupportedInterface",
    "Qor_Device_getInterface",
    "Qor_Device_getDeviceTypeName",
    "Qor_Device_getDeviceTypeId",
    "Qor_Device_getUID",
    "Qor_Device_getOwnerBusType",
    "Qor_Device_isOpen",
    "Qor_Device_isCommunicationOpen",
    "Qor_Device_getSVG",
    "Qor_Device_getDeviceName",
    "Qor_Device_takeOwnership",
    "Qor_Device_releaseOwnership",
    "Qor_Device_isUserOwnership",
    "Qor_Device_addDeviceStateChangeListener",
    "Qor_Device_removeDeviceStateChangeListener",
    "Qor_Device_restart",
    "Qor_Device_canRestart",
    "Qor_Device_setCredential",
    "Qor_Device_getDeviceTypeNameForTypeId",
    "Qor_BootloaderInterface_getSerial",
    "Qor_BootloaderInterface_getHardwareUID",
    "Qor_System_getHachedMachineUID",
    "Qor_OrbDeviceProducer_getVersionNumber",
    "Qor_OrbDeviceProducer_logout",
    "Qor_OrbDeviceProducer_getProducerForDeviceTypeId",
    "Qor_OrbDeviceProducer_destroyed",
    // DMX input/output, universes, secured buffers.
    "Qor_DmxIoInterface_getInterfaceName",
    "Qor_DmxIoInterface_getUniversesCount",
    "Qor_DmxIoInterface_areAllPortsFemale",
    "Qor_DmxIoInterface_getDMXUniverse",
    "Qor_DmxUniverse_getChannelCount",
    "Qor_DmxIoInterface_operator",
    "Qor_DmxIoInterface_setDmxIoMode",
    "Qor_DmxIoInterface_backupDmxIoMode",
    "Qor_DmxIoInterface_restoreDmxIoMode",
    "Qor_DmxIoInterface_setDmxIoModeUnknow",
    "Qor_DmxIoInterface_saveDmxTuning",
    "Qor_DmxIoInterface_addDmxIoConfigurationChangeListener",
    "Qor_DmxIoInterface_removeDmxIoConfigurationChangeListener",
    "Qor_DmxUniverse_isIoModeSupported",
    "Qor_DmxUniverse_getIoMode",
    "Qor_DmxUniverse_setIoMode",
    "Qor_DmxUniverse_isSuportDmxTuning",
    "Qor_DmxUniverse_getTuning",
    "Qor_DmxUniverse_getIoGender",
    "Qor_DmxUniverse_getDroppedTrameCount",
    "Qor_DmxUniverse_getTrameCount",
    "Qor_DmxUniverse_getDroppedTrameRate",
    "Qor_DmxUniverse_resetTrameStatistic",
    "Qor_DmxUniverse_getOwnerDevice",
    "Qor_DmxUniverse_getIndexInDevice",
    "Qor_DmxUniverse_sendDmx",
    "Qor_DmxSecuredBuffer_init",
    "Qor_DmxSecuredBuffer_setSize",
    "Qor_DmxSecuredBuffer_getSize",
    "Qor_DmxSecuredBuffer_getValue",
    "Qor_DmxSecuredBuffer_setValue",
    "Qor_DmxSecuredBuffer_copyFrom",
    "Qor_DmxSecuredBuffer_copyFromStartChannel",
    "Qor_DmxSecuredBuffer_copyFromDMXSecuredBuffer",
    "Qor_DmxSecuredBuffer_copyTo",
    "Qor_DmxSecuredBuffer_copyToSize",
    "Qor_DmxSecuredBuffer_copyToStartChannel",
    "Qor_DmxSecuredBuffer_setValues",
    "Qor_DmxUniverse_sendDmxBatch",
    "Qor_DmxUniverse_sendDmxFrames",
    // Firmware, clock, remote control, file manager and Art-Net.
    "Qor_RtcInterface_getInterfaceName",
    "Qor_RtcInterface_getSunriseSunsetParam",
    "Qor_FirmwareManagementInterface_getInterfaceName",
    "Qor_FirmwareManagementInterface_getDeviceFirmwareVersion",
    "Qor_FirmwareManagementInterface_getDeviceFirmwareDate",
    "Qor_FirmwareManagementInterface_getLibraryFirmwareVersion",
    "Qor_FirmwareManagementInterface_getLibraryFirmwareDate",
    "Qor_FirmwareManagementInterface_canUpdateFirmware",
    "Qor_FirmwareManagementInterface_updateFirmware",
    "Qor_FirmwareManagementInterface_getPeripheralFirmwareCount",
    "Qor_FirmwareManagementInterface_updatePeripheral",
    "Qor_FirmwareManagementInterface_isDeviceFirmwareCompatible",
    "Qor_FirmwareManagementInterface_enterBootloaderMode",
    "Qor_FirmwareManagementInterface_enterBootloaderModeAndGetDevice",
    "Qor_FirmwareManagementInterface_getUserFirmwareChannelName",
    "Qor_FirmwareManagementInterface_addCallBackOnProgress",
    "Qor_FirmwareManagementInterface_removeCallBackOnProgress",
    "Qor_FirmwareManagementInterface_BCDVersionToString",
    "Qor_RemoteControlInterface_getInterfaceName",
    "Qor_RemoteControlInterface_getSupportedProperties",
    "Qor_RemoteControlInterface_getSupportedEvent",
    "Qor_RemoteControlInterface_sendEvent",
    "Qor_RemoteControlInterface_startRemoteControlling",
    "Qor_RemoteControlInterface_stopRemoteControlling",
    "Qor_RemoteControlInterface_isRemoteControlStarted",
    "Qor_RemoteControlInterface_addListener",
    "Qor_RemoteControlInterface_removeListener",
    "Qor_RemoteControlInterface_readRemoteFile",
    "Qor_RemoteControlInterface_emitAllStatusValues",
    "Qor_RemoteControlInterface_triggerScene",
    "Qor_RemoteControlInterface_getInterfaceType",
    "Qor_FileManagerInterface_getInterfaceName",
    "Qor_FileManagerInterface_writeFile",
    "Qor_FileManagerInterface_readFile",
    "Qor_FileManagerInterface_formatMemory",
    "Qor_FileManagerInterface_getMemorySize",
    "Qor_FileManagerInterface_addFileCallBackProgress",
    "Qor_FileManagerInterface_removeFileCallBackProgress",
    "Qor_ArtNetInterface_setInput",
    "Qor_ArtNetInterface_getOem",
    "Qor_ArtNetInterface_getOemName",
    "Qor_ArtNetInterface_getEstaName",
    "Qor_ArtNetInterface_getShortName",
    "Qor_ArtNetInterface_setShortName",
    "Qor_ArtNetInterface_getLongName",
    "Qor_ArtNetInterface_setLongName",
    "Qor_ArtNetInterface_getNodeReport",
    "Qor_ArtNetInterface_setAddress",
    "Qor_ArtNetInterface_setAddressNodeConfig",
    "Qor_ArtNetInterface_setBroadcastSending",
    "Qor_ArtNetInterface_getBroadcastSending",
    "Qor_ArtNetInterface_getPortCount",
    "Qor_ArtNetInterface_getNetSwitch",
    "Qor_ArtNetInterface_getSubSwitch",
    "Qor_ArtNetInterface_getPortInAddress",
    "Qor_ArtNetInterface_getPortOutAddress",
    "Qor_ArtNetInterface_getCommonPortAddress",
    "Qor_ArtNetInterface_getCompletPortInAddress",
    "Qor_ArtNetInterface_getCompletPortOutAddress",
    "Qor_ArtNetInterface_getPortType",
    "Qor_ArtNetInterface_canOuputDataFromArtNet",
    "Qor_ArtNetInterface_canInputDataOntoArtNet",
    "Qor_ArtNetInterface_getArtNetProtocol",
    "Qor_ArtNetInterface_getStyleCode",
    "Qor_ArtNetInterface_getStyleName",
    "Qor_ArtNetInterface_addConfigurationChangedListener",
    "Qor_ArtNetInterface_removeConfigurationChangedListener",
    "Qor_ArtNetInterface_isCrappyArtNetDevice",
    "Qor_ArtNetInterface_getUdpPort",
    "Qor_ArtNetInterface_setPerformPeriodicPool",
    "Qor_ArtNetInterface_getPerformPeriodicPool",
    "Qor_ArtNetBusConfiguration_setEnumerationDelayTime",
    "Qor_ArtNetBusConfiguration_getEnumerationDelayTime",
    "Qor_ArtNetBusConfiguration_getVirtualDeviceCount",
    "Qor_ArtNetBusConfiguration_getVirtualDevice",
    "Qor_ArtNetBusConfiguration_removeVirtualDeviceById",
    "Qor_ArtNetBusConfiguration_removeAllVirtualDevice",
    "Qor_ArtNetBusConfiguration_addVirtualDevice",
    "Qor_ArtNetBusConfiguration_addVirtualBroadcastNode",
    "Qor_ArtNetBusConfiguration_addVirtualBroadcastNodeForAllNetworkAdapter",
    "Qor_ArtNetBusConfiguration_addController",
    "Qor_ArtNetBusConfiguration_addControllerForAllNetworkAdapter",
    "Qor_ArtNetBusConfiguration_removeVirtualDevice",
    "Qor_VirtualArtNetInterface_setReplyToPool",
    "Qor_VirtualArtNetInterface_isReplyingToPool",
    "Qor_VirtualArtNetInterface_setOemCode",
    "Qor_VirtualArtNetInterface_setEstaName",
    "Qor_VirtualArtNetInterface_setStyle",
    "Qor_VirtualArtNetInterface_setArtNetProtocol",
    "Qor_VirtualArtNetInterface_addNewPort",
    "Qor_VirtualArtNetInterface_removePort",
    "Qor_VirtualArtNetInterface_setPortAddress",
    // Stand-alone show interfaces and the NSA show builder.
    "Qor_DmxComputedStandAloneInterface_getInterfaceName",
    "Qor_DmxComputedStandAloneInterface_checkShow",
    "Qor_DmxComputedStandAloneInterface_addCallBackOnProgress",
    "Qor_DmxComputedStandAloneInterface_removeCallBackOnProgress",
    "Qor_DmxComputedStandAloneInterface_writeShow",
    "Qor_DmxComputedStandAloneInterface_readProjectFile",
    "Qor_DmxComputedStandAloneInterface_readShow",
    "Qor_DmxComputedStandAloneInterface_eraseShow",
    "Qor_DmxComputedStandAloneInterface_writeEmptyShow",
    "Qor_DmxComputedStandAloneInterface_writeDemoShow",
    "Qor_DmxComputedStandAloneInterface_enterStandAloneMode",
    "Qor_DmxComputedStandAloneInterface_leaveStandAloneMode",
    "Qor_DmxComputedStandAloneInterface_isInStandAloneMode",
    "Qor_DmxComputedStandAloneInterface_getMaxShowSize",
    "Qor_DmxComputedStandAloneInterface_getMaxStepCount",
    "Qor_DmxComputedStandAloneInterface_getMaxChannelCount",
    "Qor_DmxComputedStandAloneInterface_suppportEraseShow",
    "Qor_DmxSampledStandAloneInterface_getInterfaceName",
    "Qor_DmxSampledStandAloneInterface_checkShow",
    "Qor_DmxSampledStandAloneInterface_writeShow",
    "Qor_NsaInterface_getInterfaceName",
    "Qor_NsaInterface_writeShow",
    "Qor_NsaInterface_showRoom",
    "Qor_NsaInterface_writeShowKeepingPrevious",
    "Qor_NsaInterface_lastWriteLeft",
    "Qor_NsaInterface_GetMaxZoneCount",
    "Qor_NsaInterface_GetMaxSceneCount",
    "Qor_NsaInterface_GetMaxTimeTriggerCount",
    "Qor_NsaInterface_getMaxChannelCount",
    "Qor_NsaInterface_isConditionPortMaskAvailable",
    "Qor_NsaInterface_addCallBackOnProgress",
    "Qor_NsaInterface_removerCallBackOnProgress",
    "Qor_playWithTest",
    "Qor_NsaShow_NewHandle",
    "Qor_NsaShow_ShowXML",
    "Qor_NSaShow_WriteToXMLFile",
    "Qor_NsaShow_SetName",
    "Qor_NsaShow_AddScene",
    "Qor_NsaShow_setScene",
    "Qor_NsaShow_AddZone",
    "Qor_NsaShow_InsertZone",
    "Qor_NsaShow_AddSceneInZone",
    "Qor_NsaShow_SetMergeMode",
    "Qor_NsaShow_SetChannelCount",
    "Qor_NsaShow_SetChannelSetting",
    "Qor_NsaShow_SetAllChannelsSettings",
    "Qor_NsaShow_SetChannelType",
    "Qor_NsaShow_SetChannelFadeFlag",
    "Qor_NsaShow_SetChannelDimmerFlag",
    "Qor_NsaShow_SetChannelColorMin",
    "Qor_NsaShow_SetChannelColorMax",
    "Qor_NsaShow_AddTca",
    "Qor_NsaShow_AddNewTca",
    "Qor_NsaShow_ReIndexScenes",
    "Qor_NsaScene_NewHandle",
    "Qor_NsaScene_SetName",
    "Qor_NsaScene_SetFadeTransition",
    "Qor_NsaScene_AddNsaStep",
    "Qor_NsaScene_AddNsaSteps",
    "Qor_NsaScene_SetLoopCount",
    "Qor_NsaScene_SetAffectedZone",
    "Qor_NsaScene_SetStopAtEnd",
    "Qor_NsaZone_NewHandle",
    "Qor_NsaZone_AffectedChannel",
    "Qor_NsaZone_SetName",
    "Qor_NsaZone_SetStartScene",
    "Qor_NsaStep_NewHandle",
    "Qor_NsaStep_SetValues",
    "Qor_NsaTca_AddTrigger",
    "Qor_NsaTca_AddCondition",
    "Qor_NsaTca_AddAction",
    "Qor_NsaTcaConditionTime_ConstructCodedHour",
    "Qor_NsaTcaConditionTime_EveryDaySpecificHour",
    "Qor_NsaTcaConditionTime_SpecificDaySpecificHour",
    "Qor_NsaTcaConditionTime_TimeBetwween2DaysSpecificHour",
    "Qor_NsaTcaConditionTime_TimeEveryDayBetween2HoursRepeatedly",
    "Qor_NsaTcaConditionTime_SpecificDayBetween2HoursRepeatedly",
    "Qor_NsaTcaConditionTime_TimeBetwween2DaysBetween2HoursRepeatedly",
    "Qor_NsaTcaConditionNsaState_IsAboutToStop",
    "Qor_NsaTcaConditionNsaState_IsPlaying",
    "Qor_NsaTcaConditionNsaState_IsPaused",
    "Qor_NsaTcaConditionNsaState_IsStopped",
    "Qor_NsaTcaConditionNsaState_IsPlayingInZone",
    "Qor_NsaTcaConditionNsaState_IsBlackoutOn",
    "Qor_NsaTcaConditionPort_RiseDown",
    "Qor_NsaTcaConditionPort_RiseUp",
    "Qor_NsaTcaConditionPort_Stayed",
    "Qor_NsaTcaAction_StartScene",
    // Settings, setting items, variants; Ethernet, host addresses, networks, Wi-Fi.
    "Qor_OrbSettingsInterface_getInterfaceName",
    "Qor_OrbSettingsInterface_getName",
    "Qor_OrbSettingsInterface_setName",
    "Qor_OrbSettingsInterface_getPassword",
    "Qor_OrbSettingsInterface_setPassword",
    "Qor_OrbSettingsInterface_storeSettings",
    "Qor_OrbSettingsInterface_reloadSettings",
    "Qor_OrbSettingsInterface_getSettingsCount",
    "Qor_OrbSettingsInterface_getSettingItem",
    "Qor_OrbSettingsInterface_getSettingItemByUID",
    "Qor_OrbSettingsInterface_getSettingItemByName",
    "Qor_OrbSettingsInterface_restoreDefaultSettings",
    "Qor_OrbSettingsInterface_writeRawConfig",
    "Qor_OrbSettingsInterface_readRawConfig",
    "Qor_SettingItem_getID",
    "Qor_SettingItem_getName",
    "Qor_SettingItem_getCategoryName",
    "Qor_SettingItem_getHint",
    "Qor_SettingItem_getPropertyType",
    "Qor_SettingItem_isEnabled",
    "Qor_SettingItem_setEnabled",
    "Qor_SettingItem_isAllowedValue",
    "Qor_SettingItem_isInRange",
    "Qor_SettingItem_getValue",
    "Qor_SettingItem_setValue",
    "Qor_SettingItem_getAllowedValue",
    "Qor_SettingItem_setAllowedValue",
    "Qor_SettingItem_getMinValue",
    "Qor_SettingItem_getMaxValue",
    "Qor_Variant_QorVariantBool",
    "Qor_Variant_QorVariantInt",
    "Qor_Variant_QorVariantString",
    "Qor_Variant_QorVariantWString",
    "Qor_Variant_toString",
    "Qor_Variant_toBool",
    "Qor_Variant_toInt",
    "Qor_Variant_toQorStringVariant",
    "Qor_NamedVariant_getName",
    "Qor_EthernetInterface_getInterfaceName",
    "Qor_EthernetInterface_getNetworkAddress",
    "Qor_EthernetInterface_getLocalNetworkAddress",
    "Qor_EthernetInterface_getNetworkMask",
    "Qor_EthernetInterface_getMac",
    "Qor_EthernetInterface_canModifyMac",
    "Qor_EthernetInterface_setMac",
    "Qor_EthernetInterface_canModifyIpConf",
    "Qor_EthernetInterface_isGetCurrentIpConfSupported",
    "Qor_EthernetInterface_getIpConfUsedField",
    "Qor_EthernetInterface_getIpConf",
    "Qor_EthernetInterface_setIpConf",
    "Qor_EthernetInterface_checkNetworkConnection",
    "Qor_EthernetInterface_releaseDhcp",
    "Qor_EthernetInterface_isDhcpReleaseSupported",
    "Qor_EthernetInterface_getNetworkAdaptersCount",
    "Qor_EthernetInterface_getNetworkAdapterName",
    "Qor_EthernetInterface_isDnsSupported",
    "Qor_HostAddress_NewHandle",
    "Qor_HostAddress_Init_IP",
    "Qor_HostAddress_Init_DividedIP",
    "Qor_HostAddress_Init_byCopy",
    "Qor_HostAddress_assignFrom1",
    "Qor_HostAddress_assignFrom2",
    "Qor_HostAddress_toString",
    "Qor_HostAddress_isIpv4",
    "Qor_HostAddress_isIpv6",
    "Qor_HostAddress_isValid",
    "Qor_HostAddress_getData",
    "Qor_HostAddress_toIPv4Address",
    "Qor_HostAddress_isLoopbackAddress",
    "Qor_HostAddress_getHostByName",
    "Qor_Network_getName",
    "Qor_Network_getAddress",
    "Qor_Network_getNetworkMask",
    "Qor_Network_getNetworkBroadcastAddress",
    "Qor_Network_isReachable",
    "Qor_Network_isLoopBack",
    "Qor_NetworksManager_getLocalNetworks",
    "Qor_WifiInterface_STA_getListAccessPointSsid",
    "Qor_WifiInterface_STA_JoinAP",
    "Qor_WifiInterface_STA_getCurrentAccessPoint",
    "Qor_WifiInterface_setWifiMode",
    "Qor_WifiInterface_getWifiMode",
    // Answered by the app-facing module.
    "Qor_NetworksManager_isWanAvailable",
};

// Overloads and functions without C linkage: only their mangled names are exported.
const std::vector<std::string> kCppOnly = {
    "_Z22Qor_addCallBackHotPlugm",
    "_Z25Qor_removeCallBackHotPlugm",
    "_Z22Qor_hasCallBackHotPlugm",
};
// These must not appear under their plain names, whatever kind of symbol they are.
// Qor_hasCallBackHotPlug is also in kCppOnly in its mangled form, so the two lists together say
// that it is exported to C++ callers and not to C. For the producer names just the absence of the
// plain form is checked.
const std::vector<std::string> kNeverUnmangled = {
    "Qor_hasCallBackHotPlug",
    "Qor_OrbDeviceProducer_login",
    "Qor_OrbDeviceProducer_addCallBackOnProgress",
    "Qor_OrbDeviceProducer_removeCallBackOnProgress",
};

// Found with nm from outside: the library exported about 11,000 C++ symbols and the FAT
// module's disk glue (disk_*, get_fattime) unprefixed. It exports the C interface, the
// app-facing objects and the self-checks; the C++ surface is bounded.
TEST(QorCWrapperSymbols, ExportsOnlyTheInterfaceItsCallersUse) {
    // Both tools are needed because the names are judged in their readable form, with scopes and
    // parameter lists.
    ASSERT_TRUE(toolAvailable("nm") && toolAvailable("c++filt"));
    bool ok = false;
    const std::string table = runTool("nm -D --defined-only " + kLibrary + " | c++filt", &ok);
    ASSERT_TRUE(ok);
    std::istringstream lines(table);
    std::string line;
    size_t cpp = 0, total = 0;
    while (std::getline(lines, line)) {
        // A line has the form "address type name", so the name starts after the second space. A
        // readable name can hold spaces of its own, as in "Qor_f(unsigned long)", and everything
        // after the second space is kept for that reason. On a line without a space the first find
        // gives npos, adding 1 wraps to 0, the second find fails too and the line is skipped.
        const size_t space = line.find(' ', line.find(' ') + 1);
        if (space == std::string::npos) continue;
        const std::string name = line.substr(space + 1);
        ++total;
        // rfind with position 0 can match just at the start, so this is a prefix test: the result
        // is 0 for "disk_read" and npos for "my_disk_read".
        EXPECT_NE(name.rfind("disk_", 0), 0u) << name;
        EXPECT_NE(name, "get_fattime");
        // Names without a scope, the C functions among them, count towards total but not towards
        // the C++ bound.
        if (name.find("::") == std::string::npos) continue;
        ++cpp;
        // The C++-only overloads of the C interface take library strings.
        const bool allowed = name.find("Qorvane::") != std::string::npos ||
                             name.rfind("Qor_UnitTest::performStaticTest", 0) == 0 ||
                             (name.rfind("Qor_", 0) == 0 && name.find("::") > name.find('('));
        // The last alternative tells a parameter's scope from the function's own by position. In
        // "Qor_f(std::string)" the parenthesis is at 5 and the first "::" at 9, so it is accepted
        // as a free function. In "Qor_X::f()" the "::" is at 5 and the parenthesis at 8, so a
        // class member needs one of the other two alternatives to pass.
        EXPECT_TRUE(allowed) << name;
    }
    // An empty or cut-off table would leave the loop with little or nothing to check and no
    // failure. Asking for more names than kCLinkage holds rules that out.
    EXPECT_GT(total, kCLinkage.size());
    // This is a ceiling and not an exact count, so the C++ surface can change without touching the
    // test as long as it stays below it.
    EXPECT_LT(cpp, 4000u);
}

// Works on raw names, without c++filt: a function with C linkage shows up as written, while a C++
// one starts with _Z. That difference is what the test measures.
TEST(QorCWrapperSymbols, CLinkageNamesAloneAreUnmangled) {
    ASSERT_TRUE(toolAvailable("nm"));
    bool ok = false;
    const std::string table = runTool("nm -D --defined-only " + kLibrary, &ok);
    ASSERT_TRUE(ok);
    // functions holds the symbols nm marks T, global code; all holds every defined symbol,
    // including data and weak ones. Required names are looked up in the first set and forbidden
    // names in the second, so each check uses the stricter choice.
    std::set<std::string> functions, all;
    std::istringstream lines(table);
    std::string address, type, name;
    // Reading by whitespace works because raw names contain no spaces and --defined-only leaves
    // out undefined symbols, whose lines have no address and would shift the three fields.
    while (lines >> address >> type >> name) {
        all.insert(name);
        if (type == "T") functions.insert(name);
    }
    for (const std::string& expected : kCLinkage)
        EXPECT_EQ(functions.count(expected), 1u) << expected;
    // In _Z22Qor_addCallBackHotPlugm the 22 is the length of the name that follows and the final m
    // stands for an unsigned long parameter. Changing the parameter type changes the exported name
    // and fails here. The plain Qor_addCallBackHotPlug is in kCLinkage as well, so both overloads
    // have to exist.
    for (const std::string& mangled : kCppOnly) EXPECT_EQ(functions.count(mangled), 1u) << mangled;
    for (const std::string& plain : kNeverUnmangled) EXPECT_EQ(all.count(plain), 0u) << plain;
    // The reverse direction: a function newly exported with C linkage fails until it is added to
    // kCLinkage. Mangled names start with _Z and are passed over. DeleteCharPointer lacks the
    // prefix too, so it is covered by the first loop alone.
    for (const std::string& function : functions) {
        if (function.rfind("Qor_", 0) != 0) continue;
        EXPECT_NE(std::find(kCLinkage.begin(), kCLinkage.end(), function), kCLinkage.end())
            << "unexpected unmangled " << function;
    }
}

}  // namespace
