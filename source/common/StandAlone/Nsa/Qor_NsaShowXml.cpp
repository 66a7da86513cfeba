#include <libxml/tree.h>

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaTcaSupport.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_ShowXml.h"

namespace {
enum {
    ChildScenes = 7,
    ChildZones = 12,
    ChildTcas,
    ChildRgbwMode,
    ChildZonesMergeMode,
    ChildUiPriority,
    ChildPortStayedRefreshTime,
    ChildSimulateMissingTimeTrigger,
    ChildUuid,
    ChildPatchIoVector,
    ChildPatchIoEntry,
    ChildStartChannel,
    ChildStartAddress,
    ChildChannelCount,
    ChildIoType,
    ChildIoUniverse,
    ChildIoMode,
};
const char* const kChildNames[] = {"zones",
                                   "tcas",
                                   "rgbwMode",
                                   "zonesMergeMode",
                                   "uiPriority",
                                   "portStayedRefreshTime",
                                   "simulateMissingTimeTrigger",
                                   "uuid",
                                   "patchIoVector",
                                   "patchIoEntry",
                                   "startChannel",
                                   "startAddress",
                                   "channelCount",
                                   "ioType",
                                   "ioUniverse",
                                   "ioMode"};
const char* const kMergeNames[] = {"na", "ltp", "zoneOrder", "htp"};
}  // namespace

const char* Qor_NsaShow::XmlNodeSpec::getXmlChildNodeName(int index) const {
    if (index >= ChildZones && index <= ChildIoMode) return kChildNames[index - ChildZones];
    return Qor_Show::XmlNodeSpec::getXmlChildNodeName(index);
}

const char* Qor_NsaShow::XmlNodeSpec::getXmlChildNodeValue(int index, int value) const {
    switch (index) {
        case ChildRgbwMode:
            switch (value) {
                case RgbW_ColorQuality:
                    return "colorQuality";
                case RgbW_LumenQuality:
                    return "lumenQuality";
                case RgbW_ExtraColor:
                    return "extraColor";
                case RgbW_NotSet:
                    return "notSet";
                default:
                    return nullptr;
            }
        case ChildZonesMergeMode:
            return value >= 0 && value < 4 ? kMergeNames[value] : nullptr;
        case ChildIoMode:
            return value == 0 ? "input" : value == 1 ? "output" : nullptr;
        default:
            return Qor_Show::XmlNodeSpec::getXmlChildNodeValue(index, value);
    }
}

const Qor_NsaShow::XmlNodeSpec& Qor_NsaShow::getNodeSpec() {
    static const XmlNodeSpec description;
    return description;
}

xmlNode* Qor_NsaShow::toXmlNode() const {
    xmlNode* node = Qor_Show::toXmlNode();
    if (!node) return nullptr;
    const XmlNodeSpec& spec = getNodeSpec();
    auto name = [&](int index) { return spec.getXmlChildNodeName(index); };
    auto value = [&](int index, int v) {
        const char* text = spec.getXmlChildNodeValue(index, v);
        return std::string(text ? text : "");
    };
    xmlNode* scenes = Qor_ShowXml::addEmptyChild(node, name(ChildScenes));
    for (const auto& [number, scene] : _scenes) {
        if (!scene) continue;
        scene->setKey(number);
        Qor_ShowXml::appendChild(scenes, scene->toXmlNode());
    }
    xmlNode* zones = Qor_ShowXml::addEmptyChild(node, name(ChildZones));
    for (const Qor_NsaZone* zone : _zones)
        if (zone) Qor_ShowXml::appendChild(zones, zone->toXmlNode());
    xmlNode* tcas = Qor_ShowXml::addEmptyChild(node, name(ChildTcas));
    for (const Qor_NsaTca* rule : _rules)
        if (rule) Qor_ShowXml::appendChild(tcas, Qor_NsaTcaSupport::get().toXmlNode(rule));
    Qor_ShowXml::addChild(node, name(ChildRgbwMode), value(ChildRgbwMode, _rgbWMode));
    Qor_ShowXml::addChild(node, name(ChildZonesMergeMode),
                          value(ChildZonesMergeMode, _zonesMergeMode));
    Qor_ShowXml::addNumberChild(node, name(ChildUiPriority), unsigned(_uiPriority));
    Qor_ShowXml::addNumberChild(node, name(ChildPortStayedRefreshTime), _portStayedRefreshTime);
    Qor_ShowXml::addBoolChild(node, name(ChildSimulateMissingTimeTrigger),
                              _simulateMissingTimeTrigger);
    Qor_ShowXml::addChild(node, name(ChildUuid),
                          Qor_System::stringifyUuidRfc4122(getCurrentUuid()));
    xmlNode* patch = Qor_ShowXml::addEmptyChild(node, name(ChildPatchIoVector));
    for (const PatchIoInfo& entry : _patchIo) {
        xmlNode* item = Qor_ShowXml::addEmptyChild(patch, name(ChildPatchIoEntry));
        Qor_ShowXml::addNumberChild(item, name(ChildStartChannel), entry.startChannel);
        Qor_ShowXml::addNumberChild(item, name(ChildStartAddress), entry.startAddress);
        Qor_ShowXml::addNumberChild(item, name(ChildChannelCount), entry.channelCount);
        Qor_ShowXml::addChild(item, name(ChildIoType),
                              Qor_NsaSpecification::ioTypeToName(entry.ioType));
        Qor_ShowXml::addNumberChild(item, name(ChildIoUniverse), unsigned(entry.ioUniverse));
        Qor_ShowXml::addChild(item, name(ChildIoMode), value(ChildIoMode, entry.ioMode));
    }
    return node;
}

