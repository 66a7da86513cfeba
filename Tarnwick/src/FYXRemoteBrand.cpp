/*
 * Describes remote files and the brand that groups them by file name, and writes both as JSON. The
 * lists of names and of files are built from the same map, so they come in the same order as long
 * as no file is added in between.
 */
#include "Tarnwick/FYXRemoteBrand.h"

namespace Tarnwick {

FYXRemoteFile::FYXRemoteFile(std::string nameN, std::string dateD, std::string contactC,
                             std::string downloadLinkD, int64_t size,
                             const std::shared_ptr<FYXRemoteBrand>& brandB)
    : name(std::move(nameN)),
      date(std::move(dateD)),
      contact(std::move(contactC)),
      downloadLink(std::move(downloadLinkD)),
      brand(brandB),
      sizeFile(size) {}

nlohmann::json FYXRemoteFile::getJson() const {
    // The localFile key is present even without a local file, as an empty string. The brand is
    // left out: it writes its files itself, so including it would go round in a circle.
    return nlohmann::json{
        {"name", name},         {"date", date},
        {"contact", contact},   {"downloadLink", downloadLink},
        {"sizeFile", sizeFile}, {"localFile", localFile ? localFile->getPath() : std::string()}};
}

std::vector<std::string> FYXRemoteBrand::getFilesName() const {
    std::vector<std::string> names;
    for (const auto& entry : listFile) names.push_back(entry.first);
    return names;
}

std::vector<std::shared_ptr<FYXRemoteFile>> FYXRemoteBrand::getFiles() const {
    std::vector<std::shared_ptr<FYXRemoteFile>> files;
    for (const auto& entry : listFile) files.push_back(entry.second);
    return files;
}

void FYXRemoteBrand::addFile(const std::shared_ptr<FYXRemoteFile>& file) {
    // A null file is ignored. An entry already stored under the name stays, so the first of two
    // files with one name wins.
    if (file) listFile.emplace(file->getName(), file);
}

std::shared_ptr<FYXRemoteFile> FYXRemoteBrand::getRemoteFile(const std::string& fileName) const {
    auto it = listFile.find(fileName);
    return it == listFile.end() ? nullptr : it->second;
}

nlohmann::json FYXRemoteBrand::getJson() const {
    nlohmann::json files = nlohmann::json::array();
    for (const auto& [key, file] : listFile) {
        // The array holds one-key objects, the key being the file name, so a reader has to go
        // through the array to find a file.
        if (file) files.push_back(nlohmann::json{{key, file->getJson()}});
    }
    return nlohmann::json{{"name", name}, {"files", files}};
}

}  // namespace Tarnwick
