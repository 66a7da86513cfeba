#include "Tarnwick/FileObject.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Diagnostics.h"
#include "Platform/AtomicFile.h"
#include "Tarnwick/BMPUtility.h"
#include "Tarnwick/File.h"

namespace Tarnwick {
namespace {

// Empties an existing file so that new content starts from nothing; a file
// that cannot be removed is truncated instead.
void clearExisting(const std::string& path, bool announce) {
    File file(path);
    if (!file.exist()) return;
    if (announce) printLine("delete file");
    if (std::remove(path.c_str()) != 0) {
        printLine(std::string("Ooops! Something went wrong: ") + std::strerror(errno));
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            printLine("Unable to open file");
            return;
        }
        std::fclose(f);
    }
}

}  // namespace

bool FileObject::isExist() const { return File(path).exist(); }

std::string FileObject::readContent() const { return File(path).readContent(); }

Bytes FileObject::readRawContent() const { return File(path).readByteContent(); }

std::string FileObject::readContentWithEncoding(StringEncoding encoding) const {
    return File(path).readContentWithEncoding(encoding);
}

std::string FileObject::writeContent(const std::string& text) {
    return writeContentWithEncoding(text, StringEncoding::utf8);
}

std::string FileObject::writeContentWithEncoding(const std::string& text, StringEncoding encoding) {
    return File(path).writeContentWithEncoding(text, encoding) ? "Success" : "Error write file";
}

void FileObject::appendContent(const void* data, std::size_t size) {
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
    if (!f) {
        printLine("Unable to open file");
        return;
    }
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

bool FileObject::deleteFile() { return !path.empty() && std::remove(path.c_str()) == 0; }

void FileObject::newContent(const void* data, std::size_t size) {
    clearExisting(path, false);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        printLine("Unable to open file");
        return;
    }
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void FileObject::newContent(const Bytes& block, std::size_t) {
    clearExisting(path, true);
    FILE* probe = std::fopen(path.c_str(), "wb");
    if (!probe) {
        printLine("Unable to open file");
        return;
    }
    std::fclose(probe);
    std::string text;
    if (TextEncoding::decode(block, StringEncoding::utf8, text)) {
        if (!Platform::AtomicFile::write(path, text.data(), text.size())) {
            printLine("Error write file");
        }
    }
    printLine("success write file");
}

void FileObject::newContent(const std::string& pathFile, std::size_t size) {
    clearExisting(path, true);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    FILE* in = std::fopen(pathFile.c_str(), "rb");
    if (!in) {
        std::fclose(out);
        return;
    }
    std::vector<char> buffer(size > 0 ? size : 4096);  // a chunk of 0 copies in 4 KiB steps
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
        std::fwrite(buffer.data(), 1, n, out);
    }
    std::fclose(in);
    std::fclose(out);
}

Bytes FileObject::decodeBMP555File() const {
    Bytes raw = readRawContent();
    if (raw.empty()) return raw;
    return BMPUtility::rgb555ToRgb565(raw.data(), raw.size());
}

void FileObject::appendString(const std::string& text, std::size_t) {
    appendContent(text.data(), text.size());
}

std::string FileObject::getFileName() const { return File(path).getName(); }

}  // namespace Tarnwick
