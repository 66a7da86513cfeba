#include <algorithm>
#include <cstring>
#include <string>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Ek1/Qor_Ek1.h"
#include "OrbDevices/OrbNet/Ek1/Qor_Ek1FrameWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStoragePackets.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

// The stand-alone show in 1022-byte frames: 792 show bytes a block, one acknowledgement per
// written block, one request per read block.

namespace {

constexpr const char* kWrite = "Qor_Ek1::writeBinaryShow";
// A frame numbers its block in one byte.
constexpr uint64_t kMaxBlocks = 256;

// A block acknowledged late: the network's, the waiter's own time-out and an interrupted
// wait are tried again; anything else ends the write.
bool isRetried(Qor_ErrorCode error) {
    return error == Qor_Error_System_Network_TimeOut || error == Qor_Error_Qor_TimeOut ||
           error == Qor_Error_TryAgain || error == Qor_Error_Interrupted;
}

}  // namespace

bool Qor_Ek1::writeBinaryShow(const std::vector<unsigned char>& show) {
    if (getHwMemorySize() == 0) return false;
    // A 257th block would go out as block 0 over the show's start, and 65,536 blocks would
    // count as none in the 16-bit count: nothing is sent of a show the index cannot number.
    if (show.size() / ShowChunk + 1 > kMaxBlocks) {
        QOR_SET_ERROR(Qor_Error_Qor_ShowSizeTooBig,
                      "Ek1 show of " + std::to_string(show.size()) + " bytes: more than " +
                          std::to_string(kMaxBlocks) + " blocks of " + std::to_string(ShowChunk));
        return false;
    }
    Qor_MutexLocker locker(this);
    if (!checkAll(false, false)) return false;
    Qor_TcpSocket* socket = startTcpCommunication();
    if (!socket) return false;
    socket->setBlocking();
    socket->setTimeOut(1000);
    const uint16_t count = Ek1ShowFrame::chunkCountOf(show.size());
    noteShowMemoryReached();
    for (uint16_t index = 0; index < count; ++index) {
        const Ek1ShowFrame frame(NetDevice_Ek1, CmdShowWrite, static_cast<uint8_t>(index),
                                 show.data(), show.size());
        uint8_t expected[10];
        std::memcpy(expected, EK1ID, KemIdSize);
        expected[8] = CmdShowAnswer;
        expected[9] = static_cast<uint8_t>(index);
        bool acknowledged = false;
        for (int left = 5; left >= 1 && !acknowledged; --left) {
            Qor_Ek1FrameWaiter waiter(expected, sizeof(expected), this);
            if (!addPacketWaiter(&waiter)) {
                stopTcpCommunication();
                return false;
            }
            if (!socket->sendAll(&frame, sizeof(frame))) {
                const Qor_ErrorCode error = Qor_Object::getLastError();
                removePacketWaiter(&waiter);
                catchNetworkError(error);
                stopTcpCommunication();
                return false;
            }
            acknowledged = waiter.wait(ReplyTimeOutMs);
            const Qor_ErrorCode error = Qor_Object::getLastError();
            removePacketWaiter(&waiter);
            if (acknowledged) break;
            Qor_Object::setErrorD(error, std::string());
            Qor_Debug::writeErrorLine(this, kWrite, "receive ack failed");
            if (!isRetried(error)) {
                Qor_Debug::writeErrorLine(this, kWrite,
                                          "another error: " + std::to_string(int(error)) +
                                              ", will not try again, writing aborted");
                stopTcpCommunication();
                Qor_Object::setErrorD(error, std::string());
                return false;
            }
            Qor_Debug::writeErrorLine(this, kWrite,
                                      "it's timeout will try again:" + std::to_string(left));
            Qor_Object::setErrorD(error, std::string());
        }
        if (!acknowledged) {
            stopTcpCommunication();
            return false;
        }
    }
    stopTcpCommunication();
    return true;
}

bool Qor_Ek1::readShowAnswer(const uint8_t* frame, size_t length, bool first, uint64_t maxBlocks,
                             uint16_t& blocks, std::vector<uint8_t>& out) {
    out.clear();
    if (!frame || length < TcpFrameSize || std::memcmp(frame, EK1ID, KemIdSize) != 0 ||
        frame[8] != CmdShowAnswer) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "not a show block answer");
        return false;
    }
    const uint16_t value = word(frame, 10);
    const size_t carried = first ? ShowChunk : value;
    if (carried > ShowReplyData || (first && value > maxBlocks)) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "show block answer out of bounds");
        return false;
    }
    if (first) blocks = value;
    out.assign(frame + 12, frame + 12 + carried);
    return true;
}

bool Qor_Ek1::readBinaryShow(std::vector<unsigned char>& show) {
    if (getHwMemorySize() == 0) return false;
    Qor_MutexLocker locker(this);
    if (!checkAll(false, false)) return false;
    Qor_TcpSocket* socket = startTcpCommunication();
    if (!socket) return false;
    socket->setBlocking();
    socket->setTimeOut(10000);
    uint8_t expected[9];
    std::memcpy(expected, EK1ID, KemIdSize);
    expected[8] = CmdShowAnswer;
    // No more blocks than the memory holds, plus the closing one.
    const uint64_t maxBlocks = std::min<uint64_t>(getHwMemorySize() / ShowChunk + 1, kMaxBlocks);
    uint16_t count = 1;
    const size_t start = show.size();
    for (uint16_t index = 0; index < count; ++index) {
        const Ek1ShowFrame request(NetDevice_Ek1, CmdShowRead, static_cast<uint8_t>(index), nullptr,
                                   0);
        Qor_Ek1FrameWaiter waiter(expected, sizeof(expected), this);
        if (!addPacketWaiter(&waiter)) {
            stopTcpCommunication();
            return false;
        }
        bool ok = socket->sendAll(&request, sizeof(request));
        if (ok) ok = waiter.wait(ReplyTimeOutMs * 2);
        const Qor_ErrorCode error = Qor_Object::getLastError();
        removePacketWaiter(&waiter);
        if (!ok && error != Qor_Error_Qor_CommunicationError) {
            if (index > 0) show.resize(start);
            catchNetworkError(error);
            stopTcpCommunication();
            Qor_Object::setErrorD(error, std::string());
            return false;
        }
        std::vector<uint8_t> bytes;
        uint16_t blocks = 0;
        if (!ok) {
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "bad show block answer");
        } else {
            ok = readShowAnswer(waiter.getRawData(), waiter.getRawDataSize(), index == 0, maxBlocks,
                                blocks, bytes);
        }
        if (!ok) {
            stopTcpCommunication();
            return false;
        }
        if (index == 0) count = std::max<uint16_t>(blocks, 1);
        show.insert(show.end(), bytes.begin(), bytes.end());
    }
    stopTcpCommunication();
    return true;
}
