#include <new>

#include "Network/Qor_NetworksManager.h"
#include "Network/Qor_UdpSocket.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Discovery/Qor_OrbNetCandidateChecks.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_System.h"
#include "Runtime/Qor_ThreadPool.h"

namespace {

Qor_NetworksManager* networks() {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    return library ? library->getNetworksManager() : nullptr;
}

// A received sender keeps its port as the socket gave it, in network order.
uint16_t senderPort(const Qor_HostAddress& sender) {
    const uint16_t raw = sender.getPort();
    return static_cast<uint16_t>((raw >> 8) | (raw << 8));
}

const char kSourcePath[] = "source/common/OrbDevices/OrbNet/Qor_OrbNetBus";

}  // namespace

Qor_UdpSocket* Qor_OrbNetBus::getUdpSocket() {
    Qor_MutexLocker locker(_udpMutex);
    if (!_udpSocket) {
        _udpSocket = new (std::nothrow) Qor_UdpSocket(Qor_HostAddress::Ipv4);
        if (!_udpSocket) {
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
            return nullptr;
        }
    }
    if (!_udpSocket->isValidSocket()) {
        // The object stays with the bus: other threads may still hold it.
        if (!_udpSocket->bind(BusPort, true)) return nullptr;
        _udpSocket->enableBroadcast();
        pWidenReceiveBuffer();
    }
    if (!isAboutToBeDestroyed() && !isSameThread() && !_receiveThreadStarted.exchange(true) &&
        !start()) {
        // No thread would hear the replies (memory or the thread limit run out): the caller
        // hears the system's reason, and the next call starts it again.
        _receiveThreadStarted = false;
        return nullptr;
    }
    return _udpSocket;
}

Qor_UdpSocket* Qor_OrbNetBus::renewUdpSocket() {
    {
        Qor_MutexLocker locker(_udpMutex);
        // The teardown shut the socket down and closes it once the receive thread has stopped.
        if (isAboutToBeDestroyed()) {
            QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, std::string());
            return nullptr;
        }
        if (_udpSocket && _udpSocket->isValidSocket()) {
            if (!_udpSocket->renew(BusPort, true, true)) return nullptr;
            pWidenReceiveBuffer();
            return _udpSocket;
        }
    }
    return getUdpSocket();
}

void Qor_OrbNetBus::pWidenReceiveBuffer() {
    // Hundreds of devices answer one poll within milliseconds: the system's default buffer
    // drops most of such a burst before the receive thread reads it. The system may give
    // less than asked; the passes of the poll then find the rest.
    _udpSocket->setReceiveBufferSize(ReceiveBufferBytes);
}

bool Qor_OrbNetBus::isReceiveThread() const { return isSameThread(); }

bool Qor_OrbNetBus::checkDeviceUsage(const Qor_OrbNetDevice*, bool allowOnBusThread) const {
    if (allowOnBusThread || !isSameThread()) return true;
    QOR_SET_ERROR(Qor_Error_Qor_OperationCannotBePerformedFromThisThread, std::string());
    return false;
}

void* Qor_OrbNetBus::run() {
    setName("Qor_OrbNetBus::run");
    std::vector<uint8_t> datagram;
    Qor_HostAddress sender;
    while (!isTerminating()) {
        Qor_UdpSocket* socket = nullptr;
        {
            Qor_MutexLocker locker(_udpMutex);
            socket = _udpSocket;
        }
        if (!socket || !socket->isValidSocket()) break;
        if (socket->receive(datagram, sender)) {
            if (acceptDatagram(datagram, sender))
                dispatchDatagramWithThreadPool(datagram, sender);
            else
                ++_droppedDatagrams;
            continue;
        }
        const Qor_ErrorCode error = Qor_Object::getLastError();
        switch (error) {
            case Qor_Error_System_Network_TimeOut:
            case Qor_Error_Interrupted:
            case Qor_Error_OperationNotPermitted:
                break;
            case Qor_Error_System_BadFileNumber:
            case Qor_Error_System_Network_ConnectionResetByPeer:
                if (!isTerminating()) renewUdpSocket();
                break;
            default:
                QOR_ERROR_LINE(this, " Error " << static_cast<int>(error));
                Qor_Object::Qor_LoadSystemErrorD(kSourcePath, __LINE__, false);
                break;
        }
    }
    return nullptr;
}

Qor_OrbNetBus::DatagramRoute Qor_OrbNetBus::routeOfDatagram(const uint8_t* data, size_t size) {
    if (!data || size < sizeof(Header)) return Route_Drop;
    if (getNetDeviceTypeOfDatagram(data, size) == NetDevice_None) return Route_Drop;
    switch (getOpCodeOfDatagram(data)) {
        case OpPoll:
            return Route_Echo;
        case OpDeviceInfoV1:
        case OpPollReply: {
            DeviceInfo4 record{};
            return record.readPollReply(data, size) ? Route_Discovery : Route_Drop;
        }
        case OpDmxInput:
        case OpZoneStatus:
        case OpUdpPortSubscription:
            return Route_Device;
        default:
            return Route_Drop;
    }
}

