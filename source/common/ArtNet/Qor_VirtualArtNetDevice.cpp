#include "ArtNet/Qor_VirtualArtNetDevice.h"

#include <cstring>
#include <new>

#include "ArtNet/Qor_ArtNetBus.h"
#include "Network/Qor_UdpSocket.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_Utf8Text.h"

const std::string Qor_VirtualArtNetInterface::DefaultEsta = "ZQ";
std::atomic<uint32_t> Qor_VirtualArtNetDevice::instanceCounter{0};

Qor_VirtualArtNetDevice::Qor_VirtualArtNetDeviceDmxUniverse::Qor_VirtualArtNetDeviceDmxUniverse(
    uint32_t index, Qor_VirtualArtNetDevice* node, const DongleInfo& info, Qor_MergerMode mode)
    : Qor_Object("Qor_VirtualArtNetDevice::Qor_VirtualArtNetDeviceDmxUniverse"),
      Qor_ArtNetDeviceDmxUniverse(index, node, info) {
    _merger = Qor_DmxMerger<Qor_HostAddress>::CreateDmxMergerForMode(mode);
    if (_merger) {
        _merger->setDmxInEvent(this, node, index);
        _ownsMerger = true;
    }
}

Qor_VirtualArtNetDevice::Qor_VirtualArtNetDeviceDmxUniverse::~Qor_VirtualArtNetDeviceDmxUniverse() {
    if (_merger) _merger->setDmxInEvent(nullptr, nullptr, 0);
    if (_ownsMerger) delete _merger;
}

void Qor_VirtualArtNetDevice::Qor_VirtualArtNetDeviceDmxUniverse::setDmxMerger(
    Qor_DmxMerger<Qor_HostAddress>* merger) {
    if (_ownsMerger) delete _merger;
    _merger = merger;
    _ownsMerger = false;
}

void Qor_VirtualArtNetDevice::Qor_VirtualArtNetDeviceDmxUniverse::receiveOpDmx(
    const Qor_HostAddress& sender, const uint8_t* packet, size_t size) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(_node));
    uint32_t length = 0;
    if (!dmxLength(packet, size, length)) return;
    // A declared count past a DMX frame is cut to the frame: nothing past 512 values reaches
    // the listeners.
    if (length > DmxChannels) length = DmxChannels;
    const uint8_t* data = packet + DmxHeaderSize;
    if (!_merger) {
        emitOnReceiveDmx(_node, getIndexInDevice(), Qor_Error_NoError, data, length);
        return;
    }
    Qor_DmxSecuredBuffer frame(512);
    frame.setSize(length);
    if (length) frame.copyFrom(data, length);
    _merger->reveiveDmx(sender, frame);
    emitOnReceiveDmx(_node, getIndexInDevice(), Qor_Error_NoError, _merger->getActiveDmx());
}

Qor_VirtualArtNetDevice::Qor_VirtualArtNetDevice(Qor_ArtNetBus* bus, const Qor_HostAddress& address,
                                                 const Qor_HostAddress& mask, bool periodicPoll)
    : Qor_Object("Qor_VirtualArtNetDevice"),
      Qor_BasicArtNetDevice(bus, address, mask, periodicPoll),
      _esta(DefaultEsta),
      _instance(++instanceCounter) {}

Qor_VirtualArtNetDevice::~Qor_VirtualArtNetDevice() {
    pStopPolling();
    deleteDmxUniverses();
}

std::string Qor_VirtualArtNetDevice::getUid() const {
    return "ARTNET:VirtualDevice#" + std::to_string(_instance);
}

bool Qor_VirtualArtNetDevice::isInterfaceSupported(Qor_InterfaceType type) const {
    if (type == Qor_InterfaceType_Ethernet || type == Qor_InterfaceType_ArtNet ||
        type == Qor_InterfaceType_VirtualArtNet)
        return true;
    return Qor_BasicArtNetDevice::isInterfaceSupported(type);
}

