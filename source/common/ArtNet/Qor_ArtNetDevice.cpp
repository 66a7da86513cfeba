/*
 * Represents one remote Art-Net node through the last reply it sent. dispatchDatagram takes in the
 * node's packets: a poll reply goes through setDeviceInfo into _reply, DMX goes to the universes
 * of the matching ports, and an IP programming reply updates the stored address and DHCP bit.
 * Getters that describe the node decode _reply under _replyLock, often from a copy. Setters build
 * a fixed-size packet and send it to the node without altering _reply, so a change shows in the
 * getters only once the node has reported it.
 */
#include "ArtNet/Qor_ArtNetDevice.h"

#include <cstring>

#include "ArtNet/Qor_ArtNetBus.h"
#include "Network/Qor_UdpSocket.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_RandomGenerator.h"
#include "Runtime/Qor_Utf8Text.h"

namespace {

// Network order, first byte highest: 192, 168, 1, 10 gives 0xC0A8010A. The casts keep a first byte
// of 128 or more from being shifted into the sign bit of an int.
uint32_t ipOf(const uint8_t* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

// The inverse of ipOf: 0xC0A8010A is written as 192, 168, 1, 10.
void putIp(uint8_t* bytes, uint32_t address) {
    bytes[0] = static_cast<uint8_t>(address >> 24);
    bytes[1] = static_cast<uint8_t>(address >> 16);
    bytes[2] = static_cast<uint8_t>(address >> 8);
    bytes[3] = static_cast<uint8_t>(address);
}

const char kHex[] = "0123456789abcdef";

}  // namespace

Qor_ArtNetDevice::Qor_ArtNetDevice(Qor_ArtNetBus* bus, const ArtPollReply& reply,
                                   const Qor_HostAddress& sender, const Qor_HostAddress& mask)
    : Qor_Object("Qor_ArtNetDevice"), Qor_BasicArtNetDevice(bus, sender, mask, true) {
    // _reply is still all zero here, so the first reply takes the same path as the later ones.
    setDeviceInfo(reply, sender);
}

Qor_ArtNetDevice::~Qor_ArtNetDevice() {
    // Polling stops before the universes are deleted, and both steps run while _reply and its lock
    // still exist; in the base destructor these members would be gone.
    pStopPolling();
    deleteDmxUniverses();
}

void Qor_ArtNetDevice::setDeviceInfo(const ArtPollReply& reply, const Qor_HostAddress& sender) {
    {
        // A repeated, identical reply costs only the read lock and raises no event.
        Qor_RWLLocker reader(&_replyLock);
        if (std::memcmp(&reply, &_reply, sizeof(reply)) == 0) return;
    }
    bool copied = false;
    {
        Qor_RWLLocker writer(_replyLock, Qor_ReadWriteLock::Write);
        // Compared again because another thread may have stored the same reply between the two
        // locks; without this the listeners would hear of one change twice.
        if (std::memcmp(&reply, &_reply, sizeof(reply)) != 0) {
            std::memcpy(&_reply, &reply, sizeof(reply));
            copied = true;
            // A reply may name any address: only the one it came from is taken.
            const Qor_HostAddress named(ipOf(reply.ip));
            if (sender.isIpv4() && named == sender) pSetNodeAddress(named);
        }
    }
    if (copied) emitConfigurationChanged();
}

// Only the address in use changes: _reply.ip, which getIpConf returns, stays as it is until the
// node's next reply or IP programming reply replaces it.
void Qor_ArtNetDevice::moveTo(const Qor_HostAddress& address) { pSetNodeAddress(address); }

// Returning a copy lets a caller combine several fields of one and the same reply, and send a
// packet, without holding the lock.
Qor_ArtNetTypesAndConstants::ArtPollReply Qor_ArtNetDevice::pReply() const {
    Qor_RWLLocker reader(&_replyLock);
    return _reply;
}

bool Qor_ArtNetDevice::isDhcpEnabled() const { return (pReply().status2 & 0x02) != 0; }

bool Qor_ArtNetDevice::isInterfaceSupported(Qor_InterfaceType type) const {
    if (type == Qor_InterfaceType_FirmwareManagement) return true;
    return Qor_BasicArtNetDevice::isInterfaceSupported(type);
}

Qor_Interface* Qor_ArtNetDevice::getInterface(Qor_InterfaceType type) {
    // The class has two bases, so the cast must name the firmware interface for the pointer to be
    // adjusted to that part of the object. isInterfaceSupported has to agree with this case.
    if (type == Qor_InterfaceType_FirmwareManagement)
        return static_cast<Qor_FirmwareManagementInterface*>(this);
    return Qor_BasicArtNetDevice::getInterface(type);
}

std::string Qor_ArtNetDevice::getSVG() const {
    // The resource is read on the first call and shared by all nodes after that.
    static const std::string svg =
        Qor_Ressources::getInstance()->readStringRessource("images.xrc", "ArtNet.svg");
    return svg;
}

// The MAC in lower-case hex identifies the node, as in ARTNET:00:1a:2b:3c:4d:5e. A MAC of six zero
// bytes would be the same for every node without one, so random bytes take its place. The uid is
// worked out on each call and changes if a later reply brings another MAC.
std::string Qor_ArtNetDevice::getUid() const {
    std::string uid = "ARTNET:";
    std::vector<uint8_t> mac;
    const bool got = const_cast<Qor_ArtNetDevice*>(this)->getMac(mac);
    bool usable = got && mac.size() >= 6;
    if (usable) {
        usable = false;
        for (size_t i = 0; i < 6; ++i) usable = usable || mac[i] != 0;
    }
    if (usable) {
        for (size_t i = 0; i < 6; ++i) {
            if (i) uid += ':';
            uid += kHex[mac[i] >> 4];
            uid += kHex[mac[i] & 0xF];
        }
        return uid;
    }
    // Drawn once per object under the mutex: threads asking at the same time get one identity, and
    // later calls repeat it. Another object for the same node draws a different one.
    Qor_MutexLocker locker(_randomMutex);
    if (!_randomDrawn) {
        Qor_RandomGenerator::FillBuffer(_randomIdentity, sizeof(_randomIdentity));
        _randomDrawn = true;
    }
    uid += "WRONG_UUID:";
    for (uint8_t byte : _randomIdentity) {
        uid += kHex[byte >> 4];
        uid += kHex[byte & 0xF];
    }
    return uid;
}

// Holds the node's current address, so unlike a uid made from the MAC it changes when the node
// moves.
std::string Qor_ArtNetDevice::getPathUid() const {
    return "ArtNet-" + const_cast<Qor_ArtNetDevice*>(this)->getLocalNetworkAddress().toString() +
           "-" + getUid();
}

void Qor_ArtNetDevice::dispatchDatagram(const uint8_t* bytes, size_t size,
                                        const Qor_HostAddress& sender) {
    // Packets are matched by the node's current address, so that address must follow a move before
    // the node's packets get past this test.
    if (sender != getLocalNetworkAddress() || !isArtNetPacket(bytes, size)) return;
    switch (opCodeOf(bytes)) {
        case OpPollReply: {
            ArtPollReply reply;
            if (readPollReply(bytes, size, reply)) setCrappyArtNetDevice();
            setDeviceInfo(reply, sender);
            break;
        }
        case OpDmx: {
            uint32_t length = 0;
            if (!dmxLength(bytes, size, length)) return;
            // The low byte comes first on the wire: 0x23 at byte 14 and 0x01 at byte 15 give
            // 0x0123.
            const uint16_t address = static_cast<uint16_t>((bytes[15] << 8) | bytes[14]);
            const uint32_t count = getPortCount();
            // The count is the node's own claim and may exceed the ports one reply describes,
            // hence the second bound.
            for (uint32_t port = 0; port < count && port < ReplyPorts; ++port) {
                // The loop goes on after a match, since several ports may share an address and
                // each of their universes gets the packet.
                if (getCompletPortInAddress(port) != address) continue;
                auto* universe = dynamic_cast<Qor_ArtNetDeviceDmxUniverse*>(getDmxUniverse(port));
                // The universe reads 18 + Length bytes: checked above; a shorter tail of the
                // record is never read, as the packet is copied into a full record first.
                if (universe) {
                    ArtDmx packet{};
                    std::memcpy(&packet, bytes, size < sizeof(packet) ? size : sizeof(packet));
                    if (length > DmxChannels) break;
                    universe->receiveOpDmx(&packet);
                }
            }
            break;
        }
        case OpIpProgReply: {
            if (size < IpProgReplyMinSize) return;
            // Only an address the reply came from is taken (a reply may name any host).
            const Qor_HostAddress named(ipOf(bytes + 16));
            // Byte 26 is read only if the packet reaches that far. Its bit 0x40 becomes bit 0x02
            // of status2, the one isDhcpEnabled and getIpConf test.
            const bool dhcp = size > 26 && (bytes[26] & 0x40) != 0;
            Qor_RWLLocker writer(_replyLock, Qor_ReadWriteLock::Write);
            if (named == sender) {
                std::memcpy(_reply.ip, bytes + 16, 4);
                pSetNodeAddress(named);
            }
            if (dhcp) _reply.status2 |= 0x02;
            break;
        }
        default:
            break;
    }
}

uint16_t Qor_ArtNetDevice::getOem() {
    const ArtPollReply reply = pReply();
    return static_cast<uint16_t>((reply.oemHi << 8) | reply.oem);
}

std::string Qor_ArtNetDevice::getEstaName() {
    const ArtPollReply reply = pReply();
    // The code is two characters, high byte first; the added zero ends the text for readText.
    const uint8_t code[3] = {reply.estaManHi, reply.estaManLo, 0};
    return readText(code, sizeof(code));
}

std::string Qor_ArtNetDevice::getShortName() {
    Qor_RWLLocker reader(&_replyLock);
    return readText(_reply.shortName, sizeof(_reply.shortName));
}

std::string Qor_ArtNetDevice::getLongName() {
    Qor_RWLLocker reader(&_replyLock);
    return readText(_reply.longName, sizeof(_reply.longName));
}

std::string Qor_ArtNetDevice::getNodeReport() {
    Qor_RWLLocker reader(&_replyLock);
    return readText(_reply.nodeReport, sizeof(_reply.nodeReport));
}

uint16_t Qor_ArtNetDevice::getUdpPort() {
    Qor_RWLLocker reader(&_replyLock);
    // Unlike the OEM code, the port is sent low byte first: 0x36, 0x19 gives 0x1936, which is
    // 6454.
    return static_cast<uint16_t>(_reply.port[0] | (_reply.port[1] << 8));
}

uint32_t Qor_ArtNetDevice::getPortCount() {
    Qor_RWLLocker reader(&_replyLock);
    // Returned as the node reported it, up to 65535, so the per-port getters check their index
    // against ReplyPorts themselves.
    return (static_cast<uint32_t>(_reply.numPortsHi) << 8) | _reply.numPortsLo;
}

uint8_t Qor_ArtNetDevice::getNetSwitch() {
    Qor_RWLLocker reader(&_replyLock);
    return _reply.netSwitch;
}

uint8_t Qor_ArtNetDevice::getSubSwitch() {
    Qor_RWLLocker reader(&_replyLock);
    return _reply.subSwitch;
}

Qor_ArtNetTypesAndConstants::PortType Qor_ArtNetDevice::getPortType(uint32_t port) {
    // The mask doubles as the answer for a port outside the reply. Within it, the mask strips the
    // direction bits 0x80 and 0x40, which the two methods below test in the same byte.
    if (port >= ReplyPorts) return PortType_ProtocolMask;
    Qor_RWLLocker reader(&_replyLock);
    return static_cast<PortType>(_reply.portTypes[port] & PortType_ProtocolMask);
}

bool Qor_ArtNetDevice::canOuputDataFromArtNet(uint32_t port) {
    if (port >= ReplyPorts) return false;
    Qor_RWLLocker reader(&_replyLock);
    return (_reply.portTypes[port] & 0x80) != 0;
}

bool Qor_ArtNetDevice::canInputDataOntoArtNet(uint32_t port) {
    if (port >= ReplyPorts) return false;
    Qor_RWLLocker reader(&_replyLock);
    return (_reply.portTypes[port] & 0x40) != 0;
}

uint8_t Qor_ArtNetDevice::getPortInAddress(uint32_t port) {
    if (port >= ReplyPorts) return 0;
    Qor_RWLLocker reader(&_replyLock);
    return _reply.swIn[port];
}

uint8_t Qor_ArtNetDevice::getPortOutAddress(uint32_t port) {
    if (port >= ReplyPorts) return 0;
    Qor_RWLLocker reader(&_replyLock);
    return _reply.swOut[port];
}

uint16_t Qor_ArtNetDevice::getCompletPortInAddress(uint32_t port) {
    // Only the low four bits of the port's switch count: a common part of 0x120 and a switch of
    // 0x03 give 0x123.
    return static_cast<uint16_t>(getCommonPortAddress() | (getPortInAddress(port) & 0x0F));
}

uint16_t Qor_ArtNetDevice::getCompletPortOutAddress(uint32_t port) {
    return static_cast<uint16_t>(getCommonPortAddress() | (getPortOutAddress(port) & 0x0F));
}

// Bit 0x08 of status2 tells a node that knows 15-bit port addresses: 0x0E gives 3, 0x06 gives 2.
// setAddress relies on this to decide whether to send a net.
uint32_t Qor_ArtNetDevice::getArtNetProtocol() { return (pReply().status2 & 0x08) ? 3 : 2; }

Qor_ArtNetTypesAndConstants::StyleCode Qor_ArtNetDevice::getStyleCode() {
    return static_cast<StyleCode>(pReply().style);
}

// One ArtAddress carries names, switches and command together, so a null argument is filled from
// the stored reply. The programmed array holds ten bytes: net, four inputs, four outputs, sub.
// shortLength may be at most 18 and longLength at most 64, or the copy runs into the next field.
// True means that the packet was sent, not that the node took it.
bool Qor_ArtNetDevice::pSendAddress(const uint8_t* shortName, size_t shortLength,
                                    const uint8_t* longName, size_t longLength, int8_t command,
                                    const uint8_t* programmed) {
    const ArtPollReply reply = pReply();
    // The zeros also end a name shorter than its field.
    uint8_t packet[107] = {};
    writeHeader(packet, OpAddress);
    packet[12] = programmed ? programmed[0] : reply.netSwitch;
    std::memcpy(packet + 14, shortName ? shortName : reply.shortName,
                shortName ? shortLength : sizeof(reply.shortName));
    std::memcpy(packet + 32, longName ? longName : reply.longName,
                longName ? longLength : sizeof(reply.longName));
    std::memcpy(packet + 96, programmed ? programmed + 1 : reply.swIn, 4);
    std::memcpy(packet + 100, programmed ? programmed + 5 : reply.swOut, 4);
    packet[104] = programmed ? programmed[9] : reply.subSwitch;
    packet[106] = static_cast<uint8_t>(command);
    Qor_UdpSocket* socket = _udpSocket();
    return socket && socket->sendTo(packet, sizeof(packet), getLocalNetworkAddress(), UdpPort);
}

bool Qor_ArtNetDevice::setShortName(const std::string& name) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!checkAll(false)) return false;
    // The node reads up to a zero byte: the field's last byte is kept for it.
    const size_t length = Qor_Utf8Text::prefixLength(name, 17);
    // An empty name still passes a non-null pointer, so the field goes out as zeros instead of the
    // stored name.
    return pSendAddress(reinterpret_cast<const uint8_t*>(name.data()), length, nullptr, 0, 0,
                        nullptr);
}

