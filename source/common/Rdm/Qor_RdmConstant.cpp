#include "Rdm/Qor_RdmConstant.h"

#include <cstdio>

namespace {
constexpr Qor_Variant::VariantType None = Qor_Variant::VT_NOTSET;
constexpr Qor_Variant::VariantType U8 = Qor_Variant::VT_UINT8;
constexpr Qor_Variant::VariantType U16 = Qor_Variant::VT_UINT16;
constexpr Qor_Variant::VariantType U32 = Qor_Variant::VT_UINT32;
constexpr Qor_Variant::VariantType U64 = Qor_Variant::VT_UINT64;
constexpr Qor_Variant::VariantType Text = Qor_Variant::VT_Qor_String;
using P = Qor_RdmConstant::PIDstruct;
}  // namespace

const std::map<Qor_RdmConstant::RdmCommandClass, std::string> Qor_RdmConstant::ccMap = {
    {CC_NONE, "UNDEFINDED"},
    {DISCOVERY_COMMAND, "DISCOVERY_COMMAND"},
    {DISCOVERY_COMMAND_RESPONSE, "DISCOVERY_COMMAND_RESPONSE"},
    {GET_COMMAND, "GET_COMMAND"},
    {GET_COMMAND_RESPONSE, "GET_COMMAND_RESPONSE"},
    {SET_COMMAND, "SET_COMMAND"},
    {SET_COMMAND_RESPONSE, "SET_COMMAND_RESPONSE"}};

const std::map<Qor_RdmConstant::RdmRespondClass, std::string> Qor_RdmConstant::responseMap = {
    {RESPONSE_TYPE_ACK, "RESPONSE_TYPE_ACK"},
    {RESPONSE_TYPE_ACK_TIMER, "RESPONSE_TYPE_ACK_TIMER"},
    {RESPONSE_TYPE_NACK_REASON, "RESPONSE_TYPE_NACK_REASON"},
    {RESPONSE_TYPE_ACK_OVERFLOW, "RESPONSE_TYPE_ACK_OVERFLOW"}};

