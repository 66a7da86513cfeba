#pragma once

#include <cstdint>
#include <iosfwd>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "ObjectModel/Qor_XmlShowSpecification.h"
#include "ObjectModel/Qor_XmlTools.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_System.h"
#include "Runtime/Qor_WString.h"
#include "StandAlone/Qor_ChannelSetting.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"
#include "StandAlone/Qor_TimeTrigger.h"

class Qor_Scene;
class Qor_SceneIndex;
class Qor_Writer;

// The source of one custom file; the caller keeps it alive until the show is written.
struct IStreamByteArray {
    IStreamByteArray() = default;
    IStreamByteArray(std::istream* stream, uint64_t size) : stream(stream), size(size) {}
    explicit IStreamByteArray(const std::vector<unsigned char>* bytes) : bytes(bytes) {}
    std::istream* stream = nullptr;
    uint64_t size = 0;
    const std::vector<unsigned char>* bytes = nullptr;
};

struct Qor_HighPrecisionChannel {
    Qor_HighPrecisionChannel(uint32_t msb, uint32_t lsb) : msb(msb), lsb(lsb) {}
    bool operator<(const Qor_HighPrecisionChannel& other) const {
        return msb < other.msb || (msb == other.msb && lsb < other.lsb);
    }
    bool operator==(const Qor_HighPrecisionChannel& other) const = default;
    uint32_t msb;
    uint32_t lsb;
};

// Base of every stand-alone show: channels and their settings, 16-bit pairs, extra colours,
// synchronisation, custom files, name, identifiers and the common XML form.
class Qor_Show : public Qor_ApiObject, public Qor_XmlTools, public Qor_StandAloneTypeAndConstants {
public:
    enum SyncMode : int32_t { NoSync = 0, SyncMaster = 1, SyncSlave = 2 };
    enum ShowType : int { ShowType_Csa = 0, ShowType_Ssa = 1, ShowType_Nsa = 2 };

    struct ColorRecord {
        uint32_t colorMin = 0;
        uint32_t colorMax = 0;
        Qor_WString name;
    };

    // Channel counts above this are refused when read from XML: no device file can carry them.
    static constexpr uint64_t MaxXmlChannelsCount = 65535;
    // What a show read from XML may hold, checked before anything is allocated: the largest
    // device holds 2000 scenes in 20 zones on 3074 channels, and each step keeps a value for
    // every channel of the show, so the step count times the channel count is bounded.
    static constexpr uint64_t MaxXmlScenesCount = 65535;
    static constexpr uint64_t MaxXmlZonesCount = 255;
    static constexpr uint64_t MaxStepValueBytes = 256ull * 1024 * 1024;
    // A show file larger than this is refused from its size, before it is read: four times
    // the step budget, room for its values as hexadecimal text and the steps' markup.
    static constexpr uint64_t MaxXmlFileBytes = 4 * MaxStepValueBytes;

    class XmlNodeSpec : public Qor_XmlShowSpecification::XmlNode {
    public:
        const char* getXmlNodeName() const override { return "show"; }
        const char* getXmlProp(int index) const override;
        const char* getXmlPropValue(int) const override { return nullptr; }
        const char* getXmlPropValue(int index, int value) const override;
        const char* getXmlChildNodeName(int index) const override;
        const char* getXmlChildNodeValue(int index, int value) const override;
    };

    Qor_Show(uint32_t channelsCount, uint32_t firstChannel);
    Qor_Show(const Qor_Show& other);
    Qor_Show& operator=(const Qor_Show&) = delete;
    ~Qor_Show() override;

    virtual void setChannelsCount(unsigned long count);
    virtual unsigned getSceneCount() const = 0;
    virtual unsigned getMaxSceneIndex() const = 0;
    virtual void deleteAndCleanContents();
    virtual std::list<Qor_TimeTrigger*> getTimeTriggerList() const;
    virtual std::multimap<uint16_t, uint16_t> getPortTriggerListV3() const;
    virtual bool containsEmptyScenes(Qor_SceneIndex* sceneIndex) const;
    virtual int getType() const = 0;
    virtual uint32_t getXmlVersion() const { return _xmlVersion; }
    virtual Qor_System::UuidRfc4122 getXmlUuid() const { return _xmlUuid; }
    virtual bool reIndexScenes(Qor_SceneIndex* sceneIndex) = 0;
    virtual Qor_Scene* getBaseScene(unsigned long number) const = 0;
    // The first number from `from` on that may hold a scene, for the walks over the numbers: a
    // show of few scenes numbered near 2^32 is walked by its scenes, not by every number.
    virtual uint64_t getNextSceneNumber(uint64_t from) const { return from; }
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

    uint32_t getFirstChannel() const { return _firstChannel; }
    Qor_Show& setFirstChannel(unsigned channel);
    Qor_Show& setFisrtChannel(int channel) { return setFirstChannel(unsigned(channel)); }
    uint64_t getChannelsCount() const { return _channelsCount; }

