#include "Qor_NsaTcaCondition.h"

#include <algorithm>
#include <new>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionSpecificDevice.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionTime.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaEntryFactory.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

namespace {

using Info = Qor_NsaTca::EntryInformations;
constexpr Qor_NsaTca::EntryGender C = Qor_NsaTca::Condition;

const char* const XmlTypeNames[Qor_NsaTcaCondition::ConditionTypeCount] = {
    "portRiseDown",
    "portRiseUp",
    "portStayed",
    "everyDaySpecificHour",
    "specificDaySpecificHour",
    "between2DaysSpecificHour",
    "everyDayBetween2HoursRepeatedly",
    "specificDayBetween2HoursRepeatedly",
    "between2DaysBetween2HoursRepeatedly",
    "NsaStateIsPlaying",
    "NsaStateIsPaused",
    "NsaStateIsStopped",
    "NsaStateIsAboutToStop",
    "NsaStateIsPlayingInZone",
    "NsaStateIsBlackoutOn",
    "SpecificDeviceBeat",
    "SpecificDeviceButtonRiseDown",
    "SpecificDeviceButtonRiseUp",
    "SpecificDeviceButtonStayed",
};

using Maker = Qor_NsaTcaCondition* (*)(Qor_NsaTca*);
template <typename Kind>
Qor_NsaTcaCondition* make(Qor_NsaTca* owner) {
    return new (std::nothrow) Kind(owner);
}

}  // namespace

const std::map<Qor_NsaTcaCondition::ConditionType, Qor_NsaTca::EntryInformations>
    Qor_NsaTcaCondition::conditionTypeMap = {
        {PortRiseDown, Info(C, 2, "Port Rise Down", FamilyPort, 256)},
        {PortRiseUp, Info(C, 2, "Port Rise Up", FamilyPort, 769)},
        {PortStayed, Info(C, 2, "Port Stayed", FamilyPort, 769)},
        {TimeEveryDaySpecificHour, Info(C, 0, "Time Every Day Specific Hour", FamilyTime, 256)},
        {TimeSpecificDaySpecificHour,
         Info(C, 0, "Time Specific Day Specific Hour", FamilyTime, 256)},
        {TimeBetween2DaysSpecificHour,
         Info(C, 0, "Time Between 2 Days Specific Hour", FamilyTime, 256)},
        {TimeEveryDayBetween2HoursRepeatedly,
         Info(C, 0, "Time Every Day Between 2 Hours Repeatedly", FamilyTime, 256)},
        {TimeSpecificDayBetween2HoursRepeatedly,
         Info(C, 0, "Time Specific Day Between 2 Hours Repeatedly", FamilyTime, 256)},
        {TimeBetween2DaysBetween2HoursRepeatedly,
         Info(C, 0, "Time Between 2 Days Between 2 Hours Repeatedly", FamilyTime, 256)},
        {NsaStateIsPlaying, Info(C, 1, "Nsa State is playing", FamilyNsaState, 769)},
        {NsaStateIsPaused, Info(C, 1, "Nsa State is paused", FamilyNsaState, 769)},
        {NsaStateIsStopped, Info(C, 1, "Nsa State is stopped", FamilyNsaState, 769)},
        {NsaStateIsAboutToStop, Info(C, 1, "Nsa State is about to stop", FamilyNsaState, 256)},
        {NsaStateIsPlayingInZone, Info(C, 1, "Nsa State is playing in zone", FamilyNsaState, 769)},
        {NsaStateIsBlackoutOn, Info(C, 0, "Nsa State is blackOut on", FamilyNsaState, 769)},
        {SpecificDeviceBeat,
         Info(C, 0, "Specific device beat triggered", FamilySpecificDevice, 769)},
        {SpecificDeviceButtonRiseDown,
         Info(C, 2, "Specific device button Rise Down", FamilySpecificDevice, 769)},
        {SpecificDeviceButtonRiseUp,
         Info(C, 2, "Specific device button Rise Up", FamilySpecificDevice, 769)},
        {SpecificDeviceButtonStayed,
         Info(C, 2, "Specific device button Stayed", FamilySpecificDevice, 769)},
};

const char* Qor_NsaTcaCondition::XmlNodeSpec::getXmlProp(int index) const {
    switch (index) {
        case 0:
            return "type";
        case 1:
            return "negate";
        default:
            return nullptr;
    }
}

const char* Qor_NsaTcaCondition::XmlNodeSpec::getXmlPropValue(int) const { return nullptr; }

const char* Qor_NsaTcaCondition::XmlNodeSpec::getXmlPropValue(int index, int value) const {
    if (index == 0) return conditionTypeToXmlName(static_cast<ConditionType>(value));
    if (index == 1 && (value == 0 || value == 1)) return value ? "true" : "false";
    return nullptr;
}

const char* Qor_NsaTcaCondition::XmlNodeSpec::getXmlChildNodeName(int) const { return nullptr; }

Qor_NsaTcaCondition::Qor_NsaTcaCondition(ConditionType type, Qor_NsaTca* owner) : _ownerTca(owner) {
    _header.gender = Qor_NsaTca::Condition;
    _header.type = entryTypeCast(type);
}

