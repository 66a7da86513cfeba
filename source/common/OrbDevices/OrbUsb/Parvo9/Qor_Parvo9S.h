#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9MBase.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9S_Firmware.h"

// The Parvo 9S: the Parvo 9M's build with a computed show of 255 scenes numbered from 1
// (version 2), two port bytes (eight input lines, four buttons in the second byte) and the
// link point "parvo9s.ecc_qf".
class Qor_Parvo9S : public Qor_Parvo9MBase<Qor_Parvo9S, Qor_Parvo9S_Firmware, 2> {
public:
    using Qor_Parvo9SDmxUniverse = Universe;
    static constexpr const char* UniverseName = "Qor_Parvo9S";
    static constexpr const char* EccSecret = "parvo9s.ecc_qf";
    static constexpr uint16_t Pid = 0x0591;
    static constexpr uint16_t BootPid = 0x0590;
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Parvo9S;
    static constexpr uint32_t SerialMin = 379001;
    static constexpr uint32_t SerialMax = 420000;
    static constexpr size_t ButtonByte = 1;
    static constexpr unsigned int MaxPortCount = 255;
    static const std::vector<std::string>& buttonNames();

    Qor_Parvo9S(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo9S() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
};
