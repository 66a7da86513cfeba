#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaAction.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaVariable.h"

class Qor_NsaScene;
class Qor_NsaZone;

// The scope that scene modifiers, colour and reset actions act on: one scene,
// one zone or the whole show, with the index of that scene or zone.
class Qor_NsaTcaActionScope : public Qor_NsaTcaAction {
public:
    using SceneModifierMode = Qor_NsaTcaSpecification::SceneModifierMode;

    // Children by number from a list that starts with "index" and "mode"; the
    // texts of child 1 name the modes.
    class XmlNodeSpec : public Qor_NsaTcaAction::XmlNodeSpec {
    public:
        XmlNodeSpec(const char* const* childNames, int childCount)
            : _childNames(childNames), _childCount(childCount) {}
        const char* getXmlChildNodeName(int index) const override;
        const char* getXmlChildNodeValue(int index, int value) const override;

    private:
        const char* const* _childNames;
        int _childCount;
    };

    // The texts of the class's own messages.
    struct Texts {
        const char* className;
        // Follows "<class> : Invalid Action parameters," in the unknown-mode message.
        const char* unknownModeTail;
        const char* sceneNotConstant;
    };

    // A scene or zone of the owner show; "Unknown Scene" or "Unknown zone" when
    // absent, and the index and mode are set all the same.
    void setSceneAffected(const Qor_NsaScene* scene);
    void setZoneAffected(const Qor_NsaZone* zone);
    void setGlobalAffected();
    // Stored without any check: the way to use a device variable.
    void setIndexAffected(const Qor_NsaTcaVariable& index, SceneModifierMode mode);
    SceneModifierMode getSceneModifierMode() const { return _mode; }
    Qor_NsaTcaVariable getIndexAffected() const { return _indexAffected; }
    // The scene or zone a constant index names, or null; error 24 when the mode
    // or the index does not fit, and the lookup is made all the same.
    const Qor_NsaScene* getSceneAffected() const;
    const Qor_NsaZone* getZoneAffected() const;

protected:
    Qor_NsaTcaActionScope(ActionType type, Qor_NsaTca* owner, const Texts& texts);

    // A constant index must name a scene or zone; a variable one is the device's to resolve.
    bool checkScope() const;
    // A constant value above the limit; error 181 in the class's name.
    bool checkValueLimit(const Qor_NsaTcaVariable& value, uint32_t maxValue) const;
    // Error 24 and false for a constant above the limit, which is not stored.
    static bool acceptValue(const Qor_NsaTcaVariable& value, uint32_t maxValue);

    std::vector<Qor_Uint24_t> getScopeParameters() const;
    xmlNode* toScopeXmlNode(const XmlNodeSpec& spec) const;
    // Reads "index", "mode" and the further variable children of the descriptor
    // (from child 2 on). False when one is missing, or with error 28 for a wrong
    // type or mode text; nothing is applied here.
    bool readScopeXml(const xmlNode* node, const XmlNodeSpec& spec, int childCount,
                      Qor_NsaTcaVariable& index, SceneModifierMode& mode,
                      std::vector<Qor_NsaTcaVariable>& values) const;

private:
    Texts _texts;
    Qor_NsaTcaVariable _indexAffected;
    SceneModifierMode _mode = Qor_NsaTcaSpecification::SpecificToScene;
};
