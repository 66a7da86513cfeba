#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Qor_RandomGenerator.h"

std::atomic<uint32_t> Qor_OrbUsbConstantes::globalStamp{0};

Qor_OrbUsbConstantes::HsUsbDmxPacket::HsUsbDmxPacket(uint16_t index, const uint8_t* data,
                                                     uint64_t count)
    : header(ProtocolType_Dmx, 1), universe(index), zero(0), values{} {
    const uint64_t kept = data ? std::min<uint64_t>(count, DmxChannels) : 0;
    channelCount = static_cast<uint16_t>(kept);
    Qor_RandomGenerator::FillBuffer(random, sizeof random);
    if (kept) std::memcpy(values, data, kept);
}

Qor_OrbUsbConstantes::HsUsbRdmPacket::HsUsbRdmPacket(uint16_t index,
                                                     const std::vector<uint8_t>& bytes)
    : header(ProtocolType_Rdm, 0), universe(index), event(0), frame{} {
    const size_t kept = std::min<size_t>(bytes.size(), RdmFrameMax);
    length = static_cast<uint16_t>(kept);
    if (kept) std::memcpy(frame, bytes.data(), kept);
}

Qor_OrbUsbConstantes::HsUsbDaliPacket::HsUsbDaliPacket(uint16_t daliLine, uint8_t type,
                                                       uint16_t forwardFrame, uint64_t size)
    : header(ProtocolType_Dali, 1),
      length(static_cast<uint16_t>(std::min<uint64_t>(size, 2))),
      line(daliLine),
      frame(forwardFrame),
      deviceType(type),
      reserved0(0),
      status(0),
      reserved{} {
    Qor_RandomGenerator::FillBuffer(random, sizeof random);
}
