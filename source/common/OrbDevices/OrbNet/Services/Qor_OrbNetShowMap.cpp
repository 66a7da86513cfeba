#include "OrbDevices/OrbNet/Services/Qor_OrbNetShowMap.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "ObjectModel/Qor_XmlHelper.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_String.h"

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextFree {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// No network, no DTD loading, no entity substitution, bounded depth (libxml2 defaults).
DocPtr readDocument(const std::vector<uint8_t>& bytes) {
    std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
    if (!context) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return nullptr;
    }
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "the show map is no XML document");
        return nullptr;
    }
    DocPtr doc(xmlCtxtReadMemory(context.get(), reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<int>(bytes.size()), nullptr, nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // A DTD could declare entities: such a map is refused whole.
    if (!doc || !xmlDocGetRootElement(doc.get()) || doc->intSubset || doc->extSubset) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "the show map is no XML document");
        return nullptr;
    }
    return doc;
}

bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

const xmlNode* child(const xmlNode* parent, const char* name) {
    for (const xmlNode* node = parent->children; node; node = node->next)
        if (named(node, name)) return node;
    return nullptr;
}

int32_t number(const xmlNode* node, const char* attribute) {
    Qor_XmlHelper::XmlText text = Qor_XmlHelper::GET_XML_PROP(node, attribute);
    int32_t value = 0;
    if (text) {
        const char* begin = reinterpret_cast<const char*>(text.get());
        std::from_chars(begin, begin + std::strlen(begin), value);
    }
    return value;
}

std::string name(const xmlNode* node) {
    Qor_XmlHelper::XmlText text = Qor_XmlHelper::GET_XML_PROP(node, "name");
    if (!text) return {};
    std::string value(reinterpret_cast<const char*>(text.get()));
    if (value.size() <= Qor_OrbNetShowMap::MaxNameSize) return value;
    // A character the cut would split goes whole: the name stays UTF-8.
    size_t end = Qor_OrbNetShowMap::MaxNameSize;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    value.resize(end);
    return value;
}

// Each "item" of the list with its first element of the kind; items without it are skipped.
template <typename Node, typename Fill>
std::vector<Node> items(const xmlNode* list, const char* kind, Fill fill) {
    std::vector<Node> nodes;
    for (const xmlNode* item = list->children; item; item = item->next) {
        if (!named(item, "item")) continue;
        const xmlNode* element = child(item, kind);
        if (!element) continue;
        Node node;
        node.index = number(item, "index");
        node.name = name(element);
        fill(node, element);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

using Scene = Qor_OrbNetShowMap::XmlSceneNode;
using Page = Qor_OrbNetShowMap::XmlPageNode;
using Zone = Qor_OrbNetShowMap::XmlZoneNode;

std::vector<Scene> scenes(const xmlNode* list, const char* affected) {
    return items<Scene>(list, "Scene", [affected](Scene& scene, const xmlNode* element) {
        scene.affected = number(element, affected);
    });
}

std::vector<Zone> zoneList(const xmlNode* list) {
    return items<Zone>(list, "Zone", [](Zone&, const xmlNode*) {});
}

void add(const Scene& scene, const Zone& zone, Qor_OrbNetShowMap::Zones& zones,
         Qor_OrbNetShowMap::ZoneNames& names) {
    const unsigned int key = static_cast<unsigned int>(zone.index);
    zones[key].push_back({scene.index, scene.name});
    names[key] = zone.name;
}

// The nodes of each index, in file order: a scene finds its zones (or pages) at once.
template <typename Node>
std::unordered_map<int32_t, std::vector<const Node*>> byIndex(const std::vector<Node>& nodes) {
    std::unordered_map<int32_t, std::vector<const Node*>> found;
    for (const Node& node : nodes) found[node.index].push_back(&node);
    return found;
}

// The pages looked at and the entries made, over one map: nodes sharing an index could
// otherwise make a forged map of a few MiB take hours and gigabytes.
class Budget {
public:
    bool spend() { return ++_spent <= Qor_OrbNetShowMap::MaxMapWork; }

private:
    size_t _spent = 0;
};

using ZonesAt = std::unordered_map<int32_t, std::vector<const Zone*>>;

// The scene into each zone of that index; false once past the budget.
bool addToZones(const Scene& scene, int32_t zoneIndex, const ZonesAt& zonesAt, Budget& budget,
                Qor_OrbNetShowMap::Zones& zones, Qor_OrbNetShowMap::ZoneNames& names) {
    const auto found = zonesAt.find(zoneIndex);
    if (found == zonesAt.end()) return true;
    for (const Zone* zone : found->second) {
        if (!budget.spend()) return false;
        add(scene, *zone, zones, names);
    }
    return true;
}

bool tooLarge(Qor_OrbNetShowMap::Zones& zones, Qor_OrbNetShowMap::ZoneNames& names) {
    zones.clear();
    names.clear();
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "the show map names too many scenes in its zones");
    return false;
}

}  // namespace

bool Qor_OrbNetShowMap::parseNsa(const std::vector<uint8_t>& bytes, Zones& zones,
                                 ZoneNames& names) {
    DocPtr doc = readDocument(bytes);
    if (!doc) return false;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    const xmlNode* sceneList = child(root, "Scenes");
    const xmlNode* zoneNodes = child(root, "Zones");
    if (!sceneList || !zoneNodes) return false;
    const std::vector<Zone> known = zoneList(zoneNodes);
    const auto zonesAt = byIndex(known);
    Budget budget;
    for (const Scene& scene : scenes(sceneList, "affectedZone"))
        if (!addToZones(scene, scene.affected, zonesAt, budget, zones, names))
            return tooLarge(zones, names);
    return true;
}

bool Qor_OrbNetShowMap::parseSsa(const std::vector<uint8_t>& bytes, Zones& zones,
                                 ZoneNames& names) {
    DocPtr doc = readDocument(bytes);
    if (!doc) return false;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    const xmlNode* sceneList = child(root, "Scenes");
    const xmlNode* pageList = child(root, "Pages");
    const xmlNode* zoneNodes = child(root, "Zones");
    if (!sceneList || !pageList || !zoneNodes) return false;
    const std::vector<Page> pages =
        items<Page>(pageList, "Page", [](Page& page, const xmlNode* element) {
            page.affectedZone = number(element, "affectedZone");
        });
    const std::vector<Zone> known = zoneList(zoneNodes);
    const auto pagesAt = byIndex(pages);
    const auto zonesAt = byIndex(known);
    Budget budget;
    for (const Scene& scene : scenes(sceneList, "affectedPage")) {
        const auto onPages = pagesAt.find(scene.affected);
        if (onPages == pagesAt.end()) continue;
        for (const Page* page : onPages->second)
            if (!budget.spend() ||
                !addToZones(scene, page->affectedZone, zonesAt, budget, zones, names))
                return tooLarge(zones, names);
    }
    return true;
}

bool Qor_OrbNetShowMap::parseUuid(const std::vector<uint8_t>& bytes,
                                  Qor_System::UuidRfc4122& uuid) {
    DocPtr doc = readDocument(bytes);
    if (!doc) return false;
    const xmlNode* node = child(xmlDocGetRootElement(doc.get()), "UUID");
    if (!node) return false;
    Qor_XmlHelper::XmlText text = Qor_XmlHelper::GET_XML_CONTENT(node);
    uuid = Qor_System::unStringifyUuidRfc4122(
        Qor_String(text ? reinterpret_cast<const char*>(text.get()) : ""));
    return true;
}