// Constructor order: required, GET, GET argument, SET, SET value, name.
const std::map<Qor_RdmConstant::RdmPid, Qor_RdmConstant::PIDstruct> Qor_RdmConstant::parameterMap =
    {{PROXIED_DEVICES, P(false, true, None, false, None, "PROXIED_DEVICES")},
     {PROXIED_DEVICE_COUNT, P(false, true, None, false, None, "PROXIED_DEVICE_COUNT")},
     {COMMS_STATUS, P(false, true, None, true, None, "COMMS_STATUS")},
     {QUEUED_MESSAGE, P(false, true, U8, false, None, "QUEUED_MESSAGE")},
     {STATUS_MESSAGES, P(false, true, U8, false, None, "STATUS_MESSAGES")},
     {STATUS_ID_DESCRIPTION, P(false, true, U16, false, None, "STATUS_ID_DESCRIPTION")},
     {CLEAR_STATUS_ID, P(false, false, None, true, U16, "CLEAR_STATUS_ID")},
     {SUB_DEVICE_STATUS_REPORT_THRESHOLD,
      P(false, true, None, true, U8, "SUB_DEVICE_STATUS_REPORT_THRESHOLD")},
     {SUPPORTED_PARAMETERS, P(true, true, None, false, None, "SUPPORTED_PARAMETERS")},
     {PARAMETER_DESCRIPTION, P(true, true, U16, false, None, "PARAMETERS_DESCRIPTION")},
     {DEVICE_INFO, P(true, true, None, false, None, "DEVICE_INFOS")},
     {PRODUCT_DETAIL_ID_LIST, P(false, true, None, false, None, "PRODUCT_DETAIL_ID_LIST")},
     {DEVICE_MODEL_DESCRIPTION, P(false, true, None, false, None, "DEVICE_MODEL_DESCRIPTION")},
     {MANUFACTURER_LABEL, P(false, true, None, false, None, "MANUFACTURER_LABEL")},
     {DEVICE_LABEL, P(false, true, None, true, Text, "DEVICE_LABEL")},
     {FACTORY_DEFAULTS, P(false, true, None, true, None, "FACTORY_DEFAULTS")},
     {LANGUAGE_CAPABILITIES, P(false, true, None, false, None, "LANGUAGE_CAPABILITIES")},
     {LANGUAGE, P(false, true, None, true, U16, "LANGUAGE")},
     {SOFTWARE_VERSION_LABEL, P(true, true, None, false, None, "SOFTWARE_VERSION_LABEL")},
     {BOOT_SOFTWARE_VERSION_ID, P(false, true, None, false, None, "BOOT_SOFTWARE_VERSION_ID")},
     {BOOT_SOFTWARE_VERSION_LABEL,
      P(false, true, None, false, None, "BOOT_SOFTWARE_VERSION_LABEL")},
     {DMX_PERSONALITY, P(false, true, None, true, U8, "DMX_PERSONALITY")},
     {DMX_PERSONALITY_DESCRIPTION, P(false, true, U8, false, None, "DMX_PERSONALITY_DESCRIPTION")},
     {DMX_START_ADDRESS, P(true, true, None, true, U16, "DMX_START_ADDRESS")},
     {SLOT_INFO, P(false, true, None, false, None, "SLOT_INFO")},
     {SLOT_DESCRIPTION, P(false, true, None, false, None, "SLOT_DESCRIPTION")},
     {DEFAULT_SLOT_VALUE, P(false, true, None, false, None, "DEFAULT_SLOT_VALUE")},
     {SENSOR_DEFINITION, P(false, true, U8, false, None, "SENSOR_DEFINITION")},
     {SENSOR_VALUE, P(false, true, U8, true, U8, "SENSOR_VALUE")},
     {RECORD_SENSORS, P(false, false, None, true, U8, "RECORD_SENSORS")},
     {DEVICE_HOURS, P(false, true, None, true, U32, "DEVICE_HOURS")},
     {LAMP_HOURS, P(false, true, None, true, U32, "LAMP_HOURS")},
     {LAMP_STRIKES, P(false, true, None, true, U32, "LAMP_STRIKES")},
     {LAMP_STATE, P(false, true, None, true, U8, "LAMP_STATE")},
     {LAMP_ON_MODE, P(false, true, None, true, U8, "LAMP_ON_MODE")},
     {DEVICE_POWER_CYCLES, P(false, true, None, true, U32, "DEVICE_POWER_CYCLES")},
     {DISPLAY_INVERT, P(false, true, None, true, U8, "DISPLAY_INVERT")},
     {DISPLAY_LEVEL, P(false, true, None, true, U8, "DISPLAY_LEVEL")},
     {PAN_INVERT, P(false, true, None, true, U8, "PAN_INVERT")},
     {TILT_INVERT, P(false, true, None, true, U8, "TILT_INVERT")},
     {PAN_TILT_SWAP, P(false, true, None, true, U8, "PAN_TILT_SWAP")},
     {REAL_TIME_CLOCK, P(false, true, None, true, U64, "REAL_TIME_CLOCK")},
     {IDENTIFY_DEVICE, P(true, true, None, true, U8, "IDENTIFY_DEVICE")},
     {RESET_DEVICE, P(false, false, None, true, U8, "RESET_DEVICE")},
     {POWER_STATE, P(false, true, None, true, U8, "POWER_STATE")},
     {PERFORM_SELFTEST, P(false, true, None, true, U8, "PERFORM_SELFTEST")},
     {SELF_TEST_DESCRIPTION, P(false, true, U8, false, None, "SELF_TEST_DESCRIPTION")},
     {CAPTURE_PRESET, P(false, false, None, true, U64, "CAPTURE_PRESET")},
     {PRESET_PLAYBACK, P(false, true, None, true, U32, "PRESET_PLAYBACK")}};

