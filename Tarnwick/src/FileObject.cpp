#include "Tarnwick/FileObject.h"

#include <cstdio>

#include "Diagnostics.h"
#include "Platform/AtomicFile.h"
#include "Tarnwick/BMPUtility.h"
#include "Tarnwick/File.h"

namespace Tarnwick {
namespace {

// Replaces the file whole or not at all: a failed write (a full disk) is printed and leaves the
// file as it was, with nothing beside it.
bool replaceWhole(const std::string& path, const void* data, std::size_t size) {
    std::string error;
    if (Platform::AtomicFile::write(path, data, size, &error)) return true;
    printLine("Error write file: " + error);
    return false;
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
    if (!File(path).appendContent(data, size) && size > 0) printLine("Error write file");
}

bool FileObject::deleteFile() { return !path.empty() && std::remove(path.c_str()) == 0; }

void FileObject::newContent(const void* data, std::size_t size) { replaceWhole(path, data, size); }

void FileObject::newContent(const Bytes& block, std::size_t) {
    std::string text;
    // A block that is not UTF-8 leaves the file empty, as it always did.
    if (!TextEncoding::decode(block, StringEncoding::utf8, text)) text.clear();
    if (replaceWhole(path, text.data(), text.size())) printLine("success write file");
}

// The source is read whole through File: a pipe chosen as the source is refused, not waited on
// until someone writes into it. The chunk size changes nothing of the copy.
void FileObject::newContent(const std::string& pathFile, std::size_t) {
    Bytes copy;
    if (!File(pathFile).readAllBytes(copy)) {
        printLine("Unable to open file " + pathFile);
        return;
    }
    replaceWhole(path, copy.data(), copy.size());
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