Qor_Interface* Qor_VirtualArtNetDevice::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_VirtualArtNet)
        return static_cast<Qor_ArtNetInterface*>(static_cast<Qor_VirtualArtNetInterface*>(this));
    return Qor_BasicArtNetDevice::getInterface(type);
}

bool Qor_VirtualArtNetDevice::pAccepts(const Qor_HostAddress& sender) {
    const Qor_HostAddress address = getLocalNetworkAddress();
    if (!sender.isIpv4() || !address.isIpv4()) return false;
    if (sender == address) return true;
    const uint32_t mask = getNetworkMask().isIpv4() ? getNetworkMask().toIPv4Address() : 0;
    return (address.toIPv4Address() & mask) == (sender.toIPv4Address() & mask);
}

void Qor_VirtualArtNetDevice::dispatchDatagram(const uint8_t* bytes, size_t size,
                                               const Qor_HostAddress& sender) {
    if (!pAccepts(sender) || !isArtNetPacket(bytes, size)) return;
    switch (opCodeOf(bytes)) {
        case OpPoll:
            if (isReplyingToPool()) sendPoolReply(sender);
            break;
        case OpDmx:
            dispatchOpDmxDatagram(bytes, size, sender);
            break;
        default:
            break;
    }
}

void Qor_VirtualArtNetDevice::dispatchOpDmxDatagram(const uint8_t* bytes, size_t size,
                                                    const Qor_HostAddress& sender) {
    uint32_t length = 0;
    if (!dmxLength(bytes, size, length)) return;
    const uint16_t address = static_cast<uint16_t>((bytes[15] << 8) | bytes[14]);
    int found = -1;
    {
        Qor_RWLLocker reader(&_portLock);
        for (size_t i = 0; i < _ports.size(); ++i) {
            if (_ports[i].inputAddress == address && (_ports[i].type & PortType_Input)) {
                found = static_cast<int>(i);
                break;
            }
        }
    }
    if (found >= 0) {
        if (Qor_VirtualArtNetDeviceDmxUniverse* universe = pUniverse(static_cast<uint32_t>(found)))
            universe->receiveOpDmx(sender, bytes, size);
        return;
    }
    if (!getAutomaticPortCreation()) return;
    // Every new source address could otherwise add a port: a flood stops at the cap.
    if (_automaticPortCount.load() >= getMaxAutomaticPorts()) return;
    ++_automaticPortCount;
    const uint32_t port = addNewPort(PortType_Dmx512, true, address, false, 0);
    emitOnNewPort(this, port, address);
}

Qor_VirtualArtNetDevice::Qor_VirtualArtNetDeviceDmxUniverse* Qor_VirtualArtNetDevice::pUniverse(
    uint32_t port) {
    return dynamic_cast<Qor_VirtualArtNetDeviceDmxUniverse*>(getDmxUniverse(port));
}

Qor_ArtNetTypesAndConstants::ArtPollReply Qor_VirtualArtNetDevice::buildPollReply() {
    ArtPollReply reply{};
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&reply);
    writeHeader(bytes, OpPollReply, false);
    const Qor_HostAddress address = getLocalNetworkAddress();
    const uint32_t ip = address.isIpv4() ? address.toIPv4Address() : 0;
    reply.ip[0] = static_cast<uint8_t>(ip >> 24);
    reply.ip[1] = static_cast<uint8_t>(ip >> 16);
    reply.ip[2] = static_cast<uint8_t>(ip >> 8);
    reply.ip[3] = static_cast<uint8_t>(ip);
    reply.port[0] = UdpPort & 0xFF;
    reply.port[1] = UdpPort >> 8;
    reply.versInfoH = static_cast<uint8_t>(Qor_Qorstack::getMajorVersion());
    reply.versInfoL = static_cast<uint8_t>(Qor_Qorstack::getMinorVersion());
    {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        reply.netSwitch = _net;
        reply.subSwitch = _sub;
        reply.oemHi = static_cast<uint8_t>(_oem >> 8);
        reply.oem = static_cast<uint8_t>(_oem & 0xFF);
        reply.estaManHi = _esta.size() > 0 ? static_cast<uint8_t>(_esta[0]) : 0;
        reply.estaManLo = _esta.size() > 1 ? static_cast<uint8_t>(_esta[1]) : 0;
        std::memcpy(reply.shortName, _shortName.data(),
                    _shortName.size() < 17 ? _shortName.size() : 17);
        std::memcpy(reply.longName, _longName.data(),
                    _longName.size() < 63 ? _longName.size() : 63);
        reply.style = static_cast<uint8_t>(_style);
        reply.status2 = _protocol == 3 ? 0x08 : 0;
    }
    {
        Qor_RWLLocker reader(&_portLock);
        const size_t count = _ports.size() < ReplyPorts ? _ports.size() : ReplyPorts;
        reply.numPortsLo = static_cast<uint8_t>(count);
        for (size_t i = 0; i < count; ++i) {
            reply.portTypes[i] = static_cast<uint8_t>(_ports[i].type);
            reply.swIn[i] = static_cast<uint8_t>(_ports[i].inputAddress & 0x0F);
            reply.swOut[i] = static_cast<uint8_t>(_ports[i].outputAddress & 0x0F);
        }
    }
    std::vector<uint8_t> mac;
    Qor_BasicArtNetDevice::getMac(mac);
    std::memcpy(reply.mac, mac.data(), 6);
    return reply;
}