bool Qor_NsaShow::pReadPatchIoVector(const xmlNode* node, const xmlNode* vector) {
    const XmlNodeSpec& spec = getNodeSpec();
    auto name = [&](int index) { return spec.getXmlChildNodeName(index); };
    for (const xmlNode* entry = Qor_ShowXml::firstChild(vector); entry;
         entry = Qor_ShowXml::next(entry)) {
        // Whitespace and comments between entries are not entries.
        if (!Qor_ShowXml::isElement(entry)) continue;
        if (!Qor_ShowXml::nameIs(entry, name(ChildPatchIoEntry))) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, "Invalid XML node " + Qor_ShowXml::name(node));
            return false;
        }
        unsigned found = 0;
        bool known = true;
        PatchIoInfo info;
        for (const xmlNode* field = Qor_ShowXml::firstChild(entry); field;
             field = Qor_ShowXml::next(field)) {
            if (!Qor_ShowXml::isElement(field)) continue;
            const std::string text = Qor_ShowXml::content(field);
            const auto number = Qor_ShowXml::toInt(text);
            if (Qor_ShowXml::nameIs(field, name(ChildStartChannel))) {
                info.startChannel = uint16_t(number);
                found |= 1;
            } else if (Qor_ShowXml::nameIs(field, name(ChildStartAddress))) {
                info.startAddress = uint16_t(number);
                found |= 2;
            } else if (Qor_ShowXml::nameIs(field, name(ChildChannelCount))) {
                info.channelCount = uint16_t(number);
                found |= 4;
            } else if (Qor_ShowXml::nameIs(field, name(ChildIoType))) {
                if (text == "DMX")
                    info.ioType = PatchIo_Dmx;
                else if (text == "Relay")
                    info.ioType = PatchIo_Relay;
                else
                    known = false;
                found |= 8;
            } else if (Qor_ShowXml::nameIs(field, name(ChildIoUniverse))) {
                info.ioUniverse = uint8_t(number);
                found |= 16;
            } else if (Qor_ShowXml::nameIs(field, name(ChildIoMode))) {
                if (text == "input")
                    info.ioMode = Qor_IoMode_Input;
                else if (text == "output")
                    info.ioMode = Qor_IoMode_Output;
                else
                    known = false;
                found |= 32;
            }
        }
        if (found == 63 && known)
            addPatchIoEntry(info.startChannel, info.startAddress, info.channelCount, info.ioType,
                            info.ioUniverse, info.ioMode);
    }
    return true;
}

bool Qor_NsaShow::pCheckXmlSize(const xmlNode* node) const {
    const XmlNodeSpec& spec = getNodeSpec();
    auto is = [&](const xmlNode* child, int index) {
        return Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(index));
    };
    const char* stepsName = Qor_NsaScene::getNodeSpec().getXmlChildNodeName(8);  // "steps"
    uint64_t scenes = _scenes.size(), zones = _zones.size(), steps = 0;
    for (const auto& [number, scene] : _scenes)
        if (scene) steps += scene->getStepsCount();
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        if (is(child, ChildZones)) zones += Qor_ShowXml::elementCount(child);
        if (!is(child, ChildScenes)) continue;
        for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
             item = Qor_ShowXml::next(item)) {
            if (!Qor_ShowXml::isElement(item)) continue;
            ++scenes;
            for (const xmlNode* part = Qor_ShowXml::firstChild(item); part;
                 part = Qor_ShowXml::next(part))
                if (Qor_ShowXml::nameIs(part, stepsName)) steps += Qor_ShowXml::elementCount(part);
        }
    }
    if (scenes > MaxXmlScenesCount) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Too many scenes: " + std::to_string(scenes));
        return false;
    }
    if (zones > MaxXmlZonesCount) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Too many zones: " + std::to_string(zones));
        return false;
    }
    return Qor_NsaStep::checkStepBudget(steps, getChannelsCount());
}

