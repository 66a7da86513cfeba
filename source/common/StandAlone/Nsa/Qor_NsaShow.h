#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "StandAlone/Qor_Show.h"

class Qor_NsaScene;
class Qor_NsaZone;
class Qor_NsaTca;
class Qor_NsaSpecification;
class Qor_CsaShow;
class Qor_SsaShow;
class Qor_Writer;

// The third-generation stand-alone show: scenes by number, zones by position, rules, the
// input/output patch and playback settings; written as the NSA file set.
class Qor_NsaShow : public Qor_Show {
public:
    enum RgbWMode : int32_t {
        RgbW_ColorQuality = 0,
        RgbW_LumenQuality = 1,
        RgbW_ExtraColor = 2,
        RgbW_NotSet = 255,
    };
    struct GlobalScenesInfo {
        explicit GlobalScenesInfo(uint16_t zoneIndex) : zoneIndex(zoneIndex) {}
        uint16_t zoneIndex;
    };
    struct TcaFileHeader {
        uint16_t offset = 0;
        uint16_t count = 0;
    };
    using SceneMap = std::map<uint32_t, Qor_NsaScene*>;

    class XmlNodeSpec : public Qor_Show::XmlNodeSpec {
    public:
        const char* getXmlChildNodeName(int index) const override;
        const char* getXmlChildNodeValue(int index, int value) const override;
    };

    explicit Qor_NsaShow(unsigned channelsCount);
    // A show whose scenes present the computed show's scenes in place (the computed show must
    // outlive it), with rules for its next-scene links, port and time triggers.
    explicit Qor_NsaShow(const Qor_CsaShow& csaShow);
    // Shares the scenes, zones and rules of the source: destroy without deleteAndCleanContents.
    Qor_NsaShow(const Qor_NsaShow& other);
    ~Qor_NsaShow() override;

    void setChannelsCount(unsigned long count) override;
    unsigned getSceneCount() const override { return unsigned(_scenes.size()); }
    unsigned getMaxSceneIndex() const override;
    void deleteAndCleanContents() override;
    int getType() const override { return ShowType_Nsa; }
    bool reIndexScenes(Qor_SceneIndex* sceneIndex) override;
    Qor_Scene* getBaseScene(unsigned long number) const override;
    uint64_t getNextSceneNumber(uint64_t from) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    virtual uint32_t getMemorySize() const { return 0; }

    // Scenes.
    Qor_NsaScene* getScene(unsigned number) const;
    void setScene(unsigned number, Qor_NsaScene* scene);
    // Both refuse (false, error 23, show unchanged) when no free number is left above: no
    // scene already in the show is overwritten. A null scene is ignored.
    bool addScene(Qor_NsaScene* scene);
    bool insertScene(unsigned number, Qor_NsaScene* scene);
    void removeScene(unsigned number);
    void removeScene(const Qor_NsaScene* scene);
    uint32_t getIndexOfScene(const Qor_NsaScene* scene) const;
    SceneMap::const_iterator begin() const { return _scenes.begin(); }
    SceneMap::const_iterator end() const { return _scenes.end(); }
    bool checkScene(const Qor_NsaScene* scene) const;
    GlobalScenesInfo getGlobalScenesInfo(unsigned number) const;

    // Zones.
    unsigned getZonesCount() const { return unsigned(_zones.size()); }
    Qor_NsaZone* getZone(unsigned index) const;
    void addZone(Qor_NsaZone* zone) { _zones.push_back(zone); }
    void insertZone(unsigned index, Qor_NsaZone* zone);
    void setZone(unsigned index, Qor_NsaZone* zone);
    void removeZone(unsigned index);
    uint32_t getIndexOfZone(const Qor_NsaZone* zone) const;
    bool addDefaultZone();

    // Rules.
    unsigned getTcaCount() const { return unsigned(_rules.size()); }
    Qor_NsaTca* getTca(unsigned index) const;
    void addTca(Qor_NsaTca* tca);
    Qor_NsaTca* addNewTca();
    void removeTca(unsigned index);

    // Input/output patch.
    bool addPatchIoEntry(uint16_t startChannel, uint16_t startAddress, uint16_t channelCount,
                         PatchIoType type, uint8_t universe, Qor_IoMode mode);
    bool insertPatchIoEntry(uint16_t startChannel, uint16_t startAddress, uint16_t channelCount,
                            PatchIoType type, uint8_t universe, Qor_IoMode mode, uint16_t position);
    void getPatchIoEntry(uint16_t& startChannel, uint16_t& startAddress, uint16_t& channelCount,
                         PatchIoType& type, uint8_t& universe, Qor_IoMode& mode,
                         uint16_t position) const;
    bool erasePatchIoEntry(uint16_t position);
    bool clearPatchIoEntry();
    bool setPatchIo(const std::vector<PatchIoInfo>& entries);
    std::vector<PatchIoInfo> getPatchIoVector() const { return _patchIo; }
    size_t getPatchIoEntryCount() const { return _patchIo.size(); }