const std::map<uint16_t, std::string> Qor_RdmConstant::categoryMap = {
    {0x0000, "PRODUCT_CATEGORY_NOT_DECLARED"},
    {0x0100, "PRODUCT_CATEGORY_FIXTURE"},
    {0x0101, "PRODUCT_CATEGORY_FIXTURE_FIXED"},
    {0x0102, "PRODUCT_CATEGORY_FIXTURE_MOVING_YOKE"},
    {0x0103, "PRODUCT_CATEGORY_FIXTURE_MOVING_MIRROR"},
    {0x01FF, "PRODUCT_CATEGORY_FIXTURE_OTHER"},
    {0x0200, "PRODUCT_CATEGORY_FIXTURE_ACCESSORY"},
    {0x0201, "PRODUCT_CATEGORY_FIXTURE_ACCESSORY_COLOR"},
    {0x0202, "PRODUCT_CATEGORY_FIXTURE_ACCESSORY_YOKE"},
    {0x0203, "PRODUCT_CATEGORY_FIXTURE_ACCESSORY_MIRROR"},
    {0x0204, "PRODUCT_CATEGORY_FIXTURE_ACCESSORY_EFFECT"},
    {0x0205, "PRODUCT_CATEGORY_FIXTURE_ACCESSORY_BEAM"},
    {0x02FF, "PRODUCT_CATEGORY_FIXTURE_ACCESSORY_OTHER"},
    {0x0300, "PRODUCT_CATEGORY_PROJECTOR"},
    {0x0301, "PRODUCT_CATEGORY_PROJECTOR_FIXED"},
    {0x0302, "PRODUCT_CATEGORY_PROJECTOR_MOVING_YOKE"},
    {0x0303, "PRODUCT_CATEGORY_PROJECTOR_MOVING_MIRROR"},
    {0x03FF, "PRODUCT_CATEGORY_PROJECTOR_OTHER"},
    {0x0400, "PRODUCT_CATEGORY_ATMOSPHERIC"},
    {0x0401, "PRODUCT_CATEGORY_ATMOSPHERIC_EFFECT"},
    {0x0402, "PRODUCT_CATEGORY_ATMOSPHERIC_PYRO"},
    {0x04FF, "PRODUCT_CATEGORY_ATMOSPHERIC_OTHER"},
    {0x0500, "PRODUCT_CATEGORY_DIMMER"},
    {0x0501, "PRODUCT_CATEGORY_DIMMER_AC_INCANDESCENT"},
    {0x0502, "PRODUCT_CATEGORY_DIMMER_AC_FLUORESCENT"},
    {0x0503, "PRODUCT_CATEGORY_DIMMER_AC_COLDCATHODE"},
    {0x0504, "PRODUCT_CATEGORY_DIMMER_AC_NONDIM"},
    {0x0505, "PRODUCT_CATEGORY_DIMMER_AC_ELV"},
    {0x0506, "PRODUCT_CATEGORY_DIMMER_AC_OTHER"},
    {0x0507, "PRODUCT_CATEGORY_DIMMER_DC_LEVEL"},
    {0x0508, "PRODUCT_CATEGORY_DIMMER_DC_PWM"},
    {0x0509, "PRODUCT_CATEGORY_DIMMER_CS_LED"},
    {0x05FF, "PRODUCT_CATEGORY_DIMMER_OTHER"},
    {0x0600, "PRODUCT_CATEGORY_POWER"},
    {0x0601, "PRODUCT_CATEGORY_POWER_CONTROL"},
    {0x0602, "PRODUCT_CATEGORY_POWER_SOURCE"},
    {0x06FF, "PRODUCT_CATEGORY_POWER_OTHER"},
    {0x0700, "PRODUCT_CATEGORY_SCENIC"},
    {0x0701, "PRODUCT_CATEGORY_SCENIC_DRIVE"},
    {0x07FF, "PRODUCT_CATEGORY_SCENIC_OTHER"},
    {0x0800, "PRODUCT_CATEGORY_DATA"},
    {0x0801, "PRODUCT_CATEGORY_DATA_DISTRIBUTION"},
    {0x0802, "PRODUCT_CATEGORY_DATA_CONVERSION"},
    {0x08FF, "PRODUCT_CATEGORY_DATA_OTHER"},
    {0x0900, "PRODUCT_CATEGORY_AV"},
    {0x0901, "PRODUCT_CATEGORY_AV_AUDIO"},
    {0x0902, "PRODUCT_CATEGORY_AV_VIDEO"},
    {0x09FF, "PRODUCT_CATEGORY_AV_OTHER"},
    {0x0A00, "PRODUCT_CATEGORY_MONITOR"},
    {0x0A01, "PRODUCT_CATEGORY_MONITOR_ACLINEPOWER"},
    {0x0A02, "PRODUCT_CATEGORY_MONITOR_DCPOWER"},
    {0x0A03, "PRODUCT_CATEGORY_MONITOR_ENVIRONMENTAL"},
    {0x0AFF, "PRODUCT_CATEGORY_MONITOR_OTHER"},
    {0x7000, "PRODUCT_CATEGORY_CONTROL"},
    {0x7001, "PRODUCT_CATEGORY_CONTROL_CONTROLLER"},
    {0x7002, "PRODUCT_CATEGORY_CONTROL_BACKUPDEVICE"},
    {0x70FF, "PRODUCT_CATEGORY_CONTROL_OTHER"},
    {0x7100, "PRODUCT_CATEGORY_TEST"},
    {0x7101, "PRODUCT_CATEGORY_TEST_EQUIPMENT"},
    {0x71FF, "PRODUCT_CATEGORY_TEST_EQUIPMENT_OTHER"},
    {0x7FFF, "PRODUCT_CATEGORY_OTHER"}};

