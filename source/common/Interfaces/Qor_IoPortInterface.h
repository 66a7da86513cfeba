#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Interfaces/Qor_IoEventType.h"
#include "ObjectModel/Qor_Interface.h"
#include "ObjectModel/Qor_Variant.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"

// A device's own controls and outputs (interface type 4): a port word, buttons, sliders
// and encoders in, named outputs (LEDs, colour keys, relays) out. The device classes read
// their hardware and call emitChange after each refresh; this class finds what changed,
// tells the listeners, and encodes the output values into the block the device sends.
class Qor_IoPortInterface : public Qor_Interface {
public:
    // 1 on/off light, 2 colour light, 3 relay.
    using OutputStyle = int32_t;
    static constexpr OutputStyle OutputStyle_Led = 1;
    static constexpr OutputStyle OutputStyle_Color = 2;
    static constexpr OutputStyle OutputStyle_Relay = 3;

    // Codes of the encoder events.
    static constexpr int32_t Event_Pressed = 2;
    static constexpr int32_t Event_Released = 3;
    static constexpr int32_t Event_None = 9;
    static constexpr int32_t Event_FirstTurn = 10;
    static constexpr int32_t Event_SecondTurn = 11;

    struct OutputDescription {
        std::string name;
        OutputStyle style = OutputStyle_Led;
    };

    class ChangeInputListener : public Qor_Listener {
    public:
        virtual void onPortValueChange(unsigned int portValue) = 0;
        virtual void onButtonsChange(std::vector<bool> states) = 0;
        virtual void onSlidersChange(std::vector<bool> flags, std::vector<unsigned int> values) = 0;
        virtual void onInputEvents(std::vector<Qor_IoEventType> events) = 0;
    };

    Qor_IoPortInterface() : Qor_Interface(Qor_InterfaceType_IoPort) {}
    std::string getInterfaceName() const override { return "IoPortInterface"; }

    virtual bool readPort(unsigned int& value) = 0;
    virtual unsigned int getMaxPortCount() const = 0;
    virtual unsigned int getButtonCount() const = 0;
    virtual std::string getButtonName(unsigned int index) const = 0;
    virtual bool readButtonState(unsigned int index, bool& pressed) = 0;
    virtual unsigned int getSliderCount() const = 0;
    virtual std::string getSliderName(unsigned int index) const = 0;
    virtual unsigned int getSliderMax(unsigned int index) const = 0;
    virtual bool readSliderState(unsigned int index, bool& flag, unsigned int& value) = 0;
    virtual unsigned int getEncoderCount() const = 0;
    virtual std::string getEncoderName(unsigned int index) = 0;
    // A raw input report of the device.
    virtual bool updateAllIoPort(const std::vector<uint8_t>& report) = 0;
    virtual size_t getOutputCount();
    virtual std::string getOutputName(size_t index);
    virtual OutputStyle getOutputStyle(size_t index);
    virtual std::map<size_t, size_t> getButtonOutputMap() const { return {}; }
    virtual bool sendOutputValue(const std::vector<uint8_t>& block) = 0;
    virtual bool usePortPolling() = 0;
    virtual void addPollingJob();
    virtual void removePollingJob();
    virtual std::vector<OutputDescription> getOutputDescriptionVector() const { return {}; }
    virtual bool getEncoderEvent(unsigned int index, bool& firstTurn, bool& secondTurn,
                                 bool& pushed) = 0;

    // Sets one output and sends the whole output block.
    bool setOutputValue(const Qor_Variant& value, size_t index);
    // A copy of the output's value; an empty variant (error 23) out of range.
    Qor_Variant getOutputValue(size_t index);
    void initializeOutputVector();

    void addChangeInputListener(ChangeInputListener* listener);
    void removeChangeInputListener(ChangeInputListener* listener);
    // Compares every input with the last comparison and notifies the changes.
    void emitChange();

private:
    std::vector<Qor_Variant> _outputValues;
    Qor_ListenerManager<ChangeInputListener> _listeners;
    uint32_t _lastPortValue = 0;
    bool _portRead = false;
    std::vector<bool> _lastButtonStates;
    std::vector<bool> _lastSliderFlags;
    std::vector<bool> _lastEncoderPushStates;
    std::vector<unsigned int> _lastSliderValues;
};
