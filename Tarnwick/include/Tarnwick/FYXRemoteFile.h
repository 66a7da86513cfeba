#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Tarnwick/File.h"

namespace Tarnwick {

class FYXRemoteBrand;

// One fixture-library file of the catalogue, under its brand.
class FYXRemoteFile {
public:
    FYXRemoteFile(std::string nameN, std::string dateD, std::string contactC,
                  std::string downloadLinkD, int64_t sizeFile,
                  const std::shared_ptr<FYXRemoteBrand>& brandB);

    const std::string& getName() const { return name; }
    const std::string& getDate() const { return date; }
    const std::string& getDownloadLink() const { return downloadLink; }
    const FilePtr& getLocalFile() const { return localFile; }
    void setLocalFile(FilePtr file) { localFile = std::move(file); }
    int64_t getSizeFile() const { return sizeFile; }
    nlohmann::json getJson() const;

private:
    std::string name;
    std::string date;
    std::string contact;
    std::string downloadLink;
    std::weak_ptr<FYXRemoteBrand> brand;  // the brand owns its files
    int64_t sizeFile;
    FilePtr localFile;
};

}  // namespace Tarnwick
