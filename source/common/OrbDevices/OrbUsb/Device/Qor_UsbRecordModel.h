#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "OrbDevices/Qor_OrbDevice.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"
#include "Runtime/Qor_MutexLocker.h"

// A USB model B whose configuration record Conf lives in device memory: the library's copy,
// read lazily under the device lock (so that concurrent callers read it once), an outside
// record taken by size, and the DMX timing slots at offset 36. B is built on the model's
// USB device base.
template <class B, class Conf>
class Qor_UsbRecordModel : public B {
public:
    using B::B;
    using Configuration = Conf;
    using DMXConf = Qor_OrbDevice::DMXConf;
    static constexpr uint32_t ConfigurationSize = sizeof(Conf);

    bool isConfigUpToDate(bool) override {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (this->_configUpToDate) return true;
        if (!Qor_Device::isCommunicationOpen()) return false;
        if (!this->getUsbTransfert()) {
            QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
            return false;
        }
        Conf record{};
        if (!this->readRawConfig(reinterpret_cast<uint8_t*>(&record), pRecordReadSize()))
            return false;
        return initMemberFromConfiguration(record);
    }
    using Qor_OrbDevice::isConfigUpToDate;
    bool initMemberFromConfiguration(const Conf& record) {
        _configuration = record;
        return Qor_OrbDevice::initMemberFromConfiguration(record);
    }
    // Shorter than the record: false, nothing changes; bytes past it are not looked at.
    bool loadExternalConfiguration(const std::vector<uint8_t>& record) override {
        if (record.size() < ConfigurationSize) return false;
        Conf copy{};
        std::memcpy(&copy, record.data(), sizeof copy);
        return initMemberFromConfiguration(copy);
    }
    uint32_t getConfigurationSize() const override { return ConfigurationSize; }
    const Conf& getConfiguration() const { return _configuration; }
    // Indexes past the record's three timing slots are refused (23).
    bool setDmxSettings(uint32_t index, const DMXConf& conf) override {
        if (index > 2) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        std::memcpy(&_configuration.dmx[index], &conf, sizeof conf);
        this->setConfigDirty();
        return true;
    }
    using Qor_OrbDmxDevice::setDmxSettings;

protected:
    // The bytes read from the device; the rest of the copy stays zero.
    virtual uint32_t pRecordReadSize() const { return ConfigurationSize; }

    Conf _configuration{};
};
