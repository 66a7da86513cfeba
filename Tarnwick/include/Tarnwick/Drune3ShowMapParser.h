#pragma once

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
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

    // Asked for each scene with a picture; true when it is stored already.
    std::function<bool(const std::string& pictureName)> pictureStored;
    // Told each picture to download.
    std::function<void(const std::string& pictureName)> queuePicture;

    bool parse(const std::string& bytes);
    const std::vector<std::shared_ptr<Drune3Zone>>& zones() const { return m_zones; }

private:
    void start(const pugi::xml_node& element);
    void end(const std::string& name);

    std::vector<std::shared_ptr<Drune3Scene>> m_listSceneTmp;
    std::vector<std::shared_ptr<Drune3Page>> m_listPageTmp;
    std::vector<std::shared_ptr<Drune3Zone>> m_zones;
    bool m_inScenes = false, m_inPages = false, m_inZones = false, m_inTrigger = false;
    std::int64_t m_currentIndex = 0;
};

}  // namespace Tarnwick