bool Qor_ArtNetDevice::setLongName(const std::string& name) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!checkAll(false)) return false;
    // The long name's field has 64 bytes, one of them for the closing zero.
    const size_t length = Qor_Utf8Text::prefixLength(name, 63);
    return pSendAddress(nullptr, 0, reinterpret_cast<const uint8_t*>(name.data()), length, 0,
                        nullptr);
}

bool Qor_ArtNetDevice::setAddressNodeConfig(int8_t command) {
    return pSendAddress(nullptr, 0, nullptr, 0, command, nullptr);
}

// Both arrays must hold four entries and are changed in place: the caller gets back the values as
// sent. Bit 0x80 tells the node to take a value, so an input of 0x13 goes out as 0x83.
bool Qor_ArtNetDevice::setAddress(uint8_t net, uint8_t sub, uint8_t* inputs, uint8_t* outputs) {
    if (!inputs || !outputs) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!checkAll(false)) return false;
    uint8_t programmed[10];
    // The net came with protocol 3; a node reporting protocol 2 gets 0 here.
    programmed[0] = getArtNetProtocol() == 3 ? static_cast<uint8_t>(net | 0x80) : 0;
    for (int i = 0; i < 4; ++i) {
        inputs[i] = static_cast<uint8_t>((inputs[i] & 0x0F) | 0x80);
        outputs[i] = static_cast<uint8_t>((outputs[i] & 0x0F) | 0x80);
        programmed[1 + i] = inputs[i];
        programmed[5 + i] = outputs[i];
    }
    programmed[9] = static_cast<uint8_t>((sub & 0x0F) | 0x80);
    return pSendAddress(nullptr, 0, nullptr, 0, 0, programmed);
}

