/*
 * Collects the answers of one project's library file writes and reports the failures in a single
 * notice after the last answer. Answers may come from several threads, so the counter and the
 * failure list share one mutex.
 */
#include "Writers/LibraryFileWrites.h"

#include <iostream>

#include "Platform/DispatchQueue.h"
#include "Store/ProjectManager.h"

namespace Plendra {

LibraryFileWrites::LibraryFileWrites(ProjectManager& manager, std::string project, size_t count)
    : m_manager(manager), m_project(std::move(project)), m_waiting(count) {}

void LibraryFileWrites::answered(const std::string& type, bool ok, const std::string& message) {
    std::vector<std::string> failures;
    {
        std::lock_guard lock(m_mutex);
        if (!ok)
            m_failures.push_back("The fixture type " + type + " could not be stored: " + message);
        // The zero test keeps the unsigned counter from wrapping when the count was 0 or an extra
        // answer comes.
        if (m_waiting == 0 || --m_waiting > 0 || m_failures.empty()) return;
        failures = m_failures;
    }
    const std::string text = notice(m_project, failures);
    std::cout << text << std::endl;
    // The task captures the manager, not this object, which may be gone when the main queue runs
    // it.
    ProjectManager* manager = &m_manager;
    Platform::DispatchQueue::main()->async([manager, text] {
        if (SaveFailures* failures = manager->saveFailures()) failures->fileNotStored(text);
    });
}

std::string LibraryFileWrites::notice(const std::string& project,
                                      const std::vector<std::string>& lines) {
    std::string text = "The project \"" + project +
                       "\" is kept, but a fixture library file it uses was not written:";
    for (const auto& line : lines) text += "\n" + line;
    return text;
}

}  // namespace Plendra
