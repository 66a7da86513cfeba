#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_Object.h"

class Qor_AssetFile;

// The store of signed resource containers in the resources folder. A container
// is checked (version 1, HMAC-SHA256 tag over bytes 40 to the end) once when it
// is first opened, then kept open. Operations are serialised by the store.
class Qor_Ressources : public virtual Qor_Object {
public:
    static constexpr uint64_t kHeaderSize = 40;
    static constexpr uint64_t kRecordSize = 144;
    static constexpr uint64_t kNameSize = 128;

    static Qor_Ressources* getInstance();

    // The folder, ending with a path separator: paths are plain concatenations.
    void setRessourcePath(const std::string& path);
    std::string getRessourcePath() const;
    // The signing key is a setting: empty until the application sets it, or
    // taken from the hexadecimal environment value QOR_RESOURCE_KEY.
    void setRessourceKey(const std::vector<unsigned char>& key);

    bool readArrayRessource(std::vector<unsigned char>& bytes, const std::string& fileName,
                            const std::string& itemName);
    std::string readStringRessource(const std::string& fileName, const std::string& itemName);
    Qor_AssetFile* getRessourceFile(const std::string& fileName);
    bool extractRessourceFromFile(std::vector<unsigned char>& bytes, Qor_AssetFile* file,
                                  const std::string& itemName);
    bool checkRessourceFile(Qor_AssetFile* file);

    ~Qor_Ressources() override;

private:
    Qor_Ressources();

    mutable Qor_Mutex _mutex;
    std::map<std::string, Qor_AssetFile*> _files;
    std::string _path;
    std::vector<unsigned char> _key;
};
