#pragma once

#include <QObject>

class QSocketNotifier;

namespace Plendra {

// The session's end (SIGTERM), a hang-up (SIGHUP) and an interrupt (SIGINT) quit the
// application as closing its window does, so the termination steps run (the fixtures' places
// and the store saved, the threads stopped) instead of the process ending where it stood. A
// second signal of a kind ends the process at once, as it would have without this.
class QuitSignals : public QObject {
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace Plendra
