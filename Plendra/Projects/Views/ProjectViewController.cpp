/*
 * Runs the project list screen: it builds the title bar, the notice, the card grid and the
 * container of the sign-in page, and joins them to m_list, which calls back through the functions
 * made in listLinks(). reloadData() rebuilds the cards as a whole and notes in m_cardProjects
 * which project each one stands for; a tap or an options click finds the project's present
 * position from that note, since the order may have changed. The refresh timer is started on show
 * and dropped on hide. List reloads and the question after signing out go through the event queue,
 * and a sign-in change waits until the screen is visible.
 */
#include "Projects/Views/ProjectViewController.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMetaObject>
#include <QPixmap>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QTimeZone>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "Controls/Views/AppPictures.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "Presentation/Views/AlertHelper.h"
#include "Presentation/Views/ForegroundReturn.h"
#include "Presentation/Views/PhoneTouchStyle.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/Presenter.h"
#include "Projects/Views/DeleteProjectViewController.h"
#include "Projects/Views/NimbrelViewController.h"
#include "Projects/Views/ProjectCell.h"
#include "Projects/Views/ProjectListModel.h"
#include "Projects/Views/ProjectPreview.h"
#include "Projects/Views/StoreAlerts.h"
#include "Stage/FixtureViewModel.h"
#include "Store/SortedQueries.h"
#include "Store/TessaroFileManager.h"
#include "Tarnwick/File.h"
#include "Wayfernlink/WayfernManager.h"
#include "Wayfernlink/WayfernUserDefaultsManager.h"
#include "Wayfernlink/WayfernWebLoginViewModel.h"
#include "Writers/XMLUtils.h"

