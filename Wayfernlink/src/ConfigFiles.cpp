#include "ConfigFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/AtomicFile.h"
#include "Wayfernlink/Answers.h"
#include "Wayfernlink/Endpoints.h"

namespace Wayfernlink {
namespace {

bool makeFolder(const std::string& folder) {
    if (folder.empty()) return false;
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    auto slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolder(folder.substr(0, slash)))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

// No folder, no file: a name alone would be looked for in the working folder.
std::string ConfigFiles::path(const std::string& name) {
    const std::string folder = configFolder();
    return folder.empty() ? folder : folder + "/" + name;
}

ConfigFiles::Read ConfigFiles::read(const std::string& name, nlohmann::json* value,
                                    bool privateFile, bool objectOnly) {
    std::string file = path(name);
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // Another user's file, or a link (never followed), is whole for all that is known.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == ELOOP)) return Read::Refused;
    if (fd < 0) return errno == ENOENT ? Read::Missing : Read::Unreadable;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Read::Unreadable;
    }
    if (privateFile && ((info.st_mode & 077) != 0 || info.st_uid != ::geteuid())) {
        ::close(fd);
        return Read::Refused;
    }
    if (static_cast<std::size_t>(info.st_size) > kMaxAnswerBytes) {
        ::close(fd);
        return Read::Unreadable;
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return Read::Unreadable;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(done);
    auto json = parseAnswer(text);
    if (!json || (objectOnly && !json->is_object())) return Read::Malformed;
    *value = std::move(*json);
    return Read::Ok;
}

bool ConfigFiles::write(const std::string& name, const nlohmann::json& value, unsigned mode) {
    if (!makeFolder(configFolder())) return false;
    std::string text = value.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    return Platform::AtomicFile::write(path(name), text.data(), text.size(), mode);
}

std::recursive_mutex& ConfigFiles::changes() {
    // Never freed: a worker may still write while the exit destroys the statics.
    static auto* mutex = new std::recursive_mutex();
    return *mutex;
}

}  // namespace Wayfernlink
