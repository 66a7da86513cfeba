#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Store/ProjectManager.h"
#include "Tarnwick/XmlReadLimits.h"

namespace Plendra {

// A project document read whole into plain values before anything reaches
// the store, so a document that fails leaves nothing behind. References are
// places in `fixtures`.
struct ImportedProject {
    using Uid = std::optional<std::string>;
    struct Fixture {
        Uid uid, name;
        int16_t size = 2, shape = 1, rows = 1, columns = 1, rotation = 0, arrangement = 1,
                universe = 1, address = 0;
        float x = 0, y = 0;
        std::vector<CHANNEL_TYPE> channels;
        std::string type;
    };
    struct Color {
        double red = 0, green = 0, blue = 0, white = 0, coldWhite = 0, warmWhite = 0,
               colorTemperature = 0, amber = 0, dimmer = 0, position = 0;
    };
    struct Layer {
        Uid name;
        int16_t type = 0, speed = 0, position = 0;
        float duration = 0;
        int64_t startTime = 0, endTime = 0, fadeIn = 0, fadeOut = 0;
        std::vector<std::pair<size_t, int16_t>> parameters;  // place in the parameter table
        std::vector<Color> colors;
        struct Cells {
            size_t fixture;
            int16_t first;
            // One fixture may fill all 32768 cell numbers: more than 16 signed bits count.
            int32_t count;
        };
        std::vector<Cells> cells;
    };
    struct Trigger {
        Uid uid;
        int16_t timeType = 0, dayType = 0;
        int64_t time = 0;
        std::optional<int64_t> dayParam1, dayParam2, startDay, startMonth, endDay, endMonth,
            repeatingInterval, repeatingStop;
    };
    struct Scene {
        Uid uid, name;
        int16_t loop = 0;
        int32_t port = 0;
        bool writeToStandAlone = false;
        std::optional<size_t> jumpTo;  // place among the area's scenes
        std::vector<Trigger> triggers;
        std::vector<Layer> layers;
    };
    struct Group {
        Uid name;
        std::vector<size_t> members;
    };
    struct Area {
        Uid uid, name;
        int64_t color = 0;
        std::vector<Group> groups;
        std::vector<Scene> scenes;
    };

    std::vector<Fixture> fixtures;
    std::vector<std::optional<size_t>> fixtureArea;  // per fixture
    std::vector<Area> areas;
    // The channels of each type named, for its custom fixture file.
    std::vector<std::pair<std::string, std::vector<CHANNEL_TYPE>>> libraries;
    // What the document holds that the project was built without, so it can be told.
    struct Omission {
        std::string kind, name, reason;
    };
    std::vector<Omission> omitted;
};

// What one document may make in the store, far above any real project: a few
// kilobytes of XML could otherwise ask for millions of objects.
struct ProjectDocumentLimits {
    static constexpr size_t areas = 1024;
    static constexpr size_t fixtures = 4096;
    static constexpr size_t fixtureChannels = 131072;
    static constexpr size_t groups = 8192;
    static constexpr size_t groupMembers = 65536;
    static constexpr size_t scenes = 8192;
    static constexpr size_t triggers = 16384;
    static constexpr size_t layers = 16384;
    static constexpr size_t colorSteps = 65536;
    static constexpr size_t fixtureCells = 131072;  // the fixture positions of all layers
    // One attribute's value: a name, or a library's type text of 32767 channels.
    static constexpr size_t attributeBytes = 131072;
    // The whole text: two downloads' worth, room for any project the app builds.
    static constexpr size_t documentBytes = 64u << 20;
    // Both bounds, for the parser to check before it holds the text.
    static Tarnwick::XmlReadLimits text() { return {documentBytes, attributeBytes}; }
};

// The refusal of a document over its limits, from what it passed ("more than …").
std::string projectTooLarge(const std::string& over);

// The designer's notice of what an import left out ("Imported without: …"); empty when nothing.
std::string omissionNotice(const std::vector<ImportedProject::Omission>& omitted);

// Reads the current form ("PATCHES", "ORBTLZONES") or the older one ("PATCH",
// "ORBTLAREAS"); none when neither is usable, a value cannot be kept or the
// document asks for more than its limits (then `why` says which).
std::optional<ImportedProject> readProjectDocument(pugi::xml_node root, std::string* why = nullptr);
// Reads one effect preset, or a layer's effect element, into a layer value;
// with `required` every timing attribute must be there.
std::optional<ImportedProject::Layer> readEffect(pugi::xml_node effect, bool required);

// The project's entities in the manager's context; dates of creation in the
// order the document gives.
TessaroProject* buildProject(const ImportedProject& imported, ProjectManager& manager,
                             const std::string& name, double date,
                             const std::optional<std::string>& uid);
// A layer's attributes, parameters and colour steps, each step made by the maker.
void applyLayer(const ImportedProject::Layer& values, TessaroLayer& layer,
                const std::function<TessaroColorMix*()>& makeColorMix);

}  // namespace Plendra
