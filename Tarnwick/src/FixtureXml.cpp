// The "FIXTURE" element of a fixture.
#include <cstring>

#include "Tarnwick/FYXValue.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/PanTiltController.h"

namespace Tarnwick {
namespace {

// Overwrites the attribute if the node has it and appends it otherwise, so repeated saves into one
// element never pile up duplicates.
void setAttribute(pugi::xml_node node, const char* name, const std::string& value) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) attribute = node.append_attribute(name);
    attribute.set_value(value.c_str());
}

// Optional sign and digits within 64 bits; anything else reads as 0.
int64_t decimal(const pugi::xml_attribute& attribute) {
    return FYXValue::integer(attribute.value()).value_or(0);
}

}  // namespace

// Writes into the element kept in m_fixtureElement, so attributes and children that this code does
// not set survive a load followed by a save. The caller gets a handle to that same document, not a
// copy, and the next call changes it too.
XmlElement Fixture::createJdomElement() {
    // Stays 0 for a fixture that is not in the list. The saved INDEX is this place in the list,
    // not m_index.
    int64_t position = 0;
    {
        auto fixtures = getFixtures();
        for (size_t i = 0; i < fixtures.size(); ++i) {
            if (fixtures[i].get() == this) {
                position = static_cast<int64_t>(i);
                break;
            }
        }
    }
    XmlElement element;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_fixtureElement) {
            auto document = std::make_shared<pugi::xml_document>();
            // A pugi node is only a handle into its document, so the shared document travels with
            // it to keep the node valid.
            m_fixtureElement = XmlElement{document, document->append_child("FIXTURE")};
        }
        element = m_fixtureElement;
        setAttribute(element.node, "BRAND", m_brandName);
        setAttribute(element.node, "NAME", m_name);
        setAttribute(element.node, "ADDRESS", std::to_string(m_address));
        setAttribute(element.node, "UNIVERS", std::to_string(m_universe));
        setAttribute(element.node, "INDEX", std::to_string(position));
        setAttribute(element.node, "FYXMODEINDEX", std::to_string(m_fyxMode));
    }
    while (pugi::xml_node old = element.node.child("CALIBRATION")) element.node.remove_child(old);
    for (const auto& panTilt :
         getControllers<PanTiltController>(ControllerType::CONTROLLER_PAN_TILT_CHANNELS())) {
        // append_copy clones the subtree, so the beam number set below lands on the copy and not
        // on the calibration's own element.
        pugi::xml_node child =
            element.node.append_copy(panTilt->getCalibration()->createJdomElement().node);
        setAttribute(child, "FYXBEAMINDEX", std::to_string(panTilt->getBeam()));
    }
    return element;
}

void Fixture::parseJdomElement(const XmlElement& element) {
    if (!element) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fixtureElement = element;
        pugi::xml_node node = element.node;
        if (auto a = node.attribute("BRAND")) m_brandName = a.value();
        if (auto a = node.attribute("NAME")) m_name = a.value();
        // A missing attribute leaves its field as it was, while a malformed number sets it to 0.
        if (auto a = node.attribute("ADDRESS")) m_address = decimal(a);
        if (auto a = node.attribute("UNIVERS")) m_universe = decimal(a);
        if (auto a = node.attribute("INDEX")) m_index = decimal(a);
    }
    if (element.node.attribute("INDEX")) indexChanged();
    patchChanged();
    // Set before the controllers are fetched below, so the calibrations go to those present after
    // the mode change.
    if (auto a = element.node.attribute("FYXMODEINDEX")) {
        try {
            setFyxMode(decimal(a));
        } catch (const FYXLibraryException&) {
            // A mode the library lacks: the fixture keeps what it has.
        }
    }
    for (const auto& panTilt :
         getControllers<PanTiltController>(ControllerType::CONTROLLER_PAN_TILT_CHANNELS())) {
        for (pugi::xml_node child : element.node.children("CALIBRATION")) {
            pugi::xml_attribute beam = child.attribute("FYXBEAMINDEX");
            // With -1, a calibration without a beam number is not taken for beam 0; a malformed
            // number, however, reads as 0 and does match it.
            int64_t value = beam ? decimal(beam) : -1;
            if (value == panTilt->getBeam())
                panTilt->getCalibration()->parseJdomElement(XmlElement{element.document, child});
        }
    }
    sortRegistryByIndex();  // the registry's order follows the index just read
}

}  // namespace Tarnwick