const std::map<uint8_t, Qor_RdmConstant::sensorUnit> Qor_RdmConstant::sensorUnitMap = {
    {0, {"UNITS_NONE", "CONTACTS", ""}},
    {1,
     {"UNITS_CENTIGRADE", "TEMPERATURE",
      "\xC2\xB0"
      "C"}},
    {2, {"UNITS_VOLTS_DC", "VOLTAGE", "V(DC)"}},
    {3, {"UNITS_VOLTS_AC_PEAK", "VOLTAGE", "V(AC peak)"}},
    {4, {"UNITS_VOLTS_AC_RMS", "VOLTAGE", "V(AC rms)"}},
    {5, {"UNITS_AMPERE_DC", "CURRENT", "A(DC)"}},
    {6, {"UNITS_AMPERE_AC_PEAK", "CURRENT", "A(AC peak)"}},
    {7, {"UNITS_AMPERE_AC_RMS", "CURRENT", "A(AC rms)"}},
    {8, {"UNITS_HERTZ", "FREQUENCY", "Hz"}},
    {9, {"UNITS_OHM", "RESISTANCE", "Ohm"}},
    {10, {"UNITS_WATT", "POWER", "W"}},
    {11, {"UNITS_KILOGRAM", "MASS", "Kg"}},
    {12, {"UNITS_METERS", "LENGTH", "m"}},
    {13, {"UNITS_METERS_SQUARED", "AREA", "m2"}},
    {14, {"UNITS_METERS_CUBED", "VOLUME", "m3"}},
    {15, {"UNITS_KILOGRAMMES_PER_METER_CUBED", "DENSITY", "Kg.m3"}},
    {16, {"UNITS_METERS_PER_SECOND", "VELOCITY", "m.s"}},
    {17, {"UNITS_METERS_PER_SECOND_SQUARED", "ACCELERATION", "m.s2"}},
    {18, {"UNITS_NEWTON", "FORCE", "N"}},
    {19, {"UNITS_JOULE", "ENERGY", "J"}},
    {20, {"UNITS_PASCAL", "PRESSURE", "Pa"}},
    {21, {"UNITS_SECOND", "TIME", "s"}},
    {22, {"UNITS_DEGREE", "ANGLE", "\xC2\xB0"}},
    {23, {"UNITS_STERADIAN", "ANGLE", "sr"}},
    {24, {"UNITS_CANDELA", "LUMINOUS_INTENSITY", "cd"}},
    {25, {"UNITS_LUMEN", "LUMINOUS_FLUX", "lm"}},
    {26, {"UNITS_LUX", "ILLUMINANCE", "lx"}},
    {27, {"UNITS_IRE", "CHROMINANCE", "IRE"}},
    {28, {"UNITS_BYTE", "MEMORY", "Octet"}}};

const std::map<uint8_t, Qor_RdmConstant::sensorUnitPrefix> Qor_RdmConstant::sensorUnitPrefixMap = {
    {0x00, {"PREFIX_NONE", ""}},           {0x01, {"PREFIX_DECI", ".10(^-1)"}},
    {0x02, {"PREFIX_CENTI", ".10(^-2)"}},  {0x03, {"PREFIX_MILLI", ".10(^-3)"}},
    {0x04, {"PREFIX_MICRO", ".10(^-6)"}},  {0x05, {"PREFIX_NANO", ".10(^-9)"}},
    {0x06, {"PREFIX_PICO", ".10(^-12)"}},  {0x07, {"PREFIX_FEMPTO", ".10(^-15)"}},
    {0x08, {"PREFIX_ATTO", ".10(^-18)"}},  {0x09, {"PREFIX_ZEPTO", ".10(^-21)"}},
    {0x0A, {"PREFIX_YOCTO", ".10(^-24)"}}, {0x11, {"PREFIX_DECA", ".10(^1)"}},
    {0x12, {"PREFIX_HECTO", ".10(^2)"}},   {0x13, {"PREFIX_KILO", ".10(^3)"}},
    {0x14, {"PREFIX_MEGA", ".10(^6)"}},    {0x15, {"PREFIX_GIGA", ".10(^9)"}},
    {0x16, {"PREFIX_TERRA", ".10(^12)"}},  {0x17, {"PREFIX_PETA", ".10(^15)"}},
    {0x18, {"PREFIX_EXA", ".10(^18)"}},    {0x19, {"PREFIX_ZETTA", ".10(^21)"}},
    {0x1A, {"PREFIX_YOTTA", ".10(^24)"}}};

std::string Qor_RdmConstant::argTypeToString(Qor_Variant::VariantType type) {
    switch (type) {
        case Qor_Variant::VT_BOOL:
            return "Bool";
        case Qor_Variant::VT_UINT32:
            return "uint32_t";
        case Qor_Variant::VT_UINT8:
            return "uint8_t";
        case Qor_Variant::VT_UINT16:
            return "uint16_t";
        case Qor_Variant::VT_UINT64:
            return "uint64_t";
        case Qor_Variant::VT_Qor_String:
            return "Qor_String";
        default:
            return "NONE";
    }
}

std::string Qor_RdmConstant::formatRdmPidClass(uint16_t pid) {
    const auto found = parameterMap.find(RdmPid(pid));
    if (found != parameterMap.end()) return found->second.name;
    char text[16];
    std::snprintf(text, sizeof(text), "%x", unsigned(pid));
    return std::string("Unknown<0x") + text + ">";
}
