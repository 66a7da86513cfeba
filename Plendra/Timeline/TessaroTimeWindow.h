#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Plendra {

// A view that draws against the shared span of time.
class TessaroTimeWindowDelegate {
public:
    virtual ~TessaroTimeWindowDelegate() = default;
    virtual void windowResized() = 0;
    virtual void windowMoved() = 0;
    virtual void rangeChanged(int64_t range) = 0;
};

// The visible span of the timeline in milliseconds, shared by the ruler and
// every row. Views are held weakly: one that is gone is never told again.
class TessaroTimeWindow {
public:
    static constexpr int64_t maximumStart = 86'399'000;  // 23:59:59
    static constexpr int64_t maximumEnd = 93'600'000;    // 26:00:00

    static TessaroTimeWindow& shared();

    int64_t startMillis = 0;  // may be negative: time 0 lies inside the view
    int64_t endMillis = 10'000;
    int64_t range = 0;  // the axis's division unit

    void addDelegate(const std::shared_ptr<TessaroTimeWindowDelegate>& delegate);
    size_t delegateCount();

    // Moves the window to begin at start, keeping its length.
    void moveStart(int64_t start);
    void setWindow(int64_t start, int64_t end);

private:
    template <typename Call>
    void tell(Call call);

    std::vector<std::weak_ptr<TessaroTimeWindowDelegate>> m_delegates;
};

}  // namespace Plendra
