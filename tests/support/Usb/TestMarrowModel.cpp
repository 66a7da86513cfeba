#include "support/Usb/TestMarrowModel.h"

#include <algorithm>

#include "support/Usb/TestUsbModel.h"

TestMarrowUniverse::TestMarrowUniverse(uint32_t index, Qor_OrbMarrowNxpDevice* device,
                                       const DongleInfo& info, TestXorCipher* cipher)
    : Qor_Object("TestMarrowUniverse"),
      Qor_OrbMarrowNxpDmxUniverse(index, device, info,
                                  Qor_OrbMarrowNxpDevice::Lpc17xxOutEnpoint[index % 3],
                                  Qor_OrbMarrowNxpDevice::Lpc17xxInEnpoint[index % 3], false),
      _cipher(cipher) {}

TestMarrowModel::TestMarrowModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("TestMarrowModel"), TestUsbModelFacts(std::move(transfer), bus) {}

TestMarrowModel::~TestMarrowModel() { deleteDmxUniverses(); }

Qor_DmxUniverse* TestMarrowModel::buildDmxUniverse(uint32_t index) {
    Qor_DmxUniverse::DongleInfo info;
    info.maxChannels = 512;
    info.inputSupported = true;
    info.outputSupported = true;
    info.rdmSupported = true;
    return new TestMarrowUniverse(index, this, info, &cipher);
}

std::shared_ptr<ScriptedUsbTransfert> scriptedMarrowDevice(uint32_t serial,
                                                           std::string descriptorSerial) {
    auto transfer = TestUsbModel::scripted(serial, "7-1", std::move(descriptorSerial));
    const std::vector<uint8_t> record = TestUsbModel::recordBytes(serial);
    // The record one 64-byte block per wValue.
    for (uint16_t block = 0; block * 64u < record.size(); ++block) {
        const size_t from = block * 64u;
        const size_t to = std::min(record.size(), from + 64);
        transfer->scriptAt(0x02, block, 0,
                           {ScriptedUsbTransfert::Reply{
                               std::vector<uint8_t>(record.begin() + static_cast<long>(from),
                                                    record.begin() + static_cast<long>(to))}});
    }
    return transfer;
}
