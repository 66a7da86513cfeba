#pragma once

#include <algorithm>
#include <iterator>
#include <string>

#include "Runtime/Qor_Object.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaXml.h"

class Qor_NsaTca;

// Builds the condition or action kind an element's "type" names and reads it.
// A missing or unknown type and a half-read entry are reported, never passed
// over silently: the result is then null.
template <typename Entry, size_t Count>
Entry* Qor_NsaTcaEntryFactory(const xmlNode* node, Qor_NsaTca* owner,
                              const char* const (&typeNames)[Count],
                              Entry* (*const (&makers)[Count])(Qor_NsaTca*)) {
    std::string type;
    if (!Qor_NsaTcaXml::getProp(node, "type", type)) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "No type property");
        return nullptr;
    }
    const auto found = std::find(std::begin(typeNames), std::end(typeNames), type);
    if (found == std::end(typeNames)) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "Unknown type " + type);
        return nullptr;
    }
    Entry* (*const maker)(Qor_NsaTca*) = makers[found - std::begin(typeNames)];
    if (!maker) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "Unsupported type " + type);
        return nullptr;
    }
    Entry* entry = maker(owner);
    if (!entry) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return nullptr;
    }
    if (!entry->fromXmlNode(node)) {
        delete entry;
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "Invalid or incomplete " + type + " element");
        return nullptr;
    }
    return entry;
}