namespace Plendra {

namespace {

// The gap between cards, and also between the cards and the grid's edges.
constexpr int kSpacing = 20;

// Closes the popover while it is there.
std::function<void()> closing(PopoverWidget* popover) {
    // The guarded pointer turns null when the popover is deleted, so the function may be called
    // late or more than once.
    return [guard = QPointer<PopoverWidget>(popover)] {
        if (guard) guard->close();
    };
}

}  // namespace

// listLinks() copies m_signIn while m_list is being made, and m_cloudLink is taken from m_list, so
// the class must declare m_signIn before m_list and m_list before m_cloudLink: members are made in
// the order of their declaration, not of this list.
ProjectViewController::ProjectViewController(
    ProjectManager& projects, TessaroWayfernProjectManager& cloud, FixtureViewModel& canvas,
    LightUpFixtureModel& lightUp, std::shared_ptr<Wayfernlink::WayfernWebLoginViewModel> signIn,
    Links links, QWidget* parent)
    : QWidget(parent),
      m_projects(projects),
      m_canvas(canvas),
      m_lightUp(lightUp),
      m_signIn(signIn ? std::move(signIn) : Wayfernlink::WayfernWebLoginViewModel::instance()),
      m_presenter(links.presenter.value()),
      m_openLeftMenu(links.openLeftMenu.value()),
      m_makeSignInView(links.makeSignInView.value()),
      m_list(projects, cloud, listLinks(links.localNetworkAvailable.value())),
      m_cloudLink(m_list.cloud().attach(*this)),
      m_refusalLink(Wayfernlink::WayfernManager::attach(
          static_cast<Wayfernlink::WayfernManager::TokenRefusalListener&>(*this))),
      m_signInLink(m_signIn->attach(static_cast<Screen&>(*this))) {
    setObjectName(QStringLiteral("ProjectList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("titleBar"));
    // The buttons in a row, the large title under them, so that a phone's width holds both.
    auto* rows = new QVBoxLayout(titleBar);
    auto* bar = new QHBoxLayout;
    rows->addLayout(bar);
    leftMenuButton = new QToolButton(titleBar);
    leftMenuButton->setObjectName(QStringLiteral("menuButton"));
    leftMenuButton->setText(QStringLiteral("☰"));
    backArrow = new QToolButton(titleBar);
    backArrow->setObjectName(QStringLiteral("backArrow"));
    backArrow->setText(QStringLiteral("←"));
    // Takes the place of nimbrelButton while the sign-in page is open; nimbrelButtonAction() and
    // backButtonAction() swap the two.
    backArrow->hide();
    AppPictures::decorateByObjectName(leftMenuButton);
    AppPictures::decorateByObjectName(backArrow);
    auto* title = new QLabel(StoreAlerts::text("My Projects"), titleBar);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    refreshIndicator = new QLabel(StoreAlerts::text("Refreshing…"), titleBar);
    refreshIndicator->setObjectName(QStringLiteral("refreshIndicator"));
    refreshIndicator->hide();
    refreshButton = new QPushButton(StoreAlerts::text("Refresh"), titleBar);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    nimbrelButton = new QToolButton(titleBar);
    nimbrelButton->setObjectName(QStringLiteral("nimbrelButton"));
    nimbrelButton->setFixedSize(PhoneTouchStyle::room({40, 32}));
    nimbrelButton->setAutoFillBackground(true);
    addProjectButton = new QPushButton(StoreAlerts::text("Add Project"), titleBar);
    addProjectButton->setObjectName(QStringLiteral("addProjectButton"));
    bar->addWidget(leftMenuButton);
    bar->addWidget(backArrow);
    rows->addWidget(title);
    bar->addStretch(1);
    bar->addWidget(refreshIndicator);
    bar->addWidget(refreshButton);
    bar->addWidget(nimbrelButton);
    bar->addWidget(addProjectButton);
    layout->addWidget(titleBar);

    keptNotice = new QWidget(this);
    keptNotice->setObjectName(QStringLiteral("keptNotice"));
    auto* notice = new QHBoxLayout(keptNotice);
    keptNoticeText = new QLabel(keptNotice);
    keptNoticeText->setObjectName(QStringLiteral("keptNoticeText"));
    keptNoticeText->setWordWrap(true);
    // Wraps to the phone's width rather than widening the screen.
    keptNoticeText->setMinimumWidth(1);
    keptNoticeButton = new QPushButton(StoreAlerts::text("OK"), keptNotice);
    keptNoticeButton->setObjectName(QStringLiteral("keptNoticeButton"));
    notice->addWidget(keptNoticeText, 1);
    notice->addWidget(keptNoticeButton);
    keptNotice->hide();
    layout->addWidget(keptNotice);

    projectsCollectionView = new QScrollArea(this);
    projectsCollectionView->setObjectName(QStringLiteral("projectsCollectionView"));
    // layoutCells() sizes the grid itself from the number of rows, which a resizable scroll area
    // would override.
    projectsCollectionView->setWidgetResizable(false);
    projectsCollectionView->setFrameShape(QFrame::NoFrame);
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("projectCards"));
    projectsCollectionView->setWidget(m_grid);
    layout->addWidget(projectsCollectionView, 1);

    webViewContainer = new QWidget(this);
    webViewContainer->setObjectName(QStringLiteral("webViewContainer"));
    // nimbrelButtonAction() adds the sign-in page to this layout, so it has to exist from the
    // start.
    webViewContainer->setLayout(new QVBoxLayout);
    webViewContainer->layout()->setContentsMargins(0, 0, 0, 0);
    webViewContainer->hide();
    // Has the same stretch as the card list, as the one stands in for the other:
    // nimbrelButtonAction() shows this and hides the list, and backButtonAction() turns that
    // round.
    layout->addWidget(webViewContainer, 1);

    // A single point for the delete popover to aim at. As a child of the grid it shares the cards'
    // coordinates and scrolls with them.
    deleteProjectAnchor = new QWidget(m_grid);
    deleteProjectAnchor->setGeometry(0, 0, 1, 1);

    m_model = new ProjectListModel(m_list, this);
    connect(addProjectButton, &QPushButton::clicked, this, [this] { showAddProjectAlert(); });
    connect(refreshButton, &QPushButton::clicked, this, [this] { refreshNimrbelProjects(); });
    connect(keptNoticeButton, &QPushButton::clicked, this, [this] { m_list.keptNoticeRead(); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // Each refresh writes the store and asks the cloud: a key held down asks once.
    f5->setAutoRepeat(false);
    connect(f5, &QShortcut::activated, this, [this] { refreshNimrbelProjects(); });
    connect(nimbrelButton, &QToolButton::clicked, this, [this] { nimbrelButtonAction(); });
    connect(backArrow, &QToolButton::clicked, this, [this] {
        // Cleared before the page is closed, so that a failure reported from then on does not
        // count as the designer's own sign-in failing.
        m_signingIn = false;
        backButtonAction();
    });
    connect(leftMenuButton, &QToolButton::clicked, this, [this] {
        if (m_openLeftMenu) m_openLeftMenu();
    });
    // Comes last, since it fills the cards and sets the look of widgets made above.
    viewDidLoad();
}

ProjectViewController::~ProjectViewController() = default;

void ProjectViewController::viewDidLoad() {
    // The server set first: the design app's setting picks staging or production.
    Wayfernlink::WayfernManager::instance()->setWayfernCredentials(
        Wayfernlink::requestedNetworkType());
    // The zone is set before reloadData() below asks for the cards and their date texts.
    m_list.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId()).toStdString();
    m_list.load();
    // Noted before the token is asked for, so that connectingFailed() can tell a refused renewal
    // from having had no sign-in at all.
    m_renewable = !Wayfernlink::WayfernUserDefaultsManager().getRefreshToken().empty();
    m_list.askTokenAtStart();
    new ForegroundReturn(this, [this] { appMovedToForeground(); });
    updateNimbrelButtonLook(m_signIn->isLoggedIn());
    reloadData();
    m_list.onProjectsKept();
}

ProjectListViewModel::Links ProjectViewController::listLinks(
    std::function<bool()> localNetworkAvailable) {
    // The sign-in functions hold their own share of the sign-in and do not need this screen. The
    // screen functions capture this, which is sound for as long as m_list, a member, is the one
    // that calls them.
    auto signIn = m_signIn;
    return {
        .signIn =
            ProjectListViewModel::SignIn{
                .isLoggedIn = [signIn] { return signIn->isLoggedIn(); },
                .refreshToken =
                    [] { return Wayfernlink::WayfernUserDefaultsManager().getRefreshToken(); },
                .askAccessTokenWithRefreshToken =
                    [signIn] { signIn->askAccessTokenWithRefreshToken(); },
            },
        .screen =
            ProjectListViewModel::Screen{
                .reloadData = [this] { reloadData(); },
                .setRefreshing = [this](bool on) { setRefreshing(on); },
                .updateCard = [this](size_t row,
                                     bool synchronised) { updateCard(row, synchronised); },
                .updateCloudButton = [this](bool signedIn) { updateNimbrelButtonLook(signedIn); },
                .showSyncError = [this] { showSyncErrorAlert(); },
                .showKeptNotice = [this](const std::string& text) { showKeptNotice(text); },
                .openCanvas =
                    [this](size_t position) {
                        // Without a presenter or this segue nothing is performed here, but
                        // projectOpened is still emitted with the position.
                        if (m_presenter &&
                            m_presenter->hasSegue(QStringLiteral("FixtureArrangerSegue")))
                            m_presenter->perform(QStringLiteral("FixtureArrangerSegue"), nullptr);
                        emit projectOpened(int(position));
                    },
                .startTimer = [this] { startTimer(); },
                .stopTimer =
                    [this] {
                        if (refreshTimer) refreshTimer->stop();
                    },
                .timerRunning = [this] { return refreshTimer && refreshTimer->isActive(); },
                .showLocalNetworkAlert =
                    [this] { AlertHelper::showLocalNetworkAlert(alertParent()); },
                .showWarning =
                    [this](const std::string& text) {
                        StoreAlerts::show(alertParent(), StoreAlerts::text("Warning"),
                                          QString::fromStdString(text),
                                          {{"OK", QMessageBox::AcceptRole, {}}});
                    },
            },
        .librariesLoading = [] { return fyxLoadingInProgress.load(); },
        .prepareCanvas =
            [this] {
                m_lightUp.canUpdateLighting = true;
                // Written before propagateEditMode(), so that the call finds the new value.
                m_canvas.editMode = false;
                m_canvas.propagateEditMode();
            },
        .localNetworkAvailable = std::move(localNetworkAvailable),
    };
}

void ProjectViewController::updateCard(size_t position, bool synchronised) {
    // The position is the project's in the list now; its card may stand elsewhere.
    const TessaroProject* project = m_list.projectAt(position);
    if (!project) return;
    // The address alone could belong to a newer project at the same place in memory, so the object
    // ID must match as well.
    const auto shown = std::find_if(
        m_cardProjects.begin(), m_cardProjects.end(), [project](const CardProject& card) {
            return card.project == project && card.id == project->objectID();
        });
    // A project without a card gives the end of the list: with 5 cards the row is 5, and the check
    // below returns.
    const auto row = size_t(shown - m_cardProjects.begin());
    if (row >= m_cells.size()) return;
    ProjectCell* cell = m_cells[row];
    // Only a card on screen changes; the next fill reads the project's flag.
    if (cell->visibleRegion().isEmpty()) return;
    cell->isSynchronized = synchronised;
    cell->updateSyncImage();
}

// An empty text hides the notice, so the same call both shows and clears it.
void ProjectViewController::showKeptNotice(const std::string& text) {
    keptNoticeText->setText(QString::fromStdString(text));
    keptNotice->setVisible(!text.empty());
}

// Starting again while a timer runs replaces it, so the next refresh is a full interval away from
// now.
void ProjectViewController::startTimer() {
    auto* timer = new QTimer(this);
    timer->setInterval(kRefreshMs);
    connect(timer, &QTimer::timeout, this, [this] { refreshNimrbelProjects(); });
    timer->start();
    // Deleted later rather than at once, in case this call comes from the old timer's own timeout.
    if (refreshTimer) refreshTimer->deleteLater();
    refreshTimer = timer;
}

void ProjectViewController::updateNimbrelButton() {
    // The attempt has ended well, so a later failure is not taken for it; and from now on a
    // refused renewal is worth telling.
    if (m_signIn->isLoggedIn()) m_signingIn = false, m_renewable = true;
    // Hidden under the canvas, the sync would save the store, and so keep the designer's edits
    // in progress past their Cancel, and send them to the cloud: it waits for the list.
    if (!isVisible()) {
        m_loginChangeWaiting = true;
        updateNimbrelButtonLook(m_signIn->isLoggedIn());
        return;
    }
    m_list.onNimbrelLoginChanged();
}

// Tells two failures apart. With m_signingIn set, the designer was signing in and is given the
// reason. Otherwise it was a renewal in the background, which is told only if a renewable sign-in
// was known, the designer is now signed out and no refresh token is left. Both flags are cleared
// as they are read, so a repeated failure is not told twice.
void ProjectViewController::connectingFailed(const std::string& reason) {
    // The page has gone: without this the designer's sign-in would end in silence.
    if (!std::exchange(m_signingIn, false)) {
        // A renewal the service refused has signed the designer out and stopped the sync.
        if (std::exchange(m_renewable, false) && !m_signIn->isLoggedIn() &&
            Wayfernlink::WayfernUserDefaultsManager().getRefreshToken().empty())
            StoreAlerts::show(alertParent(), StoreAlerts::text("Warning"),
                              QStringLiteral("You are signed out of the cloud: your sign-in has "
                                             "expired. Your projects stay on this computer; sign "
                                             "in again to keep them in step with the cloud."),
                              {{"OK", QMessageBox::AcceptRole, {}}});
        return;
    }
    StoreAlerts::show(alertParent(), StoreAlerts::text("Warning"),
                      reason.empty()
                          ? QStringLiteral("The cloud sign-in did not succeed. Please try again.")
                          : QString::fromStdString(reason),
                      {{"OK", QMessageBox::AcceptRole, {}}});
}

void ProjectViewController::showLogoutDialogue() {
    // The designer is signing out: connectingFailed() must not report this as an expired sign-in.
    m_renewable = false;
    // Queued, so that the question opens after the caller has returned. The call is bound to qApp
    // and not to this screen, hence the guarded pointer: the screen may be gone by then.
    QMetaObject::invokeMethod(
        qApp,
        [self = QPointer<ProjectViewController>(this)] {
            if (self) self->showRemoveLocalProjectsAlert();
        },
        Qt::QueuedConnection);
}

// The cloud manager's reports are of this computer's projects (a cloud copy a delete left while
// signed out, a links file not read): told whatever the sign-in.
void ProjectViewController::showErrorNimbrelMessage(const std::string& message) {
    StoreAlerts::show(alertParent(), StoreAlerts::text("Network Error"),
                      QString::fromStdString(message), {{"OK", QMessageBox::RejectRole, {}}});
}

void ProjectViewController::showLocalFileMessage(const std::string& message) {
    StoreAlerts::show(alertParent(), StoreAlerts::text("Warning"), QString::fromStdString(message),
                      {{"OK", QMessageBox::RejectRole, {}}});
}

void ProjectViewController::reloadProjectList(bool complete) {
    QPointer<ProjectViewController> self(this);
    // Runs from the event loop once the reporting call has returned, so the list is not changed in
    // the middle of the caller's work. The guarded pointer covers a screen deleted in between.
    QMetaObject::invokeMethod(
        qApp,
        [self, complete] {
            if (self) self->m_list.onProjectListReloaded(complete);
        },
        Qt::QueuedConnection);
}

void ProjectViewController::updatesSynchronisationInfoForProject(const std::string& uid,
                                                                 bool synchronised) {
    m_list.updateSyncInfo(uid, synchronised);
}

void ProjectViewController::loadEffectPresets(const QString& file,
                                              std::shared_ptr<TessaroFileManager> files) {
    // The presets are read once: when layers are already there the call does nothing, and a path
    // that is not an existing file is passed over without a message.
    if (!m_projects.tessaroPreProgrammedLayers.empty() || !QFileInfo(file).isFile()) return;
    std::make_shared<XMLUtils>(m_projects, std::move(files))
        ->parseEffectsFile(std::make_shared<Tarnwick::File>(file.toStdString()));
}

QWidget* ProjectViewController::alertParent() { return window(); }

void ProjectViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window system sends such events itself, for example when a minimised window is restored.
    // The matching check in hideEvent() left the cards and the timer alone, so there is nothing to
    // start again.
    if (event->spontaneous()) return;
    reloadData();
    startTimer();
    // Hands over the sign-in change that updateNimbrelButton() held back while the screen was
    // hidden. The flag is cleared in the same step, so the change is passed on once.
    if (std::exchange(m_loginChangeWaiting, false)) m_list.onNimbrelLoginChanged();
}

void ProjectViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    if (refreshTimer) refreshTimer->deleteLater();
    // Cleared at once, though the timer itself lives until the event loop deletes it: timerRunning
    // then answers false straight away.
    refreshTimer = nullptr;
}

void ProjectViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cards flow into other rows: the first card mostly in sight stays where it was.
    QScrollBar* bar = projectsCollectionView->verticalScrollBar();
    // Read before layoutCells() moves the cards, as are the first card and its offset below.
    const int top = bar->value();
    ProjectCell* first = nullptr;
    for (ProjectCell* cell : m_cells)
        if (cell->geometry().center().y() >= top) {
            first = cell;
            break;
        }
    // How far the card's top lies above the visible edge: scrolled to 300 with the card at 250
    // this is 50, and if the card moves to 480 the bar goes to 530.
    const int above = first ? top - first->y() : 0;
    layoutCells();
    // A list that stood at its very top stays there.
    if (first && top > 0) bar->setValue(first->y() + above);
}

