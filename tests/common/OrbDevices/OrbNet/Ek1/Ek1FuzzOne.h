#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Ek1/Qor_Ek1.h"

// One input for what an Ek1 reads from outside: the bytes as a configuration answer and a
// show block answer (as they came, and padded to the 1022-byte frame behind the family id),
// then as a discovery record on a device that is never connected. Nothing may be read past
// the frame, and no block answer may carry more than its frame holds.
inline void ek1FuzzOne(const uint8_t* data, size_t size) {
    static Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    std::vector<uint8_t> frame(data, data + size);
    std::vector<uint8_t> padded(Qor_Ek1::TcpFrameSize, 0);
    std::memcpy(padded.data(), Qor_Ek1::EK1ID, 8);
    std::memcpy(padded.data() + 8, data, std::min<size_t>(size, padded.size() - 8));
    for (const std::vector<uint8_t>* input : {&frame, &padded}) {
        uint8_t record[Qor_Ek1::RecordSize];
        Qor_Ek1::readConfigReply(input->data(), input->size(), record, sizeof(record));
        for (bool first : {true, false}) {
            uint16_t blocks = 0;
            std::vector<uint8_t> out;
            if (Qor_Ek1::readShowAnswer(input->data(), input->size(), first, 43, blocks, out) &&
                (out.size() > Qor_Ek1::ShowReplyData || blocks > 43))
                __builtin_trap();
        }
    }
    Qor_OrbNetConstant::DeviceInfo4 info{};
    std::memcpy(&info, data, std::min(size, sizeof(info)));
    Qor_OrbNetDevice* made =
        Qor_Ek1::createDiscovered(Qor_OrbNetConstant::NetDevice_Ek1, Qor_HostAddress(10, 0, 0, 9),
                                  Qor_HostAddress(255, 255, 255, 0), bus, info);
    auto* device = dynamic_cast<Qor_Ek1*>(made);
    if (!device) return;
    device->getName();
    device->getHwMemorySize();
    device->getDeviceFirmwareVersion();
    Qor_Device::DeleteDeviceAndNull(made);
}
