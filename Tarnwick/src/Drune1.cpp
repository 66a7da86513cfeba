#include "Tarnwick/Drune1.h"

#include "OlderDeviceBytes.h"
#include "Tarnwick/SocketManager.h"

namespace Tarnwick {

using namespace OlderDeviceBytes;

std::atomic<std::uint16_t> Drune1::PORT{NetworkDevice::PORT_ENUMERATION};

namespace {
std::vector<std::uint8_t> header(std::uint16_t opCode) {
    std::vector<std::uint8_t> out(Drune1::deviceId, Drune1::deviceId + 8);
    appendLe(out, opCode, 2);
    return out;
}

std::uint8_t withBit(std::uint8_t mask, std::uint8_t bit, bool set) {
    return static_cast<std::uint8_t>(set ? (mask | bit) : (mask & ~bit));
}
}  // namespace

Drune1::Drune1(std::string name_, std::string ipAddress_)
    : NetworkDevice(std::move(name_), std::move(ipAddress_)) {
    iconName = "drune1Icon";
}

std::shared_ptr<Drune1> Drune1::make(std::string name, std::string ipAddress) {
    return std::shared_ptr<Drune1>(new Drune1(std::move(name), std::move(ipAddress)));
}

std::vector<std::uint8_t> Drune1::enumerate() { return header(opCodeEnumerate); }

void Drune1::connect() {
    SocketManager::sharedInstance().getUdpSocket(PORT)->setDelegate(weak_from_this());
    authentified = password && password->empty();
    sendInitDatagram();
}

void Drune1::send(std::vector<std::uint8_t> datagram, long tag) {
    SocketManager::sharedInstance().getUdpSocket(PORT)->sendData(datagram, ipAddress, PORT, -1,
                                                                 tag);
}

void Drune1::sendInitDatagram() { send(header(initLedOpCode), 102); }

void Drune1::sendDatagram() {
    auto datagram = header(buttonSimulationOpCode);
    datagram.push_back(sceneButtonMask);
    datagram.push_back(zoneButtonMask);
    datagram.push_back(sliderValue);
    send(std::move(datagram), 101);
}

void Drune1::setScene(std::uint8_t bit, bool pressed) {
    sceneButtonMask = withBit(sceneButtonMask, bit, pressed);
    sendDatagram();
}

void Drune1::setZone(std::uint8_t bit, bool pressed) {
    zoneButtonMask = withBit(zoneButtonMask, bit, pressed);
    sendDatagram();
}

void Drune1::beganSlide(std::uint8_t value) {
    sceneButtonMask = zoneButtonMask = 0;
    sliderValue = value;
    sendDatagram();
    endSlide(0);
}

void Drune1::onSlide(std::uint8_t value) {
    if (value != sliderValue) beganSlide(value);
}

void Drune1::endSlide(std::uint8_t) {
    sceneButtonMask = zoneButtonMask = 0;
    sliderValue = 255;
    sendDatagram();
}

void Drune1::processRequest(const RequestDrune1& parsed) {
    // Copies: a listener may add listeners or let go of one while it is told.
    const auto first = delegate;
    const auto rest = delegates;
    if (first) first->onRequest(parsed);
    for (const auto& listener : rest) listener->onRequest(parsed);
}

void Drune1::didReceiveData(const std::vector<std::uint8_t>& data, const std::string& fromHost) {
    if (fromHost != ipAddress || data.size() < 10) return;
    request.dataToRequest(data);
    processRequest(request);
}

void Drune1::didNotSendData(long, std::error_code error) {
    if (!error) return;
    const auto first = delegate;
    const auto rest = delegates;
    if (first) first->onError(error);
    for (const auto& listener : rest) listener->onError(error);
}

}  // namespace Tarnwick
