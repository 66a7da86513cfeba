/*
 * Holds one path as text and does the disk work on it: reading, replacing, appending, listing,
 * renaming and deleting. File contents are read through readAll(), which takes regular files only,
 * and new contents are written through Platform::AtomicFile, while appendContent() extends the
 * file in place. Failure is mostly a false or empty result, but readContentWithEncoding() returns
 * an error text and writeContentFromURL() throws. No descriptor stays open between calls, so each
 * call meets the disk as it is at that moment.
 */
#include "Tarnwick/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Diagnostics.h"
#include "Platform/AtomicFile.h"
#include "Platform/Folders.h"
#include "Tarnwick/SdkException.h"
#include "Tarnwick/TarnwickSettings.h"
#include "UrlReader.h"

namespace Tarnwick {
namespace fs = std::filesystem;

namespace {

// Empty pieces are kept: "/a/b" gives "", "a" and "b", and an empty path gives one empty piece.
// The result therefore has at least one entry, which parentOf() relies on when it pops the last.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// `path` split at "/" without its last piece, joined again.
std::string parentOf(const std::string& path) {
    auto parts = split(path);
    parts.pop_back();
    std::string joined;
    // The empty first piece of an absolute path brings the leading slash back: "/a/b/c" leaves "",
    // "a" and "b", joined as "/a/b".
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) joined += '/';
        joined += parts[i];
    }
    return joined;
}

bool statPath(const std::string& path, struct stat& st) {
    // stat follows links, so a link whose target is gone counts as absent.
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Regular files only, checked on the opened descriptor: opening a FIFO for reading waits for a
// writer, so a pipe or device where a file was chosen would hold the reading queue for good.
bool readAll(const std::string& path, Bytes& out) {
    out.clear();
    if (path.empty()) return false;
    // O_NONBLOCK lets the open of a FIFO return without a writer, so that the type test below is
    // reached at all.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero here means the file became shorter after fstat. The sizes then differ and the read
        // fails, with a partly filled buffer left in out, which is why readByteContent() clears
        // it.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done == out.size();
}

// Gives the six-bit value of a base64 symbol, or -1 for anything else. The "=" sign is also -1 and
// is handled by the decoder itself.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Characters left as they are in a URL query; everything else is %XX.
bool queryAllowed(unsigned char c) {
    return std::isalnum(c) || std::strchr("!$&'()*+,-./:;=?@_~", c) != nullptr;
}

}  // namespace

File::File(const std::string& pathName) {
    if (pathName.size() >= 7 && pathName.compare(0, 7, "file://") == 0) {
        m_path = pathName.substr(6);
    } else {
        m_path = pathName;
    }
}

std::string File::getDocumentsDirectory() { return Platform::Folders::documents(); }

std::string File::getDocumentsDirectoryURL() { return "file://" + getDocumentsDirectory(); }

std::shared_ptr<File> File::getDefaultFolder() {
    return std::make_shared<File>(getDocumentsDirectory());
}

std::string File::normalizePath(const std::string& path) {
    if (path.empty()) return path;
    // Works on the text alone: links are not resolved, and ".." cancels the piece before it even
    // if that is a link.
    std::string folded = fs::path(path).lexically_normal().string();
    // Remaining runs of slashes shrink to one and trailing ones go, but a lone "/" stays.
    // "/a//b/../c/" ends as "/a/c".
    std::string collapsed;
    for (char c : folded) {
        if (c == '/' && !collapsed.empty() && collapsed.back() == '/') continue;
        collapsed += c;
    }
    while (collapsed.size() > 1 && collapsed.back() == '/') collapsed.pop_back();
    return collapsed;
}

std::string File::getNormalizedPath() const { return normalizePath(m_path); }

bool File::createNewFile() {
    File parent(parentOf(m_path));
    // A bare name has an empty parent, for which createDirectory() does nothing; the file is then
    // opened relative to the working directory.
    if (!parent.exist()) parent.createDirectory();
    // This mode truncates, so a file already there is emptied, not refused.
    FILE* f = std::fopen(m_path.c_str(), "wb");
    if (!f) return false;
    return std::fclose(f) == 0;
}

bool File::createDirectory() {
    if (m_path.empty()) return false;
    std::error_code error;
    fs::create_directories(m_path, error);
    // A directory that already exists is a success.
    return !error && isDirectory();
}

std::string File::getName() const {
    auto parts = split(m_path);
    // Searched from the end for a piece with text, so "/a/b/" gives "b"; a path of slashes alone
    // gives an empty name.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!it->empty()) return *it;
    }
    return {};
}

bool File::isFile() const {
    struct stat st {};
    // Anything that exists and is no directory counts, so this may be true for a pipe that
    // readAll() refuses.
    return statPath(m_path, st) && !S_ISDIR(st.st_mode);
}

bool File::isDirectory() const {
    struct stat st {};
    return statPath(m_path, st) && S_ISDIR(st.st_mode);
}

std::vector<std::shared_ptr<File>> File::listFiles() const {
    std::vector<std::shared_ptr<File>> files;
    // A folder that cannot be opened gives an empty list, the same as an empty folder.
    DIR* dir = m_path.empty() ? nullptr : ::opendir(m_path.c_str());
    if (!dir) return files;
    // The entries come in the order the system hands them out, unsorted; a caller that shows them
    // has to sort.
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || name == ".fyx2") continue;
        files.push_back(std::make_shared<File>(m_path + "/" + name));
    }
    ::closedir(dir);
    return files;
}

std::string File::readContent() const { return readContentWithEncoding(StringEncoding::utf8); }

