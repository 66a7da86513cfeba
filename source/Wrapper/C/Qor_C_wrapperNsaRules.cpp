// NSA show builder: rules, their conditions and actions.

#include <string>

#include "ObjectModel/Qor_CodedDay.h"
#include "ObjectModel/Qor_CodedHour.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionTime.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "Wrapper/C/Qor_C_wrapperNsaBook.h"

namespace {

Qor_CWrapperNsaBook& book() { return Qor_CWrapperNsaBook::get(); }

constexpr int32_t kMinutesPerDay = 1440;
// Added to a signed sun offset so that the stored number is not negative: -720 to 720 becomes 0 to
// 1440.
constexpr int32_t kSunOffsetMinutes = 720;

// Minutes that would reach the sunrise and sunset bits are refused (67), never stored.
bool codedHour(int32_t minutes, uint32_t sunrise, Qor_CodedHour& hour) {
    bool fits = true;
    unsigned short code = 0;
    if (sunrise == 0) {
        // A plain time of day runs from 0 to 1439. For example, 90 is 01:30, while 1440 is refused
        // rather than taken as the next midnight.
        fits = minutes >= 0 && minutes < kMinutesPerDay;
        code = static_cast<unsigned short>(minutes);
    } else if (sunrise == 1 || sunrise == 2) {
        // Minutes are an offset from sunrise or sunset, and both ends are allowed. Thirty minutes
        // before sunrise is -30, stored as 690 with SunriseBit set; thirty after sunset is 750
        // with SunsetBit.
        fits = minutes >= -kSunOffsetMinutes && minutes <= kSunOffsetMinutes;
        code = static_cast<unsigned short>(kSunOffsetMinutes + minutes) |
               (sunrise == 1 ? Qor_CodedHour::SunriseBit : Qor_CodedHour::SunsetBit);
    }
    if (!fits) {
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidArgument, std::string(), __LINE__);
        return false;
    }
    // Written only on success, so a refused value leaves the caller's hour as it was.
    hour = Qor_CodedHour(code);
    return true;
}

// Packs the date as month times 100 plus day: 25 December becomes 1225 and 5 January becomes 105.
// The casts keep the sum in unsigned arithmetic before it is cut to 16 bits.
Qor_CodedDay codedDay(int32_t month, int32_t day) {
    return Qor_CodedDay(static_cast<unsigned short>(uint16_t(month) * 100u + uint16_t(day)));
}

// Returns true when the rule is refused, so callers leave on true. The book depends on this check:
// when a condition or action is released, pForget visits only the rule it was made for, and a
// second rule holding it would keep a pointer to freed memory.
bool refuseOtherRule(const Qor_NsaTca* tca, const Qor_NsaTca* owner) {
    if (tca == owner) return false;
    Qor_CWrapper::raise(Qor_Error_UsageError, std::string(), __LINE__);
    return true;
}

// Shared body of the three port conditions, which differ only in the class. The rule is checked
// before the condition is built, because the constructor is given the rule.
template <typename Port>
uint64_t portCondition(uint64_t handle, uint32_t port, uint32_t mask, uint8_t maskUsed) {
    QOR_CW_OBJECT(tca, Qor_NsaTca, handle, 0)
    if (!book().usable(tca.get())) return 0;
    auto* condition = new Port(tca.get());
    // Only the low 16 bits are kept, so 0x10005 becomes port 5. The mask is cut in the same way.
    condition->setPort(static_cast<uint16_t>(port & 0xFFFF));
    // A mask of 0 with maskUsed set is a real mask and is stored. Without maskUsed, the condition
    // keeps what its constructor gave it.
    if (maskUsed) condition->setMask(static_cast<uint16_t>(mask & 0xFFFF));
    // Publishing comes last because it may destroy the condition when no handle can be made; no
    // setter may follow it.
    return book().publish(condition);
}

