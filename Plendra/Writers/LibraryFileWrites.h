#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Plendra {

class ProjectManager;

// The fixture library files one project's import writes. Their answers come on the encoder's
// threads; once the last has come, those that failed are told together on the main queue to
// whoever tells the user of failed saves, naming each type and the system's reason.
class LibraryFileWrites {
public:
    LibraryFileWrites(ProjectManager& manager, std::string project, size_t count);

    void answered(const std::string& type, bool ok, const std::string& message);
    // The text told, one line for each type that failed.
    static std::string notice(const std::string& project, const std::vector<std::string>& lines);

private:
    ProjectManager& m_manager;
    const std::string m_project;
    std::mutex m_mutex;
    size_t m_waiting;
    std::vector<std::string> m_failures;
};

}  // namespace Plendra
