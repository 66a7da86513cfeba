#pragma once

#include <string>
#include <vector>

#include "Wire.h"

namespace emu {

// Faults the tests ask for, applied to what the device would send in answer
// to a request (or, for a connect request, to the connection it would open).
// Text form: "KIND [op=N|all] [via=tcp|udp|any] [param=N] [count=N] [skip=N]".
struct FaultRule {
    enum class Kind {
        Silence,      // no answer
        Late,         // answer param ms later
        WrongStamp,   // stamp + 1
        Status,       // status word = param
        Drop,         // close the TCP connection instead of answering
        Short,        // answer cut to param bytes (half when 0)
        Oversized,    // param (64 when 0) extra bytes appended
        WrongFamily,  // family id "XXXXXXXX"
        WrongOpcode,  // opcode + 1
        Garbage,      // bytes after the header replaced by random ones
        ShortChunk,   // show or config read returns at most param data bytes
        Cut,          // answer cut to param bytes (half when 0), then the connection closed
        WrongIndex,   // byte 9 (an Ek1 show block index) minus one, plus param
    } kind = Kind::Silence;
    int opCode = -1;  // -1: every request
    int via = 0;      // 0 any, 1 TCP, 2 UDP
    long param = 0;
    long count = -1;  // applications left, -1: no limit
    long skip = 0;    // matching requests let pass before the first application

    static bool parse(const std::string& text, FaultRule& out, std::string& error);
    std::string toString() const;
};

struct FaultDecision {
    bool silent = false;
    bool drop = false;
    bool dropAfterSend = false;  // Cut: what is left goes out, then the connection closes
    long delayMs = 0;
    long chunkLimit = -1;  // ShortChunk: data bytes at most, -1 none
};

class Faults {
public:
    void add(const FaultRule& rule) { _rules.push_back(rule); }
    void clear() { _rules.clear(); }
    const std::vector<FaultRule>& rules() const { return _rules; }
    // Applies the rules that match; the reply (may be null) is changed in place.
    // statusOffset 0 means the reply has no status word.
    FaultDecision apply(bool tcp, uint16_t opCode, Bytes* reply, size_t statusOffset);
    // Only peeks at ShortChunk rules (consumed when they apply).
    long chunkLimit(bool tcp, uint16_t opCode);

private:
    bool matches(FaultRule& rule, bool tcp, uint16_t opCode) const;
    std::vector<FaultRule> _rules;
};

}  // namespace emu
