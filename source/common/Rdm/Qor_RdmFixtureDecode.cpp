/*
 * Decodes the payload of GET replies into the fixture's cache, with the parameter id choosing the
 * layout. Numbers lie high byte first at fixed offsets, so each fixed layout checks the length
 * before it reads and a reply that is too short leaves the cache unchanged. DEVICE_INFO creates
 * the sensor entries that later sensor replies fill by index. Decoding status messages also sends
 * further requests, to fetch their texts.
 */
#include "Rdm/Qor_RdmFixture.h"
#include "Runtime/Qor_ByteHelpers.h"
#include "Runtime/Qor_String.h"

namespace {
// Does not check the length; the caller must make sure that offset + 1 lies within the data.
uint16_t u16(const std::vector<uint8_t>& data, size_t offset) {
    return Qor_uint16(data[offset], data[offset + 1]);
}

// Reads the two bytes as two's complement: 0xFFF6 gives -10.
int16_t s16(const std::vector<uint8_t>& data, size_t offset) {
    return static_cast<int16_t>(u16(data, offset));
}

// A start at or past the end gives an empty string, which also keeps the iterator below within the
// data.
std::string printable(const std::vector<uint8_t>& data, size_t from = 0) {
    if (from >= data.size()) return std::string();
    return Qor_AsciiStringOf(std::vector<unsigned char>(data.begin() + long(from), data.end()),
                             true, true);
}
}  // namespace

void Qor_RdmFixture::parseResponse(RdmCommandClass commandClass, RdmPid pid,
                                   const std::vector<uint8_t>& data) {
    if (commandClass != GET_COMMAND_RESPONSE) return;
    const size_t size = data.size();
    switch (pid) {
        case STATUS_MESSAGES:
            _statusMessages.clear();
            // Nine bytes per record. A reply of 20 bytes gives two messages, and the two bytes
            // left over are ignored.
            for (size_t at = 0; at + 9 <= size; at += 9) {
                StatusMessage message;
                message.subDevice = u16(data, at);
                message.statusType = data[at + 2];
                message.statusMessageId = u16(data, at + 3);
                message.dataValue1 = u16(data, at + 5);
                message.dataValue2 = u16(data, at + 7);
                _statusMessages.push_back(message);
            }
            // Needs the complete list, so it follows the loop. Its result is ignored: if a text
            // cannot be fetched, the messages stay without it.
            getStatusIdDescription();
            break;
        case SUPPORTED_PARAMETERS:
            // Two bytes per id; a single odd byte at the end is ignored.
            for (size_t at = 0; at + 2 <= size; at += 2) _supported.insert(RdmPid(u16(data, at)));
            break;
        case DEVICE_INFO:
            // The last byte read is at offset 18, hence 19 bytes. The check comes before the first
            // assignment, so the fields change together or not at all.
            if (size < 19) return;
            // The bytes 1 and 0 give the text "1.0".
            _protocolVersion = std::to_string(data[0]) + "." + std::to_string(data[1]);
            _modelId = u16(data, 2);
            _category = u16(data, 4);
            _softwareVersionId = Qor_uint32(data[6], data[7], data[8], data[9]);
            _footprint = u16(data, 10);
            _personality = data[12];
            _personalityCount = data[13];
            _startAddress = u16(data, 14);
            _subDeviceCount = u16(data, 16);
            // Replaces all entries with defaults, even when the count is the same. Earlier
            // definitions and values are lost and have to be requested again, and pointers from
            // getSensor become invalid.
            _sensors.assign(data[18], Sensor());
            break;
        case DEVICE_MODEL_DESCRIPTION:
            _modelDescription = printable(data);
            break;
        case MANUFACTURER_LABEL:
            _manufacturer = printable(data);
            break;
        case DEVICE_LABEL:
            _label = printable(data);
            break;
        case SOFTWARE_VERSION_LABEL:
            _softwareVersionLabel = printable(data);
            break;
        case DMX_PERSONALITY:
            if (size < 2) return;
            _personality = data[0];
            _personalityCount = data[1];
            break;
        // The text starts after three leading bytes; a reply of exactly three gives an empty
        // description.
        case DMX_PERSONALITY_DESCRIPTION:
            if (size < 3) return;
            _personalityDescription = printable(data, 3);
            break;
        case SENSOR_DEFINITION: {
            if (size <= 13 || data[0] >= _sensors.size()) return;
            // The first byte names the sensor. The check above keeps it below the count from
            // DEVICE_INFO: with two sensors, a reply for number 2 is dropped.
            Sensor& sensor = _sensors[data[0]];
            sensor.number = data[0];
            sensor.type = data[1];
            // Codes the tables do not hold leave the unit or prefix as it was.
            const auto unit = sensorUnitMap.find(data[2]);
            if (unit != sensorUnitMap.end()) sensor.unit = unit->second;
            const auto prefix = sensorUnitPrefixMap.find(data[3]);
            if (prefix != sensorUnitPrefixMap.end()) sensor.prefix = prefix->second;
            sensor.rangeMinimum = s16(data, 4);
            sensor.rangeMaximum = s16(data, 6);
            sensor.normalMinimum = s16(data, 8);
            sensor.normalMaximum = s16(data, 10);
            sensor.recordedValueSupport = data[12];
            sensor.description.assign(data.begin() + 13, data.end());
            break;
        }
        // One index byte and four 16-bit values make nine bytes. The unit and prefix are not
        // applied; the values are stored as sent.
        case SENSOR_VALUE: {
            if (size < 9 || data[0] >= _sensors.size()) return;
            Sensor& sensor = _sensors[data[0]];
            sensor.presentValue = s16(data, 1);
            sensor.lowestValue = s16(data, 3);
            sensor.highestValue = s16(data, 5);
            sensor.recordedValue = s16(data, 7);
            break;
        }
        case IDENTIFY_DEVICE:
            if (size < 1) return;
            // Any value other than zero counts as on.
            _identify = data[0] != 0;
            break;
        // Replies without a case here change nothing; callers who need their bytes use
        // getCustomPid.
        default:
            break;
    }
}
