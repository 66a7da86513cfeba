/*
 * Keeps the shared span under its upper limits and passes changes on to the registered delegates.
 * Both moveStart and setWindow store the new span first and then call tell, so a delegate reads
 * the new values. Assigning the public fields directly notifies nobody.
 */
#include "Timeline/TessaroTimeWindow.h"

#include <algorithm>

#include "Ground/ProcessWide.h"

namespace Plendra {

TessaroTimeWindow& TessaroTimeWindow::shared() {
    return ProcessWide<TessaroTimeWindow>::get("TessaroTimeWindow");
}

void TessaroTimeWindow::addDelegate(const std::shared_ptr<TessaroTimeWindowDelegate>& delegate) {
    if (delegate) m_delegates.push_back(delegate);
}

size_t TessaroTimeWindow::delegateCount() {
    std::erase_if(m_delegates, [](const auto& d) { return d.expired(); });
    return m_delegates.size();
}

template <typename Call>
void TessaroTimeWindow::tell(Call call) {
    // A copy: a delegate may register another view while it is told.
    const auto delegates = m_delegates;
    for (const auto& weak : delegates)
        if (auto delegate = weak.lock()) call(*delegate);
    std::erase_if(m_delegates, [](const auto& d) { return d.expired(); });
}

void TessaroTimeWindow::moveStart(int64_t start) {
    const int64_t length = endMillis - startMillis;
    startMillis = std::min(start, maximumStart);
    // The length outranks the requested start: a 10,000,000 ms window asked to begin at 85,000,000
    // ends at 93,600,000 and begins at 83,600,000.
    if (startMillis > maximumEnd - 1 - length) {
        endMillis = maximumEnd;
        startMillis = maximumEnd - length;
    } else {
        endMillis = startMillis + length;
    }
    tell([](TessaroTimeWindowDelegate& d) { d.windowMoved(); });
}

void TessaroTimeWindow::setWindow(int64_t start, int64_t end) {
    startMillis = std::min(start, maximumStart);
    endMillis = std::min(end, maximumEnd);
    // The range is read after this delegate's windowResized, which may have just changed it, as
    // TimelineAxisScale does.
    tell([this](TessaroTimeWindowDelegate& d) {
        d.windowResized();
        d.rangeChanged(range);
    });
}

}  // namespace Plendra
