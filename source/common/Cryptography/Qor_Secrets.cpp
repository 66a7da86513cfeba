#include "Qor_Secrets.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Qor_Object.h"

namespace {
const char* const kPath = "source/common/Cryptography/Qor_Secrets";

void fail(Qor_ErrorCode code, const std::string& message) {
    Qor_Object::setErrorD(code, message, false, kPath, 0);
}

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
    return high < 0 && !bytes.empty();
}

bool openChecked(const std::string& path, std::ifstream& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
        fail(Qor_Error_FileDoesNotExist, "No secrets file at " + path);
        return false;
    }
    if (!fs::is_regular_file(status)) {
        fail(Qor_Error_InvalidArgument, "Secrets file " + path + " is not a regular file");
        return false;
    }
    if ((status.permissions() & (fs::perms::group_read | fs::perms::others_read)) !=
        fs::perms::none) {
        fail(Qor_Error_System_PermissionDenied,
             "Secrets file " + path + " is readable by other users; refused (chmod 600 it)");
        return false;
    }
    file.open(path);
    if (!file) {
        fail(Qor_Error_System_PermissionDenied, "Secrets file " + path + " cannot be opened");
        return false;
    }
    return true;
}
}  // namespace

std::string Qor_Secrets::getFilePath() {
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
    std::ifstream file;
    if (!openChecked(path, file)) return false;

    bool found = false;
    std::string line;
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
        if (trim(text.substr(0, equal)) != name) continue;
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
