#pragma once

#include <cstdint>
#include <cstring>

#include "OrbDevices/Qor_OrbDevice.h"
#include "Qor_DmxIoInterface.h"
#include "Qor_HighResolutionTimer.h"
#include "Qor_ReadWriteLock.h"

// The DMX side of every device of the maker: the DMX activity timer and the line timing of
// each universe kept in the device configuration.
class Qor_OrbDmxDevice : public virtual Qor_OrbDevice, public Qor_DmxIoInterface {
public:
    // Where the per-universe timing array starts in most records.
    static constexpr uint32_t DmxConfOffset = 36;
    // ...and in the Parvo 7A and 7B records.
    static constexpr uint32_t DmxConfOffsetParvo7 = 72;

    Qor_OrbDmxDevice();
    ~Qor_OrbDmxDevice() override;

    using Qor_OrbDevice::getInterface;
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;

    // Copies each tuned universe's timing into the record, then stores the settings.
    bool saveDmxTuning() override;
    // The model stores the timing of universe `index` in its record; false with error 23
    // for an index past its ports.
    virtual bool setDmxSettings(uint32_t index, const DMXConf& conf) = 0;

    void updateDmxActivityTime();
    uint64_t getLastDmxActivity() const;

    // The shared body of the models' setDmxSettings over their record.
    template <typename Conf>
    bool setDmxSettings(Conf& record, uint32_t index, const DMXConf& conf,
                        uint32_t offset = DmxConfOffset) {
        const uint64_t end = offset + (static_cast<uint64_t>(index) + 1) * sizeof(DMXConf);
        if (index >= getUniversesCount() || end > sizeof(Conf)) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        std::memcpy(reinterpret_cast<uint8_t*>(&record) + offset + index * sizeof(DMXConf), &conf,
                    sizeof(DMXConf));
        setConfigDirty();
        return true;
    }

private:
    Qor_HighResolutionTimer _dmxActivityTimer;
    mutable Qor_ReadWriteLock _dmxActivityLock;
};