bool Qor_VirtualArtNetDevice::sendPoolReply(const Qor_HostAddress& poller) {
    // A node never answers its own address (the library's own polls).
    if (!poller.isIpv4() || poller == getLocalNetworkAddress()) return false;
    const ArtPollReply reply = buildPollReply();
    if (getBroadcastSending()) return sendUdp(&reply, sizeof(reply));
    Qor_UdpSocket* socket = _udpSocket();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_UnknownError, std::string());
        return false;
    }
    return socket->sendTo(&reply, sizeof(reply), poller, UdpPort);
}

Qor_ArtNetTypesAndConstants::PortType Qor_VirtualArtNetDevice::pCombined(PortType type, bool input,
                                                                         bool output) {
    int32_t combined = type;
    if (input) combined |= PortType_Input;
    if (output) combined |= PortType_Output;
    return static_cast<PortType>(combined);
}

Qor_ArtNetTypesAndConstants::PortType Qor_VirtualArtNetDevice::pGetPortType(uint32_t port) const {
    if (port >= _ports.size()) return PortType_ProtocolMask;
    return _ports[port].type & PortType_ProtocolMask;
}

Qor_ArtNetTypesAndConstants::PortType Qor_VirtualArtNetDevice::getCombinedPortType(uint32_t port) {
    Qor_RWLLocker reader(&_portLock);
    return port < _ports.size() ? _ports[port].type : PortType_ProtocolMask;
}

Qor_ArtNetTypesAndConstants::PortType Qor_VirtualArtNetDevice::getPortType(uint32_t port) {
    Qor_RWLLocker reader(&_portLock);
    return pGetPortType(port);
}

uint32_t Qor_VirtualArtNetDevice::getPortCount() {
    Qor_RWLLocker reader(&_portLock);
    return static_cast<uint32_t>(_ports.size());
}

uint8_t Qor_VirtualArtNetDevice::getPortInAddress(uint32_t port) {
    Qor_RWLLocker reader(&_portLock);
    return port < _ports.size() ? static_cast<uint8_t>(_ports[port].inputAddress & 0x0F) : 0;
}

uint8_t Qor_VirtualArtNetDevice::getPortOutAddress(uint32_t port) {
    Qor_RWLLocker reader(&_portLock);
    return port < _ports.size() ? static_cast<uint8_t>(_ports[port].outputAddress & 0x0F) : 0;
}

uint16_t Qor_VirtualArtNetDevice::getCompletPortInAddress(uint32_t port) {
    Qor_RWLLocker reader(&_portLock);
    return port < _ports.size() ? _ports[port].inputAddress : 0;
}

uint16_t Qor_VirtualArtNetDevice::getCompletPortOutAddress(uint32_t port) {
    Qor_RWLLocker reader(&_portLock);
    return port < _ports.size() ? _ports[port].outputAddress : 0;
}

