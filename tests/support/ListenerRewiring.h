#pragma once

#include <functional>
#include <memory>
#include <utility>

// What a listener under test does each time it is told: takes another listener off its source
// and frees it, then puts a third one on. The telling in course must reach neither.
template <class Dropped, class Added>
class ListenerRewiring {
public:
    ListenerRewiring(std::function<void(Dropped*)> remove, std::function<void(Added*)> add,
                     std::unique_ptr<Dropped>& dropped, Added& added)
        : m_remove(std::move(remove)), m_add(std::move(add)), m_dropped(dropped), m_added(added) {}

    void rewire() {
        ++told;
        if (m_dropped) m_remove(m_dropped.get());
        m_dropped.reset();
        m_add(&m_added);
    }
    int told = 0;

private:
    std::function<void(Dropped*)> m_remove;
    std::function<void(Added*)> m_add;
    std::unique_ptr<Dropped>& m_dropped;
    Added& m_added;
};
