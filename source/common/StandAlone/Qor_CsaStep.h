#pragma once

#include <cstdint>
#include <vector>

#include "ObjectModel/Qor_XmlShowSpecification.h"
#include "ObjectModel/Qor_XmlTools.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_Types.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"
#include "StandAlone/fyxChannelType.h"

class Qor_Show;

// One step of a computed scene: a value per show channel, reached after the fade time and
// held for the wait time (milliseconds; a tick is 40 ms).
class Qor_CsaStep : public Qor_ApiObject,
                    public Qor_XmlTools,
                    public Qor_StandAloneTypeAndConstants {
public:
    static constexpr uint32_t TickMs = 40;
    static constexpr uint32_t NoChannel = 0xFFFFFFFFu;
    // Handed out for channels outside the step; reset to 0 each time.
    static unsigned char faillureDummy;

    class XmlNodeSpec : public Qor_XmlShowSpecification::XmlNode {
    public:
        const char* getXmlNodeName() const override { return "step"; }
        const char* getXmlProp(int index) const override;
        const char* getXmlPropValue(int index) const override;
        const char* getXmlPropValue(int, int) const override { return nullptr; }
        const char* getXmlChildNodeName(int index) const override;
    };

    explicit Qor_CsaStep(const Qor_Show* show);
    Qor_CsaStep(const Qor_CsaStep& other);
    Qor_CsaStep& operator=(const Qor_CsaStep&) = delete;
    ~Qor_CsaStep() override;

    uint32_t getFadeTime() const { return _fadeTime; }
    uint32_t getWaitTime() const { return _waitTime; }
    uint32_t getDuration() const { return _fadeTime + _waitTime; }
    uint16_t getFadeTick() const { return static_cast<uint16_t>(_fadeTime / TickMs); }
    uint16_t getWaitTick() const;
    uint32_t getDurationInTick() const { return uint32_t(getFadeTick()) + getWaitTick(); }

    void setFadeTime(uint32_t ms) { _fadeTime = ms; }
    void setFadeTime(uint64_t ms) { _fadeTime = clamp64(ms); }
    void setFadeTime(int32_t ms) { _fadeTime = ms < 0 ? 0 : uint32_t(ms); }
    void setFadeTime(int64_t ms) { _fadeTime = ms < 0 ? 0 : clamp64(uint64_t(ms)); }
    void setWaitTime(uint32_t ms) { _waitTime = ms; }
    void setWaitTime(uint64_t ms) { _waitTime = clamp64(ms); }
    void setWaitTime(int32_t ms) { _waitTime = ms < 0 ? 0 : uint32_t(ms); }
    void setWaitTime(int64_t ms) { _waitTime = ms < 0 ? 0 : clamp64(uint64_t(ms)); }
    void setFadeTick(uint16_t ticks) { _fadeTime = uint32_t(ticks) * TickMs; }
    void setWaitTick(uint16_t ticks) { _waitTime = uint32_t(ticks) * TickMs; }

    uint64_t getChannelsCount() const;
    void setChannelsCount(uint64_t count) { _values.resize(count, 0); }
    unsigned char getValue(uint64_t channel) const;
    void setValue(uint64_t channel, unsigned char value);
    void setValues(const unsigned char* bytes, uint64_t length);
    const std::vector<unsigned char>& getValues() const { return _values; }
    const unsigned char* data() const { return _values.data(); }
    unsigned char& operator[](uint64_t channel);
    unsigned char operator[](uint64_t channel) const;
    void setValueToChannelOfType(fyxChannelType type, unsigned char value);
    const Qor_Show* getShow() const { return _show; }

    unsigned char computeValueAtTick(unsigned long channel, uint32_t tick) const;
    unsigned char computeValueAtTick(unsigned long channel, uint32_t tick,
                                     const unsigned char* previous) const;

    // Record sizes: CSA layouts 2 and 3, or the NSA record over channels first..last.
    uint32_t getMemorySize(Qor_CSA_ShowVersion version) const;
    uint32_t getMemorySize(ShowVersion version, uint32_t first, uint32_t last) const;
    bool exportToByteArray(std::vector<unsigned char>& bytes, Qor_CSA_ShowVersion version,
                           Endianness order) const;
    bool exportToByteArray(std::vector<unsigned char>& bytes, ShowVersion version, Endianness order,
                           uint32_t first, uint32_t last) const;
    // The layout-2 or 3 record with `channels` value bytes, 0 past the step's values: a computed
    // show writes its own channel count into every record, also for the steps it shows of another
    // show, whose count its layout-2 export does not widen.
    bool exportRecord(std::vector<unsigned char>& bytes, Qor_CSA_ShowVersion version,
                      Endianness order, uint64_t channels) const;
    static uint32_t recordSize(Qor_CSA_ShowVersion version, uint64_t channels);
    bool loadFromByteArray(const std::vector<unsigned char>& bytes, Qor_CSA_ShowVersion version,
                           Endianness order, uint32_t& position);

    static const XmlNodeSpec& getNodeSpe();
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

protected:
    static uint32_t clamp64(uint64_t ms) {
        return ms >= 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(ms);
    }
    bool pExportV2(std::vector<unsigned char>& bytes, Endianness order, uint64_t channels) const;
    bool pExportV3(std::vector<unsigned char>& bytes, uint32_t first, uint32_t last) const;
    // The values of channels first..last, 0 for those the step does not hold.
    void pAppendValues(std::vector<unsigned char>& bytes, uint64_t first, uint64_t last) const;

    uint32_t _waitTime = 40;
    uint32_t _fadeTime = 0;
    const Qor_Show* _show;
    std::vector<unsigned char> _values;
};
