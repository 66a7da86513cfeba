#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "StandAlone/Qor_Show.h"

class Qor_AbstractSsaScene;
class Qor_CsaScene;
class Qor_CsaShow;
class Qor_SsaPage;
class Qor_SsaSpecification;
class Qor_SsaZone;
class Qor_Writer;

// The sampled stand-alone show: scenes sampled at one frequency, pages and zones, written as a
// set of files whose layout the file version (1 to 4) selects.
class Qor_SsaShow : public Qor_Show {
public:
    using SceneMap = std::map<uint64_t, Qor_AbstractSsaScene*>;

    Qor_SsaShow(uint32_t frequency, uint32_t channelsCount, uint32_t firstChannel);
    // The computed show presented as a sampled one: each scene viewed in place on the page
    // the scene index gives it, one zone of every channel. The CSA show must outlive this.
    // A scene the index has no place for is left out and counted.
    Qor_SsaShow(const Qor_CsaShow& show, const Qor_SceneIndex& sceneIndex, uint32_t frequency);
    ~Qor_SsaShow() override;

    void setChannelsCount(unsigned long count) override;
    unsigned getSceneCount() const override { return unsigned(_scenes.size()); }
    unsigned getScenesLeftOut() const { return _scenesLeftOut; }
    unsigned getMaxSceneIndex() const override;
    void deleteAndCleanContents() override;
    int getType() const override { return ShowType_Ssa; }
    Qor_System::UuidRfc4122 getXmlUuid() const override;
    bool reIndexScenes(Qor_SceneIndex* sceneIndex) override;
    Qor_Scene* getBaseScene(unsigned long number) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    virtual uint64_t getMemorySize() const { return 0; }

    // Scenes: a null scene or one made for another show is ignored.
    void setScene(uint64_t index, Qor_AbstractSsaScene* scene);
    // Stores a view of the computed scene, owned by this show, on the page; false with 11.
    bool setScene(uint64_t index, Qor_CsaScene* scene, Qor_SsaPage* page);
    // Takes the object: it is deleted with the show.
    void addOwned(Qor_Object* object) { _owned.push_back(object); }
    Qor_AbstractSsaScene* getScene(uint64_t index) const;
    void removeScene(uint64_t index) { _scenes.erase(index); }
    bool checkScene(const Qor_AbstractSsaScene* scene) const;
    SceneMap::const_iterator begin() const { return _scenes.begin(); }
    SceneMap::const_iterator end() const { return _scenes.end(); }

    Qor_SsaPage* getPage(unsigned index) const;
    void setPage(unsigned index, Qor_SsaPage* page);
    void addPage(Qor_SsaPage* page) { _pages.push_back(page); }
    void removePage(unsigned index);
    unsigned getPagesCount() const { return unsigned(_pages.size()); }
    uint32_t getIndexOfPage(const Qor_SsaPage* page) const;
    Qor_SsaZone* getZone(unsigned index) const;
    void setZone(unsigned index, Qor_SsaZone* zone);
    void addZone(Qor_SsaZone* zone) { _zones.push_back(zone); }
    void removeZone(unsigned index);
    unsigned getZonesCount() const { return unsigned(_zones.size()); }
    uint32_t getIndexOfZone(const Qor_SsaZone* zone) const;
    void setIdentityPageAndZone();
    // Creates the pages the scene index puts the scenes on and, without zones, one zone of
    // every channel; every page then plays in zone 0.
    bool setNoZone(const Qor_SceneIndex& sceneIndex);

    void setFrequency(uint32_t frequency) { _frequency = frequency; }
    uint32_t getFrequency() const { return _frequency; }
    void setDataCompression(bool compression) { _dataCompression = compression; }
    bool getDataCompression() const { return _dataCompression; }

    // Steps of a whole write, with the model's extra files when a specification is given.
    unsigned getWriteShowMaxProgress(const Qor_SsaSpecification* specification = nullptr) const;
    // Writes in the specification's file version, then the model's extra files.
    bool writeShow(Qor_Writer& writer, const Qor_SsaSpecification& specification);
    bool writeShow(Qor_Writer& writer, const Qor_SsaSpecification& specification, unsigned& step,
                   unsigned maxStep);
    bool writeShow(Qor_Writer& writer, unsigned fileVersion);
    bool pWriteShow(Qor_Writer& writer, unsigned fileVersion, unsigned& step, unsigned maxStep);

    // Show-level file contents.
    bool exportColorMapToByteArray(std::vector<unsigned char>& bytes) const;
    bool exportTimeTriggerToByteArray(std::vector<unsigned char>& bytes) const;
    bool exportAreaIniToByteArray(std::vector<unsigned char>& bytes, unsigned fileVersion) const;
    bool exportParameterToByteArrayWithStaticFormat(std::vector<unsigned char>& bytes,
                                                    unsigned fileVersion) const;
    bool exportParameterToByteArray_Rev1(std::vector<unsigned char>& bytes) const;
    bool exportParameterToByteArray_Rev2(std::vector<unsigned char>& bytes) const;
    static uint8_t getCurrentStaticShowVersion(unsigned fileVersion) {
        return fileVersion == 1 ? 1 : 3;
    }

private:
    bool pFrequencyCode(uint8_t& code) const;
    bool pAppendPageZoneBytes(std::vector<unsigned char>& bytes) const;
    bool pWriteCustomFiles(Qor_Writer& writer, unsigned& step, unsigned maxStep);
    bool pWriteScenes(Qor_Writer& writer, unsigned version, unsigned& step, unsigned maxStep);
    bool pWriteColorMap(Qor_Writer& writer, unsigned version, unsigned& step, unsigned maxStep);
    bool pWritePagesZonesTimes(Qor_Writer& writer, unsigned version, unsigned& step,
                               unsigned maxStep);
    bool pWriteAreaIni(Qor_Writer& writer, unsigned version, unsigned& step, unsigned maxStep);
    bool pWriteShowMap(Qor_Writer& writer, uint64_t now, const std::string& uuid, unsigned& step,
                       unsigned maxStep);
    bool pWriteTimestamp(Qor_Writer& writer, uint64_t now, unsigned& step, unsigned maxStep);
    bool pWriteSync(Qor_Writer& writer, unsigned& step, unsigned maxStep);
    bool pWriteParameters(Qor_Writer& writer, unsigned version, unsigned& step, unsigned maxStep);

    uint32_t _frequency;
    SceneMap _scenes;
    std::vector<Qor_SsaPage*> _pages;
    std::vector<Qor_SsaZone*> _zones;
    std::list<Qor_Object*> _owned;
    bool _dataCompression = true;
    unsigned _scenesLeftOut = 0;
};
