// Drune3 controller bytes from outside: framed at any split, every reply
// parsed in both opcode widths, never read past its bytes; framing stays
// bounded by the largest reply. The same bytes as a show map: zones stay
// within their cap and nothing outside the document is read.
#include <cstdint>
#include <vector>

#include "Tarnwick/Drune3Protocol.h"
#include "Tarnwick/Drune3ReplyFramer.h"
#include "Tarnwick/Drune3Request.h"
#include "Tarnwick/Drune3ShowMapParser.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
    if (size == 0) return 0;
    const bool wide = (data[0] & 1) != 0;
    const bool wideChunk = (data[0] & 2) != 0;
    const std::size_t cut = size > 1 ? data[1] % size : 0;
    Tarnwick::Drune3Protocol::setFirmwareVersionStatic(wide ? 2.0f : 0.0f);
    Tarnwick::Drune3ReplyFramer framer;
    auto replies = framer.push(data, cut, wide, wideChunk);
    auto rest = framer.push(data + cut, size - cut, wide, wideChunk);
    replies.insert(replies.end(), rest.begin(), rest.end());
    if (framer.pending() > 48 + Tarnwick::Drune3ReplyFramer::maxChunk + 64) __builtin_trap();
    for (const auto& reply : replies) {
        Tarnwick::Drune3Request request(wide ? 2.0f : 1.0f);
        request.dataToRequest(reply);
        if (request.saltMessage.size() != 32) __builtin_trap();
    }
    std::vector<std::uint8_t> whole(data, data + size);
    Tarnwick::Drune3Request request(1.0f);
    request.dataToRequest(whole);

    Tarnwick::Drune3ShowMapParser parser;
    parser.queuePicture = [](const std::string& name) {
        if (name.rfind("Scene_", 0) != 0) __builtin_trap();
    };
    parser.parse(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& zone : parser.zones())
        if (zone->scenes.size() > Tarnwick::Drune3ShowMapParser::maxScenesPerZone) __builtin_trap();
    return 0;
}
