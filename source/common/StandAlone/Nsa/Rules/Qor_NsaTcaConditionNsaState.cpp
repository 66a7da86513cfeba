#include "Qor_NsaTcaConditionNsaState.h"

#include <libxml/tree.h>

#include "StandAlone/Nsa/Rules/Qor_NsaTcaShowAccess.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaTarget.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

namespace {

// Reads type, negate and the one index child; sets negate, and the index when seen.
bool readIndexElement(Qor_NsaTcaCondition& condition, const xmlNode* node, bool typeOk,
                      const char* childName, Qor_NsaTcaVariable& index) {
    if (!typeOk) return false;
    bool negate = false;
    if (!Qor_NsaTcaXml::readStrictNegate(node, negate)) return false;
    bool seen = false;
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (!Qor_NsaTcaXml::isNamed(child, childName)) continue;
        index = Qor_NsaTcaVariable::fromXmlText(Qor_NsaTcaXml::getText(child));
        seen = true;
    }
    condition.setNegate(negate);
    return seen;
}

}  // namespace

const char* Qor_NsaTcaConditionNsaStateScene::XmlNodeSpec::getXmlChildNodeName(int index) const {
    return index == 0 ? "scene" : nullptr;
}

Qor_NsaTcaConditionNsaStateScene::Qor_NsaTcaConditionNsaStateScene(ConditionType type,
                                                                   Qor_NsaTca* owner)
    : Qor_NsaTcaCondition(type, owner) {}

void Qor_NsaTcaConditionNsaStateScene::setScene(const Qor_NsaScene* scene) {
    _sceneIndex = Qor_NsaTcaTarget::sceneIndexOf(getOwnerShow(), scene, "Unknown Scene");
}

const Qor_NsaScene* Qor_NsaTcaConditionNsaStateScene::getScene() const {
    if (!_sceneIndex.isConstant()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "This is not a constant, can't return scene");
        return nullptr;
    }
    return Qor_NsaTcaTarget::sceneAt(getOwnerShow(), _sceneIndex, nullptr);
}

std::vector<Qor_Uint24_t> Qor_NsaTcaConditionNsaStateScene::getParameters() const {
    return {_sceneIndex.toRaw()};
}

bool Qor_NsaTcaConditionNsaStateScene::checkParameters(const Qor_NsaTcaSpecification*) const {
    if (!_sceneIndex.isConstant() || Qor_NsaTcaTarget::hasScene(getOwnerShow(), _sceneIndex)) {
        return true;
    }
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                  "Qor_NsaTcaConditionNsaStateScene : Invalid Condition parameters, scene don't "
                  "exist");
    return false;
}

xmlNode* Qor_NsaTcaConditionNsaStateScene::toXmlNode() const {
    xmlNode* node = Qor_NsaTcaCondition::toXmlNode();
    Qor_NsaTcaXml::addTextChild(node, getNodeSpec().getXmlChildNodeName(0),
                                _sceneIndex.toXmlText());
    return node;
}

bool Qor_NsaTcaConditionNsaStateScene::fromXmlNode(const xmlNode* node) {
    Qor_NsaTcaVariable index;
    if (!readIndexElement(*this, node, checkXmlType(node), getNodeSpec().getXmlChildNodeName(0),
                          index)) {
        return false;
    }
    setSceneIndex(index);
    return true;
}

const Qor_NsaTcaConditionNsaStateScene::XmlNodeSpec&
Qor_NsaTcaConditionNsaStateScene::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

bool Qor_NsaTcaConditionNsaStateIsAboutToStop::checkParameters(
    const Qor_NsaTcaSpecification* specification) const {
    // A variable index cannot be looked up; the device resolves it like the other states.
    if (getSceneIndex().isConstant()) {
        const Qor_NsaScene* scene =
            Qor_NsaTcaTarget::sceneAt(getOwnerShow(), getSceneIndex(), nullptr);
        if (scene && !Qor_NsaTcaShowAccess::current().isStopAtEndEnabled(scene)) {
            QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                          "Qor_NsaTcaConditionNsaStateIsAboutToStop : Scene must be stop at end "
                          "for perform a Stop At End TCA");
            return false;
        }
    }
    return Qor_NsaTcaConditionNsaStateScene::checkParameters(specification);
}

const char* Qor_NsaTcaConditionNsaStateIsPlayingInZone::XmlNodeSpec::getXmlChildNodeName(
    int index) const {
    return index == 0 ? "zone" : nullptr;
}

Qor_NsaTcaConditionNsaStateIsPlayingInZone::Qor_NsaTcaConditionNsaStateIsPlayingInZone(
    Qor_NsaTca* owner)
    : Qor_NsaTcaCondition(NsaStateIsPlayingInZone, owner) {}

void Qor_NsaTcaConditionNsaStateIsPlayingInZone::setZone(const Qor_NsaZone* zone) {
    _zoneIndex = Qor_NsaTcaTarget::zoneIndexOf(getOwnerShow(), zone, "Unknown zone");
}

const Qor_NsaZone* Qor_NsaTcaConditionNsaStateIsPlayingInZone::getZone() const {
    if (!_zoneIndex.isConstant()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "This is not a constant, can't return zone");
        return nullptr;
    }
    return Qor_NsaTcaTarget::zoneAt(getOwnerShow(), _zoneIndex, nullptr);
}

std::vector<Qor_Uint24_t> Qor_NsaTcaConditionNsaStateIsPlayingInZone::getParameters() const {
    return {_zoneIndex.toRaw()};
}

bool Qor_NsaTcaConditionNsaStateIsPlayingInZone::checkParameters(
    const Qor_NsaTcaSpecification*) const {
    if (!_zoneIndex.isConstant() || Qor_NsaTcaTarget::hasZone(getOwnerShow(), _zoneIndex)) {
        return true;
    }
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                  "Qor_NsaTcaConditionNsaStateIsPlayingInZone : Invalid Condition parameters, "
                  "zone don't exis");
    return false;
}

xmlNode* Qor_NsaTcaConditionNsaStateIsPlayingInZone::toXmlNode() const {
    xmlNode* node = Qor_NsaTcaCondition::toXmlNode();
    Qor_NsaTcaXml::addTextChild(node, getNodeSpec().getXmlChildNodeName(0), _zoneIndex.toXmlText());
    return node;
}

bool Qor_NsaTcaConditionNsaStateIsPlayingInZone::fromXmlNode(const xmlNode* node) {
    Qor_NsaTcaVariable index;
    if (!readIndexElement(*this, node, checkXmlType(node), getNodeSpec().getXmlChildNodeName(0),
                          index)) {
        return false;
    }
    setZoneIndex(index);
    return true;
}

const Qor_NsaTcaConditionNsaStateIsPlayingInZone::XmlNodeSpec&
Qor_NsaTcaConditionNsaStateIsPlayingInZone::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

bool Qor_NsaTcaConditionNsaStateIsBlackoutOn::fromXmlNode(const xmlNode* node) {
    if (!checkXmlType(node)) return false;
    bool negate = false;
    if (!Qor_NsaTcaXml::readStrictNegate(node, negate)) return false;
    setNegate(negate);
    return true;
}
