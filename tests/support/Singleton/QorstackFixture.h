#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "ObjectModel/Qor_BusType.h"
#include "support/Network/TestNetNamespace.h"
#include "support/Singleton/ScriptedBus.h"

class Qor_Qorstack;

// Runs a library-object test in a network namespace of its own, entered by the test's
// thread, so that the announcements of parallel test processes never meet. Without
// root the announcer keeps to a port derived from the process id instead. The OrbNet
// and Art-Net bus types make scripted buses; the library object is destroyed after
// every test, and error lines are collected.
class QorstackFixture : public ::testing::Test {
public:
    // Polls the condition every 2 ms, at most timeoutMs.
    static bool waitUntil(const std::function<bool()>& condition, uint64_t timeoutMs = 3000);

protected:
    void SetUp() override;
    void TearDown() override;

    Qor_Qorstack* library();
    // The scripted bus the library made last for the type (null before any).
    static ScriptedBus* bus(Qor_BusType busType);
    static int createdBuses(Qor_BusType busType);
    // Enabled types get no bus at all, as when their protocol is not in the library.
    static void withoutCreator(Qor_BusType busType);

    // Null without root: tests that need addresses of their own then skip.
    TestNetNamespace* ns() { return _ns.get(); }
    std::string errorLines() const { return _errors.str(); }

private:
    std::unique_ptr<TestNetNamespace> _ns;
    int _originalNamespace = -1;
    std::ostringstream _errors;
    std::ostream* _previousErrors = nullptr;
};
