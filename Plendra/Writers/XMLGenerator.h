#pragma once

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "Store/ProjectManager.h"
#include "Tarnwick/Cryptographer.h"
#include "Tarnwick/XmlElement.h"
#include "Writers/FYXChannel.h"

namespace Plendra {

class TessaroFileManager;

// Every document the app writes starts with exactly this, the root following
// directly.
inline constexpr std::string_view kXmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// The declaration followed by the element's XML text.
std::string xmlDocumentText(const Tarnwick::XmlElement& root);
// Appends the set's attributes to the element.
void appendAttributes(pugi::xml_node element, const FYXAttributeSet& attributes);

// A custom fixture as a fixture-library document, and its ".fyx2" file in the
// documents folder's library folder, enciphered by the fixture framework. An
// instance is the encoder's delegate for one write.
class XMLGenerator : public Tarnwick::CryptographerDelegate {
public:
    // The outcome of a write, on the encoder's thread: true once the file is
    // stored and its load asked for; false with the reason otherwise, and then
    // nothing is loaded.
    using Completion = std::function<void(bool ok, const std::string& message)>;

    static Tarnwick::XmlElement makeFixtureDocument(const std::vector<CHANNEL_TYPE>& channels);
    // "TOVFILE" of a library file, without children.
    static Tarnwick::XmlElement makeLibraryFileElement();
    // Each appends its element to the parent and returns it.
    static pugi::xml_node makePropertiesElement(pugi::xml_node parent);
    static pugi::xml_node makeLibraryElement(pugi::xml_node parent, const std::string& type);
    static pugi::xml_node makeModesElement(pugi::xml_node parent);
    static pugi::xml_node makeModeElement(pugi::xml_node parent, size_t channelCount);
    static pugi::xml_node makeChannelElement(pugi::xml_node parent, CHANNEL_TYPE type);

    static bool customFixtureFileExists(const std::string& type, const TessaroFileManager& manager);
    // Hands the text to the encoder for the type's file. A refused request
    // (empty text, a name that would leave the folder) is told at once.
    static void writeCustomFixtureFile(const std::string& text, const std::string& type,
                                       Completion completion,
                                       std::shared_ptr<TessaroFileManager> manager);

    XMLGenerator(std::shared_ptr<TessaroFileManager> manager, Completion completion);
    void onDecodeResult(const std::string& text, int64_t TAG) override;
    void onEncodeResult(const Tarnwick::FilePtr& file, int64_t TAG) override;
    void onEncodeError(const Tarnwick::FilePtr& file, const Tarnwick::CryptographerException& error,
                       int64_t TAG) override;

private:
    std::shared_ptr<TessaroFileManager> m_manager;
    Completion m_completion;
};

}  // namespace Plendra
