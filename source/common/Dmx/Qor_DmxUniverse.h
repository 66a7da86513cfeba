#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>

#include "Dmx/Qor_DmxInEvent.h"
#include "Dmx/Qor_DmxOut.h"
#include "Rdm/Qor_Rdm.h"
#include "Runtime/Qor_ApiObject.h"

class Qor_Device;
class Qor_DmxTuning;
class Qor_DmxFramePass;

// One DMX512 port of a device. Transport subclasses send the frames, give the connector
// genders and the hardware buffer size; the base holds the capability record, the IO mode,
// the frame statistics and the received frame. Counters and the mode are plain fields
// changed under the owning device's mutex (the transports' sendDmx runs under it); readers
// accept a value one frame old.
class Qor_DmxUniverse : public Qor_ApiObject,
                        public Qor_DmxOut,
                        public Qor_DmxInEvent,
                        public Qor_Rdm {
public:
    struct DongleInfo {
        uint32_t maxChannels = 0;
        bool inputSupported = false;
        bool outputSupported = false;
        bool rdmSupported = false;
    };

    enum Qor_IoMode : int32_t {
        IoMode_NotSet = -1,
        IoMode_Input = 0,
        IoMode_Output = 1,
        IoMode_SelfTest = 2,
        IoMode_EventInput = 3,
        IoMode_Rdm = 4
    };

    enum Qor_IoGender : int32_t {
        IoGender_Unknown = -1,
        IoGender_XlrMale = 0,
        IoGender_XlrFemale = 1,
        IoGender_Header = 2,
        IoGender_TerminalBlock = 3,
        IoGender_Rj45 = 4,
        IoGender_Screwdriver = 5
    };

    // Refers to the model's record (not owned); null supports no mode and has no channel.
    Qor_DmxUniverse(const DongleInfo* info, Qor_Device* owner, uint32_t universe,
                    bool channelCountTuning);
    // Keeps its own copy of the record.
    Qor_DmxUniverse(const DongleInfo& info, Qor_Device* owner, uint32_t universe,
                    bool channelCountTuning);
    Qor_DmxUniverse(const Qor_DmxUniverse&) = delete;
    Qor_DmxUniverse& operator=(const Qor_DmxUniverse&) = delete;
    ~Qor_DmxUniverse() override;

    virtual bool pResetFramesStatistics();
    // With channel-count tuning, makes the line timing follow the frame size.
    virtual bool tuneDmx(uint16_t channelCount);
    virtual bool isIoModeSupported(Qor_IoMode mode) const;
    virtual Qor_IoMode getIoMode() const { return _ioMode; }
    // Every mode change starts the statistics afresh.
    virtual bool setIoMode(Qor_IoMode mode);
    virtual bool isDmxTuningSupported() const { return false; }
    // Whether a send serialises on the device's mutex, as most transports' do. A universe
    // whose frames take a lock of their own answers false: the exported send then never
    // waits for the device.
    virtual bool sendsUnderDeviceMutex() const { return true; }
    // The pass this universe's frames share with its device's other universes' frames of one
    // batch; null: each frame is sent alone.
    virtual Qor_DmxFramePass* getFramePass() { return nullptr; }
    virtual Qor_DmxTuning* getTuning();
    // The smaller of the hardware buffer and the record's maximum.
    virtual uint32_t getChannelsCount() const;
    virtual std::set<Qor_IoGender> getIoGenders() const = 0;
    // The smallest gender when it is an XLR one (or unknown), else unknown.
    virtual Qor_IoGender getIoGender() const;
    virtual uint64_t getDroppedFramesCount() { return _droppedFramesCount; }
    virtual uint64_t getFramesCount() const { return _framesCount; }
    // Output: dropped / sent; input: dropped / (sent + dropped); other modes 0. No frame: 0.
    virtual bool getFramesStatistics(uint64_t& sent, uint64_t& dropped, float& ratio);
    virtual bool resetFramesStatistics() { return pResetFramesStatistics(); }
    virtual Qor_Device* getOwnerDevice() const { return _ownerDevice; }
    virtual uint32_t getHwDmxBufferSize() const = 0;
    virtual bool performDmxSelfTest(bool& passed);
    virtual bool isDmxSelfTestSupported() { return false; }

    void increaseFramesCount() { ++_framesCount; }
    void increaseDroppedFramesCount() { ++_droppedFramesCount; }
    uint32_t getUniverseNumber() const { return _universeNumber; }
    uint32_t getIndexInDevice() const { return _universeNumber; }
    const DongleInfo* getDongleInfo() const { return _dongleInfo; }

    static std::string ioModeToString(Qor_IoMode mode);
    static std::string ioGenderToString(Qor_IoGender gender);
    static std::string ioGendersToString(const std::set<Qor_IoGender>& genders);

protected:
    // Clearing without telling the transport nor resetting the statistics (device close).
    void pForgetIoMode() { _ioMode = IoMode_NotSet; }
    friend class Qor_DmxIoInterface;

    const DongleInfo* _dongleInfo;
    bool _ownsDongleInfo;
    // Read by live sends that do not hold the device's mutex.
    std::atomic<Qor_IoMode> _ioMode{IoMode_NotSet};
    std::atomic<uint64_t> _framesCount{0};
    std::atomic<uint64_t> _droppedFramesCount{0};
    Qor_Device* _ownerDevice;
    uint16_t _universeNumber;
    bool _channelCountTuning;
};
