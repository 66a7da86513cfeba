#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "StandAlone/Qor_Scene.h"

class Qor_CsaStep;

// A computed scene: an ordered list of steps played in a loop. The p-workers keep the list so
// that derived scenes and conversion views can keep their steps elsewhere.
class Qor_CsaScene : public Qor_Scene {
public:
    using StepVector = std::vector<Qor_CsaStep*>;
    static constexpr long NoChannel = -1;

    class XmlNodeSpec : public Qor_Scene::XmlNodeSpec {
    public:
        const char* getXmlProp(int index) const override;
        const char* getXmlChildNodeName(int index) const override;
    };

    explicit Qor_CsaScene(const Qor_Show* show);
    ~Qor_CsaScene() override;

    bool isValid() const override { return pGetStepsCount() > 0; }
    void deleteAndCleanContents() override;
    uint64_t getDurationCycle() const override;
    unsigned char getValueAt(unsigned long channel, unsigned long long time) const override;
    int getType() const override { return SceneType_Csa; }
    uint64_t getDurationOfCycle(unsigned long cycle) const override;
    uint64_t getDuration() const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

    virtual bool getFadeTransition() const { return _fadeTransition; }
    virtual void setChannelsCount(unsigned long count);
    virtual void setFadeTransition(bool value) { _fadeTransition = value; }
    virtual long getFirstAffectedChannel() const;
    virtual long getLastAffectedChannel() const;
    virtual uint32_t getMemorySize(Qor_CSA_ShowVersion version) const;
    virtual uint32_t getDurationInTick() const;
    virtual size_t pGetStepsCount() const { return _steps.size(); }
    virtual void pAddStep(Qor_CsaStep* step) { _steps.push_back(step); }
    virtual void pSetStep(size_t index, Qor_CsaStep* step) { _steps.at(index) = step; }
    virtual void pInsertStep(size_t index, Qor_CsaStep* step);
    virtual bool pRemoveStep(size_t index);
    virtual Qor_CsaStep* pGetStep(size_t index) const { return _steps.at(index); }
    virtual void pClearStepVector() { _steps.clear(); }
    virtual uint32_t pGetKey() const { return _key; }
    virtual void clearStepVector() { pClearStepVector(); }
    virtual StepVector::const_iterator begin() const { return _steps.begin(); }
    virtual StepVector::const_iterator end() const { return _steps.end(); }
    virtual StepVector::iterator begin() { return _steps.begin(); }
    virtual StepVector::iterator end() { return _steps.end(); }

    void addStep(Qor_CsaStep* step);
    void insertStep(size_t index, Qor_CsaStep* step);
    void setStep(size_t index, Qor_CsaStep* step);
    bool removeStep(size_t index);
    Qor_CsaStep* getStep(size_t index) const { return pGetStep(index); }
    size_t getStepsCount() const { return pGetStepsCount(); }

    uint32_t getKey() const { return pGetKey(); }
    void setKey(uint32_t key) { _key = key; }
    uint64_t getAffectedChannelRangeSize() const;
    std::set<uint64_t> getKeyTime() const;
    void copySettingsFrom(const Qor_CsaScene& other);

    size_t getActiveStepAtTick(uint32_t tick, uint32_t* tickInStep = nullptr) const;
    unsigned char computeValueAtTick(unsigned long channel, uint32_t tick) const;
    unsigned char computeValueAtTick(unsigned long channel, uint32_t tick,
                                     const unsigned char* previous) const;

    bool exportToByteArray(std::vector<unsigned char>& bytes, Qor_CSA_ShowVersion version,
                           Endianness order) const;
    bool loadFromByteArray(const std::vector<unsigned char>& bytes, Qor_CSA_ShowVersion version,
                           Endianness order, uint32_t& position);

    static Qor_CsaScene* buildBlackoutScene(const Qor_Show* show);
    static const XmlNodeSpec& getNodeSpec();

protected:
    // Reads the common element, the key and the CSA children; `steps` decides what a "steps"
    // child becomes (false when a step failed to read).
    bool pFromXmlNode(const xmlNode* node, bool readSteps);
    // Adds the key attribute, "fadeTransition" and "steps".
    void pAddCsaXml(xmlNode* node) const;
    bool checkStep(const Qor_CsaStep* step) const;
    // The value count of a step's record: the show's, which a layout-2 export may have widened
    // past the count of the steps it shows of another show.
    uint64_t pRecordChannels(const Qor_CsaStep& step) const;

private:
    bool _fadeTransition = false;
    uint32_t _key = 0;
    StepVector _steps;
};
