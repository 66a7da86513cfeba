/*
 * Builds the XML description of a fixture type from its channel list, and stores custom fixture
 * files through the cryptographer. The tree is a library element holding fixed properties and a
 * single mode with one element per channel. For a file, writeCustomFixtureFile starts the encoding
 * with a generator object as its delegate; a written file is then loaded into the library, and a
 * failure goes to the completion with its reason.
 */
#include "Writers/XMLGenerator.h"

#include <filesystem>
#include <iostream>

#include "Store/TessaroFileManager.h"
#include "Tarnwick/TovFile.h"
#include "Writers/FixtureTypeString.h"

namespace Plendra {
namespace {

// The same values for every fixture type, built on the first call and shared by reference
// afterwards.
const FYXAttributeSet& propertyAttributes() {
    static const FYXAttributeSet set = {
        {"FYXFIXTFAMILY", "1"},
        {"FYXSIZEX", "25"},
        {"FYXSIZEY", "2"},
        {"FYXSIZEZ", "25"},
        {"FYXWEIGHT", "0"},
        {"FYXBEAMOPENING", "16"},
        {"FYXBEAMOPENING2", "60"},
        {"FYXAMPLIPAN", "360"},
        {"FYXAMPLITILT", "220"},
        {"FYXTIMEPAN", "1000"},
        {"FYXTIMETILT", "1000"},
        {"FYXPANCENTER", "127"},
        {"FYXTILTCENTER", "127"},
        {"FYXLAMPPOWER", "0"},
        {"FYXLAMPLUX", "-1"},
        {"FYXLAMPLIFE", "-1"},
        {"FYXLAMPTEMP", "7000"},
        {"FYXLAMPTYPE", "LED"},
        {"FYXLAMPREF", ""},
        {"FYXBEAMTYPE", "0"},
        {"FYXICON", "Fixarium/icon/Fixtures/_Generic/Panel.ico"},
        {"FYX3DOBJECTFILE", "Heads\\Head.x1"},
        {"FYX3DOBJECTFILE2", ":/FIXTURES/PANELS/PANEL"},
        {"FYXCOLOR", "255"},
        {"FYXRDMMANUFACTURERNAME", ""},
        {"FYXRDMMANUFACTURERID", "0"},
        {"FYXRDMFIXTURENAME", ""},
        {"FYXRDMFIXTUREID", "0"},
        {"FYXTYPEDRAW", "-1"},
        {"FYXINVPAN", "0"},
        {"FYXINVTILT", "0"},
        {"FYXCREATOR", "Unknow"},
    };
    return set;
}

}  // namespace

std::string xmlDocumentText(const Tarnwick::XmlElement& root) {
    return std::string(kXmlDeclaration) + root.xmlString();
}

// The node is passed by value but is a handle, so the attributes reach the caller's tree. They are
// added in the set's own order.
void appendAttributes(pugi::xml_node element, const FYXAttributeSet& attributes) {
    for (const auto& [name, value] : attributes)
        element.append_attribute(name.c_str()).set_value(value.c_str());
}

Tarnwick::XmlElement XMLGenerator::makeLibraryFileElement() {
    auto document = std::make_shared<pugi::xml_document>();
    pugi::xml_node root = document->append_child("TOVFILE");
    root.append_attribute("TYPE") = "FYXLIBRARY";
    root.append_attribute("VERSION") = "3";
    return Tarnwick::XmlElement{document, root};
}

// The library element is the root's only child, and ProjectXMLGenerator relies on that when it
// takes the first child. An empty channel list gives a mode with a count of 0 and no channels.
Tarnwick::XmlElement XMLGenerator::makeFixtureDocument(const std::vector<CHANNEL_TYPE>& channels) {
    auto root = makeLibraryFileElement();
    pugi::xml_node library = makeLibraryElement(root.node, fixtureTypeString(channels));
    makePropertiesElement(library);
    pugi::xml_node mode = makeModeElement(makeModesElement(library), channels.size());
    for (CHANNEL_TYPE type : channels) makeChannelElement(mode, type);
    return root;
}

pugi::xml_node XMLGenerator::makePropertiesElement(pugi::xml_node parent) {
    pugi::xml_node element = parent.append_child("FYXPROPERTIES");
    appendAttributes(element, propertyAttributes());
    return element;
}

pugi::xml_node XMLGenerator::makeLibraryElement(pugi::xml_node parent, const std::string& type) {
    pugi::xml_node element = parent.append_child("FYXLIBRARY");
    element.append_attribute("FYXNAME") = type.c_str();
    return element;
}

pugi::xml_node XMLGenerator::makeModesElement(pugi::xml_node parent) {
    pugi::xml_node element = parent.append_child("FYXMODES");
    // Fixed at 1 because makeFixtureDocument adds exactly one mode.
    element.append_attribute("FYXNBMODE") = "1";
    return element;
}

pugi::xml_node XMLGenerator::makeModeElement(pugi::xml_node parent, size_t channelCount) {
    pugi::xml_node element = parent.append_child("FYXMODE");
    element.append_attribute("FYXNBCHANNEL") = std::to_string(channelCount).c_str();
    return element;
}

pugi::xml_node XMLGenerator::makeChannelElement(pugi::xml_node parent, CHANNEL_TYPE type) {
    auto description = FYXChannel::make(type);
    pugi::xml_node channel = parent.append_child("FYXCHANNEL");
    appendAttributes(channel, description->channelAttributes());
    pugi::xml_node presets = channel.append_child("FYXPRESETS");
    presets.append_attribute("FYXNBPRESET") = description->numberOfPresets.c_str();
    // The preset count is kept as text and parsed only for this test. At most one preset element
    // is written, whatever the number.
    if (fyxNumber(description->numberOfPresets) > 0)
        appendAttributes(presets.append_child("FYXPRESET"), description->presetAttributes());
    return channel;
}

bool XMLGenerator::customFixtureFileExists(const std::string& type,
                                           const TessaroFileManager& manager) {
    std::error_code ec;
    // The link itself is examined, not its target, so a link to a missing file counts as existing.
    // With the error code passed in, a failed lookup gives false instead of throwing.
    return std::filesystem::exists(
        std::filesystem::symlink_status(manager.libraryFilePath(type), ec));
}

void XMLGenerator::writeCustomFixtureFile(const std::string& text, const std::string& type,
                                          Completion completion,
                                          std::shared_ptr<TessaroFileManager> manager) {
    // Captures by reference, so it may only be used during this call. The completion may be empty.
    auto refuse = [&](const std::string& message) {
        std::cout << "Error: store encodedFYXFile " << type << " failed" << std::endl;
        if (completion) completion(false, message);
    };
    // Tested before the type becomes part of a path, so a refused name creates neither directory
    // nor file.
    if (!TessaroFileManager::isSafeName(type)) return refuse("unsafe fixture type name");
    manager->createDirectoryIfNeeded(manager->fyxLibraryPath);
    auto file = std::make_shared<Tarnwick::File>(manager->libraryFilePath(type));
    // The delegate owns its share of the manager and a copy of the completion, so its callbacks do
    // not depend on the caller's objects staying alive.
    auto delegate = std::make_shared<XMLGenerator>(manager, completion);
    try {
        Tarnwick::Cryptographer::encode(text, file, delegate, Tarnwick::TovFile::lock(), 0);
    } catch (const Tarnwick::SdkException& error) {
        // An exception from starting the encoding is turned into a failed completion and does not
        // reach the caller.
        refuse(error.message());
    }
}

XMLGenerator::XMLGenerator(std::shared_ptr<TessaroFileManager> manager, Completion completion)
    : m_manager(std::move(manager)), m_completion(std::move(completion)) {}

// Empty because this delegate is only handed to encode.
void XMLGenerator::onDecodeResult(const std::string&, int64_t) {}

void XMLGenerator::onEncodeResult(const Tarnwick::FilePtr& file, int64_t) {
    std::string name = file->getName();
    // Cuts the name at its first dot to get the library name; a name without a dot is used whole.
    name = name.substr(0, name.find('.'));
    // The load runs on the library's own queue, so the lock held here is not
    // waited for.
    bool asked = m_manager->loadLibraryFile(name);
    // Success means that the load was accepted, not that it has finished.
    if (m_completion) m_completion(asked, asked ? "" : "the library load was refused");
}

void XMLGenerator::onEncodeError(const Tarnwick::FilePtr& file,
                                 const Tarnwick::CryptographerException& error, int64_t) {
    // A file that was not written is not loaded: the caller learns why.
    std::cout << "Error: store encodedFYXFile " << file->getName() << " failed" << std::endl;
    // The specific reason is preferred; the general message stands in when the reason is empty.
    if (m_completion)
        m_completion(false, error.reason().empty() ? error.message() : error.reason());
}

}  // namespace Plendra
