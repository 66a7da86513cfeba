/*
 * Plays the part of a wall panel's buttons and slider towards a device reached over UDP. Every
 * named push or release call comes down to setScene or setZone with one bit and a pressed flag,
 * while the slider calls carry a byte. The panel's state sits in public masks and a slider value.
 * Incoming bytes enter at didReceiveData, and listeners take requests and errors through
 * Drune1Delegate.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <system_error>
#include <vector>

#include "Tarnwick/NetworkDevice.h"
#include "Tarnwick/RequestDrune1.h"
#include "Tarnwick/UdpSocket.h"

namespace Tarnwick {

class Drune1Delegate {
public:
    virtual ~Drune1Delegate() = default;
    // The request comes by reference, so a listener that needs it after the call should keep a
    // copy.
    virtual void onRequest(const RequestDrune1& request) = 0;
    virtual void onError(std::error_code error) = 0;
};

// The Drune1 wall interface, driven by simulated buttons and slider over UDP.
class Drune1 : public NetworkDevice,
               public UdpSocketDelegate,
               public std::enable_shared_from_this<Drune1> {
public:
    // One port for all instances; being atomic, it can be read and changed from different threads
    // without a lock.
    static std::atomic<std::uint16_t> PORT;
    // Eight characters and the terminating zero, so sizeof gives 9, one more than the text.
    static constexpr char deviceId[9] = "Drune_U1";
    static constexpr std::uint16_t opCodeEnumerate = 0;
    static constexpr std::uint16_t opCodePollReply = 1;
    static constexpr std::uint8_t buttonSimulationOpCode = 101;
    static constexpr std::uint8_t initLedOpCode = 108;
    // Each button is a single bit, so several fit in one byte: button1 and button3 together are 1
    // | 4 = 5. Zone and scene values overlap (buttonPrev and button1 are both 1), so a bit means
    // something only with its own mask.
    static constexpr std::uint8_t buttonPrev = 1, buttonNext = 2, buttonSelect = 4, buttonPower = 8;
    static constexpr std::uint8_t button1 = 1, button2 = 2, button3 = 4, button4 = 8, button5 = 16,
                                  button6 = 32, button7 = 64, button8 = 128;

    static std::shared_ptr<Drune1> make(std::string name, std::string ipAddress);
    NetworkDeviceKind kind() const override { return NetworkDeviceKind::drune1; }

    std::shared_ptr<Drune1Delegate> delegate;
    // Listeners are held by shared pointer, so one that itself owns this device forms a cycle that
    // keeps both alive until either side lets go.
    std::vector<std::shared_ptr<Drune1Delegate>> delegates;
    std::uint8_t sceneButtonMask = 0;
    std::uint8_t zoneButtonMask = 0;
    std::uint8_t sliderValue = 255;
    std::uint16_t sceneLedMask = 0;
    std::uint16_t memoryMode = 0;
    RequestDrune1 request;

    void connect();
    void addDelegate(std::shared_ptr<Drune1Delegate> listener) {
        // Appends without looking for duplicates, so a listener added twice is stored twice.
        delegates.push_back(std::move(listener));
    }

    void pushButton1() { setScene(button1, true); }
    void releaseButton1() { setScene(button1, false); }
    void pushButton2() { setScene(button2, true); }
    void releaseButton2() { setScene(button2, false); }
    void pushButton3() { setScene(button3, true); }
    void releaseButton3() { setScene(button3, false); }
    void pushButton4() { setScene(button4, true); }
    void releaseButton4() { setScene(button4, false); }
    void pushButton5() { setScene(button5, true); }
    void releaseButton5() { setScene(button5, false); }
    void pushButton6() { setScene(button6, true); }
    void releaseButton6() { setScene(button6, false); }
    void pushButton7() { setScene(button7, true); }
    void releaseButton7() { setScene(button7, false); }
    void pushButton8() { setScene(button8, true); }
    void releaseButton8() { setScene(button8, false); }
    void pushButtonOnOff() { setZone(buttonPower, true); }
    void releaseButtonOnOff() { setZone(buttonPower, false); }
    void pushButtonPrev() { setZone(buttonPrev, true); }
    void releaseButtonPrev() { setZone(buttonPrev, false); }
    void pushButtonNext() { setZone(buttonNext, true); }
    void releaseButtonNext() { setZone(buttonNext, false); }
    void pushButtonSelect() { setZone(buttonSelect, true); }
    void releaseButtonSelect() { setZone(buttonSelect, false); }

    void beganSlide(std::uint8_t value);
    void onSlide(std::uint8_t value);
    void endSlide(std::uint8_t unused);

    void sendDatagram();
    void sendInitDatagram();
    void processRequest(const RequestDrune1& parsed);
    void clearAllSceneButton() {}

    void didReceiveData(const std::vector<std::uint8_t>& data,
                        const std::string& fromHost) override;
    void didNotSendData(long tag, std::error_code error) override;

    static std::vector<std::uint8_t> enumerate();

private:
    // Private, so that objects come from make: shared_from_this works only once a shared_ptr owns
    // the object.
    Drune1(std::string name, std::string ipAddress);
    void setScene(std::uint8_t bit, bool pressed);
    void setZone(std::uint8_t bit, bool pressed);
    void send(std::vector<std::uint8_t> datagram, long tag);
};

}  // namespace Tarnwick