void ProjectViewController::reloadData() {
    m_model->reload();
    // A click on a card can lead here, through openCard() or deleteProjectPopUp(), so the card may
    // still be sending its signal and must not be deleted at once.
    for (auto* cell : m_cells) cell->deleteLater();
    m_cells.clear();
    m_cardProjects.clear();
    const size_t n = m_list.count();
    // Noted in the order in which the cards are made, so a row number held by a card's handlers
    // indexes this list even after the store's order has changed.
    for (auto* project : m_list.sorted()) m_cardProjects.push_back({project, project->objectID()});
    for (size_t row = 0; row < n; ++row) {
        auto* cell = new ProjectCell(m_grid);
        cell->setObjectName(QStringLiteral("projectCard"));
        cell->setProperty("row", qlonglong(row));
        connect(cell->projectOptionsButton, &QToolButton::clicked, this,
                [this, button = cell->projectOptionsButton] { deleteProjectPopUp(button); });
        // A tapped card opens its project (once the fixture libraries are in).
        connect(cell, &ProjectCell::tapped, this, [this, row] { openCard(row); });
        m_cells.push_back(cell);
    }
    layoutCells();
    for (size_t row = 0; row < n; ++row) {
        fillCell(*m_cells[row], row);
        // A child made under a parent already on screen stays hidden until it is shown, so each
        // card appears placed and filled.
        m_cells[row]->show();
    }
}