// The array must hold four bytes, one for each port; they are copied without a length check. The
// port count sent along is the one from the stored reply.
bool Qor_ArtNetDevice::setInput(const uint8_t* input) {
    if (!input) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!checkAll(false)) return false;
    const ArtPollReply reply = pReply();
    uint8_t packet[20] = {};
    writeHeader(packet, OpInput);
    packet[14] = reply.numPortsHi;
    packet[15] = reply.numPortsLo;
    std::memcpy(packet + 16, input, 4);
    Qor_UdpSocket* socket = _udpSocket();
    return socket && socket->sendTo(packet, sizeof(packet), getLocalNetworkAddress(), UdpPort);
}

bool Qor_ArtNetDevice::sendTimeCode(const TimeCode& timeCode) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!checkAll(false)) return false;
    uint8_t packet[19] = {};
    writeHeader(packet, OpTimeCode);
    // Bytes 12 and 13 stay zero, and the time starts at 14 with the frames.
    packet[14] = timeCode.frames;
    packet[15] = timeCode.seconds;
    packet[16] = timeCode.minutes;
    packet[17] = timeCode.hours;
    packet[18] = timeCode.type;
    Qor_UdpSocket* socket = _udpSocket();
    return socket && socket->sendTo(packet, sizeof(packet), getLocalNetworkAddress(), UdpPort);
}

