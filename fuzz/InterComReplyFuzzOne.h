#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "InterCom/Qor_InterComDatagrams.h"
#include "InterCom/Qor_InterComRequestReply.h"

// Entry of the fuzz target for another instance's answer to a configuration request, shared
// with the test that runs it over generated inputs: each seven input bytes are one chunk
// datagram (index, count and length, two bytes each, then its sender, one of three), whose
// data bytes are its index. The answer's record stays within its cap; once answered, it holds
// every chunk of one sender at its place and changes no more. A broken rule aborts; the result
// tells whether the answer was taken.
namespace InterComReplyFuzz {

using Reply = Qor_InterComGetDeviceConfigurationReply;
using Chunk = Qor_InterComDeviceConfigurationReplyDatagram;

inline void check(bool condition) {
    if (!condition) std::abort();
}

struct Probe : Reply {
    using Reply::Reply;
    bool replied() const { return _replied; }
};

inline bool fuzzOne(const uint8_t* data, size_t size) {
    std::vector<uint8_t> record;
    Probe reply(record);
    std::vector<uint8_t> answered;
    uint16_t count = 0;
    for (size_t at = 0; at + 7 <= size; at += 7) {
        Chunk chunk{};
        chunk.chunkIndex = uint16_t(data[at] | data[at + 1] << 8);
        chunk.chunkCount = uint16_t(data[at + 2] | data[at + 3] << 8);
        chunk.dataLength = uint16_t(data[at + 4] | data[at + 5] << 8);
        std::memset(chunk.data, uint8_t(chunk.chunkIndex), sizeof chunk.data);
        const bool before = reply.replied();
        reply.addDeviceConfigurationReplyDatagram(chunk, 1 + data[at + 6] % 3);
        check(record.size() <= size_t(Reply::MaxChunkCount) * Reply::ChunkSize);
        if (before) check(record == answered);
        if (!before && reply.replied()) {
            answered = record;
            count = chunk.chunkCount;
        }
    }
    if (!reply.replied()) return false;
    check(count > 0 && record.size() > size_t(count - 1) * Reply::ChunkSize &&
          record.size() <= size_t(count) * Reply::ChunkSize);
    for (size_t i = 0; i < record.size(); ++i) check(record[i] == uint8_t(i / Reply::ChunkSize));
    return true;
}

}  // namespace InterComReplyFuzz
