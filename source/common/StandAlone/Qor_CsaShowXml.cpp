// The XML form of a computed show.
#include <map>
#include <memory>
#include <string>

#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_ShowXml.h"
#include "StandAlone/Qor_TtBetween2DaySpecificHour.h"
#include "StandAlone/Qor_TtBetween2dayBetween2hourRepeatedly.h"
#include "StandAlone/Qor_TtEveryDayBetween2hourRepeatedly.h"
#include "StandAlone/Qor_TtEveryDaySpecificHour.h"
#include "StandAlone/Qor_TtSpecificDayBetween2hourRepeatedly.h"
#include "StandAlone/Qor_TtSpecificDaySpecificHour.h"

namespace {

// The strings are values of a trigger element's "type" property; "EveryDay" and "SpecificDay"
// select the SpecificHour classes. The caller owns the new object. An unlisted string gives null,
// on which fromXmlNode skips the element.
Qor_TimeTrigger* newTrigger(const std::string& type) {
    if (type == "EveryDay") return new Qor_TtEveryDaySpecificHour();
    if (type == "SpecificDay") return new Qor_TtSpecificDaySpecificHour();
    if (type == "Between2DaySpecificHour") return new Qor_TtBetween2DaySpecificHour();
    if (type == "EveryDayBetween2hourRepeatedly") return new Qor_TtEveryDayBetween2hourRepeatedly();
    if (type == "SpecificDayBetween2hourRepeatedly")
        return new Qor_TtSpecificDayBetween2hourRepeatedly();
    if (type == "Between2dayBetween2hourRepeatedly")
        return new Qor_TtBetween2dayBetween2hourRepeatedly();
    return nullptr;
}

// Gives the first match when several children share the name, and null when none has it.
// fromXmlNode hands the result straight to firstChild or content, so an absent element reaches
// them as null.
const xmlNode* childNamed(const xmlNode* node, const char* name) {
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child))
        if (Qor_ShowXml::nameIs(child, name)) return child;
    return nullptr;
}

}  // namespace

// Extends the node built by Qor_Show. The scenes go in before the triggers because fromXmlNode
// works in document order and can attach a trigger only to a scene it already holds.
xmlNode* Qor_CsaShow::toXmlNode() const {
    xmlNode* node = Qor_Show::toXmlNode();
    if (!node) return nullptr;
    Qor_ShowXml::addChild(node, "startScene", std::to_string(_startScene));
    xmlNode* scenes = Qor_ShowXml::addEmptyChild(node, "scenes");
    for (const auto& [index, scene] : _scenes) {
        if (!scene) continue;
        // The map index decides the key: the reader files each scene under its getKey(), so a
        // stale key would move the scene on reload. This changes the scene even though the method
        // is const.
        scene->setKey(index);
        Qor_ShowXml::appendChild(scenes, scene->toXmlNode());
    }
    xmlNode* triggers = Qor_ShowXml::addEmptyChild(node, "triggers");
    xmlNode* ports = Qor_ShowXml::addEmptyChild(triggers, "portTriggers");
    xmlNode* times = Qor_ShowXml::addEmptyChild(triggers, "timeTriggers");
    for (const Qor_TimeTrigger* trigger : getTimeTriggerList())
        Qor_ShowXml::appendChild(times, trigger->toXmlNode());
    // The pairs of getPortTriggerListV3 with the whole scene index: its 16 bits would hand a
    // later scene's trigger to another scene, while the reader takes 32 bits.
    std::multimap<uint16_t, uint64_t> portScenes;
    // Port 0 means the scene has no port trigger. The multimap keeps scenes that share a port and
    // sorts by port: scenes 1 and 70000 on port 3 give two elements, and 70000 stays whole where
    // 16 bits would make it 4464.
    for (const auto& [index, scene] : _scenes)
        if (scene && scene->getPortTrigger() != 0)
            portScenes.emplace(scene->getPortTrigger(), uint64_t(index));
    for (const auto& [port, index] : portScenes) {
        xmlNode* trigger = Qor_ShowXml::addEmptyChild(ports, "trigger");
        Qor_ShowXml::setProp(trigger, "type", "CsaShow");
        Qor_ShowXml::addChild(trigger, "value", std::to_string(port));
        Qor_ShowXml::addChild(trigger, "index", std::to_string(index));
    }
    Qor_ShowXml::addChild(node, "uuid", Qor_System::stringifyUuidRfc4122(getCurrentUuid()));
    return node;
}

