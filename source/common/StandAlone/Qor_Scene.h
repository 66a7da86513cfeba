/*
 * Declares the interface through which shows, writers and samplers use a scene without knowing its
 * generation. Derived classes must supply validity, type and durations, and override at least one
 * of getValueAt and getValuesAt, because the default of the latter calls the former. Settings live
 * in private fields here and are reached through getters, most of them virtual, and through
 * setters that return the scene for chaining.
 */
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "ObjectModel/Qor_XmlShowSpecification.h"
#include "ObjectModel/Qor_XmlTools.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_WString.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"

class Qor_Show;
class Qor_TimeTrigger;
class Qor_SamplingCache;

// Base of the scenes of every show generation: loop count, follow-on scene, port and time
// triggers, name, picture, and the sampling of DMX values at a time.
class Qor_Scene : public Qor_ApiObject, public Qor_StandAloneTypeAndConstants, public Qor_XmlTools {
public:
    // The values index the type names written to XML, so they must stay 0, 1 and 2 in this order.
    enum SceneType : int { SceneType_Csa = 0, SceneType_Ssa = 1, SceneType_Nsa = 2 };

    // Pictures larger than this are refused when read from XML.
    static constexpr size_t MaxXmlPictureSize = 16u * 1024u * 1024u;

    // Maps small indexes to the element and attribute names of a scene; an index out of range
    // gives null.
    class XmlNodeSpec : public Qor_XmlShowSpecification::XmlNode {
    public:
        const char* getXmlNodeName() const override { return "scene"; }
        const char* getXmlProp(int index) const override;
        // The type attribute has no single fixed value, so the variant without a value answers
        // null.
        const char* getXmlPropValue(int) const override { return nullptr; }
        const char* getXmlPropValue(int index, int value) const override;
        const char* getXmlChildNodeName(int index) const override;
    };

    explicit Qor_Scene(const Qor_Show* show);
    // A member-wise copy would leave two scenes holding the same raw picture and trigger pointers;
    // copySettingsFrom is the explicit way to share them.
    Qor_Scene(const Qor_Scene&) = delete;
    Qor_Scene& operator=(const Qor_Scene&) = delete;
    ~Qor_Scene() override;

    virtual uint32_t getLoopCount() const { return _loopCount; }
    virtual bool getUseNextScene() const { return _useNextScene; }
    virtual uint16_t getNextSceneIndex() const { return _nextSceneIndex; }
    virtual bool isJumpedScene() const { return _jumpedScene; }
    virtual bool isValid() const = 0;
    virtual unsigned getTimeTriggerCount() const {
        return static_cast<unsigned>(_timeTriggers.size());
    }
    // The position is not checked and must be below getTimeTriggerCount().
    virtual Qor_TimeTrigger* getTimeTrigger(unsigned position) const {
        return _timeTriggers[position];
    }
    virtual uint16_t getPortTrigger() const { return _portTrigger; }
    virtual void setName(const Qor_WString& name) { _name = name; }
    virtual Qor_WString getName() const { return _name; }
    // Stores the pointer without deleting the previous picture. deleteAndCleanContents and a later
    // XML read delete the stored one, so it must have been made with new.
    virtual void setPicture(std::istream* picture) { _picture = picture; }
    virtual std::istream* getPicture() const { return _picture; }
    virtual void deleteAndCleanContents();
    virtual uint64_t getDurationCycle() const = 0;
    virtual unsigned char getValueAt(unsigned long channel, unsigned long long time) const;
    virtual unsigned long getValuesAt(unsigned char* values, unsigned long long time) const;
    // Reads the same flag as isJumpedScene, just as setUserSkipped sets it.
    virtual bool isUserSkipped() const { return _jumpedScene; }
    virtual int getType() const = 0;
    virtual uint64_t getDurationOfCycle(unsigned long cycle) const = 0;
    virtual uint64_t getDuration() const = 0;
    virtual unsigned long getValuesAt(unsigned char* values, unsigned long long time,
                                      Qor_SamplingCache*& cache) const;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

    Qor_Scene& setLoopCount(unsigned count);
    virtual Qor_Scene& setUseNextScene(bool value);
    virtual Qor_Scene& setNextSceneIndex(uint16_t index);
    Qor_Scene& setJumpedScene(bool value);
    Qor_Scene& setUserSkipped(bool value) { return setJumpedScene(value); }
    Qor_Scene& setPortTrigger(uint16_t port);
    void setName(const std::string& name);

    void addTimeTrigger(Qor_TimeTrigger* trigger);
    void setTimeTrigger(unsigned position, Qor_TimeTrigger* trigger);
    void removeTimeTrigger(unsigned position);

    const Qor_Show* getShow() const { return _show; }
    // Zero when the scene has no show.
    uint64_t _channelsCount() const;
    void copySettingsFrom(const Qor_Scene& other);

    static const XmlNodeSpec& getNodeSpec();
    // A scene of the generation the "type" attribute names, read from the element; null on
    // failure with the last error set.
    static Qor_Scene* factory(const xmlNode* node, Qor_Show* show);

private:
    // Not owned: the scene does not delete it, so the show must outlive any call that asks for the
    // channel count.
    const Qor_Show* _show;
    uint32_t _loopCount = 0;
    uint16_t _nextSceneIndex = 0;
    bool _useNextScene = false;
    bool _jumpedScene = false;
    uint16_t _portTrigger = 0;
    Qor_WString _name;
    std::istream* _picture = nullptr;
    std::vector<Qor_TimeTrigger*> _timeTriggers;
};
