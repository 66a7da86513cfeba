#pragma once

#include <cstdint>
#include <cstring>

#include "Dmx/Qor_DmxIoInterface.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_ReadWriteLock.h"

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

protected:
    // Whether a model reads its device record before building a universe, and how.
    enum class RecordCheck { None, Known, Reload };
    // A model's universes: how many, the error it reports past them (each model keeps the code
    // its callers have always seen) and the record check.
    struct UniverseBounds {
        uint32_t count = 1;
        Qor_ErrorCode pastCount = Qor_Error_UsageError;
        RecordCheck record = RecordCheck::Reload;
    };

    // The models' buildDmxUniverse: the bounds and the record checked, then `make()` builds
    // the universe; it runs only for an index in range, so it may read per-universe tables.
    template <typename Make>
    Qor_DmxUniverse* pBuildDmxUniverse(uint32_t index, const UniverseBounds& bounds, Make make) {
        if (index >= bounds.count) {
            QOR_SET_ERROR(bounds.pastCount, std::string());
            return nullptr;
        }
        if (bounds.record != RecordCheck::None &&
            !isConfigUpToDate(bounds.record == RecordCheck::Reload))
            return nullptr;
        return make();
    }

private:
    Qor_HighResolutionTimer _dmxActivityTimer;
    mutable Qor_ReadWriteLock _dmxActivityLock;
};
