#pragma once

#include <mutex>
#include <vector>

// A device's crypto state as a script, for links whose transport the test
// plays in-process: answers are taken in order (the last repeats); a switch
// request moves the device to `afterSwitch` unless it is refused.
class ScriptedCryptoState {
public:
    void set(std::vector<int> states) {
        std::lock_guard<std::mutex> lock(_mutex);
        _states = std::move(states);
        _next = 0;
    }
    void setSwitch(bool accepted, int afterSwitch = 4) {
        std::lock_guard<std::mutex> lock(_mutex);
        _accepted = accepted;
        _afterSwitch = afterSwitch;
    }
    int read() {
        std::lock_guard<std::mutex> lock(_mutex);
        ++reads;
        int state = _states.empty() ? -1 : _states[_next];
        if (_next + 1 < _states.size()) ++_next;
        return state;
    }
    bool askSwitch() {
        std::lock_guard<std::mutex> lock(_mutex);
        ++switches;
        if (_accepted) {
            _states = {_afterSwitch};
            _next = 0;
        }
        return _accepted;
    }

    int reads = 0, switches = 0;

private:
    std::mutex _mutex;
    std::vector<int> _states{1};
    size_t _next = 0;
    bool _accepted = true;
    int _afterSwitch = 4;
};
