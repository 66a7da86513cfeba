#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "../tests/support/PlainNsaSpecification.h"
#include "CsaShowFuzzSteps.h"
#include "FuzzLinkInstallers.h"
#include "SsaShowFuzzSteps.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"
#include "StandAlone/Nsa/Qor_NsaSamplingCache.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Qor_Show.h"
#include "StandAlone/Qor_SimplestSceneIndex.h"

// A device that takes every channel count a show may have, with the default checks.
struct ShowXmlFuzzDevice : PlainNsaSpecification {
    uint32_t getMaxChannelCount() const override { return 65535; }
    Qor_SceneIndex* createSceneIndex() const override { return new Qor_SimplestSceneIndex(1000); }
};

// One input of the show-XML reader: the bytes as an XML document, read as a show; whatever
// is read is sampled and written back as XML and read again; a computed show is written as
// device images and read back, a network show renumbered and written as device files and, for a
// device of the computed generation, as a computed show's images, for one of the sampled
// generation as frames in each file version. Nothing may crash, leak,
// overflow or allocate without bound.
inline void showXmlFuzzOne(const uint8_t* data, size_t size) {
    fuzzLinkInstallers();
    xmlDoc* doc = xmlReadMemory(reinterpret_cast<const char*>(data), int(size), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return;
    auto release = [](Qor_Show* show) {
        if (!show) return;
        show->deleteAndCleanContents();
        delete show;
    };
    std::unique_ptr<Qor_Show, decltype(release)> show(
        Qor_Show::createFromXml(xmlDocGetRootElement(doc)), release);
    xmlFreeDoc(doc);
    if (!show) return;
    if (xmlNode* written = show->toXmlNode()) {
        std::unique_ptr<Qor_Show, decltype(release)> again(Qor_Show::createFromXml(written),
                                                           release);
        xmlFreeNode(written);
    }
    if (auto* csa = dynamic_cast<Qor_CsaShow*>(show.get())) {
        csaFuzzSample(*csa);
        csaFuzzWriteImages(*csa);
        // A sampled device converts a computed show itself; version 1 widens an odd channel
        // count, through the views into the computed steps, so it goes last.
        ssaFuzzWriteComputed<Qor_Drune3A>(*csa);
        ssaFuzzWriteComputed<Qor_Drune1B>(*csa);
        ssaFuzzWriteComputed<Qor_Drune1A1K>(*csa);
        return;
    }
    auto* nsa = dynamic_cast<Qor_NsaShow*>(show.get());
    if (!nsa) return;

    // Values along each scene's timeline, from the start and across a loop.
    std::vector<unsigned char> values(nsa->getChannelsCount());
    for (const auto& [number, scene] : *nsa) {
        if (!scene || scene->getStepsCount() == 0) continue;
        const uint64_t cycle = scene->getDurationCycle();
        Qor_SamplingCache* cache = nullptr;
        for (uint64_t t : {uint64_t(0), cycle / 3, cycle, cycle + 1, 2 * cycle + 7}) {
            scene->getValuesAt(values.data(), t);
            scene->getValuesAt(values.data(), t, cache);
            if (!values.empty()) scene->getValueAt(0, t);
        }
        delete cache;
        scene->getFirstAffectedChannel();
        scene->getLastAffectedChannel();
    }

    // Written to a device of the computed generation of either layout and byte order, numbered
    // as that device numbers scenes: the show's writer compiles it into the device's image,
    // which must read back.
    for (uint32_t version : {3u, 2u})
        for (Endianness order : {Qor_LittleEndian, Qor_BigEndian}) {
            CsaFuzzDevice older;
            older.version = version;
            older.order = order;
            Qor_NsaSpecificationForCsa forCsa(&older);
            std::unique_ptr<Qor_SceneIndex> fromOne(forCsa.createSceneIndex());
            Qor_MemoryWriter image;
            if (!nsa->reIndexScenes(fromOne.get()) || !nsa->writeShow(image, &forCsa)) continue;
            for (const auto& [name, bytes] : image.getFiles()) csaFuzzReadBack(bytes, older);
        }

    // Written to sampled devices of file versions 1 to 4; version 4 is the Drune 3A's layout
    // with the colour map and 64-bit channel settings.
    ssaFuzzWrite<Qor_Drune1A1K>(*nsa);
    ssaFuzzWrite<Qor_Drune1B>(*nsa);
    ssaFuzzWrite<Qor_Drune3A>(*nsa);
    ssaFuzzWrite<Qor_Drune3A>(*nsa, 4);

    Qor_SimplestSceneIndex index(1000);
    nsa->reIndexScenes(&index);
    ShowXmlFuzzDevice device;
    Qor_MemoryWriter writer;
    nsa->writeShow(writer, &device);

    // Sampling reshapes the scenes in place; few repetitions and a few samples per cycle keep
    // each input quick (the bound of what may be made is tested elsewhere).
    for (const auto& [number, scene] : *nsa) {
        if (!scene || scene->getStepsCount() == 0) continue;
        if (uint64_t(scene->getStepsCount()) * scene->getLoopCount() > 4096) continue;
        if (!scene->configureForSampling(true) || !scene->canMakeSampling()) continue;
        const uint64_t cycle = scene->getDurationCycle();
        if (cycle > 0 && scene->getStepsCount() < 256) scene->makeSampling(cycle / 4 + 1);
    }
}
