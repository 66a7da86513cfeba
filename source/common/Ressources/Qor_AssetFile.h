#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_WString.h"

// A read-only data file named by full path (fonts, module firmware, containers).
// The owner closes it before destroying it.
class Qor_AssetFile : public virtual Qor_Object {
public:
    enum SeekMode : int { FromStart = 0, FromCurrent = 1, FromEnd = 2 };

    Qor_AssetFile();
    explicit Qor_AssetFile(const std::string& fileName);
    explicit Qor_AssetFile(const Qor_WString& fileName);
    ~Qor_AssetFile() override;

    void setFileName(const Qor_WString& fileName);
    void setFileName(const std::string& fileName);
    Qor_WString getFileName() const { return _fileName; }

    bool open();
    void close();
    bool isOpen() const { return _file != nullptr; }
    bool seek(uint64_t offset, SeekMode mode);
    uint64_t tell() const;
    // Reads up to count bytes; a short read raises 23 at the end of the file,
    // otherwise the system error. Returns the bytes read either way.
    uint64_t read(void* buffer, uint64_t count);
    bool readAll(std::vector<unsigned char>& bytes);
    uint64_t getSize() const;

    static void setDefaultAssetDirectory(const Qor_WString& folder);
    static Qor_WString getDefaultAssetDirectory();

private:
    FILE* _file = nullptr;
    Qor_WString _fileName;
};