bool Qor_VirtualArtNetDevice::canInputDataOntoArtNet(uint32_t port) {
    Qor_RWLLocker reader(&_portLock);
    return port < _ports.size() && (_ports[port].type & PortType_Input);
}

bool Qor_VirtualArtNetDevice::canOuputDataFromArtNet(uint32_t port) {
    Qor_RWLLocker reader(&_portLock);
    return port < _ports.size() && (_ports[port].type & PortType_Output);
}

uint16_t Qor_VirtualArtNetDevice::getOem() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    return _oem;
}

std::string Qor_VirtualArtNetDevice::getEstaName() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    return _esta;
}

std::string Qor_VirtualArtNetDevice::getShortName() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    return _shortName;
}

std::string Qor_VirtualArtNetDevice::getLongName() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    return _longName;
}

uint8_t Qor_VirtualArtNetDevice::getNetSwitch() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    return _net;
}

uint8_t Qor_VirtualArtNetDevice::getSubSwitch() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    return _sub;
}

uint32_t Qor_VirtualArtNetDevice::getArtNetProtocol() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    return _protocol;
}

Qor_ArtNetTypesAndConstants::StyleCode Qor_VirtualArtNetDevice::getStyleCode() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    return _style;
}

bool Qor_VirtualArtNetDevice::pSetText(std::string& stored, const std::string& text, size_t limit) {
    {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        if (text == stored) return false;
        stored = text.substr(0, Qor_Utf8Text::prefixLength(text, limit));
    }
    emitConfigurationChanged();
    return true;
}

bool Qor_VirtualArtNetDevice::setShortName(const std::string& name) {
    pSetText(_shortName, name, 17);
    return true;
}

bool Qor_VirtualArtNetDevice::setLongName(const std::string& name) {
    pSetText(_longName, name, 63);
    return true;
}

void Qor_VirtualArtNetDevice::setEstaName(const std::string& name) { pSetText(_esta, name, 2); }

void Qor_VirtualArtNetDevice::setOemCode(uint16_t code) {
    {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        if (_oem == code) return;
        _oem = code;
    }
    emitConfigurationChanged();
}

void Qor_VirtualArtNetDevice::setStyle(StyleCode style) {
    {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        if (_style == style) return;
        _style = style;
    }
    emitConfigurationChanged();
}

void Qor_VirtualArtNetDevice::setArtNetProtocol(uint32_t protocol) {
    {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        if (_protocol == protocol) return;
        _protocol = protocol;
    }
    emitConfigurationChanged();
}

bool Qor_VirtualArtNetDevice::setAddress(uint8_t net, uint8_t sub, uint8_t* inputs,
                                         uint8_t* outputs) {
    {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        _net = static_cast<uint8_t>(net & 0x7F);
        _sub = static_cast<uint8_t>(sub & 0x0F);
        const uint16_t common = static_cast<uint16_t>((_net << 8) | (_sub << 4));
        Qor_RWLLocker writer(_portLock, Qor_ReadWriteLock::Write);
        for (size_t i = 0; i < _ports.size(); ++i) {
            Port& port = _ports[i];
            const uint16_t inNibble =
                i < 4 && inputs ? uint16_t(inputs[i] & 0x0F) : uint16_t(port.inputAddress & 0x0F);
            const uint16_t outNibble = i < 4 && outputs ? uint16_t(outputs[i] & 0x0F)
                                                        : uint16_t(port.outputAddress & 0x0F);
            port.inputAddress = static_cast<uint16_t>(common | inNibble);
            port.outputAddress = static_cast<uint16_t>(common | outNibble);
        }
    }
    emitConfigurationChanged();
    return true;
}

bool Qor_VirtualArtNetDevice::setAddressNodeConfig(int8_t) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_VirtualArtNetDevice::setInput(const uint8_t*) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