    Qor_ChannelSetting& channelSetting(unsigned i) { return _channelSettings[i]; }
    const Qor_ChannelSetting& channelSetting(unsigned i) const { return _channelSettings[i]; }
    Qor_Show& setChannelVector(const std::vector<Qor_ChannelSetting>& settings);
    std::vector<Qor_ChannelSetting> getChannelVector() const { return _channelSettings; }

    Qor_WString getName() const { return _name; }
    Qor_Show& setName(const Qor_WString& name);
    Qor_Show& setName(const std::string& name);

    bool getAuthorizedReIndex_xmlSource() const { return _authorizedReIndex; }
    Qor_Show& setAuthorizedReIndex_xmlSource(bool value);

    Qor_Show& setSyncMode(SyncMode mode, unsigned groupId);
    SyncMode getSyncMode() const { return _syncMode; }
    uint32_t getSyncGroupId() const { return _syncGroupId; }

    Qor_Show& setXmlVersion(unsigned version);
    Qor_Show& setXmlUuid(const Qor_System::UuidRfc4122& uuid);
    Qor_System::UuidRfc4122 getCurrentUuid() const { return _currentUuid; }

    Qor_Show& addCustomFile(const std::string& name, std::istream* stream, uint64_t size);
    Qor_Show& addCustomFile(const std::string& name, const std::vector<unsigned char>* bytes);
    bool hasCustomFile(const std::string& name) const { return _customFiles.count(name) != 0; }
    size_t getCustomFileCount() const { return _customFiles.size(); }
    const std::map<std::string, IStreamByteArray>& getCustomFiles() const { return _customFiles; }
    // The custom files' names can each be a file of the device's show folder, no two the
    // same one there (error 28 otherwise).
    bool checkCustomFileNames() const;

    void addHighPrecisionChannel(uint32_t msb, uint32_t lsb);
    void removeHighPrecisionChannel(uint32_t msb, uint32_t lsb);
    void cleanHighPrecisionChannels();
    bool isMsbChannel(uint32_t channel) const { return _msbMap.count(channel) != 0; }
    bool isLsbChannel(uint32_t channel) const { return _lsbMap.count(channel) != 0; }
    bool isHighPrecisionChannel(uint32_t channel) const {
        return isMsbChannel(channel) || isLsbChannel(channel);
    }
    size_t getHighPrecisionChannelsCount() const { return _msbMap.size(); }
    Qor_HighPrecisionChannel getHighPrecisionChannel(size_t i) const;
    const std::map<uint32_t, uint32_t>& getMsbMap() const { return _msbMap; }
    const std::map<uint32_t, uint32_t>& getLsbMap() const { return _lsbMap; }

    static bool isSpecialIndex(SceneIndex index);
    static bool isSpecialIndex(unsigned index) {
        return index == 0xFFFC || index == 0xFFFE || index == 0xFFFF;
    }
    static uint32_t getTimeTriggerBlocSize(const std::list<Qor_TimeTrigger*>& triggers,
                                           Qor_TimeTrigger::Format format);

    bool buildExtraChannelsInformations_ExtraChannelId();
    bool buildExtraChannelsInformations_FineFlag();
    bool buildExtraChannelsInformations();
    std::multimap<uint16_t, Qor_ChannelSetting*> getExtraColorMap();
    const std::vector<ColorRecord>& getColorRecords() const { return _colorRecords; }

    std::vector<uint16_t> getPortTriggerList() const;

    static const XmlNodeSpec& getNodeSpec();
    // A show of the generation the "type" attribute names; null on failure (last error set).
    static Qor_Show* createFromXml(const xmlNode* node);
    static Qor_Show* createFromXmlFile(const std::string& path);

protected:
    // One custom file through the writer. A stream is put back where the write found it, so
    // that the next write of the show (another device, a retry) takes the file whole again.
    static bool pWriteCustomFile(Qor_Writer& writer, const std::string& name,
                                 const IStreamByteArray& file);

private:
    bool pNumberExtraColors(bool setFineFlags);
    // Takes out the pair of that coarse channel, both halves; nothing when it has none.
    void pErasePairOfCoarse(uint32_t msb);

    uint32_t _firstChannel;
    uint64_t _channelsCount;
    std::vector<Qor_ChannelSetting> _channelSettings;
    std::map<uint32_t, uint32_t> _msbMap;
    std::map<uint32_t, uint32_t> _lsbMap;
    std::map<uint64_t, uint16_t> _extraColorIds;
    std::vector<ColorRecord> _colorRecords;
    SyncMode _syncMode = NoSync;
    uint32_t _syncGroupId = 0;
    bool _authorizedReIndex = true;
    Qor_WString _name;
    std::map<std::string, IStreamByteArray> _customFiles;
    uint32_t _xmlVersion = 1;
    Qor_System::UuidRfc4122 _currentUuid;
    Qor_System::UuidRfc4122 _xmlUuid;
};
