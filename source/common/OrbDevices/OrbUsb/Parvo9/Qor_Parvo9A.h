#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9AModel.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9A_Firmware.h"

// The Parvo 9A: one universe (input, output) under the 1024-bit DH-RSA link ("parvo9a.rsa_n"),
// three buttons, a computed show of up to 20 scenes and 8 KiB with its NSA adapter, and the
// Parvo 8 record layout, of which firmware 1.11 and older keep only the first 64 bytes and
// store nothing (19).
class Qor_Parvo9A
    : public Qor_Parvo9AModel<Qor_Parvo9A, Qor_Parvo9A_Firmware, Qor_Parvo8::Configuration, 1024u> {
public:
    static constexpr uint16_t Pid = 0x0441;
    static constexpr uint16_t BootPid = 0x0440;
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Parvo9A;
    static constexpr uint32_t SerialMin = 350001;
    static constexpr uint32_t SerialMax = 357974;
    // Above 1.11: the whole record, stored settings and the start scene.
    static constexpr uint32_t SettingsFirmware = 0x0112;
    static constexpr uint32_t ShortRecordSize = 64;
    static constexpr bool Rdm = false;
    static constexpr const char* UniverseName = "Qor_Parvo9A_DmxUniverse";
    static constexpr uint32_t DefaultPasswordSize = 7;
    using Qor_Parvo9A_DmxUniverse = Universe;
    static const std::vector<std::string>& buttonNames();

    Qor_Parvo9A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo9A() override;
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);

    bool isGetHardwareUIDSupported() override { return false; }
    static bool performStaticTest() { return true; }

    // 19 on firmware 1.11 and older, nothing written.
    bool storeSettings(bool) override;
    // The default record with the provisioned default password ("parvo9a.default_password"),
    // then the settings reloaded; 19 on firmware 1.11 and older, and without the password
    // nothing is written (its error).
    bool restoreDefaultSettings(bool) override;

protected:
    uint32_t pRecordReadSize() const override;
    bool pHasStartSceneSetting() const override {
        return getDeviceFirmwareVersion() >= SettingsFirmware;
    }

private:
    bool pCanStore() const;
    Qor_SecretValue _defaultPassword{"parvo9a.default_password", DefaultPasswordSize};
};
