#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Store/ProjectManager.h"
#include "Tarnwick/File.h"
#include "Tarnwick/XMLManager.h"

namespace Plendra {

class TessaroFileManager;
struct ImportedProject;

// Project documents into the store, and the app's effect presets into the
// manager's preset list. The fixture framework parses the text on its
// background queue, where a project is also read into plain values; building
// it in the store, and every call of the handler, happens on the main queue. A document is read
// whole before the store changes, so a refused one leaves the store and the project list as they
// were.
class XMLUtils : public Tarnwick::XMLParsingDelegate,
                 public std::enable_shared_from_this<XMLUtils> {
public:
    using Handler = std::function<void(bool ok, const std::optional<std::string>& message)>;
    static constexpr const char* kErrorDuringParsing = "Error during parsing";
    static constexpr const char* kUnknownVersion = "Unknow project XML version";
    // The project format this reader reads, and the writer writes.
    static constexpr const char* kProjectVersion = "2";

    XMLUtils(ProjectManager& manager, std::shared_ptr<TessaroFileManager> files);
    // The VERSION of a project root of a later format than this reader's; empty otherwise.
    static std::string newerVersion(pugi::xml_node root);

    std::string fileName;
    double dateProject;
    std::string uidProject;
    Handler successHandler;

    // The imported project replaces the local project of the same identifier
    // once it is built and saved.
    void parseProject(const std::string& xml, double date, const std::string& name,
                      const std::string& uid, Handler completion);
    // Presets are appended to the manager's preset list up to `kMaxPresets` in all.
    void parseEffectsFile(const Tarnwick::FilePtr& file);
    static constexpr size_t kMaxPresets = 1024;
    // The preset objects still kept for the manager: those its preset list holds.
    static size_t retainedPresetCount(const ProjectManager& manager);
    // Builds the project in the store's context without saving; none, with
    // nothing added, when the document has no usable form. Writes the custom
    // fixture file of each library that has none yet; those that cannot be
    // written are told to the manager's save failures, the project kept.
    TessaroProject* createProject(pugi::xml_node root, const std::string& name, double date,
                                  const std::optional<std::string>& uid);

    void onParseIsFinish(const Tarnwick::XmlDocument& document, const Tarnwick::XmlElement& element,
                         int64_t tag) override;
    void onParseIsFinishWithError(const Tarnwick::XMLManagerException& error, int64_t tag) override;

private:
    void importProject(const ImportedProject& imported);  // main thread
    void readPresets(pugi::xml_node root);                // main thread
    TessaroProject* storeProject(const ImportedProject& imported, const std::string& name,
                                 double date, const std::optional<std::string>& uid);
    void report(bool ok, const std::optional<std::string>& message);

    ProjectManager& m_manager;
    std::shared_ptr<TessaroFileManager> m_files;
    // Why the last document was refused, when it was too large.
    std::string m_refusal;
    // Asked for a project (parseProject): a preset file is then no answer.
    bool m_projectAsked = false;

public:
    // Why the last project was refused, when the reader knows.
    const std::string& refusal() const { return m_refusal; }
};

}  // namespace Plendra
