#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

// Sunrise and sunset by the distribution's python3-ephem, an astronomy library nobody here
// wrote: milliseconds after local midnight of that date, (sunrise, sunset). Nothing when
// ephem is missing or the script fails.
inline std::optional<std::pair<int64_t, int64_t>> ephemSunriseSunset(
    const Qor_ToolRunner::TempDir& dir, int32_t year, int32_t month, int32_t day, double latitude,
    double longitude, int32_t zoneMinutes) {
    const std::string python = "/usr/bin/python3";
    bool ok = false;
    runTool(python + " -c 'import ephem' 2>/dev/null", &ok);
    if (!ok) return std::nullopt;
    std::ostringstream script;
    script << "import ephem, datetime\n"
           << "o = ephem.Observer(); o.lat = '" << latitude << "'; o.lon = '" << longitude << "'\n"
           << "o.date = ephem.Date(datetime.datetime(" << year << ", " << month << ", " << day
           << ") - datetime.timedelta(minutes=" << zoneMinutes << "))\n"
           << "s = ephem.Sun()\n"
           << "for t in (o.next_rising(s), o.next_setting(s)):\n"
           << "    local = t.datetime() + datetime.timedelta(minutes=" << zoneMinutes << ")\n"
           << "    print(local.hour * 3600000 + local.minute * 60000 + local.second * 1000)\n";
    const std::string file = dir.file("sun.py");
    const std::string text = script.str();
    Qor_ToolRunner::writeFile(file, Qor_ToolRunner::Bytes(text.begin(), text.end()));
    std::istringstream output(runTool(python + " " + file, &ok));
    int64_t rise = 0, set = 0;
    if (!ok || !(output >> rise >> set)) return std::nullopt;
    return std::make_pair(rise, set);
}
