/*
 * Supplies the fake device, the fake show and the small XML and error helpers on which the rule
 * tests stand. FakeSpec answers the limits and type lists that checkTca compares a rule with,
 * while FakeShow registers itself as the current show access and resolves scenes and zones by
 * pointer identity. Rule frees the entries put into it, so tests can create them with plain new.
 * Nested FakeShow objects have to end in reverse order, since each restores the access it found.
 */
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Qor_Object.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaShowAccess.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaSpecification.h"

namespace nsa_tca_test {

inline void clearError() { Qor_Object::setErrorD(Qor_Error_NoError, ""); }

// The message part of the last error ("" when it has none).
inline std::string lastMessage() {
    // The description is taken as a head, a line feed and the message, so "A\nB" gives "B". Later
    // line feeds stay in the result.
    const std::string text = Qor_Object::getLastErrorDescription();
    const size_t cut = text.find('\n');
    return cut == std::string::npos ? std::string() : text.substr(cut + 1);
}

// A device whose limits and answers a test sets.
struct FakeSpec : Qor_NsaTcaSpecification {
    // The getters read these fields on each call, so a test may change a limit between two checks
    // of the same rule.
    int32_t showVersion = 0x301;
    uint16_t maxConditions = 0xFFFF;
    uint16_t maxActions = 0xFFFF;
    unsigned maxPort = 8;
    unsigned maxTime = 8;
    uint16_t buttons = 0;
    bool priority = true;
    bool mask = true;
    unsigned extraColors = 0;
    // Listed as well as the base answer (device models add their own kinds).
    std::vector<uint16_t> extraConditions;
    // When set, the answer of every type in the tables.
    bool listEverything = false;

    int32_t getRuleShowVersion() const override { return showVersion; }
    uint16_t getMaxConditionsCount() const override { return maxConditions; }
    uint16_t getMaxActionsCount() const override { return maxActions; }
    unsigned getMaxPortTriggerCount() const override { return maxPort; }
    unsigned getMaxTimeTriggerCount() const override { return maxTime; }
    uint16_t getNsaButtonCount() const override { return buttons; }
    bool isActionScenePriorityAvailable() const override { return priority; }
    bool isConditionPortMaskAvailable() const override { return mask; }
    int getMaxExtraColorCount() const override { return int(extraColors); }
    std::vector<uint16_t> getAvailableConditions() const override {
        std::vector<uint16_t> types;
        // Listing types 0 to 18 bypasses the base answer and its dependence on version and limits,
        // so a check gets past the type list to the rules behind it.
        if (listEverything) {
            for (uint16_t t = 0; t < 19; ++t) types.push_back(t);
            return types;
        }
        types = Qor_NsaTcaSpecification::getAvailableConditions();
        types.insert(types.end(), extraConditions.begin(), extraConditions.end());
        return types;
    }
    std::vector<uint16_t> getAvailableActions() const override {
        if (!listEverything) return Qor_NsaTcaSpecification::getAvailableActions();
        std::vector<uint16_t> types;
        for (uint16_t t = 0; t < 31; ++t) types.push_back(t);
        return types;
    }
};

// A device of an older generation driven through an NSA adapter.
inline FakeSpec olderDevice() {
    FakeSpec spec;
    spec.showVersion = 0x103;
    spec.priority = false;
    spec.mask = false;
    return spec;
}

struct FakeScene {
    bool stopAtEnd = true;
    bool virtualStartTime = false;
};
struct FakeZone {};

// A show of scenes stored under numbers and an ordered list of zones. The
// rules only carry the pointers, so test objects stand in for the model's.
class FakeShow : public Qor_NsaTcaShowAccess {
public:
    // _previous is set in the initialiser list, before install() changes what current() answers.
    // The other way round the destructor would put this dying object back.
    FakeShow() : _previous(&current()) { install(this); }
    ~FakeShow() override { install(_previous); }

    // The address of _marker is the identity of the show and nothing more. Reading a Qor_NsaShow
    // through it would be undefined.
    const Qor_NsaShow* show() const { return reinterpret_cast<const Qor_NsaShow*>(&_marker); }
    Qor_NsaShow* mutableShow() { return reinterpret_cast<Qor_NsaShow*>(&_marker); }