void ProjectViewController::openProject(size_t position) { m_list.selectCard(position); }

// Goes from the card to its project and from there to the project's place now: if the cards were
// made for A, B, C and the order has become C, A, B, row 0 gives position 1. Without a result the
// project is no longer in the list, and the callers rebuild the cards.
std::optional<size_t> ProjectViewController::positionOfCard(size_t row) const {
    if (row >= m_cardProjects.size()) return std::nullopt;
    const auto order = m_list.sorted();
    const auto at = std::find(order.begin(), order.end(), m_cardProjects[row].project);
    // Compared by address only until found: a project gone may have left its address to another.
    if (at == order.end() || (*at)->objectID() != m_cardProjects[row].id) return std::nullopt;
    return size_t(at - order.begin());
}

void ProjectViewController::openCard(size_t row) {
    if (const auto position = positionOfCard(row))
        openProject(*position);
    else
        reloadData();  // its project is gone: the cards show what is there now
}

bool ProjectViewController::openLastProject() {
    // With no projects there is nothing to open, and the fallback to position 0 below would point
    // at nothing.
    if (m_list.count() == 0) return false;
    // The project itself: leaving the canvas dated it now, which moved its card.
    const auto order = m_list.sorted();
    const auto at = std::find(order.begin(), order.end(), m_projects.currentProject);
    if (m_projects.currentProject && at != order.end())
        return m_list.selectCard(size_t(at - order.begin()));
    // Used when there is no current project or it is not in the list. A negative stored position
    // counts as 0, and one past the end opens the first card: 7 with 5 projects gives 0.
    const auto last = size_t(std::max<int64_t>(0, m_projects.projectPosition));
    return m_list.selectCard(last < m_list.count() ? last : 0);
}

