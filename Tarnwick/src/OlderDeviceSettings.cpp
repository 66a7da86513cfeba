#include "Tarnwick/OlderDeviceSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <sstream>
#include <utility>

namespace Tarnwick {
namespace {

struct Store {
    std::mutex mutex;
    std::string interfaceName;
    std::optional<std::string> loginKeyPrefix;
    OlderDeviceSettings::LocalizedText localizedText;
};

Store& store() {
    static Store instance;
    return instance;
}

std::string secretsPath() {
    if (const char* file = std::getenv("QOR_SECRETS_FILE"); file && *file) return file;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/Qorvane/secrets.conf";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/Qorvane/secrets.conf";
    return {};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A few hundred names at most: anything larger is not a secrets file.
constexpr off_t maxSecretsFileSize = 1 << 20;

// The file's bytes, checked on the opened descriptor (so the file read is the file checked):
// a regular file of this user that no one else may read or write, of a sane size.
std::optional<std::string> readTrustedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) != 0 ||
        info.st_uid != ::geteuid() || info.st_size > maxSecretsFileSize)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::read(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        done += static_cast<std::size_t>(count);
    }
    text.resize(done);
    return text;
}

// `name = hex` lines of the secrets file; an untrusted file gives nothing.
std::string readSecret(const std::string& wanted) {
    const std::string path = secretsPath();
    if (path.empty()) return {};
    const auto contents = readTrustedFile(path);
    if (!contents) return {};
    std::istringstream in(*contents);
    std::string line;
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        auto trim = [](std::string text) {
            const auto first = text.find_first_not_of(" \t\r");
            const auto last = text.find_last_not_of(" \t\r");
            return first == std::string::npos ? std::string()
                                              : text.substr(first, last - first + 1);
        };
        if (trim(line.substr(0, equals)) != wanted) continue;
        const std::string hex = trim(line.substr(equals + 1));
        if (hex.size() % 2 != 0) return {};
        std::string value;
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int high = hexDigit(hex[i]);
            const int low = hexDigit(hex[i + 1]);
            if (high < 0 || low < 0) return {};
            value.push_back(static_cast<char>(high * 16 + low));
        }
        return value;
    }
    return {};
}

}  // namespace

std::string OlderDeviceSettings::interfaceName() {
    std::lock_guard lock(store().mutex);
    return store().interfaceName;
}

void OlderDeviceSettings::setInterfaceName(const std::string& name) {
    std::lock_guard lock(store().mutex);
    store().interfaceName = name;
}

std::string OlderDeviceSettings::loginKeyPrefix() {
    std::lock_guard lock(store().mutex);
    if (!store().loginKeyPrefix) store().loginKeyPrefix = readSecret("drune3_login_key_prefix");
    return *store().loginKeyPrefix;
}

void OlderDeviceSettings::setLoginKeyPrefix(const std::string& prefix) {
    std::lock_guard lock(store().mutex);
    store().loginKeyPrefix = prefix;
}

std::string OlderDeviceSettings::localizedText(const std::string& key) {
    LocalizedText lookup;
    {
        std::lock_guard lock(store().mutex);
        lookup = store().localizedText;
    }
    std::string text = lookup ? lookup(key) : std::string();
    return text.empty() ? key : text;
}

void OlderDeviceSettings::setLocalizedText(LocalizedText lookup) {
    std::lock_guard lock(store().mutex);
    store().localizedText = std::move(lookup);
}

void OlderDeviceSettings::reset() {
    std::lock_guard lock(store().mutex);
    store().interfaceName.clear();
    store().loginKeyPrefix.reset();
    store().localizedText = nullptr;
}

}  // namespace Tarnwick
