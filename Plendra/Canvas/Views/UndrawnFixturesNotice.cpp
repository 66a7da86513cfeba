/*
 * Shows one alert for the fixtures that could not be drawn and keeps it in step with the library
 * files. The view model's report opens it, and its Try Again button sets m_retrying and has the
 * files read again. The answer comes back through libraryAdded, which may close the alert, or
 * libraryUnreadable, which may open a new one.
 */
#include "Canvas/Views/UndrawnFixturesNotice.h"

#include <QPushButton>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/AlertHelper.h"
#include "Stage/FixtureViewModel.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroFixture.h"
#include "Store/UnreadableLibraryTexts.h"

namespace Plendra {

// The registrations come last because m_loadsLink needs m_files, already moved out of the
// parameter. Being declared last, they are also released first, while the file manager is still
// held.
UndrawnFixturesNotice::UndrawnFixturesNotice(QWidget& canvas, FixtureViewModel& viewModel,
                                             std::shared_ptr<TessaroFileManager> files)
    : QObject(&canvas),
      m_canvas(canvas),
      m_viewModel(viewModel),
      m_files(std::move(files)),
      m_undrawnLink(viewModel.attach(static_cast<UndrawnFixturesListener&>(*this))),
      m_loadsLink(m_files->attach(static_cast<LibraryLoadListener&>(*this))) {}

// The alert is a child of the canvas, not of this object, so it would otherwise stay open with
// nobody left to answer it.
UndrawnFixturesNotice::~UndrawnFixturesNotice() {
    if (m_alert) m_alert->close();
}

void UndrawnFixturesNotice::fixturesUndrawn(const std::vector<TessaroFixture*>& fixtures) {
    show(fixtures);
}

void UndrawnFixturesNotice::show(const std::vector<TessaroFixture*>& fixtures) {
    // At most one notice is open: an earlier one is closed before its replacement is made.
    if (m_alert) m_alert->close();
    auto* box =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Fixtures not drawn"),
                        QStringLiteral("Fixtures not drawn"), QMessageBox::NoButton, &m_canvas);
    box->setObjectName(QStringLiteral("UndrawnFixturesAlert"));
    // Closing deletes the box, and the QPointer then turns null by itself, so the checks of
    // m_alert hold however the user dismissed it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(
        QString::fromStdString(UnreadableLibraryTexts::undrawnNotice(fixtures, *m_files)));
    auto* retry = box->addButton(QStringLiteral("Try Again"), QMessageBox::ActionRole);
    retry->setObjectName(QStringLiteral("tryAgainButton"));
    box->addButton(QString::fromStdString(localizedText("OK")), QMessageBox::AcceptRole);
    connect(retry, &QPushButton::clicked, this, [this] {
        // Set before the files are read again, so that a failure reported during the call is not
        // dropped by libraryUnreadable.
        m_retrying = true;
        m_files->retryUnreadable();
    });
    m_alert = box;
    // A project of many fixtures names them all: the list scrolls inside the screen.
    AlertHelper::keepOnScreen(box);
    box->open();
}

void UndrawnFixturesNotice::libraryAdded() {
    if (!m_viewModel.drawUndrawnFixtures()) return;
    // While some fixtures are still undrawn the notice stays open, for example when one of two
    // missing libraries has loaded.
    if (m_viewModel.undrawnFixtures().empty() && m_alert) m_alert->close();
}

void UndrawnFixturesNotice::libraryUnreadable() {
    // Failures nobody asked to retry are not announced here; fixturesUndrawn opens the first
    // notice.
    if (!m_retrying) return;
    const auto undrawn = m_viewModel.undrawnFixtures();
    // Asks for each undrawn fixture whether its library still has a reason for being unreadable; a
    // fixture without a type is looked up as "RGB".
    bool stillUnreadable = false;
    for (const auto* f : undrawn)
        if (!m_files->unreadableReason(f->type().value_or("RGB")).empty()) stillUnreadable = true;
    if (!stillUnreadable) return;
    // Cleared before the new notice, so one Try Again leads to at most one repeat.
    m_retrying = false;
    show(undrawn);
}

}  // namespace Plendra
