#pragma once

#include "Shell/ModelThreads.h"

namespace Plendra {

class QorManager;

// The program's: the library and the DMX clock reach the process's hardware link.
class LinkThreads final : public ModelThreads {
public:
    explicit LinkThreads(QorManager& link) : m_link(link) {}
    void listenToLibrary() override;
    void listenToClock() override;
    void stopClock() override;
    void stopLibraryListeners() override;
    void stopSends() override;

private:
    QorManager& m_link;
};

}  // namespace Plendra
