#pragma once

#include <functional>
#include <map>
#include <string>

namespace Plendra {

// The app's named notifications: screens observe a name and whoever posts it
// runs their handlers, in the order they observed. Main thread only.
class NotificationHelper {
public:
    static constexpr const char* advancedColorSegueNotification = "AdvancedColorSegueNotification";

    static NotificationHelper& shared();

    // Observing lasts as long as the observation.
    class Observation {
    public:
        Observation() = default;
        Observation(NotificationHelper* centre, int id) : m_centre(centre), m_id(id) {}
        Observation(Observation&& other) noexcept { *this = std::move(other); }
        Observation& operator=(Observation&& other) noexcept;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        ~Observation() { reset(); }
        void reset();

    private:
        NotificationHelper* m_centre = nullptr;
        int m_id = 0;
    };

    [[nodiscard]] Observation observe(std::string name, std::function<void()> handler);
    // A handler may stop observing, or observe anew, while the post runs.
    void post(const std::string& name);
    size_t observerCount(const std::string& name) const;

private:
    struct Entry {
        std::string name;
        std::function<void()> handler;
    };
    std::map<int, Entry> m_entries;
    int m_next = 1;
};

}  // namespace Plendra
