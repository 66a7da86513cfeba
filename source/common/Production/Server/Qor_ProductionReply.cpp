#include "Production/Server/Qor_ProductionReply.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "Production/Server/Qor_ProductionXml.h"
#include "Runtime/Qor_Object.h"

namespace {
constexpr int32_t kHighestErrorCode = Qor_Error_Qor_FindMeNotReady;

bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

const xmlNode* child(const xmlNode* node, const char* name) {
    for (const xmlNode* c = node->children; c; c = c->next)
        if (named(c, name)) return c;
    return nullptr;
}

// Only the element's own text: no entity is ever expanded into it.
std::string textOf(const xmlNode* node) {
    std::string text;
    if (!node) return text;
    for (const xmlNode* c = node->children; c; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            text += reinterpret_cast<const char*>(c->content);
    return text;
}

uint64_t dateOf(const xmlNode* node) {
    return static_cast<uint64_t>(std::atoll(textOf(node).c_str()));
}
}  // namespace

void Qor_ProductionReply::setServerError(const std::string& body) {
    const size_t start = 6, colon = body.find(':', start);
    const std::string code =
        body.size() < start
            ? std::string()
            : body.substr(start, colon == std::string::npos ? colon : colon - start);
    const std::string message = colon == std::string::npos ? std::string() : body.substr(colon + 1);
    int32_t value = -1;
    const auto read = std::from_chars(code.data(), code.data() + code.size(), value);
    // A code the library has not got would pass for another failure, and 0 for success: a
    // failed call always carries a real code.
    if (code.empty() || read.ec != std::errc() || read.ptr != code.data() + code.size() ||
        value <= 0 || value > kHighestErrorCode) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer,
                      "Server error code out of range: " + code + ":" + message);
        return;
    }
    QOR_SET_ERROR(static_cast<Qor_ErrorCode>(value), message);
}

long Qor_ProductionReply::readLoginReply(const std::string& body) {
    const size_t i = body.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return 0;
    long value = 0;
    const char* end = body.data() + body.size();
    const auto read = std::from_chars(body.data() + i, end, value);
    // A number followed by anything but white space is no number: "1abc" is not a login.
    const std::string_view rest(read.ptr, size_t(end - read.ptr));
    if (read.ec != std::errc() || rest.find_first_not_of(" \t\r\n") != std::string_view::npos)
        return 0;
    return value;
}

bool Qor_ProductionReply::readProductionInfo(const std::string& document, const std::string& model,
                                             std::string& version, uint64_t& date) {
    Qor_ProductionXml xml(document);
    const xmlNode* root = xml.root();
    const xmlNode* firmwares = root && named(root, "INFO") ? child(root, "FIRMWARES") : nullptr;
    if (!firmwares) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer, "");
        return false;
    }
    for (const xmlNode* entry = firmwares->children; entry; entry = entry->next) {
        if (entry->type != XML_ELEMENT_NODE) continue;
        std::string entryVersion;
        uint64_t entryDate = 0;
        for (const xmlNode* field = entry->children; field; field = field->next) {
            if (named(field, "DATE")) {
                entryDate = dateOf(field);
            } else if (named(field, "VERSION")) {
                entryVersion = textOf(field);
            } else if (named(field, "TYPE")) {
                if (textOf(field) != model) break;
                // The fields after the type still belong to the entry.
                for (const xmlNode* rest = field->next; rest; rest = rest->next) {
                    if (named(rest, "DATE"))
                        entryDate = dateOf(rest);
                    else if (named(rest, "VERSION"))
                        entryVersion = textOf(rest);
                }
                version = entryVersion;
                date = entryDate;
                return true;
            }
        }
    }
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
    return false;
}

bool Qor_ProductionReply::readDemoShows(const std::string& payload, std::vector<DemoShow>& shows) {
    shows.clear();
    Qor_ProductionXml xml(payload);
    const xmlNode* root = xml.root();
    if (!root) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationErrorWithServer,
                      "ERROR COMMUNICATION WITH QUINTREL, WRONG FORMAT");
        return false;
    }
    if (!named(root, "root")) return true;
    for (const xmlNode* entry = root->children; entry; entry = entry->next) {
        if (entry->type != XML_ELEMENT_NODE) continue;
        DemoShow show;
        show.id = std::atoi(textOf(child(entry, "id")).c_str());
        show.name = textOf(child(entry, "name"));
        show.selected = textOf(child(entry, "selected")) == "true";
        shows.push_back(std::move(show));
    }
    return true;
}
