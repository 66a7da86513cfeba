#pragma once

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "Tarnwick/Drune3Page.h"
#include "Tarnwick/Drune3Scene.h"
#include "Tarnwick/Drune3Zone.h"

namespace Tarnwick {

// Reads a Drune3 show map in document order into zones: scenes and pages read
// before a zone are what it gets. No DTD is processed, so no entity loads
// anything. A document that does not parse gives no zones and false.
class Drune3ShowMapParser {
public:
    // Pages sharing an index could otherwise multiply a small file's scenes.
    static constexpr std::size_t maxScenesPerZone = 65536;
    // Pages and scenes the zones take, over the whole map: zones that share pages could
    // otherwise make a forged map of a few MiB take hours and gigabytes. A map past it gives
    // no zones and false.
    static constexpr std::size_t maxZoneWork = std::size_t(1) << 22;

    // Asked for each scene with a picture; true when it is stored already.
    std::function<bool(const std::string& pictureName)> pictureStored;
    // Told each picture to download.
    std::function<void(const std::string& pictureName)> queuePicture;

    bool parse(const std::string& bytes);
    const std::vector<std::shared_ptr<Drune3Zone>>& zones() const { return m_zones; }

private:
    void start(const pugi::xml_node& element);
    void end(const std::string& name);

    // The scenes and pages read so far, in file order, by the page and zone they name.
    std::unordered_map<std::int64_t, std::vector<std::shared_ptr<Drune3Scene>>> m_scenesByPage;
    std::unordered_map<std::int64_t, std::vector<std::shared_ptr<Drune3Page>>> m_pagesByZone;
    std::size_t m_zoneWork = 0;
    std::vector<std::shared_ptr<Drune3Zone>> m_zones;
    bool m_inScenes = false, m_inPages = false, m_inZones = false, m_inTrigger = false;
    std::int64_t m_currentIndex = 0;
};

}  // namespace Tarnwick