bool Qor_OrbNetBus::readDiscoveryReference(const uint8_t* data, size_t size,
                                           const Qor_HostAddress& sender,
                                           DeviceReference& reference) {
    if (routeOfDatagram(data, size) != Route_Discovery) return false;
    const uint16_t opCode = getOpCodeOfDatagram(data);
    DeviceInfo4 record{};
    if (!record.readPollReply(data, size)) return false;
    reference.type = static_cast<uint32_t>(getNetDeviceTypeOfDatagram(data, size));
    reference.record = record;
    const uint32_t recordAddress = opCode == OpPollReply ? record.getAddress() : 0;
    reference.address = recordAddress ? Qor_HostAddress(recordAddress) : sender;
    reference.fromSender = reference.address.toIPv4Address() == sender.toIPv4Address();
    reference.sender = sender;
    return true;
}

bool Qor_OrbNetBus::acceptDatagram(const std::vector<uint8_t>& datagram,
                                   const Qor_HostAddress& sender) {
    switch (routeOfDatagram(datagram.data(), datagram.size())) {
        case Route_Echo: {
            // Counted here: an echo needs no job.
            Qor_NetworksManager* manager = networks();
            if (manager && manager->isMineIpAddress(sender)) ++_echoCounter;
            return false;
        }
        case Route_Device: {
            const Qor_OrbNetDevice* device = getDeviceWithIp(sender);
            return device && (sender.getPort() == 0 || senderPort(sender) == device->getUdpPort());
        }
        case Route_Discovery: {
            DeviceReference reference;
            // A candidate asked at its own address is told here, whatever the pool holds.
            if (_candidateChecks && _candidateChecks->isWaitingForAnswers() &&
                readDiscoveryReference(datagram.data(), datagram.size(), sender, reference) &&
                reference.fromSender)
                _candidateChecks->noteAnswer(reference);
            // A listed device is always heard; anyone else within a budget.
            return getDeviceWithIp(sender) != nullptr ||
                   _replyBudget.take(sender.toIPv4Address(), Qor_System::getElapsedMilliSeconds());
        }
        case Route_Drop:
        default:
            return false;
    }
}

bool Qor_OrbNetBus::dispatchDatagramWithThreadPool(const std::vector<uint8_t>& datagram,
                                                   const Qor_HostAddress& sender) {
    class DispatchDatagramJob : public Qor_ThreadPool::Job {
    public:
        DispatchDatagramJob(Qor_OrbNetBus* bus, const std::vector<uint8_t>& bytes,
                            const Qor_HostAddress& from)
            : Qor_Object("Qor_OrbNetBus::dispatchDatagramWithThreadPool::DispatchDatagramJob"),
              Qor_ThreadPool::Job(true),
              _bus(bus),
              _bytes(bytes),
              _sender(from) {
            registerObject(bus);
            ++_bus->_queuedDatagrams;
        }
        ~DispatchDatagramJob() override { --_bus->_queuedDatagrams; }
        void run() override { _bus->dispatchDatagram(_bytes, _sender); }

    private:
        Qor_OrbNetBus* _bus;
        std::vector<uint8_t> _bytes;
        Qor_HostAddress _sender;
    };
    // The pool the bus's teardown withdraws its jobs from.
    Qor_ThreadPool* pool = Qor_LibraryServices::get().getJobPool();
    if (!pool) {
        // Without the library's pool the datagram is handled here, on the receive thread.
        dispatchDatagram(datagram, sender);
        return true;
    }
    // Workers held up must not make the queue grow without bound: the excess is dropped.
    if (_queuedDatagrams.load() >= MaxQueuedDatagrams) {
        ++_droppedDatagrams;
        QOR_SET_ERROR(Qor_Error_TryAgain, "datagram queue full");
        return false;
    }
    DispatchDatagramJob* job = new (std::nothrow) DispatchDatagramJob(this, datagram, sender);
    if (!job) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
        return false;
    }
    return pool->addJob(job, 10);
}

void Qor_OrbNetBus::dispatchDatagram(const std::vector<uint8_t>& datagram,
                                     const Qor_HostAddress& sender) {
    if (datagram.size() < sizeof(Header)) return;
    const NetDeviceType type = getNetDeviceTypeOfDatagram(datagram.data(), datagram.size());
    if (type == NetDevice_None) return;
    const uint16_t opCode = getOpCodeOfDatagram(datagram.data());
    switch (opCode) {
        case OpPoll: {
            Qor_NetworksManager* manager = networks();
            if (manager && manager->isMineIpAddress(sender)) ++_echoCounter;
            return;
        }
        case OpDeviceInfoV1:
        case OpPollReply: {
            DeviceReference reference;
            // Too short for its record: dropped without a line, a busy network sends many.
            if (!readDiscoveryReference(datagram.data(), datagram.size(), sender, reference))
                return;
            if (_collectForCheck.load())
                addDeviceToCheck(reference.type, reference.address, reference.record, sender);
            else
                checkNewDeviceReference(reference);
            // The reference of the check list lost the sender flag: refresh with this one.
            updateDeviceInfo(reference);
            return;
        }
        case OpDmxInput:
        case OpZoneStatus:
        case OpUdpPortSubscription: {
            Qor_OrbNetDevice* device = getDeviceWithIp(sender);
            // Only the device's own address and port are listened to.
            if (device && (sender.getPort() == 0 || senderPort(sender) == device->getUdpPort()))
                device->dispatchUdpDatagram(datagram, sender);
            return;
        }
        case OpSceneState:
        default:
            return;
    }
}
