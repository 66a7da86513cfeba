/*
 * Turns the byte stream of the direct link into packets and hands each to its handler on the
 * receiving thread. The loop reads a header, finds the opcode, reads the body that opcode implies
 * and dispatches the whole packet. Failed header reads go to one place that decides between
 * retrying, reconnecting and ending. The run's result then tells the thread's termination hook
 * whether the remote control must be stopped as well.
 */
#include <cstring>
#include <vector>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDmxPackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetLinkPackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStoragePackets.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteControl.h"
#include "Runtime/Qor_MutexLocker.h"

// The receiving thread of the TCP route: packets by their header, resynchronised byte by
// byte on the family identifier.

Qor_OrbNetRemoteControl::RemoteControlThread::RemoteControlThread(Qor_OrbNetRemoteControl* owner)
    : Qor_Object("Qor_OrbNetRemoteControl::RemoteControlThread"), _owner(owner) {}

// The integer travels as a pointer: 0 becomes null, a quiet end, and -1 becomes non-null, which
// onTerminate takes as a failure.
void* Qor_OrbNetRemoteControl::RemoteControlThread::run() {
    return reinterpret_cast<void*>(static_cast<intptr_t>(_owner->runRemoteControl()));
}

void Qor_OrbNetRemoteControl::RemoteControlThread::onTerminate(void* result) {
    _owner->_receiverEnded = true;
    if (result != nullptr) _owner->stopRemoteControlling(Qor_Object::getLastError());
}

bool Qor_OrbNetRemoteControl::pReceive(void* buffer, size_t size) {
    // An empty body succeeds without touching the socket, so packets that are all header still
    // reach their handler.
    return size == 0 || _socket->receiveAll(buffer, static_cast<unsigned>(size), 0);
}

int Qor_OrbNetRemoteControl::runRemoteControl() {
    uint8_t header[sizeof(Header)];
    const char* family = _device->getKemID();
    int reconnections = 0;
    int result = 0;
    while (!_thread->isTerminating()) {
        if (!_socket) return 0;
        bool received = pReceive(header, sizeof(header));
        // Drops the oldest byte and reads one more until the identifier lines up. With one stray
        // byte ahead of a packet, a single pass is enough.
        while (received && std::memcmp(header, family, KemIdSize) != 0) {
            std::memmove(header, header + 1, sizeof(header) - 1);
            received = pReceive(header + sizeof(header) - 1, 1);
        }
        if (!received) {
            if (!pOnReceiveFailure(reconnections, result)) break;
            continue;
        }
        // Any complete header proves the link alive, so only timeouts in a row count towards the
        // limit.
        reconnections = 0;
        const uint16_t opCode = static_cast<uint16_t>(header[8] | header[9] << 8);
        // Rebuilds the full packet with the header in front, as the handlers expect. The total
        // must not be smaller than the header, or the subtraction wraps.
        auto body = [&](size_t total, std::vector<uint8_t>& packet) {
            packet.assign(header, header + sizeof(header));
            packet.resize(total);
            return pReceive(packet.data() + sizeof(header), total - sizeof(header));
        };
        std::vector<uint8_t> packet;
        switch (opCode) {
            case OpMasterVersion:
                // Read and discarded, so that the next header starts at a packet boundary.
                body(sizeof(TcpMasterVersion), packet);
                break;
            case OpAlive:
                if (body(sizeof(TcpAlive), packet)) processTcpAlive();
                break;
            case OpFileAck:
                if (body(sizeof(KemFileChunk), packet))
                    processReadFile(packet.data(), packet.size());
                break;
            case OpZoneStatus:
                if (body(sizeof(ZoneStatusReply), packet)) {
                    ZoneStatusReply reply;
                    std::memcpy(&reply, packet.data(), sizeof(reply));
                    processZoneStatusReply(reply);
                }
                break;
            case OpGetSalt:
                if (body(sizeof(TcpSaltReply), packet)) {
                    TcpSaltReply reply;
                    std::memcpy(&reply, packet.data(), sizeof(reply));
                    processTcpGetSalt(reply);
                }
                break;
            case OpAuthenticate:
                if (body(sizeof(StampedHeader) + 4, packet)) processTcpAuthenticate(packet.data());
                break;
            case OpSceneStatus: {
                if (!body(sizeof(SceneStatusReplyUnsized), packet)) break;
                SceneStatusReplyUnsized head;
                std::memcpy(&head, packet.data(), sizeof(head));
                // A length below the header has no data: the header alone is dropped.
                if (head.length < sizeof(head)) break;
                // The length counts the header too: a header plus 12 gives 12 bytes of data.
                std::vector<uint8_t> data(head.length - sizeof(head));
                if (pReceive(data.data(), data.size())) processSceneStatusReply(head, data);
                break;
            }
            default:
                // If the body is left unread here, the search for the identifier above skips over
                // it.
                processExtraRemoteOpCode(opCode, header, _socket);
                break;
        }
    }
    _thread->terminate();
    return result;
}

// Decides on the last error, so nothing may overwrite it between the failed read and this call.
// Six reconnections are allowed without a header in between; the seventh timeout ends the run with
// -1.
bool Qor_OrbNetRemoteControl::pOnReceiveFailure(int& reconnections, int& result) {
    if (_thread->isTerminating()) {
        result = 0;
        return false;
    }
    switch (Qor_Object::getLastError()) {
        case Qor_Error_System_Network_TimeOut: {
            if (reconnections >= MaxReconnections) {
                result = -1;
                return false;
            }
            if (!pPollDevice()) {
                if (_thread->isTerminating()) {
                    result = 0;
                    return false;
                }
                QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, "");
                result = -1;
                return false;
            }
            // Keeps senders off the socket while it is replaced. Termination is tested again
            // because a stop may have come during the poll or the wait for this lock.
            Qor_MutexLocker send(_sendLock);
            if (_thread->isTerminating()) {
                result = 0;
                return false;
            }
            closeRemoteControlSocket();
            if (!openRemoteControlSocket()) {
                result = -1;
                return false;
            }
            ++reconnections;
            return true;
        }
        // The socket was closed under the receiver, which ends the run without asking for another
        // stop.
        case Qor_Error_System_BadFileNumber:
        case Qor_Error_Qor_SocketIsAlreadyClosed:
            result = 0;
            return false;
        case Qor_Error_Interrupted:
            return true;
        default:
            result = -1;
            return false;
    }
}
