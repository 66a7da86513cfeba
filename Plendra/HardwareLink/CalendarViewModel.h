#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "Effects/CalendarTriggerRule.h"
#include "Ground/Lazy.h"
#include "Ground/ListenerSlot.h"
#include "HardwareLink/DeviceChoice.h"
#include "HardwareLink/PlayWriteViewModel.h"

namespace Platform {
class DispatchQueue;
}  // namespace Platform
namespace Qorvane {
class Qor_Device;
}  // namespace Qorvane

namespace Plendra {

class ProjectManager;
class TimeViewModel;

// What the calendar shows for one year: months and days that hold a trigger,
// and the times of the shown day at which a trigger starts a scene. Moving the
// time cursor plays the scenes whose triggers it passes.
class CalendarViewModel {
public:
    static constexpr int64_t dayMillis = 86'400'000;
    static constexpr double defaultLongitude = -0.136448;
    static constexpr double defaultLatitude = 50.820576;

    struct SceneAddress {
        int64_t areaIndex = 0;
        int64_t sceneIndex = 0;
        bool operator==(const SceneAddress&) const = default;
    };
    struct SceneTriggers {
        SceneAddress address;
        std::vector<CalendarTriggerRule> rules;  // in stored order
    };
    // (sunrise, sunset) in ms after midnight for a date, month and day from 1.
    using SunTimes = std::function<std::pair<int64_t, int64_t>(int32_t year, int32_t month,
                                                               int32_t day, double longitude,
                                                               double latitude, int32_t timeZone)>;

    // Triggers come from the store's areas and scenes and play on the play and write model,
    // at the playback clock's position; the three outlive the calendar. The clock read for the
    // place is the one of the device `device` chose.
    CalendarViewModel(ProjectManager& store, PlayWriteViewModel& playWrite, TimeViewModel& clock,
                      Lazy<const DeviceChoice> device);
    // The process's calendar, over the shared store, play and write model and clock.
    static CalendarViewModel& shared();

    // The canvas's year button, showing `currentYear`.
    class YearButton {
    public:
        virtual void updateYearCalendarButton() = 0;

    protected:
        ~YearButton() = default;
    };
    [[nodiscard]] ListenerSlot<YearButton>::Registration attach(YearButton& button) {
        return {m_yearButtons, button};
    }

    int64_t currentYear = 2020;
    int64_t currentMonth = 1;  // 1 to 12
    int64_t currentDay = 1;    // 1 to 31
    int64_t currentTime = 0;   // ms since midnight
    // Up to where (not with) the shown day's triggers were played: nothing of a day is when it is
    // chosen, or the place reached on the day before would hide its first minutes.
    int64_t lastTime = 0;
    std::vector<bool> monthTriggerArray;
    std::vector<bool> dayTriggerArray;
    std::map<int64_t, SceneAddress> timeTriggerArray;
    double longitude = defaultLongitude;
    double latitude = defaultLatitude;
    // Minutes ahead of UTC in standard time, as the open device's clock holds it; 0 without one,
    // and the sun is then taken in the process's zone.
    int32_t timeZone = 0;

    // The calendar screen showing the model: the date and time, and the trigger lists, as they
    // change. The newest one attached answers, for as long as it holds its registration.
    class View {
    public:
        virtual void sendTriggersToView() = 0;
        virtual void sendDateTime() = 0;

    protected:
        ~View() = default;
    };
    [[nodiscard]] ListenerSlot<View>::Registration attach(View& view) { return {m_views, view}; }
    // Told to the view attached, if any.
    void sendTriggersToView();
    void sendDateTime();

    // Where the triggers come from: the project's areas and scenes unless set.
    std::function<std::vector<SceneTriggers>()> triggerSource;
    SunTimes sunTimes;

    void setYear(int64_t year);
    void setMonth(int64_t month);
    void setDay(int64_t day);
    void refreshForSelectedScenes(int64_t year, int64_t month, int64_t day);
    void setTime(int64_t time, bool moving);
    void loadCalendarTriggers();
    // Position and zone of the open device's clock, or without one the default place in the
    // process's zone.
    void setLocation(std::optional<std::tuple<double, double, int32_t>> latitudeLongitudeZone);
    // Reads them from the clock of the chosen device when it is open and has one, else
    // takes the defaults; then loads the triggers again. The clock is read off the main
    // thread and its place set on it afterwards; a later read wins over an earlier one.
    void readDeviceLocation();

private:
    std::vector<SceneTriggers> collectTriggers() const;
    // An occurrence of `year`, the shown one or, for a day a sun offset may carry over the
    // year's end, the one before or after it.
    void addOccurrence(SceneAddress address, const CalendarTriggerRule& rule, int64_t year,
                       int month, int day);
    std::pair<int64_t, int64_t> sunOn(int64_t year, int month, int day);
    void playTriggers(int64_t from, int64_t to);
    void startScene(SceneAddress address);
    void stopScenes();

    // The triggers name scenes by their place: read again when the screen moves or removes one,
    // or a trigger would start the scene that took its scene's place.
    class PlacesLink final : public PlayWriteViewModel::ScenePlaces {
    public:
        explicit PlacesLink(CalendarViewModel& calendar) : m_calendar(calendar) {}
        void scenePlacesChanged() override { m_calendar.loadCalendarTriggers(); }

    private:
        CalendarViewModel& m_calendar;
    };

    ProjectManager& m_store;
    PlayWriteViewModel& m_playWrite;
    PlacesLink m_placesLink{*this};
    ListenerSlot<PlayWriteViewModel::ScenePlaces>::Registration m_places;
    TimeViewModel& m_clock;
    Lazy<const DeviceChoice> m_device;
    ListenerSlot<View> m_views;

    // Of the shown year, and the days next to it of the years either side.
    std::map<std::tuple<int64_t, int, int>, std::pair<int64_t, int64_t>> m_sunCache;
    int64_t m_sunCacheYear = 0;
    bool m_zoneOfDevice = false;
    std::tuple<double, double, int32_t> m_sunCacheKey{};
    ListenerSlot<YearButton> m_yearButtons;
    // The library reads the clock's place under the device's lock, which a show write or a
    // settings reload holds for as long as the device takes to answer.
    std::shared_ptr<Platform::DispatchQueue> m_locationQueue;
    uint64_t m_locationReads = 0;
    // Gone with the model: a place read late finds no one to tell.
    std::shared_ptr<CalendarViewModel*> m_life = std::make_shared<CalendarViewModel*>(this);
};

}  // namespace Plendra
