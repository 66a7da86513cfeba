// Brand-list files from disk: any bytes read or are refused, never crash, and
// what reads writes back out and reads again to the same brands.
#include "BrandListFile.h"
#include "Tarnwick/Tarnwick.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
    static const bool quiet = (Tarnwick::Tarnwick::setDebugSink(nullptr), true);
    (void)quiet;
    const std::string documents = "/nonexistent-documents";
    auto first = Tarnwick::readBrandList(Tarnwick::Bytes(data, data + size), documents);
    if (first.outcome != Tarnwick::BrandList::read) return 0;
    std::string text = Tarnwick::writeBrandList(first.brands);
    if (text.empty()) return 0;  // a name that is not UTF-8 is refused by the writer
    auto second = Tarnwick::readBrandList(Tarnwick::Bytes(text.begin(), text.end()), documents);
    if (second.outcome != Tarnwick::BrandList::read || second.brands.size() != first.brands.size())
        __builtin_trap();
    for (size_t i = 0; i < first.brands.size(); ++i) {
        if (second.brands[i]->getName() != first.brands[i]->getName() ||
            second.brands[i]->getFilesName() != first.brands[i]->getFilesName())
            __builtin_trap();
    }
    return 0;
}
