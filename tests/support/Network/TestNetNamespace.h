#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A network namespace that a test makes for itself, so that broadcasts and
// adapter changes never touch this machine's own adapters. It is deleted with
// the object, also when the test fails. Needs root and the ip tool.
class TestNetNamespace {
public:
    // Empty when namespaces can be made here, else the reason to skip.
    static std::string unavailableReason();

    TestNetNamespace();
    ~TestNetNamespace();
    TestNetNamespace(const TestNetNamespace&) = delete;
    TestNetNamespace& operator=(const TestNetNamespace&) = delete;

    bool isReady() const { return _ready; }
    const std::string& name() const { return _name; }
    // Runs "ip -n <name> <arguments>" (bounded by a time-out); true on success.
    bool ip(const std::string& arguments) const;
    // Adds a veth pair va/vb, both up, with these "address/prefix" texts on va
    // and, when asked, a default route through va.
    bool addVethPair(const std::vector<std::string>& addressesOnVa,
                     bool defaultRoute = false) const;
    // Runs body on a thread that has entered the namespace, and waits for it.
    bool run(const std::function<void()>& body) const;

private:
    std::string _name;
    bool _ready = false;
};

// Tests that need a namespace of their own: skipped where none can be made.
class NetNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string reason = TestNetNamespace::unavailableReason();
        if (!reason.empty()) GTEST_SKIP() << reason;
        ns = std::make_unique<TestNetNamespace>();
        if (!ns->isReady()) GTEST_SKIP() << "could not create a network namespace (ip netns add)";
    }
    std::unique_ptr<TestNetNamespace> ns;
};
