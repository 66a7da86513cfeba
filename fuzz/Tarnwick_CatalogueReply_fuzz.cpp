// Catalogue replies from outside: any bytes merge or give the listener's
// message, never crash, and what merged writes back out as JSON.
#include "CatalogueReply.h"
#include "Tarnwick/FYXLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
    Tarnwick::Bytes body(data, data + size);
    auto failure = Tarnwick::mergeCatalogueReply(body);
    if (failure && failure->empty()) __builtin_trap();
    for (const auto& brand : Tarnwick::FYXLibrary::getBrandList()) {
        try {
            (void)brand->getJson().dump();
        } catch (const nlohmann::json::exception&) {
            // names that are not UTF-8 are refused by the writer, as on saving
        }
    }
    Tarnwick::FYXLibrary::clear();
    return 0;
}
