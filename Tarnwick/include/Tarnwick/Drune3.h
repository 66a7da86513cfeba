#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "Platform/DispatchTimer.h"
#include "Platform/TimerClock.h"
#include "Tarnwick/Drune3Protocol.h"
#include "Tarnwick/Drune3ReplyFramer.h"
#include "Tarnwick/Drune3Request.h"
#include "Tarnwick/Drune3Zone.h"
#include "Tarnwick/FolderObject.h"
#include "Tarnwick/NetworkDevice.h"
#include "Tarnwick/TcpSocket.h"

namespace Tarnwick {

class Drune3Delegate {
public:
    virtual ~Drune3Delegate() = default;
    virtual void onRequest(const Drune3Request&) {}
    virtual void onError(std::error_code) {}
    virtual void onConnected(bool) {}
    virtual void onReconnected() {}
    virtual void onConnectionLost() {}
    virtual void onPasswordRequired() {}
};

class Drune3XmlLoaderDelegate {
public:
    virtual ~Drune3XmlLoaderDelegate() = default;
    virtual void onXmlLoaded() = 0;
};

// Errors of the Drune3 connection ("connectionStoped" 32: the watchdog gave up).
const std::error_category& drune3ErrorCategory();

// The Drune3 wall controller over TCP 2431: version, login, status, a
// watchdog of 10 s checks, and the show download into documents/<serial>/.
// Socket callbacks and the watchdog run on the main queue; the download
// worker runs until `disconnect` or destruction.
class Drune3 : public NetworkDevice,
               public TcpSocketDelegate,
               public std::enable_shared_from_this<Drune3> {
public:
    static constexpr const char* remoteFolder = "Show1/";
    static constexpr const char* remoteXmlFileName = "show_map.xml";
    static constexpr const char* remoteColorFileName = "color.sdp2";
    static constexpr std::uint8_t numOpenFile = 0, numReadFile = 1;
    // A download stops past this size (a controller that never ends a file fills no disk);
    // the listeners get std::errc::file_too_large.
    static constexpr std::uintmax_t maxDownloadFileSize = std::uintmax_t(16) << 20;
    // Files waiting to download: the show map names the pictures, and a forged one could
    // otherwise queue millions. Past it a file is not asked for, and the log says so.
    static constexpr std::size_t maxFilesToLoad = 65536;
    static constexpr auto watchdogInterval = std::chrono::seconds(10);
    static constexpr auto workerInterval = std::chrono::milliseconds(200);

    static std::shared_ptr<Drune3> make(std::string name, std::string ipAddress);
    ~Drune3() override;
    NetworkDeviceKind kind() const override { return NetworkDeviceKind::drune3; }
    static std::vector<std::uint8_t> enumerate() { return Drune3Protocol::enumerate(); }

    std::vector<std::uint8_t> login = std::vector<std::uint8_t>(32, 0);
    std::vector<std::uint8_t> loginValue = {'r', 'e', 'm', 'o', 't', 'e'};
    std::int64_t nbRetryConnection = 0;
    std::shared_ptr<Drune3Delegate> delegate;
    std::vector<std::shared_ptr<Drune3Delegate>> delegates;
    std::shared_ptr<Drune3XmlLoaderDelegate> xmlDelegate;
    std::shared_ptr<FolderObject> druneFolder;
    std::shared_ptr<Drune3Request> request = std::make_shared<Drune3Request>(0.0f);
    bool isConnected = false;
    bool isReconnecting = false;
    std::int64_t reconnectionCounter = -1;
    bool recievedData = true;
    bool stopDownloadFiles = false;
    std::vector<std::string> extraColorNames;
    std::vector<std::shared_ptr<Drune3Zone>> zones;

    // Remote panel. Buttons and their events.
    enum Button : std::uint8_t {
        buttonPageNext = 0,
        buttonOnOff,
        buttonNext,
        buttonScene,
        buttonSpeed,
        buttonReset,
        buttonPagePrev,
        buttonPrev,
        buttonDimmer,
        buttonColor,
        slider
    };
    static constexpr std::uint8_t eventPush = 2, eventRelease = 3, eventLongPress = 5,
                                  eventVeryLongPress = 6;
    bool isMove = false;
    std::uint8_t simulationButtonID = 0, simulationButtonEvent = 0, simulationValue = 0;
    std::uint16_t triggerScene = 0;
    std::uint8_t triggerZoneId = 0, triggerCommand = 0;
    std::uint16_t triggerDimmerVal = 0, triggerSpeedVal = 0;
    std::uint32_t triggerColorVal = 0;

    // Each sends one simulation datagram: push (value 1), release, long and very long press.
    void pushButtonOnOff() { simulate(buttonOnOff, eventPush, 1); }
    void releaseButtonOnOff() { simulate(buttonOnOff, eventRelease, 0); }
    void longPressButtonOnOff() { simulate(buttonOnOff, eventLongPress, 0); }
    void veryLongPressButtonOnOff() { simulate(buttonOnOff, eventVeryLongPress, 0); }
    void pushButtonPrev() { simulate(buttonPrev, eventPush, 1); }
    void releaseButtonPrev() { simulate(buttonPrev, eventRelease, 0); }
    void longPressButtonPrev() { simulate(buttonPrev, eventLongPress, 0); }
    void veryLongPressButtonPrev() { simulate(buttonPrev, eventVeryLongPress, 0); }
    void pushButtonNext() { simulate(buttonNext, eventPush, 1); }
    void releaseButtonNext() { simulate(buttonNext, eventRelease, 0); }
    void longPressButtonNext() { simulate(buttonNext, eventLongPress, 0); }
    void veryLongPressButtonNext() { simulate(buttonNext, eventVeryLongPress, 0); }
    void pushButtonPagePrev() { simulate(buttonPagePrev, eventPush, 1); }
    void releaseButtonPagePrev() { simulate(buttonPagePrev, eventRelease, 0); }
    void longPressButtonPagePrev() { simulate(buttonPagePrev, eventLongPress, 0); }
    void veryLongPressButtonPagePrev() { simulate(buttonPagePrev, eventVeryLongPress, 0); }
    void pushButtonPageNext() { simulate(buttonPageNext, eventPush, 1); }
    void releaseButtonPageNext() { simulate(buttonPageNext, eventRelease, 0); }
    void longPressButtonPageNext() { simulate(buttonPageNext, eventLongPress, 0); }
    void veryLongPressButtonPageNext() { simulate(buttonPageNext, eventVeryLongPress, 0); }
    void pushButtonDimmer() { simulate(buttonDimmer, eventPush, 1); }
    void releaseButtonDimmer() { simulate(buttonDimmer, eventRelease, 0); }
    void longPressButtonDimmer() { simulate(buttonDimmer, eventLongPress, 0); }
    void veryLongPressButtonDimmer() { simulate(buttonDimmer, eventVeryLongPress, 0); }
    void pushButtonScene() { simulate(buttonScene, eventPush, 1); }
    void releaseButtonScene() { simulate(buttonScene, eventRelease, 0); }
    void longPressButtonScene() { simulate(buttonScene, eventLongPress, 0); }
    void veryLongPressButtonScene() { simulate(buttonScene, eventVeryLongPress, 0); }
    void pushButtonColor() { simulate(buttonColor, eventPush, 1); }
    void releaseButtonColor() { simulate(buttonColor, eventRelease, 0); }
    void longPressButtonColor() { simulate(buttonColor, eventLongPress, 0); }
    void veryLongPressButtonColor() { simulate(buttonColor, eventVeryLongPress, 0); }
    void pushButtonSpeed() { simulate(buttonSpeed, eventPush, 1); }
    void releaseButtonSpeed() { simulate(buttonSpeed, eventRelease, 0); }
    void longPressButtonSpeed() { simulate(buttonSpeed, eventLongPress, 0); }
    void veryLongPressButtonSpeed() { simulate(buttonSpeed, eventVeryLongPress, 0); }
    void pushButtonReset() { simulate(buttonReset, eventPush, 1); }
    void releaseButtonReset() { simulate(buttonReset, eventRelease, 0); }
    void longPressButtonReset() { simulate(buttonReset, eventLongPress, 0); }
    void veryLongPressButtonReset() { simulate(buttonReset, eventVeryLongPress, 0); }
    void beganSlide(std::uint8_t) {}
    void onSlide(std::uint8_t position);
    void endSlide(std::uint8_t position);
    // Scene number scene + 1 + 50 x zone; commands stop 0, trigger 1, resume 2, pause 3.
    void stopScene(std::uint8_t scene, std::uint8_t zone) { sceneCommand(scene, zone, 0); }
    void triggerSceneNumber(std::uint8_t scene, std::uint8_t zone) { sceneCommand(scene, zone, 1); }
    void unPauseScene(std::uint8_t scene, std::uint8_t zone) { sceneCommand(scene, zone, 2); }
    void pauseScene(std::uint8_t scene, std::uint8_t zone) { sceneCommand(scene, zone, 3); }
    std::vector<std::uint8_t> simulationDatagram() const;
    std::vector<std::uint8_t> triggerDatagram() const;
    void sendSimulationDatagram();
    void sendTriggerDatagram();

    void addDelegate(std::shared_ptr<Drune3Delegate> listener) {
        delegates.push_back(std::move(listener));
    }
    void connect();
    void disconnect();
    // The password is kept only until the digest is made, then wiped.
    void checkAuthentification(std::string password, std::function<void(bool)> authResult);
    void checkReceiveData();

    void sendVersionDatagram();
    void sendSaltMessageDatagram();
    void sendAuthentificationDatagram(const std::vector<std::uint8_t>& saltMessage,
                                      std::uint64_t timestamp);
    void sendDatagramQuit();
    void sendDatagramGetFile(const std::vector<std::uint8_t>& path, std::uint8_t numRead);

    // Queues "Show1/" + name; names holding "/", NUL, "" , "." or ".." are refused.
    bool loadFile(const std::string& nameFile);
    static std::int64_t getTimestamp(const std::string& file);
    bool parseColorFile(const std::string& file);
    // Reads the show map's zones and queues the scene pictures not stored yet.
    bool parseXMLFile(const std::string& file);

    bool isReadingFile() const;
    std::vector<std::string> fileToLoad() const;
    bool workerRunning() const;
    bool hasPassword() const { return !m_userPassword.empty(); }
    // Tests drive the watchdog through their own clock.
    void setWatchdogClock(std::shared_ptr<Platform::TimerClock> clock) {
        m_clock = std::move(clock);
    }

    void didConnect(const std::string& host, std::uint16_t port) override;
    void didReadData(const std::vector<std::uint8_t>& data, long tag) override;
    void didDisconnect(std::error_code error) override;

private:
    void tellAuthentification(bool success);
    Drune3(std::string name, std::string ipAddress);
    std::shared_ptr<TcpSocket> socket() const;
    void handleReply(const std::vector<std::uint8_t>& reply);
    void handleChunk(const std::vector<std::uint8_t>& reply);
    void finishToLoadFile(const std::string& name, const std::string& tempFile);
    // Stops the file's download for good: its temporary goes, it leaves the queue and the
    // delegates hear `why`.
    void abandonFile(const std::string& name, const std::string& tempFile, std::error_code why,
                     const std::string& reason);
    // The download folder, made when missing; empty, with `why`, when it cannot be used.
    std::string tempFolder(std::error_code& why) const;
    std::string folderPath() const;
    // The system's refusal when the download worker could not be started.
    std::error_code startWorker();
    void stopWorker();
    void work();
    void wipePassword();
    template <typename Call>
    void toAll(Call call);
    void simulate(std::uint8_t button, std::uint8_t event, std::uint8_t value);
    void sceneCommand(std::uint8_t scene, std::uint8_t zone, std::uint8_t command);

    std::shared_ptr<Platform::TimerClock> m_clock = Platform::TimerClock::steady();
    std::unique_ptr<Platform::DispatchTimer> m_checkTimer;
    // Shared with a call under way: the handler may start the next attempt, which replaces it.
    std::shared_ptr<std::function<void(bool)>> m_successHandlerAuth;
    std::string m_userPassword;
    Drune3ReplyFramer m_framer;

    mutable std::mutex m_mutex;  // shared with the worker
    std::condition_variable m_wake;
    std::vector<std::string> m_fileToLoad;
    std::unordered_set<std::string> m_fileToLoadSet;  // the same names, to find one at once
    std::string m_folderPath;
    bool m_isReadingFile = false;
    bool m_stopThreadLoading = true;
    std::thread m_worker;
};

}  // namespace Tarnwick