bool Qor_ArtNetDevice::pSendIpProg(uint8_t command, uint32_t address, uint32_t mask) {
    uint8_t packet[34] = {};
    writeHeader(packet, OpIpProg);
    // Bit 0x80 enables programming; the others choose what is taken: 0x04 the address, 0x02 the
    // mask, 0x40 DHCP. A static setup therefore sends 0x86. A field whose bit is clear is not
    // taken, so its value may be 0.
    packet[14] = static_cast<uint8_t>(0x80 | command);
    putIp(packet + 16, address);
    putIp(packet + 20, mask);
    Qor_UdpSocket* socket = _udpSocket();
    return socket && socket->sendTo(packet, sizeof(packet), getLocalNetworkAddress(), UdpPort);
}

// Succeeds even if the node reported no MAC; the six bytes are then zero, which getUid checks for.
bool Qor_ArtNetDevice::getMac(std::vector<uint8_t>& mac) {
    const ArtPollReply reply = pReply();
    mac.assign(reply.mac, reply.mac + 6);
    return true;
}

bool Qor_ArtNetDevice::getIpConfUsedField(uint32_t adapterIndex, bool& hasEthernetEnabled,
                                          bool& hasDhcpEnable, bool& hasGateway,
                                          uint32_t& dnsServerCount) {
    // A refused adapter index leaves the outputs untouched. The fixed answers tell the caller
    // that, of these settings, only DHCP applies to a node.
    if (!pAdapterOk(adapterIndex)) return false;
    hasEthernetEnabled = false;
    hasDhcpEnable = true;
    hasGateway = false;
    dnsServerCount = 0;
    return true;
}

