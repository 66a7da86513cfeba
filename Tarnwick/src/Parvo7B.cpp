#include "Tarnwick/Parvo7B.h"

#include "OlderDeviceBytes.h"
#include "Tarnwick/OlderDeviceSettings.h"
#include "Tarnwick/SocketManager.h"

namespace Tarnwick {

using namespace OlderDeviceBytes;

std::atomic<std::uint16_t> Parvo7B::PORT{NetworkDevice::PORT_ENUMERATION};

namespace {
std::vector<std::uint8_t> sceneHeader(std::uint16_t scene, std::uint16_t zone,
                                      std::uint16_t command) {
    std::vector<std::uint8_t> out;
    appendLe(out, Parvo7B::opCodeTrigger, 2);
    appendLe(out, scene, 2);
    appendLe(out, zone, 2);
    appendLe(out, command, 2);
    return out;
}
}  // namespace

Parvo7B::Parvo7B(std::string name_, std::string ipAddress_)
    : NetworkDevice(std::move(name_), std::move(ipAddress_)) {
    iconName = "parvoIcon";
    for (char letter = 'A'; letter <= 'J'; ++letter) letters.emplace_back(1, letter);
    list0To499.reserve(1 + letters.size() * scenesPerZone);
    list0To499.push_back(OlderDeviceSettings::localizedText(currentSceneKey));
    for (const auto& letter : letters)
        for (int scene = 0; scene < scenesPerZone; ++scene)
            list0To499.push_back(letter + " " + std::to_string(scene));
    for (int value = 0; value <= 255; ++value) list0To255.push_back(std::to_string(value));
}

std::shared_ptr<Parvo7B> Parvo7B::make(std::string name, std::string ipAddress) {
    return std::shared_ptr<Parvo7B>(new Parvo7B(std::move(name), std::move(ipAddress)));
}

std::vector<std::uint8_t> Parvo7B::enumerate() {
    std::vector<std::uint8_t> out(deviceId, deviceId + 8);
    appendLe(out, opCodeEnumerate, 2);
    return out;
}

void Parvo7B::connect() {
    SocketManager::sharedInstance().getUdpSocket(PORT)->setDelegate(weak_from_this());
    authentified = password && password->empty();
    sendInitDatagram();
}

void Parvo7B::disconnect() { SocketManager::sharedInstance().getUdpSocket(PORT)->close(); }

void Parvo7B::send(std::vector<std::uint8_t> datagram, long tag) {
    SocketManager::sharedInstance().getUdpSocket(PORT)->sendData(datagram, ipAddress, PORT, -1,
                                                                 tag);
}

void Parvo7B::sendInitDatagram() { send(std::vector<std::uint8_t>(deviceId, deviceId + 8), 102); }

void Parvo7B::sendDatagram(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> datagram(deviceId, deviceId + 8);
    datagram.insert(datagram.end(), bytes.begin(), bytes.end());
    send(std::move(datagram), 101);
}

void Parvo7B::triggerScenecommand(std::uint16_t command, std::uint16_t scene, std::uint16_t zone) {
    auto bytes = sceneHeader(scene, zone, command);
    bytes.insert(bytes.end(), {1, 0, 0, 0});
    sendDatagram(bytes);
}

void Parvo7B::editScenecommand(std::uint16_t command, const std::vector<std::uint8_t>& values,
                               std::uint16_t scene, std::uint16_t zone) {
    auto bytes = sceneHeader(scene, zone, command);
    bytes.insert(bytes.end(), values.begin(), values.end());
    sendDatagram(bytes);
}

void Parvo7B::editColorScenecommand(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                    std::uint16_t scene, std::uint16_t zone) {
    editScenecommand(commandCodeSceneColorSet, {blue, green, red, 0}, scene, zone);
}

void Parvo7B::processRequest(const RequestParvo7B& parsed) {
    // A listener may add listeners while it is told.
    const auto first = delegate;
    const auto rest = delegates;
    if (first) first->onRequest(parsed);
    for (const auto& listener : rest) listener->onRequest(parsed);
}

void Parvo7B::didReceiveData(const std::vector<std::uint8_t>& data, const std::string& fromHost) {
    if (fromHost != ipAddress || data.size() < 10) return;
    request.dataToRequest(data);
    processRequest(request);
}

void Parvo7B::didNotSendData(long, std::error_code error) {
    if (!error) return;
    const auto first = delegate;
    const auto rest = delegates;
    if (first) first->onError(error);
    for (const auto& listener : rest) listener->onError(error);
}

}  // namespace Tarnwick
