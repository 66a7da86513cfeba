// The road's independent reader of NSA device files, on any bytes: a scene file and the head
// of "Show.nsa" are refused with a reason or read within their bytes.
#include <cstddef>
#include <cstdint>

#include "support/Nsa/NsaShowDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const NsaShowDecoder::Bytes bytes(data, data + size);
    std::string error;
    NsaShowDecoder::Scene scene;
    NsaShowDecoder::decodeScene(bytes, scene, error);
    NsaShowDecoder::Show show;
    error.clear();
    NsaShowDecoder::decodeShowHead(bytes, show, error);
    return 0;
}