bool Qor_ArtNetDevice::getIpConf(uint32_t adapterIndex, bool&, bool& dhcpEnabled,
                                 Qor_HostAddress& address, Qor_HostAddress& mask,
                                 Qor_HostAddress& gateway, std::vector<uint8_t>&,
                                 std::list<Qor_HostAddress>&) {
    if (!pAdapterOk(adapterIndex)) return false;
    const ArtPollReply reply = pReply();
    dhcpEnabled = (reply.status2 & 0x02) != 0;
    address = Qor_HostAddress(ipOf(reply.ip));
    // An ArtPollReply carries neither mask nor gateway, so both come back as no address. The
    // unnamed outputs, the Ethernet flag, the MAC and the DNS list, are not written.
    mask = Qor_HostAddress::NoAddress();
    gateway = Qor_HostAddress::NoAddress();
    return true;
}

namespace {
// An address that is not IPv4 has no four bytes to program: the node would get 0.0.0.0,
// which takes it off the network.
bool refuseNotIpv4() {
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "the address is not an IPv4 address");
    return false;
}
}  // namespace

bool Qor_ArtNetDevice::setIpConf(uint32_t adapterIndex, bool, bool dhcpEnabled,
                                 const Qor_HostAddress& address, const Qor_HostAddress& mask,
                                 const Qor_HostAddress&, const std::vector<uint8_t>&,
                                 const std::list<Qor_HostAddress>&) {
    if (!pAdapterOk(adapterIndex)) return false;
    // DHCP comes first: the given address and mask are then ignored, not even checked, and zeros
    // are sent with command 0xC6.
    if (dhcpEnabled) return pSendIpProg(0x40 | 0x04 | 0x02, 0, 0);
    if (!address.isIpv4() || !mask.isIpv4()) return refuseNotIpv4();
    return pSendIpProg(0x04 | 0x02, address.toIPv4Address(), mask.toIPv4Address());
}