// Fails only when the Qor_Show part fails; unusable scenes or triggers are passed over and the
// rest still loads.
bool Qor_CsaShow::fromXmlNode(const xmlNode* node) {
    if (!Qor_Show::fromXmlNode(node)) return false;
    for (const xmlNode* child = Qor_ShowXml::firstChild(node); child;
         child = Qor_ShowXml::next(child)) {
        if (Qor_ShowXml::nameIs(child, "scenes")) {
            for (const xmlNode* item = Qor_ShowXml::firstChild(child); item;
                 item = Qor_ShowXml::next(item)) {
                if (!Qor_ShowXml::isElement(item)) continue;
                // Scenes past the limit are left unread without an error, and triggers that name
                // them find no scene below.
                if (_scenes.size() >= MaxXmlScenesCount) break;
                auto* scene = new Qor_CsaScene(this);
                scene->fromXmlNode(item);
                const uint32_t key = scene->getKey();
                // Indexing the map creates a null slot for a new key, so a non-null slot means the
                // key is taken. The reference lets the else branch fill that same slot.
                if (Qor_CsaScene*& held = _scenes[key]) {
                    // A repeated key keeps the first scene.
                    scene->deleteAndCleanContents();
                    delete scene;
                } else {
                    held = scene;
                }
            }
        } else if (Qor_ShowXml::nameIs(child, "triggers")) {
            for (const xmlNode* item = Qor_ShowXml::firstChild(childNamed(child, "portTriggers"));
                 item; item = Qor_ShowXml::next(item)) {
                std::string type;
                if (!Qor_ShowXml::isElement(item) || !Qor_ShowXml::prop(item, "type", type) ||
                    type != "CsaShow")
                    continue;
                const int64_t port =
                    Qor_ShowXml::toInt(Qor_ShowXml::content(childNamed(item, "value")));
                const int64_t index =
                    Qor_ShowXml::toInt(Qor_ShowXml::content(childNamed(item, "index")));
                // The range is checked on the 64-bit numbers, before narrowing: port 65537 would
                // otherwise turn into port 1.
                if (port <= 0 || port > 0xFFFF || index <= 0 || index > 0xFFFFFFFF) continue;
                if (Qor_CsaScene* scene = getScene(uint64_t(index)))
                    scene->setPortTrigger(uint16_t(port));
            }
            for (const xmlNode* item = Qor_ShowXml::firstChild(childNamed(child, "timeTriggers"));
                 item; item = Qor_ShowXml::next(item)) {
                std::string type;
                if (!Qor_ShowXml::isElement(item) || !Qor_ShowXml::prop(item, "type", type))
                    continue;
                // The pointer frees the trigger when its scene is not found; release() passes
                // ownership on only once a scene takes it. The trigger must be read first, since
                // its own content names the scene.
                std::unique_ptr<Qor_TimeTrigger> trigger(newTrigger(type));
                if (!trigger) continue;
                trigger->fromXmlNode(item);
                if (Qor_CsaScene* scene = getScene(trigger->getTriggeredScene()))
                    scene->addTimeTrigger(trigger.release());
            }
        } else if (Qor_ShowXml::nameIs(child, "uuid")) {
            setXmlUuid(Qor_System::unStringifyUuidRfc4122(Qor_ShowXml::content(child)));
        }
    }
    return true;
}