    // Settings.
    Qor_NsaShow& setZonesMergeMode(ZonesMergeMode mode);
    ZonesMergeMode getZonesMergeMode() const { return _zonesMergeMode; }
    Qor_NsaShow& setRgbWMode(RgbWMode mode);
    RgbWMode getRgbWMode() const { return _rgbWMode; }
    Qor_NsaShow& setUiPriority(uint8_t priority);
    uint8_t getUiPriority() const { return _uiPriority; }
    Qor_NsaShow& setPortStayedRefreshTime(uint16_t time);
    uint16_t getPortStayedRefreshTime() const { return _portStayedRefreshTime; }
    Qor_NsaShow& setSimulateMissingTimeTrigger(bool value);
    bool getSimulateMissingTimeTrigger() const { return _simulateMissingTimeTrigger; }

    bool loadFromDirectory(const Qor_WString&) { return true; }
    static bool performStaticTest() { return true; }
    bool buildGlyphIndexes() { return true; }
    static Qor_NsaShow* CreateEmptyShow(const Qor_NsaSpecification* specification);
    static Qor_NsaShow* DemoShow8Scenes(Qor_SceneIndex* sceneIndex, unsigned channelsCount);

    // Writing.
    bool writeShow(Qor_Writer& writer, Qor_NsaSpecification* specification);
    bool writeShow(Qor_Writer& writer, Qor_NsaSpecification* specification, unsigned& step,
                   unsigned maxStep);
    unsigned getWriteShowMaxProgress(const Qor_NsaSpecification* specification) const;
    bool pWriteShow(Qor_Writer& writer, ShowVersion version, unsigned& step, unsigned maxStep);
    bool writeShow_customFiles(Qor_Writer& writer, unsigned& step, unsigned maxStep);
    bool writeShow_scenes(Qor_Writer& writer, ShowVersion version, unsigned& step,
                          unsigned maxStep);
    bool writeShow_map(Qor_Writer& writer, uint64_t timestamp, const std::string& uuid,
                       unsigned& step, unsigned maxStep, bool withChannelSettings);
    bool writeShow_show_nsa(Qor_Writer& writer, ShowVersion version, unsigned& step,
                            unsigned maxStep);
    bool writeShow_triggers_nsa(Qor_Writer& writer, ShowVersion version, unsigned& step,
                                unsigned maxStep);
    bool exportParameterToByteArray(std::vector<unsigned char>& bytes) const;
    bool exportTcaToByteArray(std::vector<unsigned char>& bytes);
    // The rules ordered by the family of their trigger; rules of one family keep their order.
    std::vector<Qor_NsaTca*> getSortedTcas() const;

    // Conversions.
    static Qor_Scene* getSceneShowFromIndex(const Qor_Show* show, unsigned number);
    // A computed show whose scenes present this show's scenes (the caller owns it and deletes
    // it before this show); the rules become next-scene links, port and time triggers.
    // Null after any failure (181).
    Qor_CsaShow* exportToCsaShow() const;
    bool exportSceneToCsaScene(Qor_CsaShow* csaShow) const;
    bool generateTriggerSceneFromTca(Qor_Show* target) const;
    // A sampled show whose scenes and zones present this show's (the caller owns it and
    // deletes it before this show), each page holding scenes of one zone as the scene index
    // places them, the rules turned into triggers. Null after any failure (181).
    Qor_SsaShow* exportToSsaShow(const Qor_SceneIndex& sceneIndex, unsigned frequency) const;
    bool exportSceneToSsaScene(Qor_SsaShow* ssaShow) const;
    bool exportZoneToSsaScene(Qor_SsaShow* ssaShow) const;
    bool generatePageForSsa(Qor_SsaShow* ssaShow, const Qor_SceneIndex& sceneIndex) const;
    // Appends the rules that replace an older show's next-scene links, port triggers and time
    // triggers; false at a trigger of no known kind (earlier rules stay).
    bool generateTcaFromTrigger(const Qor_Show* source);
    uint32_t findNewSceneIndexForTca(const SceneMap& map, const Qor_NsaScene* scene) const;

    static const XmlNodeSpec& getNodeSpec();

private:
    bool pReadPatchIoVector(const xmlNode* node, const xmlNode* vector);
    // Scenes, zones and steps of the document against the XML bounds of Qor_Show.
    bool pCheckXmlSize(const xmlNode* node) const;
    // Stores the scenes as insertScene would, one after the other; a scene that finds no free
    // number is deleted (false, error 23).
    bool pInsertScenes(std::vector<std::pair<unsigned, Qor_NsaScene*>>& scenes);
    // Refuses a write before any file: null scene entries, counts past their fields and unsafe
    // custom-file names.
    bool pCheckBeforeWrite() const;
    // False (error 23) for more channels or zones than the 16 bits "Show.nsa" counts them in.
    bool pCountsFitTheirFields() const;
    // Reports the step of "Show.nsa" or "Triggers.nsa" and refuses a version other than NSA's.
    bool pBeginParameterFile(Qor_Writer& writer, ShowVersion version, unsigned& step,
                             unsigned maxStep, const char* unknownFormat);

    SceneMap _scenes;
    std::vector<Qor_NsaZone*> _zones;
    ZonesMergeMode _zonesMergeMode = ZonesMerge_Na;
    uint8_t _uiPriority = 100;
    std::vector<Qor_NsaTca*> _rules;
    uint16_t _portStayedRefreshTime = 100;
    bool _simulateMissingTimeTrigger = true;
    RgbWMode _rgbWMode = RgbW_NotSet;
    std::vector<PatchIoInfo> _patchIo;
};

// The family of a's trigger is lower than b's.
bool tcaSort(const Qor_NsaTca* a, const Qor_NsaTca* b);