    const Qor_NsaScene* addScene(uint32_t index, FakeScene settings = FakeScene()) {
        // Using a number again destroys the scene stored there, so a pointer handed out for it
        // earlier dangles.
        _scenes[index] = std::make_unique<FakeScene>(settings);
        return asScene(_scenes[index].get());
    }
    const Qor_NsaZone* addZone() {
        // Zones are numbered from 0 in the order added. Being held by unique_ptr, they keep their
        // addresses when the vector grows.
        _zones.push_back(std::make_unique<FakeZone>());
        return reinterpret_cast<const Qor_NsaZone*>(_zones.back().get());
    }
    // Belongs to no show.
    const Qor_NsaScene* strayScene() const { return asScene(&_stray); }
    const Qor_NsaZone* strayZone() const { return reinterpret_cast<const Qor_NsaZone*>(&_stray); }

    uint32_t getIndexOfScene(const Qor_NsaShow* s, const Qor_NsaScene* scene) const override {
        if (s != show()) return NotFound;
        for (const auto& [index, stored] : _scenes) {
            if (asScene(stored.get()) == scene) return index;
        }
        return NotFound;
    }
    const Qor_NsaScene* getScene(const Qor_NsaShow* s, uint32_t index) const override {
        const auto found = _scenes.find(index);
        return s == show() && found != _scenes.end() ? asScene(found->second.get()) : nullptr;
    }
    uint32_t getIndexOfZone(const Qor_NsaShow* s, const Qor_NsaZone* zone) const override {
        // The show test sits in the loop condition, so a foreign show runs no round and falls
        // through to NotFound.
        for (size_t i = 0; s == show() && i < _zones.size(); ++i) {
            if (reinterpret_cast<const Qor_NsaZone*>(_zones[i].get()) == zone) return uint32_t(i);
        }
        return NotFound;
    }
    const Qor_NsaZone* getZone(const Qor_NsaShow* s, uint32_t index) const override {
        if (s != show() || index >= _zones.size()) return nullptr;
        return reinterpret_cast<const Qor_NsaZone*>(_zones[index].get());
    }
    bool isVirtualStartTimeEnabled(const Qor_NsaScene* scene) const override {
        // The pointer has to come from addScene or strayScene of a live FakeShow, as it is cast
        // back to the FakeScene behind it.
        return reinterpret_cast<const FakeScene*>(scene)->virtualStartTime;
    }
    bool isStopAtEndEnabled(const Qor_NsaScene* scene) const override {
        return reinterpret_cast<const FakeScene*>(scene)->stopAtEnd;
    }

private:
    static const Qor_NsaScene* asScene(const FakeScene* scene) {
        return reinterpret_cast<const Qor_NsaScene*>(scene);
    }
    int _marker = 0;
    FakeScene _stray;
    const Qor_NsaTcaShowAccess* _previous;
    std::map<uint32_t, std::unique_ptr<FakeScene>> _scenes;
    std::vector<std::unique_ptr<FakeZone>> _zones;
};

// A rule of the fake show that deletes its entries.
struct Rule {
    explicit Rule(Qor_NsaShow* show = nullptr) : tca(show) {}
    // Entries still in the rule are freed here, so they must be heap objects that nobody else
    // deletes.
    ~Rule() { tca.deleteAndCleanContents(); }
    Qor_NsaTca tca;
};

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// Malformed text gives an empty Doc, which root() turns into null. Nodes taken from a Doc are
// valid only while it lives.
inline Doc parse(const std::string& text) {
    return Doc(xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

inline const xmlNode* root(const Doc& doc) {
    return doc ? xmlDocGetRootElement(doc.get()) : nullptr;
}

// For a node outside any document, such as one from toXmlNode. A node inside a Doc would be freed
// twice.
struct NodeFree {
    void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
using Node = std::unique_ptr<xmlNode, NodeFree>;

// The element as text, for comparing written XML.
inline std::string dump(const xmlNode* node) {
    xmlBuffer* buffer = xmlBufferCreate();
    // Level 0 and format 0 add no indentation or line breaks, so the result can be compared with
    // an exact string.
    xmlNodeDump(buffer, nullptr, const_cast<xmlNode*>(node), 0, 0);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return text;
}

inline std::vector<uint32_t> words(const std::vector<Qor_Uint24_t>& parameters) {
    return std::vector<uint32_t>(parameters.begin(), parameters.end());
}

}  // namespace nsa_tca_test
