#include "Interfaces/Qor_IoPortInterface.h"

#include "Runtime/Qor_Object.h"

size_t Qor_IoPortInterface::getOutputCount() { return getOutputDescriptionVector().size(); }

std::string Qor_IoPortInterface::getOutputName(size_t index) {
    const std::vector<OutputDescription> outputs = getOutputDescriptionVector();
    if (index >= outputs.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return {};
    }
    return outputs[index].name;
}

Qor_IoPortInterface::OutputStyle Qor_IoPortInterface::getOutputStyle(size_t index) {
    const std::vector<OutputDescription> outputs = getOutputDescriptionVector();
    if (index >= outputs.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return 0;
    }
    return outputs[index].style;
}

void Qor_IoPortInterface::addPollingJob() { pNotSupported(); }

void Qor_IoPortInterface::removePollingJob() { pNotSupported(); }

void Qor_IoPortInterface::initializeOutputVector() {
    const size_t count = getOutputCount();
    for (size_t i = 0; i < count; ++i) {
        switch (getOutputStyle(i)) {
            case OutputStyle_Led:
            case OutputStyle_Relay:
                _outputValues.emplace_back(false);
                break;
            case OutputStyle_Color:
                _outputValues.emplace_back(Qor_RgbColor8());
                break;
            default:
                QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                              "This Style is not yet supported is not available");
                return;
        }
    }
}

bool Qor_IoPortInterface::setOutputValue(const Qor_Variant& value, size_t index) {
    if (_outputValues.size() < getOutputCount()) initializeOutputVector();
    if (index >= _outputValues.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    _outputValues[index] = value;
    std::vector<uint8_t> block;
    size_t bit = 0;
    for (const Qor_Variant& output : _outputValues) {
        if (output.getInternalType() == Qor_Variant::VT_BOOL) {
            if (bit / 8 >= block.size()) block.push_back(0);
            if (output.toBool()) block[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
            bit += 1;
        } else if (output.getInternalType() == Qor_Variant::VT_Qor_RgbColor8) {
            const Qor_RgbColor8 colour = output.to_Qor_RgbColor8();
            block.insert(block.end(), {colour.red, colour.green, colour.blue});
            bit += 3;
        } else {
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "This Variant is not available");
            return false;
        }
    }
    return sendOutputValue(block);
}

Qor_Variant Qor_IoPortInterface::getOutputValue(size_t index) {
    if (_outputValues.size() < getOutputCount()) initializeOutputVector();
    if (index >= _outputValues.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return {};
    }
    return _outputValues[index];
}

void Qor_IoPortInterface::addChangeInputListener(ChangeInputListener* listener) {
    if (!listener) return;
    _listeners.addListener(listener);
    if (usePortPolling()) addPollingJob();
}

void Qor_IoPortInterface::removeChangeInputListener(ChangeInputListener* listener) {
    _listeners.removeListener(listener);
    // The remaining listeners still want their changes: polling stops with the last one.
    if (usePortPolling() && _listeners.getListenerCount() == 0) removePollingJob();
}

void Qor_IoPortInterface::emitChange() {
    unsigned int port = 0;
    // The first reading is always told, so a listener learns the starting word.
    if (readPort(port) && (!_portRead || port != _lastPortValue)) {
        _portRead = true;
        _lastPortValue = port;
        _listeners.emitListener(&ChangeInputListener::onPortValueChange, port);
    }

    std::vector<bool> buttons(getButtonCount(), false);
    for (unsigned int i = 0; i < buttons.size(); ++i) {
        bool pressed = false;
        readButtonState(i, pressed);
        buttons[i] = pressed;
    }
    if (buttons != _lastButtonStates) {
        _lastButtonStates = buttons;
        _listeners.emitListener(&ChangeInputListener::onButtonsChange, buttons);
    }

    const unsigned int sliderCount = getSliderCount();
    std::vector<bool> flags(sliderCount, false);
    std::vector<unsigned int> values(sliderCount, 0);
    for (unsigned int i = 0; i < sliderCount; ++i) {
        bool flag = false;
        unsigned int value = 0;
        readSliderState(i, flag, value);
        flags[i] = flag;
        values[i] = value;
    }
    if (flags != _lastSliderFlags || values != _lastSliderValues) {
        _lastSliderFlags = flags;
        _lastSliderValues = values;
        _listeners.emitListener(&ChangeInputListener::onSlidersChange, flags, values);
    }

    const unsigned int encoderCount = getEncoderCount();
    std::vector<Qor_IoEventType> turns(encoderCount);
    std::vector<bool> pushes(encoderCount, false);
    bool turned = false;
    for (unsigned int i = 0; i < encoderCount; ++i) {
        bool first = false, second = false, pushed = false;
        getEncoderEvent(i, first, second, pushed);
        const int32_t event = first ? Event_FirstTurn : second ? Event_SecondTurn : Event_None;
        turned = turned || event != Event_None;
        turns[i] = static_cast<Qor_IoEventType>(event);
        pushes[i] = pushed;
    }
    if (turned) _listeners.emitListener(&ChangeInputListener::onInputEvents, turns);
    if (pushes != _lastEncoderPushStates) {
        _lastEncoderPushStates.resize(pushes.size(), false);
        std::vector<Qor_IoEventType> events(pushes.size());
        for (size_t i = 0; i < pushes.size(); ++i) {
            int32_t event = Event_None;
            if (pushes[i] && !_lastEncoderPushStates[i]) event = Event_Pressed;
            if (!pushes[i] && _lastEncoderPushStates[i]) event = Event_Released;
            events[i] = static_cast<Qor_IoEventType>(event);
        }
        _lastEncoderPushStates = pushes;
        _listeners.emitListener(&ChangeInputListener::onInputEvents, events);
    }
}
