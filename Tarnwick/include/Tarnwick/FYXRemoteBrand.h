#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Tarnwick/FYXRemoteFile.h"

namespace Tarnwick {

// One brand of the fixture-library catalogue with its files by name.
class FYXRemoteBrand {
public:
    explicit FYXRemoteBrand(std::string name) : name(std::move(name)) {}

    const std::string& getName() const { return name; }
    bool getUserBrand() const { return isUserBrand; }
    void setUserBrand(bool value) { isUserBrand = value; }
    std::vector<std::string> getFilesName() const;  // ascending
    std::vector<std::shared_ptr<FYXRemoteFile>> getFiles() const;
    // Keeps the first file of a name.
    void addFile(const std::shared_ptr<FYXRemoteFile>& file);
    std::shared_ptr<FYXRemoteFile> getRemoteFile(const std::string& fileName) const;
    nlohmann::json getJson() const;

private:
    std::string name;
    std::map<std::string, std::shared_ptr<FYXRemoteFile>> listFile;
    bool isUserBrand = false;
};

}  // namespace Tarnwick
