#pragma once

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Shell/ShellLibrary.h"

namespace ShellTest {

// A device whose opens fail with chosen library codes, then work.
class FakeDevice : public Plendra::ShellDevice {
public:
    FakeDevice(std::string name, int64_t type = 28) : deviceName(std::move(name)), type(type) {}
    std::string name() override { return deviceName; }
    int64_t typeId() override { return type; }
    bool isOpen() override { return opened; }
    bool open() override {
        ++opens;
        if (!failures.empty()) {
            lastErrorOnThisThread() = failures.front();
            failures.pop_front();
            return false;
        }
        opened = true;
        return true;
    }
    void close() override {
        ++closes;
        opened = false;
    }
    void setCredential(const std::string& password) override { credentials.push_back(password); }
    std::shared_ptr<Qorvane::Qor_Device> libraryDevice() override { return behind; }
    std::string uid() override { return id; }

    static int64_t& lastErrorOnThisThread() {
        thread_local int64_t code = 0;
        return code;
    }

    std::string deviceName;
    int64_t type;
    std::string id;
    bool opened = false;
    // One code per open to fail, in order (0 too); when none are left the open works.
    std::deque<int64_t> failures;
    int opens = 0, closes = 0;
    std::vector<std::string> credentials;
    // The library's device behind it, which the link's notices name; none unless set.
    std::shared_ptr<Qorvane::Qor_Device> behind;
};

class FakeLibrary : public Plendra::ShellLibrary {
public:
    int64_t deviceCount() override { return static_cast<int64_t>(found.size()); }
    std::shared_ptr<Plendra::ShellDevice> device(int64_t i) override {
        return i >= 0 && i < deviceCount() ? found[static_cast<size_t>(i)] : nullptr;
    }
    void refreshNetworksList() override {
        if (onRefresh) onRefresh();
        ++refreshes;
    }
    bool isLanAvailable() override { return lan; }
    int64_t lastError() override { return FakeDevice::lastErrorOnThisThread(); }
    std::string lastErrorDescription() override { return "fixed text\nmessage"; }
    std::string versionName() override { return version; }
    std::vector<std::shared_ptr<Plendra::ShellDevice>> listedDevices() override { return listed; }
    // Listed once, as the link lists a device; each call registers the link again.
    void listDevice(const std::shared_ptr<Plendra::ShellDevice>& d) override {
        if (std::find(listed.begin(), listed.end(), d) == listed.end()) listed.push_back(d);
        ++registrations;
    }
    void unregisterLink(const std::shared_ptr<Plendra::ShellDevice>&) override {
        ++unregistrations;
    }
    void setCurrentDevice(const std::shared_ptr<Plendra::ShellDevice>& d) override { current = d; }
    std::shared_ptr<Plendra::ShellDevice> currentDevice() override { return current; }
    bool startEnumeration() override {
        ++enumerations;
        listed.clear();
        if (onEnumerate) onEnumerate();
        return true;
    }
    Plendra::OutputNoticeSlot& outputNotices() override { return notices; }

    std::vector<std::shared_ptr<FakeDevice>> found;
    std::vector<std::shared_ptr<Plendra::ShellDevice>> listed;
    std::shared_ptr<Plendra::ShellDevice> current;
    std::string version = "1.9.0";
    bool lan = true;
    // Told as the link tells it, on any thread.
    Plendra::OutputNoticeSlot notices;
    // Runs in each refresh first, on the refreshing thread (which the app may make a worker).
    std::function<void()> onRefresh;
    // Runs in each enumeration started, after the list is emptied.
    std::function<void()> onEnumerate;
    std::atomic<int> refreshes{0};
    int registrations = 0, unregistrations = 0, enumerations = 0;
};

// A queue run by hand, so a test decides when the main and background work runs.
struct ManualQueue {
    std::deque<std::function<void()>> work;
    std::function<void(std::function<void()>)> queue() {
        return [this](std::function<void()> w) { work.push_back(std::move(w)); };
    }
    bool runOne() {
        if (work.empty()) return false;
        auto w = std::move(work.front());
        work.pop_front();
        w();
        return true;
    }
};

}  // namespace ShellTest
