#include "Writers/XMLUtils.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <vector>

#include "Platform/DispatchQueue.h"
#include "Store/TessaroColorMix.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroLayer.h"
#include "Writers/LibraryFileWrites.h"
#include "Writers/ProjectImport.h"
#include "Writers/ProjectXMLGenerator.h"
#include "Writers/XMLGenerator.h"

namespace Plendra {
namespace {

double currentTime() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Presets live in no context. Each manager's are kept while its preset list
// holds them: a later read frees those since dropped from the list, so reads
// repeated over a run do not pile up.
struct OwnedPreset {
    std::unique_ptr<TessaroLayer> layer;
    std::vector<std::unique_ptr<TessaroColorMix>> mixes;
};

std::map<const ProjectManager*, std::vector<OwnedPreset>>& presetOwners() {
    static auto* owners = new std::map<const ProjectManager*, std::vector<OwnedPreset>>();
    return *owners;
}

std::vector<OwnedPreset>& ownedPresets(const ProjectManager& manager) {
    auto& owned = presetOwners()[&manager];
    const auto& listed = manager.tessaroPreProgrammedLayers;
    std::erase_if(owned, [&](const OwnedPreset& p) {
        return std::find(listed.begin(), listed.end(), p.layer.get()) == listed.end();
    });
    return owned;
}

}  // namespace

std::string XMLUtils::newerVersion(pugi::xml_node root) {
    const std::string_view version = root.attribute("VERSION").value();
    // Numbers joined by full stops, compared part by part: 2.0.1 and 2.10 are above 2, 2.0
    // and 02 are not. Any other text names no known format.
    auto parts = [](std::string_view text) -> std::optional<std::vector<unsigned long>> {
        std::vector<unsigned long> numbers;
        const char* at = text.data();
        const char* end = text.data() + text.size();
        while (true) {
            unsigned long part = 0;
            auto [next, error] = std::from_chars(at, end, part);
            if (error != std::errc() || next == at) return std::nullopt;
            numbers.push_back(part);
            if (next == end) break;
            if (*next != '.') return std::nullopt;
            at = next + 1;
        }
        while (numbers.size() > 1 && numbers.back() == 0) numbers.pop_back();
        return numbers;
    };
    const auto found = parts(version);
    return found && *found > *parts(kProjectVersion) ? std::string(version) : std::string();
}

size_t XMLUtils::retainedPresetCount(const ProjectManager& manager) {
    return ownedPresets(manager).size();
}

XMLUtils::XMLUtils(ProjectManager& manager, std::shared_ptr<TessaroFileManager> files)
    : dateProject(currentTime()), m_manager(manager), m_files(std::move(files)) {}

void XMLUtils::parseProject(const std::string& xml, double date, const std::string& name,
                            const std::string& uid, Handler completion) {
    successHandler = std::move(completion);
    fileName = name;
    dateProject = date;
    uidProject = uid;
    m_projectAsked = true;
    try {
        Tarnwick::XMLManager::parseFile(xml, shared_from_this(), 0, ProjectDocumentLimits::text());
    } catch (const std::exception&) {
        if (successHandler) successHandler(false, std::string(kErrorDuringParsing));
    }
}

void XMLUtils::parseEffectsFile(const Tarnwick::FilePtr& file) {
    // A file over the reader's bound is refused from its size, unread.
    const size_t bound = Tarnwick::XmlReadLimits{}.documentBytes;
    std::error_code unknown;
    if (file && std::filesystem::file_size(file->getPath(), unknown) > bound && !unknown) {
        std::cout << "The effects file is too large: more than " << bound << " bytes" << std::endl;
        return;
    }
    try {
        Tarnwick::XMLManager::parseFile(file->readContent(), shared_from_this(), 0);
    } catch (const std::exception&) {
        std::cout << "error effect parser" << std::endl;
    }
}

void XMLUtils::report(bool ok, const std::optional<std::string>& message) {
    if (!successHandler) return;
    auto self = shared_from_this();
    Platform::DispatchQueue::main()->async([self, ok, message] {
        // Like the import, its handling stores its own rows only.
        auto rows = self->m_manager.ownRows();
        self->successHandler(ok, message);
    });
}

void XMLUtils::onParseIsFinish(const Tarnwick::XmlDocument& document,
                               const Tarnwick::XmlElement& element, int64_t) {
    std::string_view root = element.node.name();
    // A preset file where a project was asked (a cloud file of another kind) would add to the
    // presets and leave the caller waiting for good.
    if ((root != "ORBTLEFFECTS" || m_projectAsked) && root != "TOVFILE") {
        // The caller is told rather than left waiting.
        report(false, std::string(kErrorDuringParsing));
        return;
    }
    auto self = shared_from_this();
    pugi::xml_node node = element.node;
    // The store and the preset list belong to the main thread.
    if (root == "ORBTLEFFECTS") {
        Platform::DispatchQueue::main()->async([self, document, node] { self->readPresets(node); });
        return;
    }
    // A project is read into values here, off the main thread, which only builds it.
    pugi::xml_attribute version = node.attribute("VERSION");
    if (!version || std::string_view(version.value()) != kProjectVersion) {
        report(false, std::string(kUnknownVersion) + " : " + (version ? version.value() : "nil"));
        return;
    }
    auto imported = readProjectDocument(node, &m_refusal);
    if (!imported) {
        report(false, m_refusal.empty() ? std::string(kErrorDuringParsing) : m_refusal);
        return;
    }
    auto values = std::make_shared<ImportedProject>(std::move(*imported));
    Platform::DispatchQueue::main()->async([self, values] { self->importProject(*values); });
}

void XMLUtils::onParseIsFinishWithError(const Tarnwick::XMLManagerException& error, int64_t) {
    std::cout << "**" << error.message() << std::endl;
    if (error == Tarnwick::XMLManagerException::sdk_EXCEPTION__PARSING_XML_EXCEPTION_TOO_LARGE)
        report(false, projectTooLarge(error.reason()));
    else
        report(false, std::string(kErrorDuringParsing));
}

void XMLUtils::importProject(const ImportedProject& imported) {
    // A project read in from elsewhere stores its own rows, not an edit a screen still holds.
    auto rows = m_manager.ownRows();
    auto* project = storeProject(imported, fileName, dateProject, uidProject);
    if (!project) {
        report(false, std::string(kErrorDuringParsing));
        return;
    }
    // Only now, with the new project whole, does the old one go.
    auto& projects = m_manager.tessaroProjects;
    for (auto it = projects.begin(); it != projects.end(); ++it) {
        TessaroProject* old = *it;
        if (old == project || !old->orbuid() || *old->orbuid() != uidProject) continue;
        for (auto* area : old->areas())
            for (auto* fixture : area->fixtures()) m_manager.context().deleteObject(fixture);
        m_manager.context().deleteObject(old);
        projects.erase(it);
        break;
    }
    project->setIsSynchronized(true);
    projects.push_back(project);
    if (!m_manager.saveContext()) {
        report(false, std::string(kErrorDuringParsing));
        return;
    }
    // Kept as imported, but what was left out is said.
    const std::string notice = omissionNotice(imported.omitted);
    report(true, notice.empty() ? std::nullopt : std::optional(notice));
}

TessaroProject* XMLUtils::createProject(pugi::xml_node root, const std::string& name, double date,
                                        const std::optional<std::string>& uid) {
    auto imported = readProjectDocument(root, &m_refusal);
    if (!imported) return nullptr;
    return storeProject(*imported, name, date, uid);
}

TessaroProject* XMLUtils::storeProject(const ImportedProject& imported, const std::string& name,
                                       double date, const std::optional<std::string>& uid) {
    auto* project =
        buildProject(imported, m_manager, name, date, uid && !uid->empty() ? uid : std::nullopt);
    // A downloaded library element is not stored as it came: the file is made
    // afresh from the channels it names, like one the app makes itself.
    std::vector<const std::pair<std::string, std::vector<CHANNEL_TYPE>>*> missing;
    for (const auto& library : imported.libraries)
        if (!XMLGenerator::customFixtureFileExists(library.first, *m_files))
            missing.push_back(&library);
    // The project stays whatever its files do; the ones that fail are told together.
    auto writes = std::make_shared<LibraryFileWrites>(m_manager, name, missing.size());
    for (const auto* library : missing) {
        const std::string type = library->first;
        XMLGenerator::writeCustomFixtureFile(
            xmlDocumentText(XMLGenerator::makeFixtureDocument(library->second)), type,
            [writes, type](bool ok, const std::string& message) {
                writes->answered(type, ok, message);
            },
            m_files);
    }
    return project;
}

void XMLUtils::readPresets(pugi::xml_node root) {
    auto& owned = ownedPresets(m_manager);
    auto& list = m_manager.tessaroPreProgrammedLayers;
    for (pugi::xml_node e = root.first_child(); e && list.size() < kMaxPresets;
         e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        auto values = readEffect(e, true);
        if (!values) continue;  // a preset without its timing is left out
        values->position = 0;
        OwnedPreset preset{std::make_unique<TessaroLayer>(), {}};
        applyLayer(*values, *preset.layer, [&preset] {
            return preset.mixes.emplace_back(std::make_unique<TessaroColorMix>()).get();
        });
        list.push_back(preset.layer.get());
        owned.push_back(std::move(preset));
    }
    ProjectManager* manager = &m_manager;
    // Posted, it may land while a screen holds an edit it can still cancel.
    Platform::DispatchQueue::main()->async([manager] {
        auto rows = manager->ownRows();
        manager->saveContext();
    });
}

}  // namespace Plendra
