/*
 * Turns calls on a fixture into GET and SET requests sent through its controller. One path checks
 * that the parameter is supported and hands the reply to parseResponse, which refreshes the cache;
 * the other returns the raw reply bytes and leaves both check and cache out. Since only GET
 * replies are decoded, a successful SET does not change the cached value. DEVICE_INFO has to be
 * read before the sensors, because its reply sets how many there are.
 */
#include "Rdm/Qor_RdmFixture.h"

#include <cmath>

#include "Rdm/Qor_Rdm.h"

namespace {
// Appends the lowest given number of bytes, high byte first: 0x1234 with two bytes adds 12 34.
// Higher bytes are dropped.
void putBigEndian(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A real number as an unsigned 64-bit value; outside the range it is clamped, not undefined.
uint64_t toUint64(double value) {
    // Written as a negation so that NaN, which fails every ordered comparison, also gives 0.
    if (!(value > 0)) return 0;
    // As a double this literal rounds to 2^64, so whatever passes the test fits the cast below.
    if (value >= 18446744073709551615.0) return UINT64_MAX;
    return static_cast<uint64_t>(value);
}

// Null for a parameter outside the table. The row lives in a static map, so the pointer stays
// valid.
const Qor_RdmConstant::PIDstruct* tableRow(Qor_RdmConstant::RdmPid pid) {
    const auto found = Qor_RdmConstant::parameterMap.find(pid);
    return found == Qor_RdmConstant::parameterMap.end() ? nullptr : &found->second;
}
}  // namespace

// Sends nothing; the cache holds its defaults until the first GET reply is decoded.
Qor_RdmFixture::Qor_RdmFixture(Qor_Rdm* controller, uint64_t uid)
    : Qor_Object("Qor_RdmFixture"), _controller(controller), _uid(uid) {}

Qor_RdmFixture::~Qor_RdmFixture() = default;

// Null when the index is out of range. The pointer goes into the vector, which the next decoded
// DEVICE_INFO reply fills anew, so do not keep it across an update.
Qor_RdmFixture::Sensor* Qor_RdmFixture::getSensor(uint32_t index) {
    return index < _sensors.size() ? &_sensors[index] : nullptr;
}

bool Qor_RdmFixture::isParamSupported(RdmPid pid) const {
    if (_supported.count(pid)) return true;
    const PIDstruct* row = tableRow(pid);
    return row && row->required;
}

// The raw path: no support check, no decoding, and the class and id of the reply are dropped.
bool Qor_RdmFixture::pRequest(RdmCommandClass commandClass, RdmPid pid,
                              const std::vector<uint8_t>& data, std::vector<uint8_t>& reply) {
    RdmCommandClass replyClass = CC_NONE;
    RdmPid replyPid = RdmPid(0);
    return _controller->rdmSendAndReceive(_uid, commandClass, pid, data, replyClass, replyPid,
                                          reply);
}

// The reply is decoded by the class and id it carries, not by those of the request.
bool Qor_RdmFixture::sendAndParse(RdmCommandClass commandClass, RdmPid pid,
                                  std::vector<uint8_t> data) {
    if (!isParamSupported(pid)) return false;
    RdmCommandClass replyClass = CC_NONE;
    RdmPid replyPid = RdmPid(0);
    std::vector<uint8_t> reply;
    if (!_controller->rdmSendAndReceive(_uid, commandClass, pid, data, replyClass, replyPid, reply))
        return false;
    parseResponse(replyClass, replyPid, reply);
    return true;
}

// The order matters: DEVICE_INFO sets the personality and the sensor count used further down, and
// SUPPORTED_PARAMETERS lets the optional parameters after it pass the support check.
bool Qor_RdmFixture::updateAllFixtureInfos() {
    static constexpr RdmPid steps[] = {
        DEVICE_INFO,  SUPPORTED_PARAMETERS,   DEVICE_MODEL_DESCRIPTION, MANUFACTURER_LABEL,
        DEVICE_LABEL, SOFTWARE_VERSION_LABEL, IDENTIFY_DEVICE};
    bool ok = true;
    // The call stands left of the && so that the remaining steps still run after one has failed. A
    // step refused as unsupported counts as failed too.
    for (RdmPid pid : steps) ok = sendAndParse(GET_COMMAND, pid, {}) && ok;
    ok = sendAndParse(GET_COMMAND, DMX_PERSONALITY_DESCRIPTION, {_personality}) && ok;
    // Sensor requests do not affect the result.
    updateSensorsDef();
    updateSensorsVal();
    if (!ok) {
        QOR_SET_ERROR(Qor_Error_RDM_NackUnknownReason, "Error During get fixtures infos");
        return false;
    }
    return true;
}

// One request per sensor known from DEVICE_INFO. That count comes from a single byte, so the index
// fits the one-byte argument.
void Qor_RdmFixture::updateSensorsDef() {
    const size_t count = _sensors.size();
    for (size_t i = 0; i < count; ++i)
        sendAndParse(GET_COMMAND, SENSOR_DEFINITION, {static_cast<uint8_t>(i)});
}

void Qor_RdmFixture::updateSensorsVal() {
    const size_t count = _sensors.size();
    for (size_t i = 0; i < count; ++i)
        sendAndParse(GET_COMMAND, SENSOR_VALUE, {static_cast<uint8_t>(i)});
}

// Asks for the text of each cached message and stops at the first failure, leaving later texts
// empty. It uses pRequest because a decoded reply could replace the very list being walked.
bool Qor_RdmFixture::getStatusIdDescription() {
    if (_statusMessages.empty()) return false;
    for (StatusMessage& message : _statusMessages) {
        std::vector<uint8_t> reply;
        const std::vector<uint8_t> id{static_cast<uint8_t>(message.statusMessageId >> 8),
                                      static_cast<uint8_t>(message.statusMessageId)};
        if (!pRequest(GET_COMMAND, STATUS_ID_DESCRIPTION, id, reply)) return false;
        message.description.assign(reply.begin(), reply.end());
    }
    return true;
}

// The cached state stays as it was until getIdentifyState asks the fixture again.
bool Qor_RdmFixture::setIdentifyState(bool on) {
    return sendAndParse(SET_COMMAND, IDENTIFY_DEVICE, {static_cast<uint8_t>(on ? 1 : 0)});
}

// On failure the caller's variable is left untouched.
bool Qor_RdmFixture::getIdentifyState(bool& on) {
    if (!sendAndParse(GET_COMMAND, IDENTIFY_DEVICE, {})) return false;
    on = _identify;
    return true;
}

// High byte first: address 512 is sent as 02 00. getStartAddress shows it after the next
// DEVICE_INFO reply.
bool Qor_RdmFixture::setStartAddress(uint16_t address) {
    return sendAndParse(SET_COMMAND, DMX_START_ADDRESS,
                        {static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)});
}

