/*
 * Fixes the numeric codes, limits and table types that the request and decode code builds on. The
 * command class and parameter id of a frame decide how its payload is read, and the parameter
 * table decides how an argument or a new value is encoded. The tables are static and constant, so
 * all users share one copy and look rows up by code.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ObjectModel/Qor_Variant.h"

// The RDM vocabulary shared by the controller and its fixtures: the frame record, the
// command classes, parameter ids and the read-only name and type tables.
class Qor_RdmConstant {
public:
    // A reply class is its request class plus one, as 0x20 for a GET and 0x21 for its answer.
    // CC_NONE stands until a reply has filled in a real class.
    enum RdmCommandClass : uint8_t {
        CC_NONE = 0x00,
        DISCOVERY_COMMAND = 0x10,
        DISCOVERY_COMMAND_RESPONSE = 0x11,
        GET_COMMAND = 0x20,
        GET_COMMAND_RESPONSE = 0x21,
        SET_COMMAND = 0x30,
        SET_COMMAND_RESPONSE = 0x31
    };

    enum RdmRespondClass : uint8_t {
        RESPONSE_TYPE_ACK = 0,
        RESPONSE_TYPE_ACK_TIMER = 1,
        RESPONSE_TYPE_NACK_REASON = 2,
        RESPONSE_TYPE_ACK_OVERFLOW = 3
    };

    // The fixed 16-bit base lets a cast hold ids that have no name here: the reply bytes 0x80 0x01
    // become RdmPid(0x8001). A switch over ids therefore needs a default branch.
    enum RdmPid : uint16_t {
        DISC_UNIQUE_BRANCH = 0x0001,
        DISC_MUTE = 0x0002,
        DISC_UN_MUTE = 0x0003,
        PROXIED_DEVICES = 0x0010,
        PROXIED_DEVICE_COUNT = 0x0011,
        COMMS_STATUS = 0x0015,
        QUEUED_MESSAGE = 0x0020,
        STATUS_MESSAGES = 0x0030,
        STATUS_ID_DESCRIPTION = 0x0031,
        CLEAR_STATUS_ID = 0x0032,
        SUB_DEVICE_STATUS_REPORT_THRESHOLD = 0x0033,
        SUPPORTED_PARAMETERS = 0x0050,
        PARAMETER_DESCRIPTION = 0x0051,
        DEVICE_INFO = 0x0060,
        PRODUCT_DETAIL_ID_LIST = 0x0070,
        DEVICE_MODEL_DESCRIPTION = 0x0080,
        MANUFACTURER_LABEL = 0x0081,
        DEVICE_LABEL = 0x0082,
        FACTORY_DEFAULTS = 0x0090,
        LANGUAGE_CAPABILITIES = 0x00A0,
        LANGUAGE = 0x00B0,
        SOFTWARE_VERSION_LABEL = 0x00C0,
        BOOT_SOFTWARE_VERSION_ID = 0x00C1,
        BOOT_SOFTWARE_VERSION_LABEL = 0x00C2,
        DMX_PERSONALITY = 0x00E0,
        DMX_PERSONALITY_DESCRIPTION = 0x00E1,
        DMX_START_ADDRESS = 0x00F0,
        SLOT_INFO = 0x0120,
        SLOT_DESCRIPTION = 0x0121,
        DEFAULT_SLOT_VALUE = 0x0122,
        SENSOR_DEFINITION = 0x0200,
        SENSOR_VALUE = 0x0201,
        RECORD_SENSORS = 0x0202,
        DEVICE_HOURS = 0x0400,
        LAMP_HOURS = 0x0401,
        LAMP_STRIKES = 0x0402,
        LAMP_STATE = 0x0403,
        LAMP_ON_MODE = 0x0404,
        DEVICE_POWER_CYCLES = 0x0405,
        DISPLAY_INVERT = 0x0500,
        DISPLAY_LEVEL = 0x0501,
        PAN_INVERT = 0x0600,
        TILT_INVERT = 0x0601,
        PAN_TILT_SWAP = 0x0602,
        REAL_TIME_CLOCK = 0x0603,
        IDENTIFY_DEVICE = 0x1000,
        RESET_DEVICE = 0x1001,
        POWER_STATE = 0x1010,
        PERFORM_SELFTEST = 0x1020,
        SELF_TEST_DESCRIPTION = 0x1021,
        CAPTURE_PRESET = 0x1030,
        PRESET_PLAYBACK = 0x1031
    };

    // Bound of the payload array. The one-byte length field can count to 255, so a length has to
    // be checked against 232 before it limits an access to the array.
    static constexpr size_t MaxParameterData = 232;

    // The defaults make a new record state 0 with an empty payload. UIDs are 48-bit numbers kept
    // in 64 bits.
    struct frameRdm {
        int32_t state = 0;  // 0 initialised, 1 parameters set, 2 generated
        uint8_t startCode = 0;
        uint8_t subStartCode = 0;
        uint8_t messageLength = 0;
        uint64_t destinationUid = 0;
        uint64_t sourceUid = 0;
        uint8_t transactionNumber = 0;
        uint8_t portId = 0;  // the response type in replies
        uint8_t messageCount = 0;
        uint8_t subDevice = 0;
        RdmCommandClass commandClass = CC_NONE;
        RdmPid parameterId = RdmPid(0);
        uint8_t parameterDataLength = 0;
        uint8_t parameterData[MaxParameterData] = {};
    };

    // The constructor takes GET with its type and then SET with its type, while the members stand
    // in another order. Follow the constructor, not the member list, when adding a row.
    struct PIDstruct {
        PIDstruct(bool isRequired, bool get, Qor_Variant::VariantType getType, bool set,
                  Qor_Variant::VariantType setType, const std::string& pidName)
            : required(isRequired),
              getAllowed(get),
              setAllowed(set),
              name(pidName),
              setValueType(setType),
              getArgumentType(getType) {}
        // Lets isParamSupported accept the parameter even when the fixture has not listed it.
        bool required;
        bool getAllowed;
        bool setAllowed;
        std::string name;
        Qor_Variant::VariantType setValueType;
        // Type of the argument sent along with a GET, not of the reply.
        Qor_Variant::VariantType getArgumentType;
    };

    struct sensorUnit {
        std::string name;
        std::string quantity;
        std::string symbol;
    };

    struct sensorUnitPrefix {
        std::string name;
        std::string factor;
    };

    virtual ~Qor_RdmConstant() = default;

    // These maps are filled during static initialisation, so a static object in another source
    // file must not read them from its constructor. Being const, they offer find but not
    // operator[].
    static const std::map<RdmCommandClass, std::string> ccMap;
    static const std::map<RdmRespondClass, std::string> responseMap;
    static const std::map<RdmPid, PIDstruct> parameterMap;
    static const std::map<uint16_t, std::string> categoryMap;
    static const std::map<uint8_t, sensorUnit> sensorUnitMap;
    static const std::map<uint8_t, sensorUnitPrefix> sensorUnitPrefixMap;

    static std::string argTypeToString(Qor_Variant::VariantType type);
    // The table's name, else Unknown<0x...> in lower-case hexadecimal.
    static std::string formatRdmPidClass(uint16_t pid);
};
