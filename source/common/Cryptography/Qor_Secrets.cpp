/*
 * Looks up named hexadecimal values in a per-user text file of name = hex lines. Each lookup finds
 * the path from the environment, opens and checks the file, reads it whole and scans every line,
 * so an edited file counts from the next lookup on. Failures go through setError, which also
 * remembers them per thread, so that isLastErrorFromSecrets can later tell whether the last error
 * still is one of these.
 */
#include "Qor_Secrets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "Runtime/Qor_Object.h"

namespace {
const char* const kPath = "source/common/Cryptography/Qor_Secrets";
// A few hundred names at most: anything larger is not a secrets file.
const off_t kMaximumFileSize = 1 << 20;

// What the last failure of this thread left as its last error.
struct LastFailure {
    // Qor_Error_NotSet means that no lookup has failed on this thread yet.
    Qor_ErrorCode code = Qor_Error_NotSet;
    std::string description;
};
thread_local LastFailure tLastFailure;

void fail(Qor_ErrorCode code, const std::string& message) { Qor_Secrets::setError(code, message); }

std::string trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex digits, optionally grouped by blanks or colons; an even count.
bool parseHex(const std::string& text, std::vector<unsigned char>& bytes) {
    bytes.clear();
    // Holds the first digit of a pair, or -1 between pairs. Separators are skipped even inside a
    // pair, so "0a:1F" and "0 a1 f" both give 0a 1f.
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == ':') continue;
        int digit = hexDigit(c);
        if (digit < 0) return false;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<unsigned char>(high << 4 | digit));
            high = -1;
        }
    }
    // A digit left over, as in "abc", or no digits at all makes the value invalid; bytes may then
    // hold a part, which the caller clears.
    return high < 0 && !bytes.empty();
}

// The checks run on the opened descriptor, so the file read is the file checked.
bool readChecked(const std::string& path, std::string& text) {
    text.clear();
    // O_NONBLOCK keeps the open from hanging on a FIFO, which the regular-file check below then
    // refuses.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // A missing file gets its own error code, apart from one that exists but cannot be opened.
        if (errno == ENOENT || errno == ENOTDIR)
            fail(Qor_Error_FileDoesNotExist, "No secrets file at " + path);
        else
            fail(Qor_Error_System_PermissionDenied, "Secrets file " + path + " cannot be opened");
        return false;
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        fail(Qor_Error_InvalidArgument, "Secrets file " + path + " is not a regular file");
        return false;
    }
    // Any one of the bits is enough: mode 0640 is refused, 0600 passes.
    if (status.st_mode & (S_IRGRP | S_IROTH)) {
        fail(Qor_Error_System_PermissionDenied,
             "Secrets file " + path + " is readable by other users; refused (chmod 600 it)");
        return false;
    }
    // Whoever may write the file chooses the keys the links agree on.
    if (status.st_mode & (S_IWGRP | S_IWOTH)) {
        fail(Qor_Error_System_PermissionDenied,
             "Secrets file " + path + " is writable by other users; refused (chmod 600 it)");
        return false;
    }
    // Compares with the effective user, so a file owned by root is refused too unless the process
    // runs as root.
    if (status.st_uid != ::geteuid()) {
        fail(Qor_Error_System_PermissionDenied,
             "Secrets file " + path + " belongs to another user; refused");
        return false;
    }
    if (status.st_size > kMaximumFileSize) {
        fail(Qor_Error_InvalidArgument, "Secrets file " + path + " is too large");
        return false;
    }
    text.resize(size_t(status.st_size));
    size_t done = 0;
    // read may deliver less than asked, so it is repeated from where it stopped; an interrupted
    // call is simply tried again.
    while (done < text.size()) {
        const ssize_t count = ::read(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        done += size_t(count);
    }
    // Drops the unread tail if the file became shorter after fstat.
    text.resize(done);
    return true;
}
}  // namespace

std::string Qor_Secrets::getFilePath() {
    // The first variable that is set and not empty decides, even if no file exists at its path;
    // there is no fallback to the next one. An empty result means that none was usable.
    const char* explicitPath = std::getenv("QOR_SECRETS_FILE");
    if (explicitPath && *explicitPath) return explicitPath;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::string(config) + "/Qorvane/secrets.conf";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/Qorvane/secrets.conf";
    return std::string();
}

bool Qor_Secrets::get(const std::string& name, std::vector<unsigned char>& bytes) {
    bytes.clear();
    std::string path = getFilePath();
    if (path.empty()) {
        fail(Qor_Error_FileDoesNotExist, "No secrets file: set QOR_SECRETS_FILE or HOME");
        return false;
    }
    std::string contents;
    if (!readChecked(path, contents)) return false;
    std::istringstream file(contents);

    bool found = false;
    std::string line;
    // The scan goes on after a match, to find duplicates. A malformed line therefore fails the
    // lookup of any name, wherever it stands.
    for (unsigned lineNumber = 1; std::getline(file, line); ++lineNumber) {
        std::string text = trim(line);
        if (text.empty() || text[0] == '#') continue;
        size_t equal = text.find('=');
        std::string where = path + ":" + std::to_string(lineNumber);
        if (equal == std::string::npos || trim(text.substr(0, equal)).empty()) {
            fail(Qor_Error_InvalidArgument,
                 "Malformed secrets line " + where + " (expected name = hex)");
            bytes.clear();
            return false;
        }
        // Values of other names are not parsed, so bad hex there does not disturb this lookup.
        if (trim(text.substr(0, equal)) != name) continue;
        // With two entries neither is preferred: the first value is cleared and the lookup fails.
        if (found) {
            fail(Qor_Error_InvalidArgument, "Secret " + name + " is given twice in " + path);
            bytes.clear();
            return false;
        }
        if (!parseHex(trim(text.substr(equal + 1)), bytes)) {
            fail(Qor_Error_InvalidArgument,
                 "Secret " + name + " at " + where + " is not hexadecimal bytes");
            bytes.clear();
            return false;
        }
        found = true;
    }
    if (!found) fail(Qor_Error_FileDoesNotExist, "Secret " + name + " is not in " + path);
    return found;
}

bool Qor_Secrets::get(const std::string& name, void* out, size_t length) {
    std::vector<unsigned char> bytes;
    if (!get(name, bytes)) return false;
    // A shorter or longer value is refused, never padded or cut; out is written only on success.
    if (bytes.size() != length) {
        fail(Qor_Error_InvalidArgument, "Secret " + name + " must have " + std::to_string(length) +
                                            " bytes, the file gives " +
                                            std::to_string(bytes.size()));
        std::fill(bytes.begin(), bytes.end(), 0);
        return false;
    }
    std::memcpy(out, bytes.data(), length);
    std::fill(bytes.begin(), bytes.end(), 0);
    return true;
}

void Qor_Secrets::setError(Qor_ErrorCode code, const std::string& message) {
    Qor_Object::setErrorD(code, message, false, kPath, 0);
    // Read back instead of taken from the arguments, so that the later comparison is with exactly
    // what Qor_Object reports.
    tLastFailure.code = Qor_Object::getLastError();
    tLastFailure.description = Qor_Object::getLastErrorDescription();
}

bool Qor_Secrets::isLastErrorFromSecrets() {
    // Compares code and text, so any different error recorded since then makes this false.
    return tLastFailure.code != Qor_Error_NotSet &&
           Qor_Object::getLastError() == tLastFailure.code &&
           Qor_Object::getLastErrorDescription() == tLastFailure.description;
}
