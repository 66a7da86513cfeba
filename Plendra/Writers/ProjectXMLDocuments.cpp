/*
 * Turns a project into XML text and XML text back into store entities, and judges a text's format
 * from its root element. Creating a project and checking a format both parse under the same size
 * limits, while the callback route hands the raw text to the reader. Each import gets its own
 * XMLUtils over the shared manager and files.
 */
#include "Writers/ProjectXMLDocuments.h"

#include <string_view>

#include "Store/ProjectManager.h"
#include "Store/TessaroFileManager.h"
#include "Writers/ProjectImport.h"
#include "Writers/ProjectXMLGenerator.h"
#include "Writers/XMLUtils.h"

namespace Plendra {

ProjectXMLDocuments::ProjectXMLDocuments(ProjectManager& manager,
                                         std::shared_ptr<TessaroFileManager> files)
    : m_manager(manager), m_files(std::move(files)), m_link(manager.attach(*this)) {}

std::optional<std::string> ProjectXMLDocuments::generateProjectXML(TessaroProject& project) {
    return ProjectXMLGenerator::generateProjectText(project, m_manager);
}

TessaroProject* ProjectXMLDocuments::createProjectFromXML(const std::string& xml,
                                                          const std::string& name, double date,
                                                          std::string* why) {
    // Stays empty when the parse fails for a reason other than a limit, which is how the two
    // refusals below are told apart.
    std::string over;
    auto document = Tarnwick::XMLParserExecutor::parse(xml, ProjectDocumentLimits::text(), &over);
    if (!document) {
        if (why) *why = over.empty() ? "its document cannot be read back" : projectTooLarge(over);
        return nullptr;
    }
    auto reader = std::make_shared<XMLUtils>(m_manager, m_files);
    auto* project = reader->createProject(document->document_element(), name, date, std::nullopt);
    // `why` is written only on failure, so a caller should judge success by the returned pointer.
    if (!project && why)
        *why = reader->refusal().empty() ? "its document cannot be read back" : reader->refusal();
    return project;
}

void ProjectXMLDocuments::parseProject(const std::string& xml, double date, const std::string& name,
                                       const std::string& uid, Parsed done) {
    // The reader keeps itself alive while it parses.
    std::make_shared<XMLUtils>(m_manager, m_files)->parseProject(xml, date, name, uid, done);
}

ProjectDocuments::Format ProjectXMLDocuments::formatOf(const std::string& xml) {
    auto document = Tarnwick::XMLParserExecutor::parse(xml, ProjectDocumentLimits::text());
    // Text that cannot be parsed or exceeds the limits gives the same default answer as a foreign
    // root element.
    if (!document) return {};
    const pugi::xml_node root = document->document_element();
    // The string_view compares characters; a bare == would compare pointers.
    if (std::string_view(root.name()) != "TOVFILE") return {};
    return {
        .read = std::string_view(root.attribute("VERSION").value()) == XMLUtils::kProjectVersion,
        .newer = XMLUtils::newerVersion(root)};
}

}  // namespace Plendra
