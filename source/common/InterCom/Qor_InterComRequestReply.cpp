#include "InterCom/Qor_InterComRequestReply.h"

#include <cstring>

#include "InterCom/Qor_InterComDatagrams.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"

bool Qor_InterComRequestReply::waitReplied(uint64_t timeoutMs) {
    Qor_HighResolutionTimer timer;
    Qor_MutexLocker locker(_mutex);
    while (!_replied) {
        if (_abandoned) {
            QOR_SET_ERROR(Qor_Error_Qor_Aborted, "");
            break;
        }
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed > timeoutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "");
            break;
        }
        if (!_condition.wait(&_mutex, timeoutMs - elapsed)) break;
    }
    return _replied;
}

void Qor_InterComRequestReply::abandon() {
    Qor_MutexLocker locker(_mutex);
    _abandoned = true;
    _condition.wakeAll();
}

void Qor_InterComRequestReply::setReplied() {
    Qor_MutexLocker locker(_mutex);
    _replied = true;
    _condition.wakeAll();
}

void Qor_InterComGetDeviceConfigurationReply::addDeviceConfigurationReplyDatagram(
    const Qor_InterComDeviceConfigurationReplyDatagram& chunk, uint64_t senderId) {
    Qor_MutexLocker locker(_mutex);
    // Once answered the caller may read the vector: nothing more is written into it.
    if (_replied) return;
    // An instance that could not read the configuration sends an empty chunk: the
    // request then ends by its time-out.
    if (chunk.dataLength == 0 || chunk.dataLength > ChunkSize) return;
    // A chunk beyond its own count belongs to no answer; nor does a count above the cap,
    // so that one datagram cannot make the vector huge.
    if (chunk.chunkCount == 0 || chunk.chunkIndex >= chunk.chunkCount ||
        chunk.chunkCount > MaxChunkCount)
        return;
    // Every chunk but the last is full: a short one would leave a hole in the record.
    if (chunk.chunkIndex + 1 < chunk.chunkCount && chunk.dataLength != ChunkSize) return;
    uint64_t expectedSender = 0;
    if (!_instanceId.compare_exchange_strong(expectedSender, senderId) &&
        expectedSender != senderId)
        return;
    // The first accepted chunk fixes the count; a chunk telling another one is ignored.
    if (_expectedChunkCount == 0) _expectedChunkCount = chunk.chunkCount;
    if (chunk.chunkCount != _expectedChunkCount) return;
    const size_t offset = static_cast<size_t>(chunk.chunkIndex) * ChunkSize;
    if (_configuration.size() < offset + chunk.dataLength)
        _configuration.resize(offset + chunk.dataLength);
    std::memcpy(_configuration.data() + offset, chunk.data, chunk.dataLength);
    _receivedChunks.insert(chunk.chunkIndex);
    // Indexes are below the count, so as many as the count means every one is there.
    if (_receivedChunks.size() == _expectedChunkCount) setReplied();
}
