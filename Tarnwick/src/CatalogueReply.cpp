#include "CatalogueReply.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/FYXRemoteBrand.h"

namespace Tarnwick {
namespace {

using Json = nlohmann::json;

std::string text(const Json& entry, const char* key, const char* fallback) {
    auto it = entry.find(key);
    return (it != entry.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

int64_t size(const Json& entry) {
    auto it = entry.find("size");
    if (it == entry.end() || !it->is_number_integer()) return 0;
    if (it->is_number_unsigned() &&
        it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return 0;  // does not fit the field: as if missing
    }
    return it->get<int64_t>();
}

void merge(const Json& entry) {
    if (!entry.is_object()) return;
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string() || type->get<std::string>() == "1") return;
    const std::string brandName = text(entry, "brand", "");
    if (!FYXLibrary::getBrand(brandName)) {
        FYXLibrary::addBrand(std::make_shared<FYXRemoteBrand>(brandName), false);
    }
    if (auto brand = FYXLibrary::getBrand(brandName)) {
        FYXLibrary::addRemoteFileToBrand(
            std::make_shared<FYXRemoteFile>(
                text(entry, "name", "No name"), text(entry, "date", "No date"),
                text(entry, "contact", "No contact"),
                text(entry, "downloadPath", "No download path"), size(entry), brand),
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
