#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9MBase.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9M_Firmware.h"

// The Parvo 9M: one universe (input, output, RDM) under the ECC stream link keyed from
// "parvo9m.ecc_qf", a computed show of 99 scenes, three port bytes (sixteen input lines in
// the first two, three buttons in the third) read at most every 10 ms.
class Qor_Parvo9M : public Qor_Parvo9MBase<Qor_Parvo9M, Qor_Parvo9M_Firmware, 3> {
public:
    using Qor_BelvoDmxUniverse = Universe;
    static constexpr const char* UniverseName = "Qor_Parvo9M::Qor_BelvoDmxUniverse";
    static constexpr const char* EccSecret = "parvo9m.ecc_qf";
    static constexpr uint16_t Pid = 0x0601;
    static constexpr uint16_t BootPid = 0x0600;
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Parvo9M;
    static constexpr uint32_t SerialMin = 771001;
    static constexpr uint32_t SerialMax = 800000;
    static constexpr size_t ButtonByte = 2;
    static constexpr unsigned int MaxPortCount = 0xFFFF;
    static const std::vector<std::string>& buttonNames();

    Qor_Parvo9M(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo9M() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    // The sixteen lines of the first two bytes, active low; the buttons' byte is not in it.
    bool readPort(unsigned int& value) override;
};
