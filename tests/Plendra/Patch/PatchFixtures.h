/*
 * Builds fixtures without a store and keeps them and their channels alive in one list, so tests
 * can pass plain pointers around while that list exists.
 */
#pragma once

#include <memory>
#include <vector>

#include "Store/Channel.h"
#include "Store/TessaroFixture.h"

namespace PatchTest {

// Detached fixtures owned by the test, with `channels` channels each.
struct Fixtures {
    // The pointers handed out by make die with this list.
    std::vector<std::unique_ptr<Plendra::StoreObject>> owned;

    Plendra::TessaroFixture* make(int channels, int16_t address = 0, bool patched = true,
                                  int16_t rows = 1, int16_t columns = 1) {
        auto f = std::make_unique<Plendra::TessaroFixture>();
        f->setAddress(address);
        // Division truncates towards zero, so -1 gives universe 1, while 2000 gives 4.
        f->setUniverse(int16_t(address / 512 + 1));
        f->setPatching(patched);
        f->setRows(rows);
        f->setColumns(columns);
        for (int i = 0; i < channels; ++i) {
            auto c = std::make_unique<Plendra::Channel>();
            // The fixture gets a plain pointer, so the channel must stay in the list.
            f->addChannelObject(c.get());
            owned.push_back(std::move(c));
        }
        auto* raw = f.get();
        owned.push_back(std::move(f));
        return raw;
    }
};

}  // namespace PatchTest
