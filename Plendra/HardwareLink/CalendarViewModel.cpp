#include "HardwareLink/CalendarViewModel.h"

#include <algorithm>

#include "Effects/EffectEngine.h"
#include "Ground/CalendarDates.h"
#include "Ground/ProcessWide.h"
#include "HardwareLink/PlayWriteSelection.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorManager.h"
#include "Platform/DispatchQueue.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/StandAlone/Qor_RtcInterface.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroCalendarTrigger.h"
#include "Store/TessaroScene.h"

namespace Plendra {

CalendarViewModel::CalendarViewModel(ProjectManager& store, PlayWriteViewModel& playWrite,
                                     TimeViewModel& clock, Lazy<const DeviceChoice> device)
    : sunTimes(&Qorvane::Qor::getSunriseAndSunsetAtPos),
      m_store(store),
      m_playWrite(playWrite),
      m_places(playWrite.attach(m_placesLink)),
      m_clock(clock),
      m_device(device) {}

CalendarViewModel& CalendarViewModel::shared() {
    return ProcessWide<CalendarViewModel>::get("CalendarViewModel");
}

void CalendarViewModel::sendTriggersToView() {
    if (auto* v = m_views.get()) v->sendTriggersToView();
}

void CalendarViewModel::sendDateTime() {
    if (auto* v = m_views.get()) v->sendDateTime();
}

void CalendarViewModel::setYear(int64_t year) {
    currentYear = year;
    currentMonth = 1;
    currentDay = 1;
    currentTime = 0;
    lastTime = 0;
    if (auto* b = m_yearButtons.get()) b->updateYearCalendarButton();
    sendDateTime();
    loadCalendarTriggers();
}

void CalendarViewModel::setMonth(int64_t month) {
    currentMonth = std::clamp<int64_t>(month, 1, 12);
    currentDay = 1;
    currentTime = 0;
    lastTime = 0;
    stopScenes();
    sendDateTime();
    loadCalendarTriggers();
}

void CalendarViewModel::setDay(int64_t day) {
    currentDay = std::clamp<int64_t>(day, 1, 31);
    currentTime = 0;
    lastTime = 0;
    stopScenes();
    sendDateTime();
    loadCalendarTriggers();
}

void CalendarViewModel::refreshForSelectedScenes(int64_t year, int64_t month, int64_t day) {
    currentYear = year;
    currentMonth = std::clamp<int64_t>(month, 1, 12);
    currentDay = std::clamp<int64_t>(day, 1, 31);
    lastTime = currentTime;
    if (auto* b = m_yearButtons.get()) b->updateYearCalendarButton();
    stopScenes();
    sendDateTime();
    loadCalendarTriggers();
}

void CalendarViewModel::stopScenes() {
    if (!m_playWrite.selectedScenes.empty()) stopPlayingScenes(m_playWrite);
}

void CalendarViewModel::startScene(SceneAddress at) {
    startTriggeredScene(m_playWrite, at.areaIndex, at.sceneIndex, &m_clock);
}

void CalendarViewModel::setLocation(
    std::optional<std::tuple<double, double, int32_t>> latitudeLongitudeZone) {
    if (latitudeLongitudeZone) {
        std::tie(latitude, longitude, timeZone) = *latitudeLongitudeZone;
    } else {
        latitude = defaultLatitude;
        longitude = defaultLongitude;
        timeZone = 0;
    }
    m_zoneOfDevice = latitudeLongitudeZone.has_value();
    loadCalendarTriggers();
}

void CalendarViewModel::readDeviceLocation() {
    const uint64_t read = ++m_locationReads;
    std::shared_ptr<Qorvane::Qor_RtcInterface> clock;
    const auto open = m_device->currentDevice();
    if (open && open->isOpen())
        clock = open->getInterface<Qorvane::Qor_RtcInterface>(Qorvane::Qor_InterfaceType::Rtc);
    if (!clock) {
        setLocation(std::nullopt);
        return;
    }
    if (!m_locationQueue) m_locationQueue = Platform::DispatchQueue::makeSerial("deviceLocation");
    m_locationQueue->async([clock, read, life = std::weak_ptr<CalendarViewModel*>(m_life)] {
        const auto where = clock->getSunriseSunsetParam();
        Platform::DispatchQueue::main()->async([life, read, where] {
            const auto calendar = life.lock();
            if (calendar && (*calendar)->m_locationReads == read) (*calendar)->setLocation(where);
        });
    });
}

std::vector<CalendarViewModel::SceneTriggers> CalendarViewModel::collectTriggers() const {
    if (triggerSource) return triggerSource();
    std::vector<SceneTriggers> out;
    for (size_t a = 0; a < m_store.currentAreas.size(); ++a) {
        const auto scenes = m_store.scenesOfArea(a);
        for (size_t s = 0; s < scenes.size(); ++s) {
            if (!scenes[s]) continue;
            SceneTriggers entry{{int64_t(a), int64_t(s)}, {}};
            for (auto* trigger : scenes[s]->calendarTriggers())
                if (trigger) entry.rules.push_back(CalendarTriggerRule::fromStored(*trigger));
            out.push_back(std::move(entry));
        }
    }
    return out;
}

void CalendarViewModel::loadCalendarTriggers() {
    monthTriggerArray.assign(12, false);
    dayTriggerArray.assign(31, false);
    timeTriggerArray.clear();
    for (const auto& scene : collectTriggers())
        for (const auto& rule : scene.rules) {
            for (const auto& [m, d] : rule.occurrences(currentYear))
                addOccurrence(scene.address, rule, currentYear, m, d);
            // The last day of the year before, or the first of the year after, may fall into
            // the shown January or December.
            const int64_t beside = currentMonth == 1 ? -1 : currentMonth == 12 ? 1 : 0;
            if (beside == 0) continue;
            const std::pair<int, int> edge = beside < 0 ? std::pair{11, 30} : std::pair{0, 0};
            for (const auto& day : rule.occurrences(currentYear + beside))
                if (day == edge)
                    addOccurrence(scene.address, rule, currentYear + beside, day.first, day.second);
        }
    sendTriggersToView();
}

std::pair<int64_t, int64_t> CalendarViewModel::sunOn(int64_t year, int month, int day) {
    // Asked once per day and place (the shown year, beside it its edges). The library gives the
    // times in the zone's standard time; the clock that fires a trigger also keeps daylight saving,
    // taken as the process's zone keeps it.
    // Without a device's zone (0 and none read), the process's standard zone stands in.
    const int32_t zone = m_zoneOfDevice || timeZone != 0 ? timeZone : standardZoneMinutes(year);
    const std::tuple<double, double, int32_t> key{latitude, longitude, zone};
    if (m_sunCacheYear != currentYear || m_sunCacheKey != key) {
        m_sunCache.clear();
        m_sunCacheYear = currentYear;
        m_sunCacheKey = key;
    }
    auto [it, fresh] = m_sunCache.try_emplace({year, month, day});
    if (fresh && sunTimes) {
        const auto [rise, set] =
            sunTimes(int32_t(year), month + 1, day + 1, longitude, latitude, zone);
        const int64_t shift = daylightSavingShift(year, month + 1, day + 1);
        it->second = {rise + shift, set + shift};
    }
    return it->second;
}

void CalendarViewModel::addOccurrence(SceneAddress address, const CalendarTriggerRule& rule,
                                      int64_t year, int month, int day) {
    int64_t t = 0;
    const int64_t shown = currentMonth - 1;
    // The month counted from the shown year's January: -1 and 12 lie in the years beside it.
    const int64_t counted = month + 12 * (year - currentYear);
    if (counted >= shown - 1 && counted <= shown + 1) {
        const auto timeRule =
            triggerTimeTypeAt(rule.triggerTimeType).value_or(TriggerTimeType::TIME);
        // Offsets far past a day are taken as a day at most, so no sum overflows.
        const int64_t offset = std::clamp<int64_t>(rule.triggerTime, -dayMillis, 2 * dayMillis);
        if (timeRule == TriggerTimeType::TIME) {
            t = offset;
        } else {
            const auto [rise, set] = sunOn(year, month, day);
            t = (timeRule == TriggerTimeType::SUNRISE ? rise : set) + offset;
        }
        if (t < 0) {
            t += dayMillis;
            if (--day < 0) {
                if (--month < 0) {
                    month = 11;
                    --year;
                }
                day = daysInMonth(year, month + 1) - 1;
            }
        } else if (t > dayMillis) {
            t -= dayMillis;
            if (day + 1 >= daysInMonth(year, month + 1)) {
                day = 0;
                if (++month > 11) {
                    month = 0;
                    ++year;
                }
            } else {
                ++day;
            }
        }
    }
    // Carried into another year, or one beside the shown year not carried into it: not shown.
    if (year != currentYear) return;
    monthTriggerArray[size_t(month)] = true;
    if (month != shown) return;
    dayTriggerArray[size_t(day)] = true;
    if (day + 1 == currentDay) timeTriggerArray[t] = address;
}

void CalendarViewModel::setTime(int64_t time, bool moving) {
    const auto at = timeTriggerArray.find(time);
    if (at != timeTriggerArray.end() && !moving) {
        startScene(at->second);
        // Played up to and with the tapped time: the drag that follows starts after it.
        lastTime = time + 1;
    } else if (time < lastTime - 1'800'000 || !moving) {
        stopScenes();
        lastTime = time;
    } else if (lastTime < time) {
        // A cursor that went back less than half an hour plays only what it had not reached.
        playTriggers(std::max(currentTime, lastTime), time);
        lastTime = time;
    }
    currentTime = time;
    sendDateTime();
}

void CalendarViewModel::playTriggers(int64_t from, int64_t to) {
    if (from >= to) return;
    // Every time passed, whole minute or not: a file may time a trigger between two, and the
    // device starts it in its minute. A cursor at the day's end has passed midnight too, which
    // stays on the day before it.
    const int64_t end = to >= dayMillis ? std::max(to, dayMillis + 1) : to;
    for (auto it = timeTriggerArray.lower_bound(from);
         it != timeTriggerArray.end() && it->first < end; ++it)
        startScene(it->second);
}

}  // namespace Plendra
