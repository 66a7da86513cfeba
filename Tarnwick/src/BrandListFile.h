#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Tarnwick/FYXRemoteBrand.h"
#include "Tarnwick/TextEncoding.h"

namespace Tarnwick {

// A brand-list file holds the registry written out; one larger than this is
// not read.
inline constexpr std::size_t kMaxBrandListBytes = 64u << 20;

struct BrandList {
    enum Outcome { read, notJson, notAList };
    Outcome outcome = notJson;
    // In file order; a later brand of one name replaces an earlier one.
    std::vector<std::shared_ptr<FYXRemoteBrand>> brands;
    // "listBrand" held elements of any kind: the registry is emptied first.
    bool replacesRegistry = false;
};

// Reads the "listBrand" array of a brand-list file. A local copy is kept only
// when it lies in `documents`, or is found there again after the folder moved.
BrandList readBrandList(const Bytes& bytes, const std::string& documents);

// The brands as a brand-list file, compact; the empty text when a text is not UTF-8.
std::string writeBrandList(const std::vector<std::shared_ptr<FYXRemoteBrand>>& brands);

}  // namespace Tarnwick
