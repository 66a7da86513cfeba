#include "Qor_NsaTcaAction.h"

#include <algorithm>
#include <new>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionBlackOut.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionColorSetValue.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionExtraColor.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionNextStep.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionResetSceneModifier.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionSceneModifier.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionStopAllScenes.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaEntryFactory.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

namespace {

using Info = Qor_NsaTca::EntryInformations;
constexpr Qor_NsaTca::EntryGender A = Qor_NsaTca::Action;

const char* const XmlTypeNames[Qor_NsaTcaAction::ActionTypeCount] = {
    "nextSceneTrigger",          "previousSceneTrigger",      "firstSceneTrigger",
    "lastSceneTrigger",          "startSceneTrigger",         "resumeSceneTrigger",
    "pauseSceneTrigger",         "stopSceneTrigger",          "dimmerIncreaseTrigger",
    "dimmerDecreaseTrigger",     "dimmerSetValueTrigger",     "saturationIncreaseTrigger",
    "saturationDecreaseTrigger", "saturationSetValueTrigger", "hueIncreaseTrigger",
    "hueDecreaseTrigger",        "hueSetValueTrigger",        "speedIncreaseTrigger",
    "speedDecreaseTrigger",      "speedSetValueTrigger",      "extraColorIncreaseTrigger",
    "extraColorDecreaseTrigger", "extraColorSetValueTrigger", "colorSetValueTrigger",
    "resetSceneModifierTrigger", "blackoutOnTrigger",         "blackoutOffTrigger",
    "blackoutToggleTrigger",     "startRandomSceneTrigger",   "stopAllScenesTrigger",
    "nextStepTrigger",
};

using Maker = Qor_NsaTcaAction* (*)(Qor_NsaTca*);
template <typename Kind>
Qor_NsaTcaAction* make(Qor_NsaTca* owner) {
    return new (std::nothrow) Kind(owner);
}

}  // namespace

const std::map<Qor_NsaTcaAction::ActionType, Qor_NsaTca::EntryInformations>
    Qor_NsaTcaAction::actionTypeMap = {
        {NextScene, Info(A, 2, "Next Scene", 0, 769)},
        {PreviousScene, Info(A, 2, "Previous Scene", 0, 769)},
        {FirstScene, Info(A, 3, "First Scene", 0, 769)},
        {LastScene, Info(A, 3, "Last Scene", 0, 769)},
        {StartScene, Info(A, 3, "Start Specific Scene", 0, 256)},
        {ResumeScene, Info(A, 2, "Resume Specific Scene", 0, 769)},
        {PauseScene, Info(A, 2, "Pause Specific Scene", 0, 769)},
        {StopScene, Info(A, 2, "Stop Specific Scene", 0, 769)},
        {DimmerIncrease, Info(A, 3, "Dimmer +", 1, 769)},
        {DimmerDecrease, Info(A, 3, "Dimmer -", 1, 769)},
        {DimmerSetValue, Info(A, 3, "Dimmer value", 1, 769)},
        {SaturationIncrease, Info(A, 3, "Saturation +", 1, 769)},
        {SaturationDecrease, Info(A, 3, "Saturation -", 1, 769)},
        {SaturationSetValue, Info(A, 3, "Saturation value", 1, 769)},
        {HueIncrease, Info(A, 3, "Hue +", 1, 769)},
        {HueDecrease, Info(A, 3, "Hue -", 1, 769)},
        {HueSetValue, Info(A, 3, "Hue value", 1, 769)},
        {SpeedIncrease, Info(A, 3, "Speed +", 1, 769)},
        {SpeedDecrease, Info(A, 3, "Speed -", 1, 769)},
        {SpeedSetValue, Info(A, 3, "Speed value", 1, 769)},
        {ExtraColorIncrease, Info(A, 4, "Extra Color +", 1, 769)},
        {ExtraColorDecrease, Info(A, 4, "Extra Color -", 1, 769)},
        {ExtraColorSetValue, Info(A, 4, "Extra Color value", 1, 769)},
        {ColorSetValue, Info(A, 5, "Color value", 1, 769)},
        {ResetSceneModifier, Info(A, 2, "Reset Scene modifier", 1, 769)},
        {BlackOutOn, Info(A, 0, "BlackOut on", 1, 769)},
        {BlackOutOff, Info(A, 0, "BlackOut off", 1, 769)},
        {BlackOutToggle, Info(A, 0, "BlackOut toggle", 1, 769)},
        {StartRandomScene, Info(A, 3, "Start Random Scene", 0, 769)},
        {StopAllScenes, Info(A, 1, "Stop All Scenes", 0, 769)},
        {NextStep, Info(A, 1, "Scene Next Step", 0, 769)},
};

const char* Qor_NsaTcaAction::XmlNodeSpec::getXmlProp(int index) const {
    return index == 0 ? "type" : nullptr;
}

const char* Qor_NsaTcaAction::XmlNodeSpec::getXmlPropValue(int) const { return nullptr; }

const char* Qor_NsaTcaAction::XmlNodeSpec::getXmlPropValue(int index, int value) const {
    return index == 0 ? actionTypeToXmlName(static_cast<ActionType>(value)) : nullptr;
}

