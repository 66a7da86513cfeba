#pragma once

#include <memory>

#include "Ground/ListenerSlot.h"
#include "Store/ProjectDocuments.h"

namespace Plendra {

class ProjectManager;
class TessaroFileManager;

// Project duplication through the store: the writer's document goes to the reader
// in memory; cloud files are read on the reader's queue; custom fixture files go to
// the files manager's folder. The store's documents while it exists.
class ProjectXMLDocuments : public ProjectDocuments {
public:
    ProjectXMLDocuments(ProjectManager& manager, std::shared_ptr<TessaroFileManager> files);

    std::optional<std::string> generateProjectXML(TessaroProject& project) override;
    TessaroProject* createProjectFromXML(const std::string& xml, const std::string& name,
                                         double date, std::string* why) override;
    void parseProject(const std::string& xml, double date, const std::string& name,
                      const std::string& uid, Parsed done) override;
    Format formatOf(const std::string& xml) override;

private:
    ProjectManager& m_manager;
    std::shared_ptr<TessaroFileManager> m_files;
    ListenerSlot<ProjectDocuments>::Registration m_link;
};

}  // namespace Plendra
