#include "Faults.h"

#include <sstream>

#include "Crypto.h"

namespace emu {

namespace {
struct KindName {
    FaultRule::Kind kind;
    const char* name;
};
const KindName kKinds[] = {
    {FaultRule::Kind::Silence, "silence"},
    {FaultRule::Kind::Late, "late"},
    {FaultRule::Kind::WrongStamp, "wrong-stamp"},
    {FaultRule::Kind::Status, "status"},
    {FaultRule::Kind::Drop, "drop"},
    {FaultRule::Kind::Short, "short"},
    {FaultRule::Kind::Oversized, "oversized"},
    {FaultRule::Kind::WrongFamily, "wrong-family"},
    {FaultRule::Kind::WrongOpcode, "wrong-opcode"},
    {FaultRule::Kind::Garbage, "garbage"},
    {FaultRule::Kind::ShortChunk, "short-chunk"},
    {FaultRule::Kind::Cut, "cut"},
    {FaultRule::Kind::WrongIndex, "wrong-index"},
};

bool number(const std::string& text, long& out) {
    try {
        size_t used = 0;
        out = std::stol(text, &used, 0);
        return used == text.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

bool FaultRule::parse(const std::string& text, FaultRule& out, std::string& error) {
    std::istringstream words(text);
    std::string word;
    FaultRule rule;
    if (!(words >> word)) {
        error = "empty fault";
        return false;
    }
    bool known = false;
    for (const KindName& entry : kKinds)
        if (word == entry.name) rule.kind = entry.kind, known = true;
    if (!known) {
        error = "unknown fault " + word;
        return false;
    }
    while (words >> word) {
        const size_t equal = word.find('=');
        const std::string key = word.substr(0, equal);
        const std::string value = equal == std::string::npos ? "" : word.substr(equal + 1);
        long parsed = 0;
        bool ok = true;
        if (key == "op") {
            ok = value == "all" || (number(value, parsed) && parsed >= 0 && parsed <= 0xFFFF);
            rule.opCode = value == "all" ? -1 : int(parsed);
        } else if (key == "via") {
            ok = value == "tcp" || value == "udp" || value == "any";
            rule.via = value == "tcp" ? 1 : value == "udp" ? 2 : 0;
        } else if (key == "param") {
            ok = number(value, rule.param);
        } else if (key == "count") {
            ok = number(value, rule.count) && rule.count != 0;
        } else if (key == "skip") {
            ok = number(value, rule.skip) && rule.skip >= 0;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "bad fault argument " + word;
            return false;
        }
    }
    // A late answer is bounded like everything else.
    if (rule.kind == Kind::Late && (rule.param < 0 || rule.param > 3600000)) {
        error = "late fault needs 0 <= param <= 3600000";
        return false;
    }
    out = rule;
    return true;
}

std::string FaultRule::toString() const {
    std::string name;
    for (const KindName& entry : kKinds)
        if (entry.kind == kind) name = entry.name;
    return name + " op=" + (opCode < 0 ? std::string("all") : std::to_string(opCode)) + " via=" +
           (via == 1   ? "tcp"
            : via == 2 ? "udp"
                       : "any") +
           " param=" + std::to_string(param) + " count=" + std::to_string(count) +
           " skip=" + std::to_string(skip);
}

bool Faults::matches(FaultRule& rule, bool tcp, uint16_t opCode) const {
    if (rule.count == 0) return false;
    if (rule.opCode >= 0 && rule.opCode != opCode) return false;
    return rule.via == 0 || rule.via == (tcp ? 1 : 2);
}

long Faults::chunkLimit(bool tcp, uint16_t opCode) {
    for (FaultRule& rule : _rules) {
        if (rule.kind != FaultRule::Kind::ShortChunk || !matches(rule, tcp, opCode)) continue;
        if (rule.count > 0) --rule.count;
        return rule.param < 0 ? 0 : rule.param;
    }
    return -1;
}

FaultDecision Faults::apply(bool tcp, uint16_t opCode, Bytes* reply, size_t statusOffset) {
    FaultDecision decision;
    for (FaultRule& rule : _rules) {
        if (rule.kind == FaultRule::Kind::ShortChunk || !matches(rule, tcp, opCode)) continue;
        if (rule.skip > 0) {
            --rule.skip;
            continue;
        }
        bool applied = true;
        switch (rule.kind) {
            case FaultRule::Kind::Silence:
                decision.silent = true;
                break;
            case FaultRule::Kind::Drop:
                decision.drop = tcp;
                applied = tcp;
                break;
            case FaultRule::Kind::Late:
                decision.delayMs += rule.param;
                break;
            case FaultRule::Kind::WrongStamp:
                applied = reply && reply->size() >= 18;
                if (applied) put64(reply->data() + 10, get64(reply->data() + 10) + 1);
                break;
            case FaultRule::Kind::Status:
                applied = reply && statusOffset && reply->size() >= statusOffset + 4;
                if (applied) put32(reply->data() + statusOffset, uint32_t(rule.param));
                break;
            case FaultRule::Kind::Cut:
            case FaultRule::Kind::Short:
                applied = reply != nullptr && (rule.kind == FaultRule::Kind::Short || tcp);
                if (applied && rule.kind == FaultRule::Kind::Cut) decision.dropAfterSend = true;
                if (applied)
                    reply->resize(rule.param > 0 && size_t(rule.param) < reply->size()
                                      ? size_t(rule.param)
                                      : reply->size() / 2);
                break;
            case FaultRule::Kind::Oversized:
                applied = reply != nullptr;
                if (applied) reply->insert(reply->end(), rule.param > 0 ? rule.param : 64, 0xA5);
                break;
            case FaultRule::Kind::WrongFamily:
                applied = reply && reply->size() >= 8;
                if (applied) std::memcpy(reply->data(), "XXXXXXXX", 8);
                break;
            case FaultRule::Kind::WrongOpcode:
                applied = reply && reply->size() >= 10;
                if (applied) put16(reply->data() + 8, uint16_t(get16(reply->data() + 8) + 1));
                break;
            case FaultRule::Kind::Garbage:
                applied = reply && reply->size() > 10;
                if (applied) randomBytes(reply->data() + 10, reply->size() - 10);
                break;
            case FaultRule::Kind::WrongIndex:
                applied = reply && reply->size() >= 10;
                if (applied) (*reply)[9] = uint8_t((*reply)[9] - 1 + rule.param);
                break;
            case FaultRule::Kind::ShortChunk:
                break;
        }
        if (applied && rule.count > 0) --rule.count;
    }
    return decision;
}

}  // namespace emu
