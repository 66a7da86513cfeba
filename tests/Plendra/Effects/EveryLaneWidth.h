#pragma once

#include "Effects/SlotRows.h"

namespace PlendraTest {

// each(lanes) at every lane width the processor has, the widest allowed again after.
template <class Each>
void atEveryWidth(Each&& each) {
    using Lanes = Plendra::SlotRows::Lanes;
    const Lanes was = Plendra::SlotRows::limit(Lanes::Avx512);
    const Lanes widest = Plendra::SlotRows::widest();
    for (const Lanes lanes : {Lanes::Plain, Lanes::Avx2, Lanes::Avx512}) {
        if (lanes > widest) continue;
        Plendra::SlotRows::limit(lanes);
        each(lanes);
    }
    Plendra::SlotRows::limit(was);
}

}  // namespace PlendraTest
