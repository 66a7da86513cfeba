#include "BrandListFile.h"

#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "Diagnostics.h"
#include "JsonFields.h"
#include "Tarnwick/File.h"

namespace Tarnwick {
namespace {

using Json = nlohmann::json;

// A list written before the home folder was moved or renamed names its copies under the old
// documents folder: the same path below the current folder, taken after a component of the
// folder's own name, is the copy when that file is there.
std::string movedLocalFile(const std::string& local, const std::string& documents) {
    // A path from the file: no longer than any the system can name, so the walk below (a try
    // a component, each joined afresh) stays bounded.
    if (local.size() > PATH_MAX) return {};
    const std::filesystem::path folder(File::normalizePath(documents));
    const std::filesystem::path stored(File::normalizePath(local));
    if (!stored.is_absolute() || folder.filename().empty()) return {};
    std::vector<std::filesystem::path> parts(stored.begin(), stored.end());
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] != folder.filename()) continue;
        std::filesystem::path candidate = folder;
        for (size_t j = i + 1; j < parts.size(); ++j) candidate /= parts[j];
        std::error_code ec;
        if (isInsideFolder(candidate.string(), folder.string()) &&
            std::filesystem::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return {};
}

std::shared_ptr<FYXRemoteBrand> brandOf(const Json& entry, const std::string& documents) {
    auto brand = std::make_shared<FYXRemoteBrand>(jsonText(entry, "name", "No name"));
    if (brand->getName().find("USER") != std::string::npos) brand->setUserBrand(true);
    auto files = entry.find("files");
    if (files == entry.end() || !files->is_array()) return brand;
    for (const auto& record : *files) {
        if (!record.is_object()) continue;
        for (const auto& [key, value] : record.items()) {
            if (!value.is_object()) continue;
            auto remote = std::make_shared<FYXRemoteFile>(
                jsonText(value, "name", "no name"), jsonText(value, "date", "no date"),
                jsonText(value, "contact", "no contact"),
                jsonText(value, "downloadLink", "no downloadLink"), jsonInteger(value, "sizeFile"),
                brand);
            // A local copy must lie in the documents folder; anything else in
            // the file is not followed.
            std::string local = jsonText(value, "localFile", "");
            if (!local.empty()) {
                if (isInsideFolder(local, documents)) {
                    remote->setLocalFile(std::make_shared<File>(local));
                } else if (auto moved = movedLocalFile(local, documents); !moved.empty()) {
                    remote->setLocalFile(std::make_shared<File>(moved));
                } else {
                    printLine("Ignored local file outside the documents folder");
                }
            }
            brand->addFile(remote);
        }
    }
    return brand;
}

}  // namespace

BrandList readBrandList(const Bytes& bytes, const std::string& documents) {
    BrandList result;
    Json root = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (root.is_discarded()) return result;
    result.outcome = BrandList::notAList;
    auto list = root.is_object() ? root.find("listBrand") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array()) return result;
    result.outcome = BrandList::read;
    result.replacesRegistry = !list->empty();
    for (const auto& entry : *list) {
        if (entry.is_object()) result.brands.push_back(brandOf(entry, documents));
    }
    return result;
}

std::string writeBrandList(const std::vector<std::shared_ptr<FYXRemoteBrand>>& brands) {
    Json list = Json::array();
    for (const auto& brand : brands) list.push_back(brand->getJson());
    try {
        return Json{{"listBrand", list}}.dump();
    } catch (const Json::exception&) {
        return {};  // not valid UTF-8 somewhere
    }
}

}  // namespace Tarnwick