uint32_t Qor_VirtualArtNetDevice::addNewPort(PortType type, bool input, uint16_t inputAddress,
                                             bool output, uint16_t outputAddress) {
    uint32_t index = 0;
    {
        Qor_RWLLocker writer(_portLock, Qor_ReadWriteLock::Write);
        _ports.push_back({inputAddress, outputAddress, pCombined(type, input, output)});
        index = static_cast<uint32_t>(_ports.size() - 1);
    }
    emitOnDmxIoConfigurationChange(this);
    emitConfigurationChanged();
    return index;
}

void Qor_VirtualArtNetDevice::removePort(uint32_t port) {
    {
        Qor_RWLLocker writer(_portLock, Qor_ReadWriteLock::Write);
        if (port >= _ports.size()) return;
        _ports.erase(_ports.begin() + port);
    }
    emitConfigurationChanged();
}

void Qor_VirtualArtNetDevice::setPortAddress(uint32_t port, PortType type, bool input,
                                             uint16_t inputAddress, bool output,
                                             uint16_t outputAddress) {
    {
        Qor_RWLLocker writer(_portLock, Qor_ReadWriteLock::Write);
        // An index that names no port is refused: nothing to replace.
        if (port >= _ports.size()) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return;
        }
        _ports[port] = {inputAddress, outputAddress, pCombined(type, input, output)};
    }
    emitOnDmxIoConfigurationChange(this);
    emitConfigurationChanged();
}

Qor_DmxMerger<Qor_HostAddress>* Qor_VirtualArtNetDevice::getDmxInMerger(uint32_t port) {
    Qor_VirtualArtNetDeviceDmxUniverse* universe = pUniverse(port);
    return universe ? universe->getDmxMerger() : nullptr;
}

void Qor_VirtualArtNetDevice::setDmxInMerger(uint32_t port,
                                             Qor_DmxMerger<Qor_HostAddress>* merger) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (Qor_VirtualArtNetDeviceDmxUniverse* universe = pUniverse(port))
        universe->setDmxMerger(merger);
}

Qor_DmxUniverse* Qor_VirtualArtNetDevice::buildDmxUniverse(uint32_t index) {
    if (index >= getPortCount()) return nullptr;
    if (getPortType(index) != PortType_Dmx512) return nullptr;
    return new (std::nothrow)
        Qor_VirtualArtNetDeviceDmxUniverse(index, this, pPortInfo(index), _mergerMode);
}

bool Qor_VirtualArtNetDevice::getIpConfUsedField(uint32_t adapterIndex, bool& hasEthernetEnabled,
                                                 bool& hasDhcpEnable, bool& hasGateway,
                                                 uint32_t& dnsServerCount) {
    if (!pAdapterOk(adapterIndex)) return false;
    hasEthernetEnabled = false;
    hasDhcpEnable = false;
    hasGateway = false;
    dnsServerCount = 0;
    return true;
}

bool Qor_VirtualArtNetDevice::getIpConf(uint32_t adapterIndex, bool& ethernetEnabled,
                                        bool& dhcpEnabled, Qor_HostAddress& address,
                                        Qor_HostAddress& mask, Qor_HostAddress& gateway,
                                        std::vector<uint8_t>& mac,
                                        std::list<Qor_HostAddress>& dnsServers) {
    if (!pAdapterOk(adapterIndex)) return false;
    ethernetEnabled = true;
    dhcpEnabled = false;
    address = getLocalNetworkAddress();
    mask = getNetworkMask();
    gateway = Qor_HostAddress::NoAddress();
    Qor_BasicArtNetDevice::getMac(mac);
    dnsServers.clear();
    return true;
}

bool Qor_VirtualArtNetDevice::setIpConf(uint32_t adapterIndex, bool, bool,
                                        const Qor_HostAddress& address, const Qor_HostAddress& mask,
                                        const Qor_HostAddress&, const std::vector<uint8_t>&,
                                        const std::list<Qor_HostAddress>&) {
    if (!pAdapterOk(adapterIndex)) return false;
    if (!address.isIpv4() || !mask.isIpv4()) {
        // Else the caller reads whatever error came before as the reason.
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "the address is not an IPv4 address");
        return false;
    }
    pSetNodeAddress(address);
    pSetMask(mask);
    return true;
}