Qor_NsaTcaCondition::~Qor_NsaTcaCondition() = default;

uint16_t Qor_NsaTcaCondition::getFamily() const {
    const auto row = conditionTypeMap.find(getType());
    return row == conditionTypeMap.end() ? uint16_t(FamilyUnknown) : row->second.family;
}

bool Qor_NsaTcaCondition::checkEntry(const Qor_NsaTcaSpecification* specification) const {
    if (!specification) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "No device specification");
        return false;
    }
    if (_header.gender != Qor_NsaTca::Condition) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Invalid Condition gender");
        return false;
    }
    static const Qor_NsaTca::EntryCheckMessages messages = {
        "Invalid Condition type", "Condition not available for this Show Version",
        "Invalid Condition parameters, parameters count is invalid"};
    const auto row = conditionTypeMap.find(getType());
    if (!Qor_NsaTca::checkEntryRow(specification->getAvailableConditions(),
                                   specification->getRuleShowVersion(), _header.type,
                                   row == conditionTypeMap.end() ? nullptr : &row->second,
                                   getParameters().size(), messages)) {
        return false;
    }
    return checkParameters(specification);
}

xmlNode* Qor_NsaTcaCondition::toXmlNode() const {
    const XmlNodeSpec& spec = getNodeSpec();
    xmlNode* node = Qor_NsaTcaXml::newElement(spec.getXmlNodeName());
    Qor_NsaTcaXml::setProp(node, spec.getXmlProp(0), spec.getXmlPropValue(0, _header.type));
    Qor_NsaTcaXml::setProp(node, spec.getXmlProp(1), spec.getXmlPropValue(1, _header.negate));
    return node;
}

bool Qor_NsaTcaCondition::fromXmlNode(const xmlNode*) {
    QOR_SET_ERROR(Qor_Error_UsageError, "");
    return false;
}

size_t Qor_NsaTcaCondition::getSizeParameters() const { return 3 * getParameters().size(); }

bool Qor_NsaTcaCondition::exportConditionToByteArray(std::vector<unsigned char>& bytes) const {
    const uint16_t word = Qor_NsaTca::getCastedEntryHeaderForExport(_header);
    bytes.push_back(static_cast<unsigned char>(word));
    bytes.push_back(static_cast<unsigned char>(word >> 8));
    return exportParametersToByteArray(bytes);
}

bool Qor_NsaTcaCondition::exportParametersToByteArray(std::vector<unsigned char>& bytes) const {
    for (const Qor_Uint24_t& parameter : getParameters()) {
        Qor_NsaTca::appendParameter(bytes, parameter);
    }
    return true;
}

std::string Qor_NsaTcaCondition::conditionTypeToName(ConditionType type) {
    const auto row = conditionTypeMap.find(type);
    return row == conditionTypeMap.end() ? std::string() : row->second.displayName;
}

const char* Qor_NsaTcaCondition::conditionTypeToXmlName(ConditionType type) {
    return type < ConditionTypeCount ? XmlTypeNames[type] : nullptr;
}

const Qor_NsaTcaCondition::XmlNodeSpec& Qor_NsaTcaCondition::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

Qor_NsaTcaCondition* Qor_NsaTcaCondition::factory(const xmlNode* node, Qor_NsaTca* owner) {
    static const Maker makers[ConditionTypeCount] = {
        make<Qor_NsaTcaConditionPortRiseDown>,
        make<Qor_NsaTcaConditionPortRiseUp>,
        make<Qor_NsaTcaConditionPortStayed>,
        make<Qor_NsaTcaConditionTimeEveryDaySpecificHour>,
        make<Qor_NsaTcaConditionTimeSpecificDaySpecificHour>,
        make<Qor_NsaTcaConditionTimeBetween2DaysSpecificHour>,
        make<Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly>,
        make<Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly>,
        make<Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly>,
        make<Qor_NsaTcaConditionNsaStateIsPlaying>,
        make<Qor_NsaTcaConditionNsaStateIsPaused>,
        make<Qor_NsaTcaConditionNsaStateIsStopped>,
        make<Qor_NsaTcaConditionNsaStateIsAboutToStop>,
        make<Qor_NsaTcaConditionNsaStateIsPlayingInZone>,
        make<Qor_NsaTcaConditionNsaStateIsBlackoutOn>,
        make<Qor_NsaTcaConditionSpecificDeviceBeat>,
        make<Qor_NsaTcaConditionSpecificDeviceButtonRiseDown>,
        make<Qor_NsaTcaConditionSpecificDeviceButtonRiseUp>,
        make<Qor_NsaTcaConditionSpecificDeviceButtonStayed>,
    };
    return Qor_NsaTcaEntryFactory(node, owner, XmlTypeNames, makers);
}

bool Qor_NsaTcaCondition::checkXmlType(const xmlNode* node) const {
    return Qor_NsaTcaXml::checkType(node, conditionTypeToXmlName(getType()));
}

const Qor_NsaShow* Qor_NsaTcaCondition::getOwnerShow() const {
    return _ownerTca ? _ownerTca->getOwnerShow() : nullptr;
}