// The characters go out as they are, without a terminator; the parameter length marks the end.
bool Qor_RdmFixture::setLabel(const std::string& label) {
    return sendAndParse(SET_COMMAND, DEVICE_LABEL,
                        std::vector<uint8_t>(label.begin(), label.end()));
}

bool Qor_RdmFixture::setCurrentDmxPersonality(uint8_t personality) {
    return sendAndParse(SET_COMMAND, DMX_PERSONALITY, {personality});
}

// The table decides the width of the argument, one byte or two; with other types the argument is
// ignored and an empty payload sent.
bool Qor_RdmFixture::getCustomPid(RdmPid pid, const Qor_Variant& argument,
                                  std::vector<uint8_t>& reply) {
    std::vector<uint8_t> data;
    // A parameter outside the table is asked without an argument.
    const PIDstruct* row = tableRow(pid);
    const Qor_Variant::VariantType type = row ? row->getArgumentType : Qor_Variant::VT_NOTSET;
    if (type == Qor_Variant::VT_UINT8)
        putBigEndian(data, static_cast<uint64_t>(argument.toInt()), 1);
    else if (type == Qor_Variant::VT_UINT16)
        putBigEndian(data, static_cast<uint64_t>(argument.toInt()), 2);
    return pRequest(GET_COMMAND, pid, data, reply);
}

// Parameters that take an index are asked for index 0, such as one zero byte for a VT_UINT8
// argument.
bool Qor_RdmFixture::getCustomPid(RdmPid pid, std::vector<uint8_t>& reply) {
    return getCustomPid(pid, Qor_Variant(0), reply);
}

// The table's SET type picks the encoding, whatever type the given value has.
bool Qor_RdmFixture::setCustomPid(RdmPid pid, const Qor_Variant& value,
                                  std::vector<uint8_t>& reply) {
    std::vector<uint8_t> data;
    const PIDstruct* row = tableRow(pid);
    switch (row ? row->setValueType : Qor_Variant::VT_NOTSET) {
        case Qor_Variant::VT_Qor_String: {
            const std::string text = value.toString();
            data.assign(text.begin(), text.end());
            break;
        }
        case Qor_Variant::VT_UINT32:
            putBigEndian(data, value.toUint32(), 4);
            break;
        case Qor_Variant::VT_UINT16:
            putBigEndian(data, static_cast<uint64_t>(value.toInt()), 2);
            break;
        // Sent as six bytes, the width of a UID. A double holds integers exactly up to 2^53, so
        // 48-bit values survive the conversion.
        case Qor_Variant::VT_UINT64:
            putBigEndian(data, toUint64(value.toDouble()), 6);
            break;
        // Also taken for parameters outside the table. Only the low byte is sent.
        default:
            putBigEndian(data, static_cast<uint64_t>(value.toInt()), 1);
            break;
    }
    return pRequest(SET_COMMAND, pid, data, reply);
}
