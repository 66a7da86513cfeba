#include "Tarnwick/Drune3ReplyFramer.h"

#include <algorithm>

#include "OlderDeviceBytes.h"
#include "Tarnwick/Drune3Protocol.h"

namespace Tarnwick {

using namespace OlderDeviceBytes;

namespace {

bool isIdentifierPrefix(const std::uint8_t* d, std::size_t n) {
    for (std::size_t i = 0; i < n && i < 8; ++i)
        if (d[i] != static_cast<std::uint8_t>(Drune3Protocol::deviceId[i])) return false;
    return true;
}

}  // namespace

std::size_t Drune3ReplyFramer::frameLength(const Bytes& buffer, bool wideOpcode,
                                           bool wideChunkHeader) {
    const std::size_t n = buffer.size();
    const std::uint8_t* d = buffer.data();
    if (n < 8) return 0;
    if (!hasIdentifier(d, n, Drune3Protocol::deviceId)) return n;
    const std::size_t s = wideOpcode ? 1 : 0;
    if (n < 9 + s) return 0;
    const auto opCode = static_cast<std::uint16_t>(readLe(d, 8, 1 + s));
    auto need = [n](std::size_t length) { return n >= length ? length : 0; };
    switch (opCode) {
        case Drune3Protocol::opCodeStatusVersion:
            return need(14);
        case Drune3Protocol::opCodeGetSaltMessage:
            return need(54);
        case Drune3Protocol::opCodeAuthentification:
            return need(22);
        case Drune3Protocol::opCodeFileReply: {
            const std::size_t at = wideChunkHeader ? 44 : 42;
            if (n < at + 2) return 0;
            const std::size_t length = readLe(d, at, 2);
            if (length > maxChunk) return n;
            return need(at + 2 + (wideChunkHeader ? 2 : 0) + length);
        }
        case Drune3Protocol::opCodeSystemStatus: {
            if (n < 10 + s) return 0;
            std::size_t version = d[9 + s];
            std::size_t shift = 0;
            if (version == 0) {
                if (n < 11) return 0;
                version = d[10];
                shift = 1;
            }
            const std::size_t p = 10 + s + shift;
            const std::size_t full = version >= 4 ? p + 54 : p + 51 + (version == 3 ? 1 : 0);
            if (n < p + 45) return 0;
            // The extra colours, and in version 3 the authentication byte, are optional: the
            // next reply's identifier, or a read that stops where a status may end, ends it.
            for (std::size_t at = p + 45; at < std::min(n, full); ++at)
                if (isIdentifierPrefix(d + at, n - at)) return n - at >= 8 ? at : 0;
            if (n == p + 45 || (version == 3 && n == p + 51)) return n;
            return need(full);
        }
        default:
            return n;
    }
}

std::vector<Drune3ReplyFramer::Bytes> Drune3ReplyFramer::push(const std::uint8_t* data,
                                                              std::size_t size, bool wideOpcode,
                                                              bool wideChunkHeader) {
    m_buffer.insert(m_buffer.end(), data, data + size);
    std::vector<Bytes> replies;
    while (!m_buffer.empty()) {
        std::size_t length = frameLength(m_buffer, wideOpcode, wideChunkHeader);
        if (length == 0) break;
        // Bytes behind a reply that start no reply (a chunk's unused data area, fields this
        // side does not read) came with it: they stay with it rather than end the stream.
        while (length < m_buffer.size() &&
               !isIdentifierPrefix(m_buffer.data() + length, m_buffer.size() - length))
            ++length;
        replies.emplace_back(m_buffer.begin(),
                             m_buffer.begin() + static_cast<std::ptrdiff_t>(length));
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return replies;
}

}  // namespace Tarnwick