// Shared body of the conditions that watch one scene. Both handles are resolved and checked before
// anything is allocated, so the early returns have nothing to free.
template <typename State>
uint64_t sceneCondition(uint64_t handle, uint64_t sceneHandle) {
    QOR_CW_OBJECT(tca, Qor_NsaTca, handle, 0)
    if (!book().usable(tca.get())) return 0;
    QOR_CW_OBJECT(scene, Qor_NsaScene, sceneHandle, 0)
    if (!book().usable(scene.get())) return 0;
    auto* condition = new State(tca.get());
    condition->setScene(scene.get());
    return book().publish(condition);
}

}  // namespace

// Resolves a rule handle and leaves the function if the rule or its show is gone. The extra
// argument is the value to return and is left out in void functions. It expands to several
// statements, so it cannot be the unbraced body of an if.
#define QOR_CW_RULE(var, handle, ...)                   \
    QOR_CW_OBJECT(var, Qor_NsaTca, handle, __VA_ARGS__) \
    if (!book().usable(var.get())) return __VA_ARGS__;

extern "C" {

// The condition is asked for its rule only after usable has accepted it, which is why the order of
// the two tests matters. Any refusal leaves the rule unchanged.
void Qor_NsaTca_AddTrigger(uint64_t handle, uint64_t conditionHandle) {
    QOR_CW_RULE(tca, handle)
    QOR_CW_OBJECT(condition, Qor_NsaTcaCondition, conditionHandle)
    if (!book().usable(condition.get()) || refuseOtherRule(tca.get(), condition->getOwnerTca()))
        return;
    tca->addTrigger(condition.get());
}

// Takes the same kind of handle as the trigger call; only the place in the rule differs.
void Qor_NsaTca_AddCondition(uint64_t handle, uint64_t conditionHandle) {
    QOR_CW_RULE(tca, handle)
    QOR_CW_OBJECT(condition, Qor_NsaTcaCondition, conditionHandle)
    if (!book().usable(condition.get()) || refuseOtherRule(tca.get(), condition->getOwnerTca()))
        return;
    tca->addCondition(condition.get());
}

// The action must have been made for this same rule, just like a condition.
void Qor_NsaTca_AddAction(uint64_t handle, uint64_t actionHandle) {
    QOR_CW_RULE(tca, handle)
    QOR_CW_OBJECT(action, Qor_NsaTcaAction, actionHandle)
    if (!book().usable(action.get()) || refuseOtherRule(tca.get(), action->getOwnerTca())) return;
    tca->addAction(action.get());
}

// The coded hour the time conditions store; minutes that would reach the sunrise and sunset
// bits: 67 and 0.
uint16_t Qor_NsaTcaConditionTime_ConstructCodedHour(int32_t minutes, uint32_t sunrise) {
    // Midnight as a plain time is also built from code 0, so a result of 0 alone does not tell a
    // refusal; the raised error does.
    Qor_CodedHour hour;
    if (!codedHour(minutes, sunrise, hour)) return 0;
    return static_cast<unsigned short>(hour);
}

uint64_t Qor_NsaTcaConditionTime_EveryDaySpecificHour(uint64_t handle, int32_t minutes,
                                                      uint32_t sunrise) {
    QOR_CW_RULE(tca, handle, 0)
    Qor_CodedHour hour;
    // Coded before the condition is allocated, so refused minutes leave nothing behind.
    if (!codedHour(minutes, sunrise, hour)) return 0;
    auto* condition = new Qor_NsaTcaConditionTimeEveryDaySpecificHour(tca.get());
    condition->setTriggerHour(hour);
    return book().publish(condition);
}

// Joins one date and one hour. The minutes are the only value checked here; the date goes through
// codedDay as given.
uint64_t Qor_NsaTcaConditionTime_SpecificDaySpecificHour(uint64_t handle, int32_t month,
                                                         int32_t day, int32_t minutes,
                                                         uint32_t sunrise) {
    QOR_CW_RULE(tca, handle, 0)
    Qor_CodedHour hour;
    if (!codedHour(minutes, sunrise, hour)) return 0;
    auto* condition = new Qor_NsaTcaConditionTimeSpecificDaySpecificHour(tca.get());
    // This setter is handed the packed number itself, for example 714 for 14 July, where the
    // period conditions below pass a Qor_CodedDay.
    condition->setTriggerDay(static_cast<uint16_t>(codedDay(month, day)));
    condition->setTriggerHour(hour);
    return book().publish(condition);
}

// The two days are stored in the order given and are not compared. A period over the new year, 20
// December to 5 January, is therefore stored as 1220 and 105, with the end the smaller number.
uint64_t Qor_NsaTcaConditionTime_TimeBetwween2DaysSpecificHour(uint64_t handle, int32_t startMonth,
                                                               int32_t startDay, int32_t endMonth,
                                                               int32_t endDay, int32_t minutes,
                                                               uint32_t sunrise) {
    QOR_CW_RULE(tca, handle, 0)
    Qor_CodedHour hour;
    if (!codedHour(minutes, sunrise, hour)) return 0;
    auto* condition = new Qor_NsaTcaConditionTimeBetween2DaysSpecificHour(tca.get());
    condition->setStartingDay(codedDay(startMonth, startDay));
    condition->setEndingDay(codedDay(endMonth, endDay));
    condition->setTriggerHour(hour);
    return book().publish(condition);
}

// Begin and end may each be a clock time or a sun offset, independently of one another, such as 30
// minutes before sunset until 23:00.
uint64_t Qor_NsaTcaConditionTime_TimeEveryDayBetween2HoursRepeatedly(
    uint64_t handle, int32_t beginMinutes, uint32_t beginSunrise, int32_t endMinutes,
    uint32_t endSunrise, int32_t repeatMinutes) {
    QOR_CW_RULE(tca, handle, 0)
    Qor_CodedHour begin, end, repeat;
    // The chain stops at the first refusal, so one error is raised for one call. The repeat is
    // coded with selector 0 because it is a plain length of time: it must lie between 0 and 1439,
    // and 15 means fifteen minutes.
    if (!codedHour(beginMinutes, beginSunrise, begin) || !codedHour(endMinutes, endSunrise, end) ||
        !codedHour(repeatMinutes, 0, repeat))
        return 0;
    auto* condition = new Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly(tca.get());
    condition->setStartingHour(begin);
    condition->setEndingHour(end);
    condition->setRepeatHour(repeat);
    return book().publish(condition);
}

// The same hour rules as the daily form, tied to one date. All three hours must be accepted before
// the condition exists.
uint64_t Qor_NsaTcaConditionTime_SpecificDayBetween2HoursRepeatedly(
    uint64_t handle, int32_t month, int32_t day, int32_t beginMinutes, uint32_t beginSunrise,
    int32_t endMinutes, uint32_t endSunrise, int32_t repeatMinutes) {
    QOR_CW_RULE(tca, handle, 0)
    Qor_CodedHour begin, end, repeat;
    if (!codedHour(beginMinutes, beginSunrise, begin) || !codedHour(endMinutes, endSunrise, end) ||
        !codedHour(repeatMinutes, 0, repeat))
        return 0;
    auto* condition = new Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly(tca.get());
    condition->setTriggerDay(codedDay(month, day));
    condition->setStartingHour(begin);
    condition->setEndingHour(end);
    condition->setRepeatHour(repeat);
    return book().publish(condition);
}

// Combines the period of days with the repeated hours. Days and hours are separate pairs, so the
// begin and end minutes are not joined to the start and end day.
uint64_t Qor_NsaTcaConditionTime_TimeBetwween2DaysBetween2HoursRepeatedly(
    uint64_t handle, int32_t startMonth, int32_t startDay, int32_t endMonth, int32_t endDay,
    int32_t beginMinutes, uint32_t beginSunrise, int32_t endMinutes, uint32_t endSunrise,
    int32_t repeatMinutes) {
    QOR_CW_RULE(tca, handle, 0)
    Qor_CodedHour begin, end, repeat;
    if (!codedHour(beginMinutes, beginSunrise, begin) || !codedHour(endMinutes, endSunrise, end) ||
        !codedHour(repeatMinutes, 0, repeat))
        return 0;
    auto* condition = new Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly(tca.get());
    condition->setStartingDay(codedDay(startMonth, startDay));
    condition->setEndingDay(codedDay(endMonth, endDay));
    condition->setStartingHour(begin);
    condition->setEndingHour(end);
    condition->setRepeatHour(repeat);
    return book().publish(condition);
}

// This and the three functions after it differ only in the state class; the handle checks and the
// publishing are in sceneCondition.
uint64_t Qor_NsaTcaConditionNsaState_IsAboutToStop(uint64_t handle, uint64_t scene) {
    return sceneCondition<Qor_NsaTcaConditionNsaStateIsAboutToStop>(handle, scene);
}

uint64_t Qor_NsaTcaConditionNsaState_IsPlaying(uint64_t handle, uint64_t scene) {
    return sceneCondition<Qor_NsaTcaConditionNsaStateIsPlaying>(handle, scene);
}

uint64_t Qor_NsaTcaConditionNsaState_IsPaused(uint64_t handle, uint64_t scene) {
    return sceneCondition<Qor_NsaTcaConditionNsaStateIsPaused>(handle, scene);
}

uint64_t Qor_NsaTcaConditionNsaState_IsStopped(uint64_t handle, uint64_t scene) {
    return sceneCondition<Qor_NsaTcaConditionNsaStateIsStopped>(handle, scene);
}

// Written out because sceneCondition resolves a scene, while this one needs a zone. Both the rule
// and the zone are checked before the condition is built.
uint64_t Qor_NsaTcaConditionNsaState_IsPlayingInZone(uint64_t handle, uint64_t zoneHandle) {
    QOR_CW_RULE(tca, handle, 0)
    QOR_CW_OBJECT(zone, Qor_NsaZone, zoneHandle, 0)
    if (!book().usable(zone.get())) return 0;
    auto* condition = new Qor_NsaTcaConditionNsaStateIsPlayingInZone(tca.get());
    condition->setZone(zone.get());
    return book().publish(condition);
}

// The state concerns no single scene or zone, so the rule is enough, and with nothing to set the
// condition is published as soon as it is built.
uint64_t Qor_NsaTcaConditionNsaState_IsBlackoutOn(uint64_t handle) {
    QOR_CW_RULE(tca, handle, 0)
    return book().publish(new Qor_NsaTcaConditionNsaStateIsBlackoutOn(tca.get()));
}

// The port functions pass their arguments on unchanged; cutting to 16 bits and the optional mask
// are handled in portCondition.
uint64_t Qor_NsaTcaConditionPort_RiseDown(uint64_t handle, uint32_t port, uint32_t mask,
                                          uint8_t maskUsed) {
    return portCondition<Qor_NsaTcaConditionPortRiseDown>(handle, port, mask, maskUsed);
}

uint64_t Qor_NsaTcaConditionPort_RiseUp(uint64_t handle, uint32_t port, uint32_t mask,
                                        uint8_t maskUsed) {
    return portCondition<Qor_NsaTcaConditionPortRiseUp>(handle, port, mask, maskUsed);
}

uint64_t Qor_NsaTcaConditionPort_Stayed(uint64_t handle, uint32_t port, uint32_t mask,
                                        uint8_t maskUsed) {
    return portCondition<Qor_NsaTcaConditionPortStayed>(handle, port, mask, maskUsed);
}

// Gives back a handle for the action; Qor_NsaTca_AddAction is the call that hands it to the rule,
// and it accepts only the rule named here.
uint64_t Qor_NsaTcaAction_StartScene(uint64_t handle, uint64_t sceneHandle, uint8_t alwaysRestart) {
    QOR_CW_RULE(tca, handle, 0)
    QOR_CW_OBJECT(scene, Qor_NsaScene, sceneHandle, 0)
    if (!book().usable(scene.get())) return 0;
    auto* action = new Qor_NsaTcaActionStartScene(tca.get());
    action->setScene(scene.get());
    // Any non-zero byte counts as true, not just 1.
    action->setAlwaysRestart(alwaysRestart != 0);
    return book().publish(action);
}

}  // extern "C"
