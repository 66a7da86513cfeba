#include "Tarnwick/Drune3ShowMapParser.h"

#include <charconv>
#include <cstring>

namespace Tarnwick {

namespace {

bool decimal(const char* text, std::int64_t& value) {
    const char* end = text + std::strlen(text);
    std::int64_t parsed = 0;
    const auto result = std::from_chars(text, end, parsed);
    if (result.ec != std::errc() || result.ptr != end || text == end) return false;
    value = parsed;
    return true;
}

std::int64_t decimalOrZero(const char* text) {
    std::int64_t value = 0;
    decimal(text, value);
    return value;
}

}  // namespace

bool Drune3ShowMapParser::parse(const std::string& bytes) {
    m_zones.clear();
    m_scenesByPage.clear();
    m_pagesByZone.clear();
    m_zoneWork = 0;
    m_inScenes = m_inPages = m_inZones = m_inTrigger = false;
    m_currentIndex = 0;
    pugi::xml_document document;
    // Without parse_doctype the DTD is skipped: no entity is defined or loaded.
    if (!document.load_buffer(bytes.data(), bytes.size(),
                              pugi::parse_default & ~pugi::parse_doctype))
        return false;
    // Walked in document order with an explicit stack, so depth costs no recursion.
    struct Step {
        pugi::xml_node node;
        bool entered;
    };
    std::vector<Step> stack;
    for (auto child = document.last_child(); child; child = child.previous_sibling())
        stack.push_back({child, false});
    while (!stack.empty()) {
        Step step = stack.back();
        stack.pop_back();
        if (step.node.type() != pugi::node_element) continue;
        if (step.entered) {
            end(step.node.name());
            continue;
        }
        start(step.node);
        if (m_zoneWork > maxZoneWork) {
            m_zones.clear();
            return false;
        }
        stack.push_back({step.node, true});
        for (auto child = step.node.last_child(); child; child = child.previous_sibling())
            stack.push_back({child, false});
    }
    return true;
}

void Drune3ShowMapParser::start(const pugi::xml_node& element) {
    const std::string name = element.name();
    if (name == "Scenes") {
        m_inScenes = true;
    } else if (name == "Pages") {
        m_inPages = true;
    } else if (name == "Zones") {
        m_inZones = true;
    } else if (name == "TimeTriggers") {
        m_inTrigger = true;
    } else if (name == "item") {
        if (m_inScenes || m_inZones || m_inPages) {
            std::int64_t value = 0;
            if (auto index = element.attribute("index"); index && decimal(index.value(), value))
                m_currentIndex = value;
        }
    } else if (name == "Scene") {
        auto scene = std::make_shared<Drune3Scene>(element.attribute("name").value());
        scene->affectedPage = decimalOrZero(element.attribute("affectedPage").value());
        scene->hasPicture = std::string(element.attribute("hasPicture").value()) == "yes";
        if (scene->hasPicture) {
            const std::string picture = "Scene_" + std::to_string(m_currentIndex) + ".bmp";
            if (!(pictureStored && pictureStored(picture)) && queuePicture) queuePicture(picture);
        }
        scene->index = m_currentIndex;
        m_scenesByPage[scene->affectedPage].push_back(scene);
    } else if (name == "Page") {
        if (!m_inPages) return;
        auto page = std::make_shared<Drune3Page>(element.attribute("name").value());
        page->index = m_currentIndex;
        page->zoneAffected = decimalOrZero(element.attribute("affectedZone").value());
        m_pagesByZone[page->zoneAffected].push_back(page);
    } else if (name == "Zone") {
        if (!m_inZones) return;
        auto zone = std::make_shared<Drune3Zone>(element.attribute("name").value());
        zone->index = m_currentIndex;
        // The zone's pages in file order, each page's scenes in file order.
        if (const auto pages = m_pagesByZone.find(m_currentIndex); pages != m_pagesByZone.end()) {
            for (const auto& page : pages->second) {
                if (zone->scenes.size() >= maxScenesPerZone) break;
                if (++m_zoneWork > maxZoneWork) return;
                const auto scenes = m_scenesByPage.find(page->index);
                if (scenes == m_scenesByPage.end()) continue;
                for (const auto& scene : scenes->second) {
                    if (zone->scenes.size() >= maxScenesPerZone) break;
                    if (++m_zoneWork > maxZoneWork) return;
                    zone->scenes.push_back(scene);
                }
            }
        }
        m_zones.push_back(zone);
    }
}

void Drune3ShowMapParser::end(const std::string& name) {
    if (name == "Scenes")
        m_inScenes = false;
    else if (name == "Pages")
        m_inPages = false;
    else if (name == "item")
        m_currentIndex = -1;
}

}  // namespace Tarnwick