bool Qor_ArtNetDevice::setAddress(const Qor_HostAddress& address, bool dhcp) {
    if (!dhcp && !address.isIpv4()) return refuseNotIpv4();
    // The mask's bit stays clear, so the node keeps its mask: the command is 0x84, or 0xC4 with
    // DHCP, where an address that is not IPv4 is sent as 0.
    return pSendIpProg(static_cast<uint8_t>(0x04 | (dhcp ? 0x40 : 0)),
                       address.isIpv4() ? address.toIPv4Address() : 0, 0);
}

bool Qor_ArtNetDevice::setSubMask(const Qor_HostAddress& mask) {
    if (!mask.isIpv4()) return refuseNotIpv4();
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!checkAll(false)) return false;
    // Without bit 0x04 the zero address is not taken, and only the mask changes.
    return pSendIpProg(0x02, 0, mask.toIPv4Address());
}

Qor_DmxUniverse* Qor_ArtNetDevice::getDmxInputUniverseByArtNetAddress(uint16_t portAddress) {
    const uint32_t count = getPortCount();
    // The first matching port wins, whereas dispatchDatagram feeds every port with that address.
    for (uint32_t port = 0; port < count; ++port)
        if (getCompletPortInAddress(port) == portAddress) return getDmxUniverse(port);
    return nullptr;
}

uint16_t Qor_ArtNetDevice::getDeviceFirmwareVersion() const {
    const ArtPollReply reply = pReply();
    // High byte first: 1 and 4 give 0x0104, which is 260.
    return static_cast<uint16_t>((reply.versInfoH << 8) | reply.versInfoL);
}

bool Qor_ArtNetDevice::checkDeviceFirmwareCompatible(bool& compatible) {
    // The library holds no firmware for a node, so there is nothing to compare with and any
    // version passes.
    compatible = true;
    return true;
}

uint32_t Qor_ArtNetDevice::getLibraryFirmwareVersion(Qor_FirmwareChannel) const {
    // The error tells this 0 from a real version number.
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}

bool Qor_ArtNetDevice::updateFirmware(Qor_FirmwareChannel) {
    // Agrees with canUpdateFirmware, which returns false: nothing is sent to the node.
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_ArtNetDevice::updateAllFirmwares(Qor_FirmwareChannel, bool) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_ArtNetDevice::enterBootloaderMode(bool, uint8_t) {
    // Reported as a wrong use of the call, not as an unsupported feature as in the update methods;
    // a caller that tests the error code must expect both.
    QOR_SET_ERROR(Qor_Error_UsageError, std::string());
    return false;
}

Qor_Device* Qor_ArtNetDevice::enterBootloaderModeAndGetDevice(bool) {
    QOR_SET_ERROR(Qor_Error_UsageError, std::string());
    return nullptr;
}
