/*
 * Turns arbitrary bytes into one stored trigger, a port number and a loop count, hands them to the
 * rule builder and aborts the process when a result breaks a range or a refusal lacks its reason.
 * The bytes are consumed in order, so each setting depends on how many reads came before it.
 * Refusal is a normal outcome here.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HardwareLink/SceneRules.h"

namespace PlendraFuzz {

// Stored scene settings and a trigger from any bytes, through the rule builder:
// a rule made keeps the device's ranges, a rule refused says why.
inline void sceneRulesOne(const uint8_t* data, size_t size) {
    size_t at = 0;
    auto next = [&]() -> int64_t {
        int64_t v = 0;
        // With fewer than eight bytes left the value stays 0, so a null pointer of size 0 is not
        // read.
        if (at + sizeof v <= size) std::memcpy(&v, data + at, sizeof v);
        at += sizeof v;
        // Mostly small values, so the valid ranges are reached.
        return (v & 1) ? v >> 1 : (v >> 1) % 100;
    };
    auto optional = [&]() -> std::optional<int64_t> {
        const int64_t v = next();
        // Low bits 11 leave the setting empty; exhausted input reads 0 and so gives a present 0.
        if ((v & 3) == 3) return std::nullopt;
        return next();
    };
    // Minutes to milliseconds, wrapping as the bytes please.
    auto minutes = [](int64_t v) { return int64_t(uint64_t(v) * 60000u); };
    auto check = [](bool ok) {
        if (!ok) std::abort();
    };
    Plendra::StoredTrigger t;
    // The remainder keeps its sign: -5 to 5, which includes day types the builder must refuse.
    t.dayType = next() % 6;
    t.triggerTimeType = next() % 5;
    t.triggerTime = int64_t(uint64_t(minutes(next())) + uint64_t(next()));
    t.startMonth = optional();
    t.endMonth = optional();
    t.startDayOfMonth = optional();
    t.endDayOfMonth = optional();
    t.dayParam1 = optional();
    t.dayParam2 = optional();
    t.repeatingTimeInterval = optional();
    if (t.repeatingTimeInterval) t.repeatingTimeInterval = minutes(*t.repeatingTimeInterval);
    t.repeatingStopTime = optional();
    if (t.repeatingStopTime) t.repeatingStopTime = minutes(*t.repeatingStopTime);

    std::string why;
    if (auto rule = Plendra::SceneRuleBuilder::timeRule(t, &why)) {
        using K = Plendra::TimeRule::Kind;
        check(why.empty());
        check(rule->sunriseCode <= 2);
        // Code 0 is a clock time within the day; 1 and 2 are offsets of up to twelve hours around
        // sunrise or sunset.
        check(rule->sunriseCode == 0 ? rule->minutes >= 0 && rule->minutes < 1440
                                     : rule->minutes >= -720 && rule->minutes <= 720);
        const bool dated = rule->kind != K::EveryDayAtHour && rule->kind != K::EveryDayRepeated;
        if (dated) {
            check(rule->startMonth >= 1 && rule->startMonth <= 12);
            // Days above 31 stand for weekdays: a weekly trigger from 0 to 4 becomes 33 to 37, and
            // 6 becomes 32.
            check(rule->startDay >= 1 && rule->startDay <= 38);
        }
        if (rule->kind == K::Between2DaysAtHour || rule->kind == K::Between2DaysRepeated) {
            check(rule->endMonth >= 1 && rule->endMonth <= 12);
            check(rule->endDay >= 1 && rule->endDay <= 38);
        }
        const bool repeated = rule->kind == K::EveryDayRepeated ||
                              rule->kind == K::SpecificDayRepeated ||
                              rule->kind == K::Between2DaysRepeated;
        check(repeated == t.repeatingTimeInterval.has_value());
        if (repeated) check(rule->every >= 1 && rule->endMinutes >= 0 && rule->endMinutes < 1440);
    } else {
        check(!why.empty());
    }
    why.clear();
    const int64_t port = next();
    if (auto value = Plendra::SceneRuleBuilder::portValue(port, &why)) {
        check(*value >= 1 && *value <= 0xFFFF);
    } else {
        // Port 0 means no port, so it gives no value without needing a reason.
        check(port == 0 || !why.empty());
    }
    why.clear();
    const int64_t loop = next();
    auto count = Plendra::SceneRuleBuilder::loopCount(loop, &why);
    check(count.has_value() == (loop > 0));
}

}  // namespace PlendraFuzz
