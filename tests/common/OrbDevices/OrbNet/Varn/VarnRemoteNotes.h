#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "StandAlone/Interfaces/Qor_RemoteControlInterface.h"

// What a remote control tells its listeners, as "name=value" lines in order ("zone" for a
// zone status); kept for the test's thread.
class VarnRemoteNotes : public Qor_RemoteControlInterface::StateListener {
public:
    void onPropertyChange(const std::string& name, unsigned int value) override {
        add(name + "=" + std::to_string(value));
    }
    void onPropertyChange(const std::string& name, const Qor_WString& value) override {
        add(name + "=" + value.toUtf8String());
    }
    void onNewZoneStatus(const Qor_RemoteControlInterface::ZoneStatus&) override { add("zone"); }
    void onNewSaStatus(unsigned short, Qor_RemoteControlInterface::StatusReport) override {}
    void onConnectionClosed(Qor_ErrorCode) override {}
    std::vector<std::string> snapshot() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _lines;
    }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::string> out;
        out.swap(_lines);
        return out;
    }

private:
    void add(std::string line) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back(std::move(line));
    }
    std::mutex _mutex;
    std::vector<std::string> _lines;
};
