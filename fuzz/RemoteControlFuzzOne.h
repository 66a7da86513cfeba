#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteControlUnsized.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetShowMap.h"

// Entries of the remote-control fuzz targets, shared with the test program that runs them
// over generated inputs. A broken rule aborts.

inline void remoteFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

// First byte: the entry count; the rest: the entry bytes of a scene status.
inline void sceneStatusFuzzOne(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const std::vector<uint8_t> entries(data + 1, data + size);
    Qor_RemoteControlInterface::StatusReport report;
    const bool ok = Qor_OrbNetRemoteControlUnsized::readSceneStatus(data[0], entries, report);
    remoteFuzzCheck(report.size() <= data[0]);
    remoteFuzzCheck(report.size() <= entries.size());
    if (!ok) remoteFuzzCheck(Qor_Object::getLastError() == Qor_Error_Qor_CommunicationError);
}

// The bytes as a show map of either kind, and its UUID.
inline void showMapBytesFuzzOne(const std::vector<uint8_t>& bytes) {
    Qor_OrbNetShowMap::Zones zones;
    Qor_OrbNetShowMap::ZoneNames names;
    Qor_OrbNetShowMap::parseNsa(bytes, zones, names);
    for (const auto& [zone, scenes] : zones) {
        remoteFuzzCheck(names.count(zone) == 1);
        for (const auto& scene : scenes) remoteFuzzCheck(scene.name.size() <= 32);
    }
    zones.clear();
    names.clear();
    Qor_OrbNetShowMap::parseSsa(bytes, zones, names);
    remoteFuzzCheck(zones.size() == names.size());
    Qor_System::UuidRfc4122 uuid;
    Qor_OrbNetShowMap::parseUuid(bytes, uuid);
}

// The bytes alone, and spliced into a readable map so that the lists are reached without
// a corpus.
inline void showMapFuzzOne(const uint8_t* data, size_t size) {
    showMapBytesFuzzOne(std::vector<uint8_t>(data, data + size));
    static const std::string head =
        "<ShowMap><UUID>12345678-9ABC-DEF0-1234-56789ABCDEF0</UUID><Scenes><item index=\"1\">"
        "<Scene name=\"A\" affectedZone=\"1\" affectedPage=\"2\"/></item>";
    static const std::string tail =
        "</Scenes><Pages><item index=\"2\"><Page name=\"P\" affectedZone=\"1\"/></item></Pages>"
        "<Zones><item index=\"1\"><Zone name=\"Z\"/></item></Zones></ShowMap>";
    std::vector<uint8_t> spliced(head.begin(), head.end());
    spliced.insert(spliced.end(), data, data + size);
    spliced.insert(spliced.end(), tail.begin(), tail.end());
    showMapBytesFuzzOne(spliced);
}
