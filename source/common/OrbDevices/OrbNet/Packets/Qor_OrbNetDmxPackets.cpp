#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDmxPackets.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_RandomGenerator.h"

namespace {

uint64_t readLittleEndian(const uint8_t* bytes, size_t width) {
    uint64_t value = 0;
    for (size_t i = width; i > 0; --i) value = value << 8 | bytes[i - 1];
    return value;
}

}  // namespace

Qor_OrbNetConstant::KemDmx2::KemDmx2(NetDeviceType type, uint16_t opCode, uint16_t universeIndex,
                                     const uint8_t* values, size_t length)
    : Header(type, opCode), zero(0), universe(universeIndex), channelCount(0) {
    channelCount = static_cast<uint16_t>(copyData(dmx, sizeof(dmx), values, length));
}

Qor_OrbNetConstant::KemSequencedDmx::KemSequencedDmx(NetDeviceType type, uint16_t sequenceNumber,
                                                     uint16_t universeChannels,
                                                     const uint8_t* values, size_t length)
    : Header(type, OpSequencedDmxOutput), sequence(sequenceNumber), channelCount(0) {
    size_t carried = std::min<size_t>(universeChannels, length);
    channelCount = static_cast<uint16_t>(copyData(dmx, sizeof(dmx), values, carried));
}

uint16_t Qor_OrbNetConstant::KemSequencedDmx::takeSequence(uint16_t& counter) {
    uint16_t value = counter;
    counter = counter == 0xFFFF ? 1 : static_cast<uint16_t>(counter + 1);
    return value;
}

Qor_OrbNetConstant::DatagramSendCryptDmx::DatagramSendCryptDmx()
    : StampedHeader(NetDevice_None, OpCryptDmxOutput, 0),
      universe(0),
      channelCount(0),
      fixedByte(0),
      frameCounter(0),
      random(0),
      stampCopy(0),
      randomCopy(0),
      zero{},
      trailer(0),
      dmx{} {}

Qor_OrbNetConstant::DatagramSendCryptDmx::DatagramSendCryptDmx(NetDeviceType type, uint64_t stamp,
                                                               uint16_t universeIndex,
                                                               uint8_t fixed, uint8_t& counter,
                                                               uint8_t trailerByte,
                                                               const uint8_t* values, size_t length)
    : DatagramSendCryptDmx(type, stamp, universeIndex, fixed, counter, trailerByte, values, length,
                           Qor_RandomGenerator::rand<unsigned long long>()) {}

Qor_OrbNetConstant::DatagramSendCryptDmx::DatagramSendCryptDmx(
    NetDeviceType type, uint64_t value, uint16_t universeIndex, uint8_t fixed, uint8_t& counter,
    uint8_t trailerByte, const uint8_t* values, size_t length, uint64_t randomValue)
    : StampedHeader(type, OpCryptDmxOutput, value),
      universe(universeIndex),
      channelCount(0),
      fixedByte(fixed),
      frameCounter(counter++),
      random(randomValue),
      stampCopy(value),
      randomCopy(randomValue),
      zero{},
      trailer(trailerByte) {
    channelCount = static_cast<uint16_t>(copyData(dmx, sizeof(dmx), values, length));
}

Qor_OrbNetConstant::TcpRdmSendOverOrbNet::TcpRdmSendOverOrbNet(NetDeviceType type, uint64_t stamp,
                                                               uint16_t universeIndex,
                                                               const std::vector<uint8_t>& rdm)
    : StampedHeader(type, OpRdm, stamp), universe(universeIndex), frame{}, frameLength(0) {
    if (fits(rdm.size()))
        frameLength = static_cast<uint16_t>(copyData(frame, sizeof(frame), rdm.data(), rdm.size()));
}

bool Qor_OrbNetConstant::TcpRdmSendOverOrbNet::fits(size_t frameSize) {
    if (frameSize <= MaxFrameSize) return true;
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                  "RDM frame of " + std::to_string(frameSize) + " bytes, 256 at most");
    return false;
}

std::vector<uint8_t> Qor_OrbNetConstant::TcpRdmAnswer::getFrame() const {
    size_t count = std::min<size_t>(frameLength, sizeof(frame));
    return std::vector<uint8_t>(frame, frame + count);
}

bool Qor_OrbNetConstant::TcpRdmAnswer::read(const void* data, size_t size, TcpRdmAnswer& answer,
                                            std::vector<uint8_t>& rdm) {
    rdm.clear();
    if (!readPacket(data, size, answer)) return false;
    if (answer.frameLength > sizeof(answer.frame)) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                      "RDM answer count " + std::to_string(answer.frameLength));
        return false;
    }
    rdm = answer.getFrame();
    return true;
}

Qor_OrbNetConstant::TcpDaliCommmand::TcpDaliCommmand(NetDeviceType type, uint16_t layoutVersion,
                                                     uint64_t stamp, uint16_t daliAddress,
                                                     uint8_t daliCommand, const uint16_t& daliValue)
    : VersionedStampedHeader(type, OpDaliCommand, stamp, layoutVersion, sizeof(TcpDaliCommmand)),
      zero(0),
      address(daliAddress & 0xFF),
      value(daliValue),
      command(daliCommand),
      padding{} {}

bool Qor_OrbNetConstant::TcpDaliAnswer::evaluate(uint16_t askedAddress, uint8_t& answerByte) const {
    if (address != askedAddress) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                      "DALI answer for address " + std::to_string(address));
        return false;
    }
    switch (status) {
        case 0:
        case Qor_Error_DALI_NoAnswer:
            answerByte = answer;
            return true;
        case Qor_Error_DALI_AnswerTooEarly:
        case Qor_Error_DALI_BadAnswerFrame:
            QOR_SET_ERROR(static_cast<Qor_ErrorCode>(status), "");
            return false;
        default:
            return false;
    }
}

