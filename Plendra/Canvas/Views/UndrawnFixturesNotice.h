#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Ground/LockedListenerSlot.h"
#include "Stage/UndrawnFixturesListener.h"
#include "Store/LibraryLoadListener.h"

namespace Plendra {

class FixtureViewModel;
class TessaroFileManager;

// On the canvas: one notice when the project opens with fixtures whose library file could not
// be read, naming them and the file, with Try Again (the file read again); the fixtures are
// drawn as soon as their library loads.
class UndrawnFixturesNotice final : public QObject,
                                    private UndrawnFixturesListener,
                                    private LibraryLoadListener {
public:
    UndrawnFixturesNotice(QWidget& canvas, FixtureViewModel& viewModel,
                          std::shared_ptr<TessaroFileManager> files);
    ~UndrawnFixturesNotice() override;

private:
    void fixturesUndrawn(const std::vector<TessaroFixture*>& fixtures) override;
    void libraryAdded() override;
    // A Try Again that still fails is told again.
    void libraryUnreadable() override;
    void hideLoadingOverlay() override {}
    void show(const std::vector<TessaroFixture*>& fixtures);

    QWidget& m_canvas;
    FixtureViewModel& m_viewModel;
    std::shared_ptr<TessaroFileManager> m_files;
    QPointer<QMessageBox> m_alert;
    bool m_retrying = false;
    ListenerSlot<UndrawnFixturesListener>::Registration m_undrawnLink;
    LockedListenerSlot<LibraryLoadListener>::Registration m_loadsLink;
};

}  // namespace Plendra