void ProjectViewController::layoutCells() {
    const int width = std::max(1, projectsCollectionView->viewport()->width());
    // The cards are as large as their contents need.
    const QSize card = m_cells.empty() ? QSize(200, 210) : m_cells.front()->size();
    const int cardWidth = card.width(), cardHeight = card.height();
    // A view 700 wide with cards of 200 gives (700 - 20) / 220 = 3 columns. A view of 150 would
    // give 0, so it is raised to 1, which also keeps the divisions below from dividing by zero.
    const int columns = std::max(1, (width - kSpacing) / (cardWidth + kSpacing));
    // Rounded up, so that a last row that is not full still counts: 7 cards in 3 columns make 3
    // rows.
    const int rows = int((m_cells.size() + size_t(columns) - 1) / size_t(columns));
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const int r = int(i) / columns, c = int(i) % columns;
        m_cells[i]->move(kSpacing + c * (cardWidth + kSpacing),
                         kSpacing + r * (cardHeight + kSpacing));
    }
    // The scroll area takes its range from this size: 3 rows of cards 210 high need 20 + 3 * 230 =
    // 710.
    m_grid->resize(width, kSpacing + rows * (cardHeight + kSpacing));
}

// Reads the project by its position in the list, so the row must be the present one. reloadData()
// calls it right after noting the order, when row and position agree.
void ProjectViewController::fillCell(ProjectCell& cell, size_t row) {
    auto* project = m_list.projectAt(row);
    if (!project) return;
    const auto card = m_list.card(row);
    cell.projectName->setText(QString::fromStdString(card.name));
    cell.setAccessibleName(QString::fromStdString(card.name));
    // deleteProjectPopUp() reads the card's row back from this property.
    cell.projectOptionsButton->setProperty("tag", qlonglong(row));
    cell.projectCreationDate->setText(QString::fromStdString(card.dateText));
    cell.isSynchronized = card.isSynchronized;
    cell.updateSyncImage();
    const auto areas = areasInOrder(*project);
    // A project without a stored picture has one drawn and stored here, so later fills read the
    // stored bytes instead of drawing again.
    if (!project->projectImage() || project->projectImage()->empty()) {
        const QImage image =
            ProjectPreview::makeProjectPreview(areas, cell.previewView->width(), screenSize);
        ++m_previewsDrawn;
        const QByteArray png = ProjectPreview::png(image);
        // When encoding fails nothing is stored or saved, so the next fill tries again.
        if (!png.isEmpty()) {
            project->setProjectImage(StoreBytes(png.begin(), png.end()));
            m_projects.saveContext();
        }
    }
    // Read again rather than reused, since the picture may have been stored only just above.
    if (auto bytes = project->projectImage(); bytes && !bytes->empty()) {
        QPixmap pixmap;
        // Bytes that do not decode as PNG leave the preview empty, and the rest of the card is
        // still filled.
        if (pixmap.loadFromData(bytes->data(), uint(bytes->size()), "PNG"))
            cell.showPreview(pixmap);
    }
    // Emptied first, so that filling the same card again does not add its circles twice.
    cell.colorAreaArray.clear();
    // The indexes are used as they are, without wrapping, so card.areaColors must hold valid
    // places in the palette.
    for (size_t index : card.areaColors) {
        const auto& rgb = ProjectManager::areaColors()[index];
        cell.colorAreaArray.push_back(QColor::fromRgbF(rgb[0], rgb[1], rgb[2]));
    }
    cell.updateAreaCircles();
}

