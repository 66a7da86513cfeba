/*
 * Turns raw input bytes into calls on the exported C interface and checks what comes back.
 * cWrapperFuzzOne registers the objects of a World, then loops: Reader supplies an operation, a
 * handle choice, a second handle, a text, a number and a buffer length, and a switch makes one
 * group of calls with them. Handles made along the way collect in the World's temporaries and move
 * to its released list when a step releases them, so later steps can use them in either state.
 * Before each switch the last error is cleared, and afterwards it is compared with what the chosen
 * handle calls for. The wrapper has to be started before the first handle is registered and
 * finalized before the registered objects are destroyed.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "FuzzLinkInstallers.h"
#include "ObjectModel/Qor_Device.h"
#include "Runtime/Qor_Object.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/TestRemoteControl.h"

// Entry of the exported-interface fuzz target, shared with the test program that runs it over
// generated inputs: the bytes are a call sequence over live, released, foreign and made-up
// handles, null and short buffers. A broken rule aborts.
namespace cWrapperFuzz {

// Calls abort directly, so unlike assert it still works in a build that defines NDEBUG.
inline void check(bool condition) {
    if (!condition) std::abort();
}

// A device with fixed answers that needs no hardware: its communication is reported as closed and
// it offers no file managers.
class Device : public Qor_Device {
public:
    // Qor_Object is not a direct base here, so it can be named only because it is a virtual one.
    // The most derived class constructs a virtual base, hence the name is given at this level.
    Device() : Qor_Object("FuzzDevice") {}
    Qor_DeviceTypeId getDeviceTypeId() const override { return Qor_DeviceType_Parvo11A; }
    Qor_BusType getOwnerBusType() const override { return Qor_BusType_OrbNet; }
    std::string getDevicePath() const override { return "fuzz"; }
    std::string getUid() const override { return "ORB:Parvo11A:99"; }
    void stateEntryAction(Qor_DeviceState, Qor_DeviceState) override {}

protected:
    bool pIsCommunicationOpen() const override { return false; }
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
};

class Firmware : public Qor_FirmwareManagementInterface {
public:
    uint16_t getDeviceFirmwareVersion() const override { return 0x0312; }
    // The single = is an assignment: it fills the output parameter and returns true in one go.
    bool checkDeviceFirmwareCompatible(bool& compatible) override { return compatible = true; }
    bool updateAllFirmwares(Qor_FirmwareChannel, bool) override { return true; }
};

class Node : public Qor_Interface {
public:
    Node() : Qor_Interface(Qor_InterfaceType_ArtNet) {}
    std::string getInterfaceName() const override { return "Art-Net"; }
};

// Gives the sequence a live handle to an object that is neither a device nor an interface, so
// calls also meet a valid handle of the wrong kind.
class Plain : public Qor_ApiObject {};

// Reads the input front to back; past its end every value is 0.
class Reader {
public:
    // Keeps the pointer without copying, so the input must outlive the reader.
    Reader(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    bool done() const { return _at >= _size; }
    uint8_t byte() { return _at < _size ? _data[_at++] : 0; }
    // The first byte read ends up highest. If only 01 02 are left, the result is
    // 0x0102000000000000, because the six missing bytes count as 0 at the low end.
    uint64_t wide() {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value = value << 8 | byte();
        return value;
    }
    // Null, or a zero-terminated text of up to 40 input bytes.
    std::unique_ptr<std::string> text() {
        // Every value but 0xFF is reduced modulo 40, so 45 asks for 5 characters, while 0 and 40
        // both give an empty text. Past the end of the input the length reads as 0, which gives an
        // empty text and not null.
        const uint8_t length = byte();
        if (length == 0xFF) return nullptr;
        auto text = std::make_unique<std::string>();
        // Stops early when the input runs out, so a text is not padded with zeros. A zero byte
        // inside the input is kept in the string, and a callee that reads it as a C string sees it
        // end there.
        for (uint8_t i = 0; i < length % 40 && !done(); ++i) text->push_back(char(byte()));
        return text;
    }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
};

// State shared by all steps of one run. The handles refer to these objects, so the struct has to
// outlast the wrapper session that cWrapperFuzzOne opens and closes.
struct World {
    // Held by a bare pointer that the struct does not free: cWrapperFuzzOne deletes it as its last
    // step. The members below it are destroyed with the struct.
    Device* device = new Device;
    Firmware firmware;
    TestRemoteControl remote;
    Node node;
    Plain plain;
    // live is filled once and must never be empty, since handle choices take a remainder by its
    // size and fall back on it. A temporary moves to released when a step releases it.
    std::vector<uint64_t> live, temporaries, released;
};

// Text returned by the interface goes back through the interface's own release function, not
// through free or delete.
inline void releaseText(char* text) { Qor_releaseCharBuffer(text); }

// Any handle the sequence has seen: the caller's parts, released ones, the library's.
inline uint64_t anyHandle(const World& world, uint8_t pick) {
    // The remainder by 3 chooses the list and the quotient the entry. A pick of 7 gives 7 % 3 = 1,
    // the released list, and entry 7 / 3 = 2, wrapped to the list's size. If that list is empty,
    // live is used instead, where entry 2 is the remote control.
    const std::vector<uint64_t>& from = pick % 3 == 0 && !world.temporaries.empty()
                                            ? world.temporaries
                                        : pick % 3 == 1 && !world.released.empty() ? world.released
                                                                                   : world.live;
    return from[pick / 3 % from.size()];
}

// The channels the sequences mostly name.
constexpr uint32_t kShowChannels = 1024;
// A table of one value per channel, whose length the functions cannot check, is as long as the
// most channels a show takes (a channel count set from the input may reach it), so it is always
// whole.
constexpr uint32_t kMostShowChannels = 65535;

// Both QOR_NO_HANDLE and 0 stand for nothing made. Storing them would let a later step take them
// for a temporary that exists.
inline void keep(World& world, uint64_t made) {
    if (made != QOR_NO_HANDLE && made != 0) world.temporaries.push_back(made);
}

// The show-builder functions; false when the call does not raise 68 for an unknown handle.
inline bool showBuilderCall(World& world, uint8_t op, uint64_t handle, uint64_t part,
                            const char* name, int64_t number, uint8_t length) {
    // Built once and shared by all runs. It is handed to functions that get a bare pointer without
    // a length, so it must not become shorter than the largest channel count a show can hold.
    static const std::vector<uint8_t> channels(kMostShowChannels, 1);
    // The cast to unsigned comes before the remainder, so a negative number also lands in 0 to
    // 1023: -1 becomes 0xFFFFFFFF and then 1023.
    const uint32_t small = uint32_t(number) % kShowChannels;
    switch (op % 9) {
        case 0:
            keep(world, Qor_NsaShow_NewHandle());
            keep(world, Qor_NsaScene_NewHandle(handle));
            keep(world, Qor_NsaZone_NewHandle(handle, uint8_t(number)));
            keep(world, Qor_NsaStep_NewHandle(handle));
            keep(world, Qor_NsaShow_AddNewTca(handle));
            // A length of 0 passes null in place of the table.
            keep(world, Qor_NsaZone_AffectedChannel(handle, length ? channels.data() : nullptr));
            return true;
        case 1:
            Qor_NsaShow_SetName(handle, name);
            Qor_NsaShow_AddScene(handle, part);
            Qor_NsaShow_setScene(handle, part, uint32_t(number));
            Qor_NsaShow_AddZone(handle, part);
            Qor_NsaShow_InsertZone(handle, part, uint32_t(number >> 8));
            // The third handle comes from the length, which the caller keeps within 0 to 8, so
            // only the first three entries of a list can be reached here.
            Qor_NsaShow_AddSceneInZone(handle, part, anyHandle(world, length), uint8_t(number));
            Qor_NsaShow_AddTca(handle, part);
            return true;
        case 2: {
            Qor_NsaShow_SetMergeMode(handle, int32_t(number));
            // An odd length keeps the count below 1024. An even one passes the low 32 bits as they
            // are, so very large counts are tried too.
            Qor_NsaShow_SetChannelCount(handle, length & 1 ? small : uint32_t(number));
            // Each argument takes another part of the 64-bit number, so one input value varies
            // them separately. The channel index is not reduced and may lie far outside the show.
            Qor_NsaShow_SetChannelSetting(handle, uint32_t(number >> 16), int32_t(number), 1, 0,
                                          uint32_t(number >> 8), uint32_t(number >> 24));
            Qor_NsaShow_SetChannelType(handle, small, int32_t(number >> 32));
            Qor_NsaShow_SetChannelFadeFlag(handle, uint32_t(number >> 40), uint8_t(length));
            Qor_NsaShow_SetChannelDimmerFlag(handle, small, 1);
            Qor_NsaShow_SetChannelColorMin(handle, small, uint32_t(number));
            Qor_NsaShow_SetChannelColorMax(handle, uint32_t(number), uint32_t(number >> 8));
            return true;
        }
        case 3: {
            // As many rows as the count says, or none at all.
            const int32_t count = int32_t(number % 9) - 1;
            // The remainder keeps the sign of the number, so count runs from -9 to 7. A number of
            // 12 gives 12 % 9 = 3, a count of 2 and a table of 10 values, five for each row. A
            // count of 0 or less leaves the table empty, and null is passed with it.
            std::vector<uint32_t> rows(count > 0 ? 5 * size_t(count) : 0, uint32_t(number >> 8));
            Qor_NsaShow_SetAllChannelsSettings(handle, rows.empty() ? nullptr : rows.data(),
                                               length & 1 ? count : 0);
            Qor_NsaShow_ReIndexScenes(handle, part);
            return true;
        }
        case 4: {
            Qor_NsaScene_SetName(handle, name);
            Qor_NsaScene_SetFadeTransition(handle, uint8_t(number));
            Qor_NsaScene_AddNsaStep(handle, part);
            Qor_NsaScene_SetLoopCount(handle, uint32_t(number));
            Qor_NsaScene_SetAffectedZone(handle, part);
            Qor_NsaScene_SetStopAtEnd(handle, uint8_t(length));
            std::vector<uint64_t> steps;
            // Takes 0 to 4 handles, each chosen by its own byte of the number, starting with the
            // lowest.
            for (uint8_t i = 0; i < length % 5; ++i)
                steps.push_back(anyHandle(world, uint8_t(number >> (8 * i))));
            const int32_t added = Qor_NsaScene_AddNsaSteps(
                handle, steps.empty() ? nullptr : steps.data(), int32_t(steps.size()));
            // The result has to be a count between 0 and the number of handles passed, also when
            // the scene or the steps are unknown. A negative error code would abort here.
            check(added >= 0 && size_t(added) <= steps.size());
            return true;
        }
        case 5:
            Qor_NsaZone_SetName(handle, name);
            Qor_NsaZone_SetStartScene(handle, part);
            // Uses the same full table, because this call is not told its length either.
            Qor_NsaStep_SetValues(handle, length ? channels.data() : nullptr, uint32_t(number),
                                  uint32_t(number >> 32));
            return true;
        case 6:
            Qor_NsaTca_AddTrigger(handle, part);
            Qor_NsaTca_AddCondition(handle, part);
            Qor_NsaTca_AddAction(handle, part);
            keep(world, Qor_NsaTcaAction_StartScene(handle, part, uint8_t(length)));
            keep(world, Qor_NsaTcaConditionNsaState_IsPlayingInZone(handle, part));
            keep(world, Qor_NsaTcaConditionNsaState_IsAboutToStop(handle, part));
            keep(world, Qor_NsaTcaConditionNsaState_IsBlackoutOn(handle));
            return true;
        case 7: {
            // A negative number keeps its sign in the remainder, so the range is -4499 to 1499:
            // 3000 gives -1500 and -1 gives -1501. It passes the 1440 minutes of a day in both
            // directions, and negating it further down cannot overflow.
            const int32_t minutes = int32_t(number % 3000) - 1500;
            const uint32_t sunrise = uint32_t(length % 4);
            keep(world, Qor_NsaTcaConditionTime_EveryDaySpecificHour(handle, minutes, sunrise));
            // Both remainders may be negative, so the two values run from -13 to 13 and from -32
            // to 32, with out-of-range ones among them.
            keep(world, Qor_NsaTcaConditionTime_SpecificDaySpecificHour(
                            handle, int32_t(number >> 8) % 14, int32_t(number >> 16) % 33, minutes,
                            sunrise));
            keep(world, Qor_NsaTcaConditionTime_TimeBetwween2DaysBetween2HoursRepeatedly(
                            handle, 1, 2, int32_t(length), 3, minutes, sunrise, -minutes,
                            sunrise ^ 1, int32_t(number >> 24)));
            return true;
        }
        default:
            keep(world, Qor_NsaTcaConditionPort_RiseDown(handle, uint32_t(number),
                                                         uint32_t(number >> 8), uint8_t(length)));
            keep(world,
                 Qor_NsaTcaConditionPort_Stayed(handle, uint32_t(length), uint32_t(number), 1));
            return true;
    }
}

// Runs one input from wrapper start to wrapper end, so that no handle list is carried over to the
// next input. It returns normally only if no check failed.
inline void cWrapperFuzzOne(const uint8_t* data, size_t size) {
    fuzzLinkInstallers();
    // Has to succeed on every run, also after the finalize of the run before it in the same
    // process.
    check(Qor_initCWrapper() == 1);
    World world;
    const uint64_t device = Qor_CWrapper::handleFor(world.device);
    // The order fixes what an index means: device, firmware, remote control, node, plain object.
    // The steps never add to or remove from this list.
    world.live = {device, Qor_CWrapper::handleFor(&world.firmware, world.device),
                  Qor_CWrapper::handleFor(&world.remote, world.device),
                  Qor_CWrapper::handleFor(&world.node, world.device),
                  Qor_CWrapper::handleFor(&world.plain)};
    Reader in(data, size);
    // The end of input is tested only between steps, so a step that is cut short still runs with
    // zeros for the rest. A step takes at least 13 bytes: one each for operation, pick, second
    // handle, text length and buffer length, and eight for the number. Changing the order or size
    // of these reads gives stored inputs another meaning.
    for (int step = 0; step < 256 && !in.done(); ++step) {
        const uint8_t op = in.byte();
        // The handle: live, temporary, released, none, zero or made up.
        const uint8_t pick = in.byte();
        uint64_t handle = QOR_NO_HANDLE;
        // Starts as true together with QOR_NO_HANDLE, so a choice from an empty list keeps both
        // and still counts as unknown.
        bool unknown = true;  // certainly names nothing
        // The remainder chooses the kind and the quotient the entry. Live handles get two of the
        // six kinds: a pick of 13 gives kind 1 and entry 13 / 6 = 2, the remote control.
        switch (pick % 6) {
            case 0:
            case 1:
                handle = world.live[pick / 6 % world.live.size()];
                unknown = false;
                break;
            case 2:
                if (!world.temporaries.empty()) {
                    handle = world.temporaries[pick / 6 % world.temporaries.size()];
                    unknown = false;
                }
                break;
            case 3:
                // unknown stays true for a released handle, so the check after the switch also
                // requires that its value is not given out again during the run.
                if (!world.released.empty())
                    handle = world.released[pick / 6 % world.released.size()];
                break;
            case 4:
                // A pick of 4 gives QOR_NO_HANDLE, while 10, which has bit 3 set, gives 0.
                handle = pick & 8 ? 0 : QOR_NO_HANDLE;
                break;
            default:
                handle = in.wide();
                // An invented value from 2 to 2^40 might equal a real handle, so no error is
                // demanded for it. Treating the rest as unknown relies on the library keeping its
                // handles inside that range.
                unknown = handle == 0 || handle == 1 || handle > (uint64_t(1) << 40);
        }
        const uint64_t second = world.live[in.byte() % world.live.size()];
        const auto text = in.text();
        // Points into text, which therefore has to stay in scope until the calls of this step are
        // done.
        const char* name = text ? text->c_str() : nullptr;
        const int64_t number = static_cast<int64_t>(in.wide());
        // A short buffer, or none: what the functions may write is bounded by what they are told.
        const uint8_t length = in.byte() % 9;
        // Allocated at exactly the stated length, so a memory checker can notice an access even
        // one byte beyond it. The empty parentheses zero it, which gives the calls that read it
        // defined content.
        std::unique_ptr<uint8_t[]> buffer(length ? new uint8_t[length]() : nullptr);
        // Without this, an invalid-handle error left by an earlier step could satisfy the check at
        // the end of this one.
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        bool raises = true;  // the call raises 68 for an unknown handle
        switch (op % 33) {
            case 0: {
                // The mask keeps the size within 0 to 1023, for negative numbers too.
                const uint64_t made = Qor_DmxSecuredBuffer_init(uint32_t(number & 0x3FF));
                if (made != QOR_NO_HANDLE && made != 0) world.temporaries.push_back(made);
                raises = false;
                break;
            }
            case 1: {
                Qor_dereferenceHandle(handle);
                // Only a handle found among the temporaries changes lists. A live one stays in
                // live, which must not run empty. The loop ends right after the erase, because the
                // entries behind it have moved.
                for (size_t i = 0; i < world.temporaries.size(); ++i)
                    if (world.temporaries[i] == handle) {
                        world.released.push_back(handle);
                        world.temporaries.erase(world.temporaries.begin() + long(i));
                        break;
                    }
                raises = false;
                break;
            }
            case 2:
                Qor_DmxSecuredBuffer_copyToSize(handle, buffer.get(), length);
                raises = false;  // a null buffer is 67 first
                break;
            case 3:
                Qor_BootloaderInterface_getHardwareUID(
                    handle, reinterpret_cast<char*>(buffer.get()), length);
                Qor_System_getHachedMachineUID(reinterpret_cast<char*>(buffer.get()), length);
                releaseText(Qor_Device_getUID(handle));
                raises = false;
                break;
            case 4:
                releaseText(Qor_FirmwareManagementInterface_getInterfaceName(handle));
                break;
            case 5:
                Qor_FirmwareManagementInterface_getLibraryFirmwareVersion(handle, int32_t(number));
                break;
            case 6:
                Qor_FirmwareManagementInterface_updatePeripheral(handle, int32_t(number));
                break;
            case 7:
                Qor_FirmwareManagementInterface_addCallBackOnProgress(handle, second);
                break;
            case 8:
                Qor_FirmwareManagementInterface_removeCallBackOnProgress(handle, second);
                break;
            case 9: {
                char* version =
                    Qor_FirmwareManagementInterface_BCDVersionToString(handle, int32_t(number));
                // The text must be there and contain a dot for whatever number and handle were
                // given, an unknown handle included. The null test has to come before strchr.
                check(version != nullptr && std::strchr(version, '.') != nullptr);
                releaseText(version);
                break;
            }
            case 10:
                Qor_RemoteControlInterface_sendEvent(handle, name, int32_t(number),
                                                     uint8_t(length));
                break;
            case 11:
                Qor_RemoteControlInterface_readRemoteFile(handle, name, number);
                break;
            case 12:
                Qor_RemoteControlInterface_triggerScene(handle, int32_t(number), uint32_t(length),
                                                        uint16_t(number >> 32), 1, 2);
                break;
            case 13:
                Qor_RemoteControlInterface_addListener(handle, second);
                break;
            case 14:
                Qor_RemoteControlInterface_removeListener(handle, second);
                break;
            case 15:
                releaseText(Qor_RemoteControlInterface_getSupportedProperties(handle));
                break;
            case 16:
                Qor_RemoteControlInterface_getInterfaceType(handle), raises = false;
                break;
            case 17:
                Qor_FileManagerInterface_writeFile(handle, name, number);
                break;
            case 18:
                Qor_FileManagerInterface_readFile(handle, name, number);
                break;
            case 19:
                Qor_FileManagerInterface_addFileCallBackProgress(handle, second);
                break;
            case 20: {
                int32_t zone = 0;
                double latitude = 0, longitude = 0;
                // An even length passes null for the first output while the other two stay valid.
                Qor_RtcInterface_getSunriseSunsetParam(handle, length & 1 ? &zone : nullptr,
                                                       &latitude, &longitude);
                break;
            }
            case 21:
                // Each pointer is passed only with at least four bytes behind it: lengths 4 to 7
                // give the first one alone, and 8 gives both.
                Qor_ArtNetInterface_setAddress(handle, 1, 2, length >= 4 ? buffer.get() : nullptr,
                                               length >= 8 ? buffer.get() + 4 : nullptr);
                break;
            case 22: {
                // A number of 0 or less becomes 0 in the first field. The record itself is passed
                // only for an odd length, otherwise null is.
                Qor_C_ConfigurationChangedListener record{number > 0 ? uint64_t(number) : 0,
                                                          nullptr};
                Qor_ArtNetInterface_addConfigurationChangedListener(
                    handle, length & 1 ? &record : nullptr, nullptr);
                break;
            }
            case 23: {
                // Values and addresses made for the caller, from the input.
                const uint64_t made[] = {
                    Qor_Variant_QorVariantInt(int32_t(number)),
                    Qor_Variant_QorVariantBool(uint8_t(number)),
                    name ? Qor_Variant_QorVariantString(name) : QOR_NO_HANDLE,
                    name ? Qor_Variant_QorVariantWString(name) : QOR_NO_HANDLE,
                    Qor_HostAddress_Init_IP(uint32_t(number)),
                    Qor_HostAddress_Init_DividedIP(int32_t(number), int32_t(number >> 8), -1,
                                                   int32_t(length))};
                // Also drops the QOR_NO_HANDLE entries that take the place of the two string
                // values when the text is null.
                for (uint64_t value : made)
                    if (value != QOR_NO_HANDLE && value != 0) world.temporaries.push_back(value);
                raises = false;
                break;
            }
            case 24: {
                releaseText(Qor_Variant_toString(handle));
                Qor_Variant_toInt(handle);
                const uint64_t named = Qor_Variant_toQorStringVariant(handle);
                if (named) world.temporaries.push_back(named);
                releaseText(Qor_NamedVariant_getName(handle));
                break;
            }
            case 25: {
                releaseText(Qor_HostAddress_toString(handle));
                Qor_HostAddress_assignFrom2(handle, int32_t(number), 1, 2, int32_t(length));
                const void* data = Qor_HostAddress_getData(handle);
                // When an address is returned, it must begin with a 16-bit value no greater than
                // 10.
                if (data) check(*static_cast<const uint16_t*>(data) <= 10);
                const uint64_t copy = Qor_HostAddress_Init_byCopy(handle);
                if (copy) world.temporaries.push_back(copy);
                break;
            }
            case 26: {
                const uint64_t value = Qor_SettingItem_getValue(handle);
                if (value != QOR_NO_HANDLE) world.temporaries.push_back(value);
                Qor_SettingItem_setValue(handle, second);
                int32_t count = 0;
                DeleteCharPointer(Qor_SettingItem_getAllowedValue(handle, &count));
                break;
            }
            case 27: {
                uint8_t flags[2] = {};
                // An odd length passes a list of one handle with a count of 1. An even one passes
                // null with the length as its count, so a length of 4 claims four entries without
                // a list.
                Qor_EthernetInterface_getIpConf(
                    handle, 0, flags, flags + 1, second, second, second, buffer.get(), length,
                    length & 1 ? &second : nullptr, length & 1 ? 1 : length);
                Qor_EthernetInterface_setMac(handle, 0, buffer.get(), length);
                break;
            }
            case 28:
                Qor_OrbSettingsInterface_writeRawConfig(handle, buffer.get(), length);
                Qor_OrbSettingsInterface_readRawConfig(handle, buffer.get(), length);
                Qor_OrbSettingsInterface_getSettingItemByName(handle, name);
                break;
            case 29: {
                // Preloaded from the input so that the check after the call can tell whether it
                // was written. The call has to leave it unchanged whichever handle it got.
                uint32_t mode = uint32_t(number);
                Qor_WifiInterface_getWifiMode(handle, length & 1 ? &mode : nullptr);
                check(mode == uint32_t(number));
                int32_t count = 0;
                DeleteCharPointer(Qor_WifiInterface_STA_getListAccessPointSsid(handle, &count));
                break;
            }
            case 30:
            case 31:
                // The group comes from the operation byte and the length together: operation 96
                // lands here since 96 % 33 = 30, and 96 / 33 = 2 plus a length of 7 makes 9, which
                // is group 0. The top byte of the number chooses the second handle.
                raises =
                    showBuilderCall(world, uint8_t(op / 33 + length), handle,
                                    anyHandle(world, uint8_t(number >> 56)), name, number, length);
                break;
            default:
                Qor_ArtNetBusConfiguration_removeVirtualDevice(handle, uint64_t(number));
        }
        // Where a group makes several calls, this sees the error that stands after the last of
        // them. Nothing is demanded for handles that may exist.
        if (raises && unknown) check(Qor_getLastError() == Qor_Error_MVTR_InvalidHandle);
    }
    // Released handles have left this list, so they are not given back a second time here.
    for (uint64_t temporary : world.temporaries) Qor_dereferenceHandle(temporary);
    // Comes while the device and the World's other objects still exist, because the wrapper's
    // handles refer to them.
    Qor_finalizeCWrapper();
    Qor_Device::DeleteDeviceAndNull(world.device);
}

}  // namespace cWrapperFuzz
