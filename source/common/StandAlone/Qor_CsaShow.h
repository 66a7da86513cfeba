#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "Runtime/Qor_Types.h"
#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_Show.h"

class Qor_CsaSpecification;
class Qor_SceneIndex;

// A computed show: scenes by 16-bit index (the blackout scene at 0xFFFE), the start scene,
// and the binary image the first-generation devices play. The show owns its scenes; owners
// call deleteAndCleanContents before deleting it.
class Qor_CsaShow : public Qor_Show {
public:
    using SceneMap = std::map<uint32_t, Qor_CsaScene*>;

    Qor_CsaShow(uint32_t channelsCount, uint32_t firstChannel);
    ~Qor_CsaShow() override;

    void setChannelsCount(unsigned long count) override;
    unsigned getSceneCount() const override;
    unsigned getMaxSceneIndex() const override;
    void deleteAndCleanContents() override;
    std::list<Qor_TimeTrigger*> getTimeTriggerList() const override;
    std::multimap<uint16_t, uint16_t> getPortTriggerListV3() const override;
    bool containsEmptyScenes(Qor_SceneIndex* sceneIndex) const override;
    int getType() const override { return ShowType_Csa; }
    bool reIndexScenes(Qor_SceneIndex* sceneIndex) override;
    Qor_Scene* getBaseScene(unsigned long number) const override { return getScene(number); }
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    virtual uint64_t getMemorySize(const Qor_CsaSpecification& specification) const;

    // A scene of another show is refused; the scene replaced at the index is not deleted.
    void setScene(unsigned index, Qor_CsaScene* scene);
    bool checkScene(const Qor_CsaScene* scene) const;
    Qor_CsaScene* getScene(unsigned long index) const;
    void removeScene(unsigned index) { _scenes.erase(index); }
    SceneMap::const_iterator begin() const { return _scenes.begin(); }
    SceneMap::const_iterator end() const { return _scenes.end(); }
    bool hasBlackoutScene() const;
    Qor_CsaScene* getBlackoutScene() const { return getScene(SceneIndex_Blackout); }
    void setBlackoutScene(Qor_CsaScene* scene) { _scenes[SceneIndex_Blackout] = scene; }
    void setStartScene(unsigned index) { _startScene = index; }
    uint32_t getStartScene() const { return _startScene; }

    // The binary image in the layout the specification needs (appended to bytes).
    bool exportToByteArray(std::vector<unsigned char>& bytes,
                           const Qor_CsaSpecification& specification);
    bool exportToByteArray_V2(std::vector<unsigned char>& bytes,
                              const Qor_CsaSpecification& specification);
    bool exportToByteArray_V3(std::vector<unsigned char>& bytes,
                              const Qor_CsaSpecification& specification);
    // Replaces settings, scenes and triggers by the image's at start. Every offset, count and
    // length is checked against the bytes before use (error 27).
    bool loadFromByteArray(const std::vector<unsigned char>& bytes,
                           const Qor_CsaSpecification& specification, uint32_t start);
    bool loadFromByteArray_V2(const std::vector<unsigned char>& bytes, Endianness order,
                              uint32_t start);
    bool loadFromByteArray_V3(const std::vector<unsigned char>& bytes,
                              const Qor_SceneIndex& sceneIndex, uint32_t start);

    uint64_t getMemorySize_V2() const;
    uint64_t getMemorySize_V3(const Qor_CsaSpecification& specification) const;
    uint64_t getSceneBlocSize(const Qor_CsaSpecification& specification) const;
    uint64_t getSceneBlocSize_V2() const;
    uint64_t getDefaultBlackoutSceneSize_V3() const { return getChannelsCount() + 12; }

    static uint64_t getMaxStepCount(uint64_t memorySize, const Qor_CsaSpecification& specification,
                                    uint32_t channelCount, uint32_t sceneCount);
    static uint64_t getMaxStepCount_V2(uint64_t memorySize, uint32_t channelCount,
                                       uint32_t sceneCount);
    static uint64_t getMaxStepCount_V3(uint64_t memorySize,
                                       const Qor_CsaSpecification& specification,
                                       uint32_t channelCount, uint32_t sceneCount);

    // One scene of one 40 ms step of zeros at the index's first index, also the start scene.
    static Qor_CsaShow* CreateEmptyShow(const Qor_CsaSpecification& specification);
    static Qor_CsaShow* DemoShow8Scenes(Qor_SceneIndex& sceneIndex, uint32_t channelCount);
    // White, Red, Green, Blue, Chaser and Rainbow, with the scenes' default loop count.
    static Qor_CsaShow* DemoShow6Scenes(Qor_SceneIndex& sceneIndex, uint32_t channelCount);

    // A name's UTF-8 bytes cut to at most 255 at a character boundary.
    static std::string cutSceneName(const Qor_WString& name);

private:
    // Scenes written as layout-2 records: the blackout scene has no place there.
    std::vector<const Qor_CsaScene*> pV2Scenes() const;
    uint64_t pSceneNamesSize() const;
    void pAttachTriggers(std::vector<Qor_TimeTrigger*>& triggers);

    SceneMap _scenes;
    uint32_t _startScene = 0;
};
