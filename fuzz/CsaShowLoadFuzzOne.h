#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "CsaShowFuzzSteps.h"
#include "SsaShowFuzzSteps.h"
#include "StandAlone/Qor_CsaShow.h"

// One computed-show image read from a device, in both byte orders: any bytes load or fail with
// an error, never reading past them; a loaded show is sampled as a preview plays it, saved as
// XML and read again, written again in its layout and moved to devices of both layouts and to
// sampled devices.
inline void csaShowLoadFuzzOne(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    for (Endianness order : {Qor_LittleEndian, Qor_BigEndian}) {
        CsaFuzzDevice specification;
        specification.order = order;
        CsaFuzzShowPtr show(new Qor_CsaShow(1, 1));
        if (!show->loadFromByteArray(bytes, specification, 0)) continue;
        // An image may give 65,535 channels, whose settings alone take a tenth of a second to
        // make and free: shows of more channels than a device takes are only written again.
        const bool small = show->getChannelsCount() <= specification.getMaxChannelCount();
        if (small) csaFuzzSample(*show);
        if (xmlNode* written = small ? show->toXmlNode() : nullptr) {
            CsaFuzzShowPtr again(new Qor_CsaShow(1, 1));
            again->fromXmlNode(written);
            xmlFreeNode(written);
            csaFuzzSample(*again);
        }
        specification.version = size && data[0] == 2 ? 2 : 3;
        std::vector<unsigned char> image;
        show->exportToByteArray(image, specification);
        // Moved to a device of either layout and byte order, as a show version update does: each
        // image a device takes reads back.
        if (small) csaFuzzWriteImages(*show);
        // Or to a sampled device, which converts it itself; version 1 widens an odd channel
        // count into the computed steps, so it goes last.
        if (small) {
            ssaFuzzWriteComputed<Qor_Drune3A>(*show);
            ssaFuzzWriteComputed<Qor_Drune1B>(*show);
            ssaFuzzWriteComputed<Qor_Drune1A1K>(*show);
        }
    }
}
