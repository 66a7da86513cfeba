#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Store/ProjectManager.h"
#include "Tarnwick/XmlElement.h"

namespace Plendra {

// One project of the store as the project document: an element tree the
// callers turn into text or hand to the reader. Objects that lack an
// identifier get a new one, stored on them, and the store is saved once at
// the end. Each maker appends its element to the parent it is given.
class ProjectXMLGenerator {
public:
    static Tarnwick::XmlElement generateProjectXML(TessaroProject& project,
                                                   ProjectManager& manager);
    // The declaration followed by the document's text.
    static std::string generateProjectText(TessaroProject& project, ProjectManager& manager);

    static Tarnwick::XmlElement makeRootElement();
    static pugi::xml_node makePatchesElement(pugi::xml_node parent, TessaroProject& project);
    static pugi::xml_node makeFixtureTypeElement(pugi::xml_node parent, const std::string& type);
    static pugi::xml_node makeFixtureElement(pugi::xml_node parent, TessaroFixture& fixture);
    static pugi::xml_node makeFixturesElement(pugi::xml_node parent,
                                              const std::vector<TessaroFixture*>& fixtures);
    static pugi::xml_node makeAreasElement(pugi::xml_node parent, TessaroProject& project);
    static pugi::xml_node makeAreaElement(pugi::xml_node parent, TessaroArea& area);
    static pugi::xml_node makeGroupsElement(pugi::xml_node parent,
                                            const std::vector<TessaroGroup*>& groups);
    static pugi::xml_node makeGroupElement(pugi::xml_node parent, TessaroGroup& group);
    static pugi::xml_node makeScenesElement(pugi::xml_node parent,
                                            const std::vector<TessaroScene*>& scenes);
    static pugi::xml_node makeSceneElement(pugi::xml_node parent, TessaroScene& scene,
                                           const std::vector<TessaroScene*>& scenes);
    static pugi::xml_node makeCalendarTriggersElement(
        pugi::xml_node parent, const std::vector<TessaroCalendarTrigger*>& triggers);
    static pugi::xml_node makeCalendarTriggerElement(pugi::xml_node parent,
                                                     TessaroCalendarTrigger& trigger);
    static pugi::xml_node makeTimelinesElement(pugi::xml_node parent,
                                               const std::vector<TessaroLayer*>& layers);
    static pugi::xml_node makeTimelineElement(pugi::xml_node parent, TessaroLayer& layer);
    static pugi::xml_node makeBeamsElement(pugi::xml_node parent,
                                           const std::vector<TessaroFixturePosition*>& positions);
    static pugi::xml_node makeBeamElement(pugi::xml_node parent, TessaroFixturePosition& position);
    static pugi::xml_node makeEffectElement(pugi::xml_node parent, TessaroLayer& layer);
    static pugi::xml_node makeParametersElement(pugi::xml_node parent, TessaroLayer& layer);
    static pugi::xml_node makeParameterElement(pugi::xml_node parent, std::string_view name,
                                               TessaroLayer& layer);
    static pugi::xml_node makeColorPaletteElement(pugi::xml_node parent,
                                                  const std::vector<TessaroColorMix*>& mixes);
    static pugi::xml_node makeColorDataElement(pugi::xml_node parent, TessaroColorMix& mix);

    // A new random identifier: RFC 4122 version 4, upper-case.
    static std::string makeUUID();
    // "#RRGGBB" of entry color mod 13 of the area colours.
    static std::string areaColorText(int64_t color);
};

}  // namespace Plendra