void ProjectViewController::showAddProjectAlert() {
    StoreAlerts::askText(alertParent(), "Add Project", "Please enter the name of your new project",
                         {}, "Add", [this](const QString& name) { confirmAddProject(name); });
}

// The view model checks the name and adds the project; this only answers the result. An empty name
// leads back to the prompt through showAddProjectError(), a name already taken is only told, and
// an accepted one rebuilds the cards.
void ProjectViewController::confirmAddProject(const QString& name) {
    switch (m_list.addProject(name.toStdString())) {
        case ProjectListViewModel::NameCheck::Empty:
            showAddProjectError(StoreAlerts::text("Please enter a project name!"));
            break;
        case ProjectListViewModel::NameCheck::Exists:
            StoreAlerts::show(alertParent(), StoreAlerts::text("Project Name"),
                              StoreAlerts::text("Project name already exists!"),
                              {{"Ok", QMessageBox::AcceptRole, {}}});
            break;
        case ProjectListViewModel::NameCheck::Accepted:
            reloadData();
            break;
    }
}

void ProjectViewController::showAddProjectError(const QString& title) {
    // Pressing Ok opens the name prompt again.
    StoreAlerts::show(alertParent(), title, {},
                      {{"Ok", QMessageBox::AcceptRole, [this] { showAddProjectAlert(); }}});
}

