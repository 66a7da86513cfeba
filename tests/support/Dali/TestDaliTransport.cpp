#include "TestDaliTransport.h"

#include <algorithm>

TestDaliTransport::TestDaliTransport(uint8_t lineCount) : _lines(lineCount) {
    for (uint8_t index = 0; index < lineCount; ++index)
        _outs.push_back(std::make_unique<Qor_DaliOut>(index, this));
}

TestDaliTransport::~TestDaliTransport() = default;

Qor_DaliOut* TestDaliTransport::getDalioutUniverse(uint32_t index) {
    return index < _outs.size() ? _outs[index].get() : nullptr;
}

bool TestDaliTransport::sendAndGetToDevice(uint16_t line, uint8_t deviceType, uint16_t frame,
                                           uint8_t& answer) {
    const Request request{line, deviceType, frame};
    requests.push_back(request);
    if (line >= _lines.size()) return false;
    dalisim::Reply reply;
    std::optional<Fault> injected = fault ? fault(request) : std::nullopt;
    if (injected && injected->drop) return false;
    reply = injected ? injected->reply : _lines[line].handle(deviceType, frame);
    answer = reply.answer;
    return evaluateStatus(reply.status);
}

std::vector<uint16_t> TestDaliTransport::frames() const {
    std::vector<uint16_t> result;
    for (const Request& request : requests) result.push_back(request.frame);
    return result;
}

size_t TestDaliTransport::count(uint16_t frame) const {
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                             [&](const Request& r) { return r.frame == frame; }));
}
