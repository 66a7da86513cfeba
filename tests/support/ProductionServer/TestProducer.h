/*
 * Pairs a producer whose two hooks call functions set by the test with a listener that stores the
 * progress and the user prompts it receives, in order of arrival.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Production/Procedure/Qor_OrbDeviceProducer.h"

// A producer of GrendleW1 consoles whose tests and post-production the test scripts.
class TestProducer : public Qor_OrbDeviceProducer {
public:
    bool postProductionAction(Qor_Device*) override { return post ? post() : true; }
    bool testDevice(Qor_Device*) override { return test ? test() : true; }
    Qor_DeviceTypeId getProducedDeviceTypeId() const override { return Qor_DeviceType_GrendleW1; }
    unsigned getMinSerialNumber() const override { return 2000000; }
    unsigned getMaxSerialNumber() const override { return 2999999; }

    // Left empty, a function counts as success, so a test sets just the one whose failure or side
    // effect it needs.
    std::function<bool()> test, post;
};

// What the producer's listeners heard.
class ProgressRecord : public Qor_OrbDeviceProducer::CallBackOnProductionProgress {
public:
    struct Step {
        uint32_t done, total;
        std::wstring text;
        bool sub;
        // Compares all four fields, so a test can check a whole run by comparing `steps` with an
        // expected vector.
        bool operator==(const Step&) const = default;
    };
    void onProductionProgress(Qor_OrbDeviceProducer*, uint32_t done, uint32_t total,
                              const Qor_WString& text, bool isSubStep) override {
        // The text is stored as a std::wstring of its own, which stays valid after the callback
        // returns.
        steps.push_back({done, total, text, isSubStep});
    }
    void onAskUserAction(const Qor_String& message) override { asked.push_back(message); }

    std::vector<Step> steps;
    std::vector<std::string> asked;
};
