#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tarnwick {

// Cuts the controller's TCP byte stream into replies by the length their
// opcode fixes, so a reply split over reads, or several in one read, is
// parsed exactly once. A status ends where the next reply's identifier starts
// or where a read stops at one of its lengths (its colours are optional); bytes
// behind a reply that start no reply stay with it. Bytes that cannot be framed
// (another identifier, an opcode of unknown length, a chunk claiming more than
// a chunk holds) are handed on as one reply, which the parser or the chunk
// handling rejects.
class Drune3ReplyFramer {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr std::size_t maxChunk = 512;

    // `wideOpcode`: replies carry a two-byte opcode; `wideChunkHeader`: the
    // chunk length sits at 44 and its data at 48 (else 42 and 44).
    std::vector<Bytes> push(const std::uint8_t* data, std::size_t size, bool wideOpcode,
                            bool wideChunkHeader);
    void reset() { m_buffer.clear(); }
    std::size_t pending() const { return m_buffer.size(); }

    // The length of the reply at the start of `buffer`: 0 when more bytes are
    // needed, the whole buffer when it cannot be framed.
    static std::size_t frameLength(const Bytes& buffer, bool wideOpcode, bool wideChunkHeader);

private:
    Bytes m_buffer;
};

}  // namespace Tarnwick
