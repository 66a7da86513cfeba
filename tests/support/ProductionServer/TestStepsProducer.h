/*
 * Lets a test decide which steps a producer runs, with which constants, and how time passes while
 * they do. The producer answers from its public fields; StepClock replaces waiting by adding to a
 * counter, so long timeouts finish at once.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Production/Producers/Qor_OrbDeviceProducerNewGeneration.h"
#include "Production/TestSteps/Qor_ProductionClock.h"

// A new-generation producer whose steps and constants the test sets.
class TestStepsProducer : public Qor_OrbDeviceProducerNewGeneration {
public:
    Qor_DeviceTypeId getProducedDeviceTypeId() const override { return Qor_DeviceType_Parvo11A; }
    unsigned getMinSerialNumber() const override { return minSerial; }
    // The range moves with minSerial: 1000 gives 1000 to 11000.
    unsigned getMaxSerialNumber() const override { return minSerial + 10000; }
    // The profile is ignored: each one gets the same list.
    std::vector<ProductionStepUid> pGetProductionProfileSteps(ProductionProfile) const override {
        return steps;
    }
    uint32_t getLimitButtons() const override { return buttons; }
    uint8_t getSdDriveIndex() const override { return sdDrive; }
    uint8_t getFlashDriveIndex() const override { return flashDrive; }
    uint32_t getDeviceMacOffset() const override { return macOffset; }
    uint16_t getTestDmxCount() const override { return dmxCount; }
    DmxInOutMap getTestDmxInOutMap() const override { return pairs; }
    bool mustUpdateFirmwareAfterBlUpdate(uint16_t, uint16_t) override { return firmwareAfterBl; }

    std::vector<ProductionStepUid> steps;
    uint32_t minSerial = 1000, buttons = 0, macOffset = 0;
    uint8_t sdDrive = 0, flashDrive = 1;
    uint16_t dmxCount = 0;
    DmxInOutMap pairs;
    bool firmwareAfterBl = false;
};

// Production time the test runs: pauses advance it at once (with realSleep a tenth as
// fast, each pause taking a real millisecond so another thread can act meanwhile).
class StepClock : public Qor_ProductionClock {
public:
    std::time_t unixTime() const override { return now; }
    void sleepMs(uint32_t milliseconds) override {
        if (!realSleep) {
            elapsed += milliseconds;
            return;
        }
        // Integer division: a pause of 250 adds 25, one below 10 adds nothing, though it still
        // takes its real millisecond.
        elapsed += milliseconds / 10;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    uint64_t monotonicMs() const override { return elapsed.load(); }

    // Separate from `elapsed`: sleeping does not move the calendar time, so a test that needs it
    // to advance sets it.
    std::time_t now = 1616893200;
    // Atomic because another thread may read the time while production sleeps.
    std::atomic<uint64_t> elapsed{0};
    bool realSleep = false;
};