bool Qor_NsaShow::fromXmlNode(const xmlNode* node) {
    if (!Qor_Show::fromXmlNode(node)) return false;
    // Sizes are known from the document before anything is built from it.
    if (!pCheckXmlSize(node)) return false;
    const XmlNodeSpec& spec = getNodeSpec();
    auto is = [&](const xmlNode* child, int index) {
        return Qor_ShowXml::nameIs(child, spec.getXmlChildNodeName(index));
    };
    bool ok = true;
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        if (!Qor_ShowXml::isElement(child)) continue;
        const std::string text = Qor_ShowXml::content(child);
        if (is(child, ChildZones)) {
            for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
                 item = Qor_ShowXml::next(item)) {
                if (!Qor_ShowXml::isElement(item)) continue;
                auto* zone = new Qor_NsaZone(this, true);
                if (zone->fromXmlNode(item)) {
                    addZone(zone);
                } else {
                    delete zone;
                    ok = false;
                }
            }
        } else if (is(child, ChildScenes)) {
            for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
                 item = Qor_ShowXml::next(item)) {
                if (!Qor_ShowXml::isElement(item)) continue;
                Qor_Scene* scene = Qor_Scene::factory(item, this);
                if (!scene) {
                    ok = false;
                    continue;
                }
                if (scene->getType() != Qor_Scene::SceneType_Nsa) {
                    QOR_SET_ERROR(Qor_Error_InvalidArgument,
                                  "Invalid scene type " + std::to_string(scene->getType()));
                    scene->deleteAndCleanContents();
                    delete scene;
                    ok = false;
                    continue;
                }
                auto* nsa = static_cast<Qor_NsaScene*>(scene);
                if (!insertScene(nsa->getKey(), nsa)) {
                    nsa->deleteAndCleanContents();
                    delete nsa;
                    ok = false;
                }
            }
        } else if (is(child, ChildTcas)) {
            for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
                 item = Qor_ShowXml::next(item)) {
                if (!Qor_ShowXml::isElement(item)) continue;
                if (Qor_NsaTca* rule = Qor_NsaTcaSupport::get().factory(item, this))
                    addTca(rule);
                else
                    ok = false;
            }
        } else if (is(child, ChildRgbwMode)) {
            if (text == "colorQuality")
                _rgbWMode = RgbW_ColorQuality;
            else if (text == "lumenQuality")
                _rgbWMode = RgbW_LumenQuality;
            else if (text == "notSet")
                _rgbWMode = RgbW_NotSet;
            else if (text == "extraColor")
                _rgbWMode = RgbW_ExtraColor;
        } else if (is(child, ChildZonesMergeMode)) {
            _zonesMergeMode = text == "htp"         ? ZonesMerge_Htp
                              : text == "ltp"       ? ZonesMerge_Ltp
                              : text == "zoneOrder" ? ZonesMerge_ZoneOrder
                                                    : ZonesMerge_Na;
        } else if (is(child, ChildUiPriority)) {
            _uiPriority = uint8_t(Qor_ShowXml::toInt(text));
        } else if (is(child, ChildPortStayedRefreshTime)) {
            _portStayedRefreshTime = uint16_t(Qor_ShowXml::toInt(text));
        } else if (is(child, ChildUuid)) {
            setXmlUuid(Qor_System::unStringifyUuidRfc4122(text));
        } else if (is(child, ChildSimulateMissingTimeTrigger)) {
            _simulateMissingTimeTrigger = Qor_ShowXml::isTrue(text);
        } else if (is(child, ChildPatchIoVector)) {
            if (!pReadPatchIoVector(node, child)) return false;
        }
    }
    for (auto& [number, scene] : _scenes) {
        if (!scene || scene->getAffectedZoneIndex() < 0) continue;
        if (Qor_NsaZone* zone = getZone(unsigned(scene->getAffectedZoneIndex())))
            scene->setAffectedZone(zone);
    }
    return ok;
}
