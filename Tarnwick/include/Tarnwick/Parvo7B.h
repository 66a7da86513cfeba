#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "Tarnwick/Drune3Zone.h"
#include "Tarnwick/NetworkDevice.h"
#include "Tarnwick/RequestParvo7B.h"
#include "Tarnwick/UdpSocket.h"

namespace Tarnwick {

class Parvo7BDelegate {
public:
    virtual ~Parvo7BDelegate() = default;
    virtual void onRequest(const RequestParvo7B& request) = 0;
    virtual void onError(std::error_code error) = 0;
};

// The Parvo7B interface over UDP: scene commands and edits addressed by zone
// (50 scenes each) and scene, and its status datagrams to the listeners.
class Parvo7B : public NetworkDevice,
                public UdpSocketDelegate,
                public std::enable_shared_from_this<Parvo7B> {
public:
    static std::atomic<std::uint16_t> PORT;
    static constexpr char deviceId[9] = "Parvo_7B";
    static constexpr std::uint16_t opCodeEnumerate = 0;
    static constexpr std::uint16_t opCodePollReply = 201;
    static constexpr std::uint16_t opCodeTrigger = 109;
    static constexpr std::uint16_t commandCodeSceneOff = 0;
    static constexpr std::uint16_t commandCodeSceneOn = 1;
    static constexpr std::uint16_t commandCodeScenePauseOff = 2;
    static constexpr std::uint16_t commandCodeScenePauseOn = 3;
    static constexpr std::uint16_t commandCodeSceneReset = 4;
    static constexpr std::uint16_t commandCodeSceneDimmerSet = 5;
    static constexpr std::uint16_t commandCodeSceneSpeedSet = 6;
    static constexpr std::uint16_t commandCodeSceneColorSet = 7;
    static constexpr std::uint16_t commandCodeBlackOutOn = 8;
    static constexpr std::uint16_t commandCodeBlackOutOff = 9;
    static constexpr int scenesPerZone = 50;
    static constexpr const char* currentSceneKey = "ER_CURRENT_SCENE";

    static std::shared_ptr<Parvo7B> make(std::string name, std::string ipAddress);
    NetworkDeviceKind kind() const override { return NetworkDeviceKind::parvo7B; }

    std::vector<std::shared_ptr<Drune3Zone>> zones;
    std::string type = "Parvo7B";
    std::int64_t currentScene = 0;
    std::int64_t currentZone = 0;
    std::shared_ptr<Parvo7BDelegate> delegate;
    std::vector<std::shared_ptr<Parvo7BDelegate>> delegates;
    std::uint8_t sceneButtonMask = 0;
    std::uint8_t zoneButtonMask = 0;
    std::uint8_t sliderValue = 255;
    std::uint16_t sceneLedMask = 0;
    RequestParvo7B request;
    // Pickers: the localised current-scene text then "A 0" to "J 49"; "0" to "255".
    std::vector<std::string> list0To499;
    std::vector<std::string> list0To255;
    std::vector<std::string> letters;
    std::string sceneName;

    void addDelegate(std::shared_ptr<Parvo7BDelegate> listener) {
        delegates.push_back(std::move(listener));
    }

    // Takes the port's socket over and sends the initialisation datagram.
    void connect();
    // Closes the port's socket, which the discovery and the other devices share.
    void disconnect();

    void sendDatagram(const std::vector<std::uint8_t>& bytes);
    void sendInitDatagram();
    void processRequest(const RequestParvo7B& parsed);

    void editScenecommand(std::uint16_t command, const std::vector<std::uint8_t>& values,
                          std::uint16_t scene, std::uint16_t zone);
    void editColorScenecommand(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                               std::uint16_t scene, std::uint16_t zone);
    void triggerScenecommand(std::uint16_t command, std::uint16_t scene, std::uint16_t zone);

    void triggerScene(std::uint16_t scene, std::uint16_t zone) {
        triggerScenecommand(commandCodeSceneOn, scene, zone);
    }
    void pauseScene(std::uint16_t scene, std::uint16_t zone) {
        triggerScenecommand(commandCodeScenePauseOn, scene, zone);
    }
    void unPauseScene(std::uint16_t scene, std::uint16_t zone) {
        triggerScenecommand(commandCodeScenePauseOff, scene, zone);
    }
    void stopScene(std::uint16_t scene, std::uint16_t zone) {
        triggerScenecommand(commandCodeSceneOff, scene, zone);
    }
    void blackoutScene(std::uint16_t scene, std::uint16_t zone) {
        triggerScenecommand(commandCodeBlackOutOn, scene, zone);
    }
    void unBlackoutScene(std::uint16_t scene, std::uint16_t zone) {
        triggerScenecommand(commandCodeBlackOutOff, scene, zone);
    }
    void resetScene(std::uint16_t scene, std::uint16_t zone) {
        triggerScenecommand(commandCodeSceneReset, scene, zone);
    }

    void didReceiveData(const std::vector<std::uint8_t>& data,
                        const std::string& fromHost) override;
    void didNotSendData(long tag, std::error_code error) override;

    static std::vector<std::uint8_t> enumerate();

private:
    Parvo7B(std::string name, std::string ipAddress);
    void send(std::vector<std::uint8_t> datagram, long tag);
};

}  // namespace Tarnwick
