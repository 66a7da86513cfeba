#pragma once

// One effect-preset document through the preset reader, for the fuzz target and its seeded
// test. Any well-formed document is read as a preset file; the list never passes its cap,
// every listed preset is one the reader keeps, and once the list is dropped the next read
// frees the old presets.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Platform/DispatchQueue.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroLayer.h"
#include "Tarnwick/XMLManager.h"
#include "Writers/XMLUtils.h"

namespace PlendraFuzz {

inline void effectsFileOne(Plendra::ProjectManager& pm, const uint8_t* data, size_t size) {
    using Plendra::XMLUtils;
    // Main-queue work runs in place, so the presets are read before this returns.
    Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work work) { work(); });
    auto document =
        Tarnwick::XMLParserExecutor::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (document) {
        document->document_element().set_name("ORBTLEFFECTS");
        auto reader = std::make_shared<XMLUtils>(pm, nullptr);
        reader->onParseIsFinish(document, Tarnwick::XmlElement::root(document), 0);
        const auto& list = pm.tessaroPreProgrammedLayers;
        if (list.size() > XMLUtils::kMaxPresets) abort();
        if (XMLUtils::retainedPresetCount(pm) != list.size()) abort();
        for (auto* layer : list)
            if (layer->context() || layer->position() != 0) abort();
    }
    // Half the time the list is kept, so reads also append to a full one.
    if (size % 2 == 0) pm.tessaroPreProgrammedLayers.clear();
    Platform::DispatchQueue::setMainExecutor(nullptr);
}

}  // namespace PlendraFuzz