const char* Qor_NsaTcaAction::XmlNodeSpec::getXmlChildNodeName(int) const { return nullptr; }

Qor_NsaTcaAction::Qor_NsaTcaAction(ActionType type, Qor_NsaTca* owner) : _ownerTca(owner) {
    _header.gender = Qor_NsaTca::Action;
    _header.type = entryTypeCast(type);
}

Qor_NsaTcaAction::~Qor_NsaTcaAction() = default;

bool Qor_NsaTcaAction::exportToByteArray(std::vector<unsigned char>& bytes) const {
    const uint16_t word = Qor_NsaTca::getCastedEntryHeaderForExport(_header);
    bytes.push_back(static_cast<unsigned char>(word));
    bytes.push_back(static_cast<unsigned char>(word >> 8));
    for (const Qor_Uint24_t& parameter : getParameters()) {
        Qor_NsaTca::appendParameter(bytes, parameter);
    }
    return true;
}

bool Qor_NsaTcaAction::checkEntry(const Qor_NsaTcaSpecification* specification) const {
    if (!specification) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "No device specification");
        return false;
    }
    if (_header.gender != Qor_NsaTca::Action) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Invalid Action gender");
        return false;
    }
    if (_header.negate) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Action couldn't be negate");
        return false;
    }
    static const Qor_NsaTca::EntryCheckMessages messages = {
        "Invalid Action type", "Action not available for this Show Version",
        "Invalid Action parameters"};
    const auto row = actionTypeMap.find(getType());
    if (!Qor_NsaTca::checkEntryRow(specification->getAvailableActions(),
                                   specification->getRuleShowVersion(), _header.type,
                                   row == actionTypeMap.end() ? nullptr : &row->second,
                                   getParameters().size(), messages)) {
        return false;
    }
    return checkParameters(specification);
}

xmlNode* Qor_NsaTcaAction::toXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpec();
    xmlNode* node = Qor_NsaTcaXml::newElement(spec.getXmlNodeName());
    Qor_NsaTcaXml::setProp(node, spec.getXmlProp(0), spec.getXmlPropValue(0, _header.type));
    return node;
}

bool Qor_NsaTcaAction::fromXmlNode(const xmlNode*) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return false;
}

std::string Qor_NsaTcaAction::actionTypeToName(ActionType type) {
    const auto row = actionTypeMap.find(type);
    return row == actionTypeMap.end() ? std::string() : row->second.displayName;
}

const char* Qor_NsaTcaAction::actionTypeToXmlName(ActionType type) {
    return type < ActionTypeCount ? XmlTypeNames[type] : nullptr;
}

const Qor_NsaTcaAction::XmlNodeSpec& Qor_NsaTcaAction::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

Qor_NsaTcaAction* Qor_NsaTcaAction::factory(const xmlNode* node, Qor_NsaTca* owner) {
    static const Maker makers[ActionTypeCount] = {
        make<Qor_NsaTcaActionNextScene>,          make<Qor_NsaTcaActionPreviousScene>,
        make<Qor_NsaTcaActionFirstScene>,         make<Qor_NsaTcaActionLastScene>,
        make<Qor_NsaTcaActionStartScene>,         make<Qor_NsaTcaActionResumeScene>,
        make<Qor_NsaTcaActionPauseScene>,         make<Qor_NsaTcaActionStopScene>,
        make<Qor_NsaTcaActionDimmerIncrease>,     make<Qor_NsaTcaActionDimmerDecrease>,
        make<Qor_NsaTcaActionDimmerSetValue>,     make<Qor_NsaTcaActionSaturationIncrease>,
        make<Qor_NsaTcaActionSaturationDecrease>, make<Qor_NsaTcaActionSaturationSetValue>,
        make<Qor_NsaTcaActionHueIncrease>,        make<Qor_NsaTcaActionHueDecrease>,
        make<Qor_NsaTcaActionHueSetValue>,        make<Qor_NsaTcaActionSpeedIncrease>,
        make<Qor_NsaTcaActionSpeedDecrease>,      make<Qor_NsaTcaActionSpeedSetValue>,
        make<Qor_NsaTcaActionExtraColorIncrease>, make<Qor_NsaTcaActionExtraColorDecrease>,
        make<Qor_NsaTcaActionExtraColorSetValue>, make<Qor_NsaTcaActionColorSetValue>,
        make<Qor_NsaTcaActionResetSceneModifier>, make<Qor_NsaTcaActionBlackOutOn>,
        make<Qor_NsaTcaActionBlackOutOff>,        make<Qor_NsaTcaActionBlackOutToggle>,
        make<Qor_NsaTcaActionStartRandomScene>,   make<Qor_NsaTcaActionStopAllScenes>,
        make<Qor_NsaTcaActionNextStep>,
    };
    return Qor_NsaTcaEntryFactory(node, owner, XmlTypeNames, makers);
}

bool Qor_NsaTcaAction::checkXmlType(const xmlNode* node) const {
    return Qor_NsaTcaXml::checkType(node, actionTypeToXmlName(getType()));
}

const Qor_NsaShow* Qor_NsaTcaAction::getOwnerShow() const {
    return _ownerTca ? _ownerTca->getOwnerShow() : nullptr;
}