void ProjectViewController::deleteProjectPopUp(QToolButton* sender) {
    // Without a sender the row is -1, which the range check below refuses.
    const qlonglong row = sender ? sender->property("tag").toLongLong() : -1;
    if (row < 0 || size_t(row) >= m_cells.size()) return;
    const auto position = positionOfCard(size_t(row));
    // The project has gone since the cards were made, so the cards are brought up to date instead
    // of opening a popover for another one.
    if (!position) {
        reloadData();
        return;
    }
    ProjectCell* cell = m_cells[size_t(row)];
    const QRect b = sender->geometry();
    // The button's geometry is relative to its card, so the card's own place is added: a card top
    // of 20, a button bottom of 190 and a button height of 30 put the anchor at 240, 6 to the
    // right of the card.
    deleteProjectAnchor->setGeometry(cell->geometry().right() + 6,
                                     cell->geometry().top() + b.bottom() + b.height(), 1, 1);
    auto* popover = new PopoverWidget(window());
    // Passes the project's position in the list now, which need not be the card's row.
    popover->setContent(new DeleteProjectViewController(m_list, int64_t(*position), alertParent(),
                                                        closing(popover)));
    popover->showAt(deleteProjectAnchor, QPoint(0, 0));
    m_popover = popover;
}

void ProjectViewController::updateNimbrelButtonLook(bool signedIn) {
    QPalette palette = nimbrelButton->palette();
    const QColor background = signedIn ? kSignedInBackground : kSignedOutBackground;
    const QColor tint = signedIn ? QColor(Qt::white) : kSignedOutTint;
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::Window, background);
    nimbrelButton->setPalette(palette);
    nimbrelButton->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border-radius: 6px; }")
            .arg(background.name()));
    // The icon holds the cloud twice, at 24 x 16 and at 48 x 32 pixels, so that a screen with a
    // ratio of 2 gets a sharp one.
    QIcon cloud(ProjectCell::cloudImage(tint, QSize(24, 16)));
    cloud.addPixmap(ProjectCell::cloudImage(tint, QSize(24, 16), 2));
    nimbrelButton->setIcon(cloud);
    nimbrelButton->setIconSize(QSize(24, 16));
    nimbrelButton->setProperty("signedIn", signedIn);
    nimbrelButton->update();
}

void ProjectViewController::setRefreshing(bool on) {
    refreshIndicator->setVisible(on);
    // Only the start of a refresh scrolls to the top; its end leaves the designer's place alone.
    if (on) projectsCollectionView->verticalScrollBar()->setValue(0);
}