bool File::delete_() {
    // A path that does not exist counts as deleted. For a directory, everything below it is
    // removed as well.
    if (!exist()) return true;
    std::error_code error;
    fs::remove_all(m_path, error);
    return !error;
}

bool File::readAllBytes(Bytes& bytes) const { return readAll(m_path, bytes); }

Bytes File::readByteContent() const {
    Bytes bytes;
    if (!readAll(m_path, bytes)) bytes.clear();
    return bytes;
}

std::string File::readContentWithEncoding(StringEncoding encoding) const {
    Bytes bytes;
    std::string text;
    if (!readAll(m_path, bytes) || !TextEncoding::decode(bytes, encoding, text)) {
        // Failure comes back as this text; a caller that has to tell it from real content can use
        // readAllBytes() and its result.
        return "Error read file";
    }
    return text;
}

bool File::writeDataContent(const Bytes& data) {
    return writeDataContent(data.data(), data.size());
}

bool File::writeDataContent(const void* data, std::size_t size, std::string* error) {
    std::string why;
    if (!Platform::AtomicFile::write(m_path, data, size, &why)) {
        printLine("error saving to file: " + why);
        // Written on failure only, so the caller's string keeps its earlier text after a success.
        if (error) *error = why;
        return false;
    }
    return true;
}

bool File::writeContent(const std::string& text) {
    std::string error;
    if (!Platform::AtomicFile::write(m_path, text.data(), text.size(), &error)) {
        printLine(error);
        return false;
    }
    return true;
}

bool File::writeContentWithEncoding(const std::string& text, StringEncoding encoding) {
    Bytes bytes;
    // Encoded before the disk is touched, so a text that the encoding cannot take leaves the old
    // file in place.
    if (!TextEncoding::encode(text, encoding, bytes)) return false;
    return Platform::AtomicFile::write(m_path, bytes.data(), bytes.size());
}

bool File::appendContent(const void* data, std::size_t size) {
    if (m_path.empty()) return false;
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat before {};
    // The old size is of use for regular files only; a pipe or device cannot be cut back to it.
    const bool sized = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    const char* bytes = static_cast<const char*>(data);
    std::size_t left = size;
    bool written = true;
    while (written && left > 0) {
        const ssize_t n = ::write(fd, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        // A write may take fewer bytes than it was given, so the pointer and the rest move by what
        // was taken and the loop goes on.
        if (written) {
            bytes += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // What a full disk took of the bytes is taken back: the file ends where it ended.
    if (!written && sized && ::ftruncate(fd, before.st_size) != 0)
        printLine(std::string("The file keeps a part of what was appended: ") +
                  std::strerror(errno));
    // Closing can report a late write error, so its result counts. An empty append returns false,
    // although it creates a missing file.
    const bool closed = ::close(fd) == 0;
    return size > 0 && written && closed;
}

// The second argument is ignored; the text is written in one go.
bool File::appendString(const std::string& text, std::size_t) {
    return appendContent(text.data(), text.size());
}

void File::writeContentFromURL(const std::string& url) {
    std::string encoded;
    // The percent sign is encoded too, so the address must come in unencoded: "a b" becomes
    // "a%20b", while "a%20b" would become "a%2520b".
    for (unsigned char c : url) {
        if (queryAllowed(c)) {
            encoded += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    if (encoded.empty()) return;
    Bytes bytes;
    if (!readUrl(encoded, TarnwickSettings::urlTimeoutSeconds(), TarnwickSettings::urlSizeLimit(),
                 bytes)) {
        // Thrown before anything is written, so the file keeps its content when the download
        // fails.
        throw FileException(FileException::sdk_EXCEPTION__FILE_MANAGEMENT__DATA_IS_NULL);
    }
    writeDataContent(bytes);
}

void File::writeContentFromString(const std::string& base64) {
    std::string symbols;
    for (char c : base64) {
        // Line breaks, blanks and other foreign characters are dropped before the length is
        // tested, so wrapped base64 is accepted.
        if (base64Value(c) >= 0 || c == '=') symbols += c;
    }
    if (symbols.size() % 4 != 0) return;
    size_t padding = 0;
    while (padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) return;
    // An "=" before the closing padding, as in "AB=C", refuses the text. These tests come before
    // the write, so malformed input leaves the file alone.
    if (symbols.find('=') < symbols.size() - padding) return;
    Bytes bytes;
    uint32_t accumulator = 0;
    int bits = 0;
    for (size_t i = 0; i < symbols.size() - padding; ++i) {
        // "TWFu" holds the values 19, 22, 5 and 46. After two symbols 12 bits are in, the upper 8
        // give 77 and 4 wait; the next two symbols give 97 and 110. Bits already used stay above
        // the rest and are cut off by the cast to a byte.
        accumulator = (accumulator << 6) | static_cast<uint32_t>(base64Value(symbols[i]));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(accumulator >> bits));
        }
    }
    writeDataContent(bytes);
}

bool File::exist() const {
    struct stat st {};
    return statPath(m_path, st);
}

bool File::rename(const std::string& newName) {
    std::string target = parentOf(m_path) + "/" + newName;
    // A move never replaces what is already there.
    struct stat st {};
    // lstat looks at the entry itself, so even a link without a target blocks the new name.
    if (::lstat(target.c_str(), &st) == 0) {
        printLine(std::string("Ooops! Something went wrong: ") + std::strerror(EEXIST));
        return false;
    }
    if (::rename(m_path.c_str(), target.c_str()) != 0) {
        printLine(std::string("Ooops! Something went wrong: ") + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace Tarnwick
