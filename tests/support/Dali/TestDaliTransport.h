#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Dali/Qor_Dali.h"
#include "Dali/Qor_DaliOut.h"
#include "DaliGearSimulator.h"

// A DALI device for tests: each line's requests go to a gear simulator, every request is
// logged, and a fault hook may swallow a request or replace its reply.
class TestDaliTransport : public Qor_Dali {
public:
    struct Request {
        uint16_t line;
        uint8_t deviceType;
        uint16_t frame;
    };
    // nullopt: the simulator answers. A reply: it is given instead. Drop: no reply at all.
    struct Fault {
        bool drop = false;
        dalisim::Reply reply;
    };
    using FaultHook = std::function<std::optional<Fault>(const Request&)>;

    explicit TestDaliTransport(uint8_t lineCount = 1);
    ~TestDaliTransport() override;

    uint8_t getDalioutCount() override { return static_cast<uint8_t>(_outs.size()); }
    Qor_DaliOut* getDalioutUniverse(uint32_t index) override;
    bool sendLedToggle(bool) override { return false; }
    void daliReceiver(uint16_t, uint8_t, uint32_t) override {}
    bool sendAndGetToDevice(uint16_t line, uint8_t deviceType, uint16_t frame,
                            uint8_t& answer) override;

    dalisim::Line& line(uint8_t index = 0) { return _lines.at(index); }
    std::vector<Request> requests;
    FaultHook fault;

    // The frames sent, in order (all lines).
    std::vector<uint16_t> frames() const;
    size_t count(uint16_t frame) const;

private:
    std::vector<dalisim::Line> _lines;
    std::vector<std::unique_ptr<Qor_DaliOut>> _outs;
};