// Signed out, this opens the sign-in page in place of the cards. Signed in, it opens the account
// view, through the presenter if that knows the segue and otherwise in a popover made here.
void ProjectViewController::nimbrelButtonAction() {
    if (!m_signIn->isLoggedIn()) {
        // The page is made at the first use and then kept. If making it fails m_webView stays
        // null, so the next click tries again.
        if (!m_webView && m_makeSignInView) {
            m_webView = m_makeSignInView(webViewContainer);
            if (m_webView) webViewContainer->layout()->addWidget(m_webView);
        }
        // Without its page the sign-in would show an empty screen: the designer is told instead.
        if (!m_webView) {
            StoreAlerts::show(alertParent(), StoreAlerts::text("Warning"),
                              QStringLiteral("The cloud sign-in page cannot be shown: its module "
                                             "could not be loaded."),
                              {{"OK", QMessageBox::AcceptRole, {}}});
            return;
        }
        // Set before the sign-in starts, so that a failure reported during loginToWayfern()
        // already counts as the designer's own.
        m_signingIn = true;
        m_signIn->loginToWayfern();
        webViewContainer->show();
        projectsCollectionView->hide();
        backArrow->show();
        nimbrelButton->hide();
        return;
    }
    if (m_presenter && m_presenter->hasSegue(QStringLiteral("NimbrelSegue"))) {
        m_presenter->perform(QStringLiteral("NimbrelSegue"), nimbrelButton);
        return;
    }
    auto* popover = new PopoverWidget(window());
    popover->setContent(new NimbrelViewController(m_signIn, nullptr, closing(popover)));
    popover->showAt(nimbrelButton, QPoint(0, nimbrelButton->height()));
    m_popover = popover;
}

// Undoes what nimbrelButtonAction() showed and hid, then closes the page in the sign-in model. It
// leaves m_signingIn alone: the back arrow's handler clears that itself before calling here.
void ProjectViewController::backButtonAction() {
    webViewContainer->hide();
    projectsCollectionView->show();
    backArrow->hide();
    nimbrelButton->show();
    m_signIn->closeWebView();
    // Hiding the page can pass the keyboard focus on to another widget of this screen, so it is
    // dropped, lest the next key act on that widget.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
}

void ProjectViewController::appMovedToForeground() { m_signIn->checkIfTokenIsValid(); }

// The cloud refused the sign-in's token for a file: checked at once, as on a return to the
// front, so that a sign-in the service no longer renews is told now.
void ProjectViewController::accessTokenRefused() {
    // Once signed out there is no sign-in left to check.
    if (m_signIn->isLoggedIn()) m_signIn->checkIfTokenIsValid();
}

void ProjectViewController::showRemoveLocalProjectsAlert() {
    // The box is given the window as its parent and may outlast this screen, so the answer goes
    // through a guarded pointer.
    QMessageBox* box = StoreAlerts::show(
        alertParent(), StoreAlerts::text("Remove Projects"),
        StoreAlerts::text("Do you wish to remove all local user projects?"),
        {{"Keep", QMessageBox::RejectRole, {}},
         {"Delete", QMessageBox::AcceptRole, [self = QPointer<ProjectViewController>(this)] {
              if (self) self->m_list.removeAllLocalProjects();
          }}});
    // The question comes unasked, after signing out: a Return keeps the projects, and only
    // Delete itself removes them all.
    box->setDefaultButton(box->findChild<QPushButton*>(QStringLiteral("Keep")));
}

void ProjectViewController::showSyncErrorAlert() {
    const QString message = QString::fromStdString(m_list.syncErrorMessage());
    // The refresh timer runs on until OK: each of its listings would stack one more alert.
    if (m_syncErrorAlert && m_syncErrorAlert->isVisible()) {
        // An alert still open takes the newest message in place. Once it has been closed, the next
        // error opens a new one.
        m_syncErrorAlert->setInformativeText(message);
        return;
    }
    // Kept so that the check above can find the open alert; the view model hears of the
    // acknowledgement only when OK is pressed.
    m_syncErrorAlert = StoreAlerts::show(
        alertParent(), StoreAlerts::text("Project sync error"), message,
        {{"OK", QMessageBox::AcceptRole, [self = QPointer<ProjectViewController>(this)] {
              if (self) self->m_list.syncErrorAcknowledged();
          }}});
}

void ProjectViewController::showNimbrelError(const QString& message) {
    // These messages are dropped when signed out, unlike those that reach
    // showErrorNimbrelMessage() directly.
    if (m_signIn->isLoggedIn()) showErrorNimbrelMessage(message.toStdString());
}

}  // namespace Plendra
