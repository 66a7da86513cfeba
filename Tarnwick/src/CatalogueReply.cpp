#include "CatalogueReply.h"

#include <nlohmann/json.hpp>

#include "JsonFields.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/FYXRemoteBrand.h"

namespace Tarnwick {
namespace {

using Json = nlohmann::json;

void merge(const Json& entry) {
    if (!entry.is_object()) return;
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string() || type->get<std::string>() == "1") return;
    const std::string brandName = jsonText(entry, "brand", "");
    if (!FYXLibrary::getBrand(brandName)) {
        FYXLibrary::addBrand(std::make_shared<FYXRemoteBrand>(brandName), false);
    }
    if (auto brand = FYXLibrary::getBrand(brandName)) {
        FYXLibrary::addRemoteFileToBrand(
            std::make_shared<FYXRemoteFile>(jsonText(entry, "name", "No name"),
                                            jsonText(entry, "date", "No date"),
                                            jsonText(entry, "contact", "No contact"),
                                            jsonText(entry, "downloadPath", "No download path"),
                                            jsonInteger(entry, "size"), brand),
            brandName);
    }
}

}  // namespace

std::optional<std::string> mergeCatalogueReply(const Bytes& body) {
    // Containers below an entry's members are never read: they are not kept,
    // so a deeply nested reply costs no memory.
    auto shallow = [](int depth, Json::parse_event_t event, Json&) {
        return depth < 3 || (event != Json::parse_event_t::object_start &&
                             event != Json::parse_event_t::array_start);
    };
    Json root;
    try {
        root = Json::parse(body.begin(), body.end(), shallow);
    } catch (const Json::exception& error) {
        return std::string("JSOn parse error : ") + error.what();
    }
    const Json* list = nullptr;
    if (root.is_object()) {
        auto it = root.find("librariesFYX");
        if (it != root.end() && it->is_array()) list = &*it;
    }
    if (!list || list->empty()) return std::string("No FYX downloaded");
    // One merge at a time with the other brand-list work.
    FYXLibrary::lock()->sync([&] {
        for (const auto& entry : *list) merge(entry);
    });
    return std::nullopt;
}

}  // namespace Tarnwick