Qor_OrbNetConstant::TcpDmxSelftest::TcpDmxSelftest(NetDeviceType type, uint64_t stamp,
                                                   uint16_t universeIndex)
    : VersionedStampedHeader(type, OpDmxSelfTest, stamp, 1, sizeof(TcpDmxSelftest)),
      universe(universeIndex),
      zero{} {}

bool Qor_OrbNetConstant::TcpIoPort::readInputEvent(const void* data, size_t size,
                                                   std::vector<uint8_t>& portData) {
    portData.clear();
    if (!checkVersionedPacket(data, size, sizeof(VersionedStampedHeader))) return false;
    VersionedStampedHeader header;
    readPacket(data, size, header);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    portData.assign(bytes + sizeof(header), bytes + header.length);
    return true;
}

Qor_OrbNetConstant::TcpSetIoOutput::TcpSetIoOutput(NetDeviceType type, uint64_t stamp, uint16_t n)
    : VersionedStampedHeader(type, OpSetIoOutput, stamp, 1,
                             static_cast<uint16_t>(sizeof(TcpSetIoOutput) + n)),
      outputCount(n) {}

Qor_OrbNetConstant::KemRemoteControlUnsized::KemRemoteControlUnsized(
    NetDeviceType type, uint16_t layoutVersion, uint64_t stamp, uint8_t remoteCommand, uint8_t n)
    : VersionedStampedHeader(type, OpRemoteControl, stamp, layoutVersion,
                             static_cast<uint16_t>(sizeof(KemRemoteControlUnsized) + n)),
      command(remoteCommand),
      dataLength(n) {}

std::vector<uint8_t> Qor_OrbNetConstant::KemRemoteControlUnsized::commandData(
    uint8_t remoteCommand, uint16_t index, uint8_t priorityOrMode, uint32_t value1, uint16_t value2,
    uint16_t value3) {
    std::vector<uint8_t> data;
    auto add16 = [&data](uint32_t value) {
        data.push_back(uint8_t(value));
        data.push_back(uint8_t(value >> 8));
    };
    if (remoteCommand == 8 || remoteCommand == 9 || remoteCommand > 12) return data;
    add16(index);
    data.push_back(priorityOrMode);
    switch (remoteCommand) {
        case 5:
        case 6:
        case 10:
            add16(value1);
            break;
        case 7:
            add16(value1);
            add16(value2);
            add16(value3);
            break;
        case 11:
            add16(value1);
            data.push_back(uint8_t(value1 >> 16));
            break;
        case 12:
            add16(value1);
            add16(value2);
            break;
        default:
            break;
    }
    return data;
}

std::vector<uint8_t> Qor_OrbNetConstant::KemRemoteControlUnsized::frame(
    NetDeviceType type, uint16_t layoutVersion, uint64_t stamp, uint8_t remoteCommand,
    const std::vector<uint8_t>& data) {
    size_t n = std::min<size_t>(data.size(), 0xFF);
    return appendData(
        KemRemoteControlUnsized(type, layoutVersion, stamp, remoteCommand, uint8_t(n)), data.data(),
        n);
}

Qor_OrbNetConstant::SceneStatusRequestUnsized::SceneStatusRequestUnsized(NetDeviceType type,
                                                                         uint16_t layoutVersion,
                                                                         uint64_t stamp,
                                                                         uint16_t identifier)
    : VersionedStampedHeader(type, OpSceneStatus, stamp, layoutVersion,
                             sizeof(SceneStatusRequestUnsized)),
      selector(identifier) {}

size_t Qor_OrbNetConstant::SceneStatusReplyUnsized::valueWidth(uint8_t tag) {
    static const uint8_t widths[10] = {1, 2, 2, 6, 1, 2, 3, 4, 2, 2};
    return tag < 10 ? widths[tag] : 0;
}

bool Qor_OrbNetConstant::SceneStatusReplyUnsized::readEntries(const void* data, size_t size,
                                                              std::vector<Entry>& entries) {
    entries.clear();
    if (!checkVersionedPacket(data, size, sizeof(SceneStatusReplyUnsized))) return false;
    SceneStatusReplyUnsized head;
    readPacket(data, size, head);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t position = sizeof(head);
    for (unsigned i = 0; i < head.entryCount; ++i) {
        if (position >= head.length) break;
        Entry entry{bytes[position], 0, {}};
        size_t width = valueWidth(entry.tag);
        if (position + 1 + width > head.length) {
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                          "scene status entry runs past the packet length");
            return false;
        }
        entry.value = readLittleEndian(bytes + position + 1, width);
        if (width == sizeof(entry.raw)) std::memcpy(entry.raw, bytes + position + 1, width);
        entries.push_back(entry);
        position += 1 + width;
    }
    return true;
}

Qor_OrbNetConstant::KemTriggerScene::KemTriggerScene(NetDeviceType type, uint32_t sceneIndex,
                                                     uint8_t sceneAction, uint16_t dimmerValue,
                                                     uint16_t speedValue, uint32_t colourValue)
    : Header(type, OpSceneState),
      scene(static_cast<uint16_t>(sceneIndex)),
      zero(0),
      action(sceneAction),
      dimmer(dimmerValue),
      speed(speedValue),
      zero2(0),
      colour(colourValue) {}
