#pragma once

#include <cstdint>
#include <vector>

#include "ObjectModel/Qor_CodedHour.h"
#include "StandAlone/Qor_CsaScene.h"

class Qor_NsaShow;
class Qor_NsaZone;
class Qor_NsaStep;
class Qor_NsaDaliStep;
class Qor_NsaCompressTarget;
class Qor_Writer;

// A scene of an NSA show: a timeline of NSA steps played in one zone. Scene time 0 is step 0
// fully faded in; times are milliseconds.
class Qor_NsaScene : public Qor_CsaScene {
public:
    static constexpr uint32_t InvalidStep = 0xFFFFFFFFu;

    class XmlNodeSpec : public Qor_CsaScene::XmlNodeSpec {
    public:
        const char* getXmlProp(int index) const override;
        const char* getXmlChildNodeName(int index) const override;
    };

    Qor_NsaScene(const Qor_NsaShow* show, Qor_NsaZone* zone);
    ~Qor_NsaScene() override;

    bool getUseNextScene() const override { return false; }
    uint16_t getNextSceneIndex() const override { return 0; }
    Qor_Scene& setUseNextScene(bool) override { return *this; }
    Qor_Scene& setNextSceneIndex(uint16_t) override { return *this; }
    uint64_t getDurationCycle() const override;
    unsigned char getValueAt(unsigned long channel, unsigned long long time) const override;
    unsigned long getValuesAt(unsigned char* values, unsigned long long time) const override;
    int getType() const override { return SceneType_Nsa; }
    uint64_t getDurationOfCycle(unsigned long cycle) const override;
    unsigned long getValuesAt(unsigned char* values, unsigned long long time,
                              Qor_SamplingCache*& cache) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;
    bool getFadeTransition() const override { return getFadeIn() > 0; }
    void setFadeTransition(bool value) override;
    long getFirstAffectedChannel() const override;
    long getLastAffectedChannel() const override;
    virtual Qor_NsaScene& setFadeIn(unsigned ms);
    virtual uint32_t getFadeIn() const;

    void setAffectedZone(Qor_NsaZone* zone);
    Qor_NsaZone* getAffectedZone() const { return _zone; }
    int32_t getAffectedZoneIndex() const { return _zoneIndex; }
    const Qor_NsaShow* getNsaShow() const { return _nsaShow; }

    Qor_NsaScene& setVirtualStartTime(const Qor_CodedHour& hour);
    Qor_CodedHour getVirtualStartTime() const { return _virtualStartTime; }
    Qor_NsaScene& enableVirtualStartTime(bool value);
    bool isVirtualStartTimeEnabled() const { return _virtualStartTimeEnabled; }
    Qor_NsaScene& setStopAtEnd(bool value);
    bool isStopAtEndEnabled() const { return _stopAtEnd; }
    Qor_NsaScene& setModifiersResetOnStart(bool value);
    bool isModifersResetOnStartEnabled() const { return _modifiersResetOnStart; }
    Qor_NsaScene& setFadeInSameAsFirstFadeStep();
    bool getFadeInSameAsFirstFadeStep() const { return _fadeInSameAsFirstFadeStep; }

    void addNsaStep(Qor_NsaStep* step);
    void setNsaStep(size_t index, Qor_NsaStep* step);
    void insertNsaStep(size_t index, Qor_NsaStep* step);
    Qor_NsaStep* getNsaStep(unsigned long index) const;
    uint32_t getFirstStepFadeTime() const;
    Qor_NsaStep* insertNsaStepAtTime(unsigned long long time, const unsigned char* values);
    Qor_NsaStep* insertNsaStepAtTimeCurrentValue(unsigned long long time);
    void addDaliStep(unsigned long long, Qor_NsaDaliStep*) {}

    // Index of the step active at a scene time and the time within it; a time on the end of a
    // step belongs to that step. A scene without steps or whose steps all last 0 ms answers
    // step 0 with timeInStep 0.
    uint32_t getActiveStepAtTime(unsigned long long time, unsigned long long& timeInStep) const;
    uint32_t getActiveStepAtTime(unsigned long long time, unsigned long long& timeInStep,
                                 Qor_SamplingCache*& cache) const;

    bool canMakeSampling() const;
    bool configureForSampling(bool force);
    bool makeSampling(unsigned long long period);
    void copySettingsFrom(const Qor_NsaScene& other);
    Qor_NsaScene* compress(const Qor_NsaCompressTarget& target) const;
    Qor_NsaScene* compressBasic(const Qor_NsaCompressTarget& target) const;

    std::string getExportFileName(unsigned number) const;
    bool writeTo(Qor_Writer& writer, unsigned sceneNumber, ShowVersion version, unsigned& step,
                 unsigned maxStep);
    bool exportToByteArray(std::vector<unsigned char>& bytes);
    uint32_t getMemorySize() const;
    uint32_t getDmxByteArraySize() const;
    std::vector<uint32_t> buildDmxStepFastOffsetTable(unsigned interval) const;
    bool exportDmxToByteArray(std::vector<unsigned char>& bytes) const;
    bool exportDaliToByteArray(std::vector<unsigned char>&) const { return false; }
    bool exportParametersToXmlNode(xmlNode* node) const;
    const std::vector<uint16_t>& getReservedWords() const { return _reservedWords; }

    static bool performStaticTest() { return true; }
    static const XmlNodeSpec& getNodeSpec();

private:
    // The values step i fades from: step i - 1, or the last step for step 0, as many as the
    // show has channels; `padded` holds them when the step holds fewer.
    const unsigned char* pPreviousValues(uint32_t index, std::vector<unsigned char>& padded) const;
    // Settings with time triggers and picture of its own, so that both scenes can be cleaned.
    void pCopyOwnedSettingsFrom(const Qor_NsaScene& other);
    bool pCheckSampleable() const;

    const Qor_NsaShow* _nsaShow;
    Qor_CodedHour _virtualStartTime;
    bool _virtualStartTimeEnabled = false;
    bool _stopAtEnd = false;
    bool _modifiersResetOnStart = false;
    Qor_NsaZone* _zone = nullptr;
    int32_t _zoneIndex = -1;
    bool _fadeInSameAsFirstFadeStep = true;
    uint32_t _fadeIn = 0;
    std::vector<uint16_t> _reservedWords;
    std::vector<Qor_NsaDaliStep*> _daliSteps;
};
