#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Qor_System.h"
#include "StandAlone/Interfaces/Qor_RemoteControlInterface.h"

// The show map a stand-alone device keeps in "Show1/show_map.xml": scenes, pages (sampled
// shows only) and zones, each an "item" with an "index" and one element of its kind.
// Read without network, DTD or entities; a document that carries a DTD is refused.
class Qor_OrbNetShowMap {
public:
    static constexpr const char* FileName = "Show1/show_map.xml";
    static constexpr size_t MaxNameSize = 32;
    // Pages looked at and scene entries made over one map; past it the map is refused with
    // 28 and nothing filled.
    static constexpr size_t MaxMapWork = size_t(1) << 20;

    struct XmlSceneNode {
        int32_t index = 0;
        std::string name;
        int32_t affected = 0;  // zone of an NSA scene, page of an SSA scene
    };
    struct XmlPageNode {
        int32_t index = 0;
        std::string name;
        int32_t affectedZone = 0;
    };
    struct XmlZoneNode {
        int32_t index = 0;
        std::string name;
    };
    using Zones = std::map<unsigned int, std::vector<Qor_RemoteControlInterface::SceneEntry>>;
    using ZoneNames = std::map<unsigned int, std::string>;

    // Zones of an NSA show: scenes point at zones. False with 11 or 28 when the bytes are
    // no document; false without an error when "Scenes" or "Zones" is missing.
    static bool parseNsa(const std::vector<uint8_t>& bytes, Zones& zones, ZoneNames& names);
    // Zones of an SSA show: scenes point at pages, pages at zones; "Pages" is needed too.
    static bool parseSsa(const std::vector<uint8_t>& bytes, Zones& zones, ZoneNames& names);
    // The show's "UUID"; false without an error when it is missing.
    static bool parseUuid(const std::vector<uint8_t>& bytes, Qor_System::UuidRfc4122& uuid);
};
