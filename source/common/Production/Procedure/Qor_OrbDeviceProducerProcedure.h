#pragma once

#include <cstdint>
#include <functional>

#include "Production/Procedure/Qor_OrbDeviceProducer.h"

// One run of an old-generation model's test or post-production procedure: the pieces
// report main steps counted from 0 (a piece's error or success text takes its prompt's
// index), run one shared test or action, and the first failing piece ends the run.
class Qor_OrbDeviceProducerProcedure {
public:
    using Action = std::function<bool()>;

    Qor_OrbDeviceProducerProcedure(Qor_OrbDeviceProducer& producer, Qor_Device* device,
                                   uint32_t total);

    // Prompt (null: none), pause, action, then the error text (null: silent) or the
    // success text (null: none).
    bool piece(const wchar_t* prompt, uint32_t waitMs, const Action& action, const wchar_t* error,
               const wchar_t* success = nullptr);
    // A text that takes a step index of its own.
    void report(const wchar_t* text);
    static void pause(uint32_t milliseconds);

    // Shared test pieces.
    bool clock() {
        return piece(
            L"Test Clock...", 250, [this] { return _producer.testDeviceClock(_device); },
            L"Test Clock... ERROR", L"Test Clock... OK");
    }
    bool loopBack(const wchar_t* prompt = L"Test DMX... 1->2?", uint32_t waitMs = 250);
    bool weakLoopBack();
    bool colours(const wchar_t* prompt = L"Test DMX... Red->Green->Blue ?");
    // Black-out before the prompt and after the success, both silent on failure.
    bool framedColours();
    bool standAlone(uint32_t waitMs = 250, const wchar_t* success = nullptr);
    bool ethernet(const wchar_t* success = nullptr);
    bool buttons(uint32_t maxButtons);
    bool buttonsOrPorts();
    bool selfDmx();
    // The access point test where the registered software is the one that tests Wi-Fi;
    // else only "Test Wifi skipped".
    bool wifi(const Qor_String& accessPointName);

    // Shared post-production pieces.
    bool open(const wchar_t* prompt = L"Post Production: Open", bool skipWhenOpen = false);
    bool reportedOpen();
    bool standAloneToggle();
    bool setClock(bool silent = false);
    bool cardCheck();
    bool cardShow() {
        return writeShow(L"Post Production: Write SD CARD", L"Write SD CARD...ERROR");
    }
    bool show() { return writeShow(L"Post Production: Write Show", L"Write memory...ERROR"); }
    bool demoShow();
    bool macCheck(uint32_t macOffset);
    bool peripherals(const wchar_t* error);
    bool wifiModule();
    bool restart();

    // The produced device's access point: the module's product phrase, a blank and the
    // serial; empty without either, so nothing is scanned for.
    static Qor_String accessPointName(Qor_Device* device);
    // The Parvo 7A and Drune 1A's post-production: open, stand-alone on and off, clock,
    // card and its show.
    static bool olderPostProduction(Qor_OrbDeviceProducer& producer, Qor_Device* device);
    // Procedures test only an open device.
    static bool isOpen(Qor_Device* device);

    uint32_t& counter() { return _counter; }
    Qor_Device* device() const { return _device; }

private:
    bool writeShow(const wchar_t* prompt, const wchar_t* error);
    void emit(uint32_t index, const wchar_t* text);

    Qor_OrbDeviceProducer& _producer;
    Qor_Device* _device;
    uint32_t _total;
    uint32_t _counter = 0;
};
