#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSizeF>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Ground/Required.h"
#include "Store/ProjectListViewModel.h"
#include "Wayfernlink/WayfernManager.h"
#include "Wayfernlink/WayfernWebLoginViewModel.h"

namespace Plendra {

class FixtureViewModel;
class LightUpFixtureModel;
class Presenter;
class ProjectCell;
class ProjectListModel;
class TessaroFileManager;

// The project list: every stored project as a card, newest first; adds and
// opens projects, opens a card's options, and keeps the list in step with the
// cloud account (Refresh button or F5, a 30 s timer while shown, uploads at
// sign-in) with the cloud button and the sign-in web view.
class ProjectViewController : public QWidget,
                              private TessaroWayfernProjectManager::ProjectList,
                              private Wayfernlink::WayfernWebLoginViewModel::Screen,
                              private Wayfernlink::WayfernManager::TokenRefusalListener {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 30000;
    static inline const QColor kSignedInBackground{65, 191, 27};
    static inline const QColor kSignedOutBackground{226, 226, 226};
    static inline const QColor kSignedOutTint{87, 87, 87};

    // Makes the sign-in web view inside the container, on the first sign-in.
    using SignInViewFactory = std::function<QWidget*(QWidget* container)>;
    // What the screen works with above itself.
    struct Links {
        // Opens the canvas ("FixtureArrangerSegue") and the cloud screen ("NimbrelSegue")
        // when it knows them; null: the screen shows its own popovers.
        Required<Presenter*> presenter;
        Required<std::function<void()>> openLeftMenu;
        // Asked once the library has started: the hardware library's answer; none: assumed
        // available.
        Required<std::function<bool()>> localNetworkAvailable;
        // None: no sign-in page.
        Required<SignInViewFactory> makeSignInView;
    };

    // The canvas models are the ones a project opens into.
    ProjectViewController(ProjectManager& projects, TessaroWayfernProjectManager& cloud,
                          FixtureViewModel& canvas, LightUpFixtureModel& lightUp,
                          std::shared_ptr<Wayfernlink::WayfernWebLoginViewModel> signIn,
                          Links links, QWidget* parent = nullptr);
    ~ProjectViewController() override;

    QWidget* titleBar;
    QToolButton* leftMenuButton;
    QPushButton* addProjectButton;
    QPushButton* refreshButton;
    QToolButton* nimbrelButton;
    QToolButton* backArrow;
    QLabel* refreshIndicator;
    // Names the projects kept here after the cloud stopped listing them, and what imported
    // cloud files were read without, until "OK".
    QWidget* keptNotice;
    QLabel* keptNoticeText;
    QPushButton* keptNoticeButton;
    QScrollArea* projectsCollectionView;
    QWidget* webViewContainer;
    QWidget* deleteProjectAnchor;
    QPointer<QTimer> refreshTimer;

    // The main screen's size: the canvas the previews are drawn from.
    QSizeF screenSize{1280, 800};

    ProjectListViewModel& viewModel() { return m_list; }
    ProjectListModel* model() const { return m_model; }
    const std::vector<ProjectCell*>& cells() const { return m_cells; }
    int previewsDrawn() const { return m_previewsDrawn; }
    QWidget* presentedPopover() const { return m_popover; }

    void reloadData();
    // The app's effect presets, read once when the preset list is still empty.
    void loadEffectPresets(const QString& file, std::shared_ptr<TessaroFileManager> files);
    // The local-network alert, only when the library finds no local network; asked
    // once the library has started, not while the screen is being made.
    void checkLocalNetwork() { m_list.checkLocalNetwork(); }
    // Opens the project chosen last (the newest before any choice) as a card tap does; false
    // when the list is empty or the tap is refused.
    bool openLastProject();
    void showAddProjectAlert();
    // A refused name is told and the dialogue opens again.
    void showAddProjectError(const QString& title);
    void deleteProjectPopUp(QToolButton* sender);
    void refreshNimrbelProjects() { m_list.refreshNimrbelProjects(); }
    void nimbrelButtonAction();
    void backButtonAction();
    void appMovedToForeground();
    void showRemoveLocalProjectsAlert();
    void showSyncErrorAlert();
    void showNimbrelError(const QString& message);
    void backToProjectView() {}

signals:
    void projectOpened(int position);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The cloud manager's reports.
    void showErrorNimbrelMessage(const std::string& message) override;
    void showLocalFileMessage(const std::string& message) override;
    void reloadProjectList(bool complete) override;
    void updatesSynchronisationInfoForProject(const std::string& uid, bool synchronised) override;
    void showKeptProjects() override { m_list.onProjectsKept(); }
    // The sign-in model's notices.
    void updateNimbrelButton() override;
    void hideWebView() override { backButtonAction(); }
    void showLogoutDialogue() override;
    // Told when the designer's own sign-in failed, or a background renewal was refused; one that
    // failed otherwise (no network) is not.
    void connectingFailed(const std::string& reason) override;
    // The cloud's refusal of the sign-in's token for a file.
    void accessTokenRefused() override;

    ProjectListViewModel::Links listLinks(std::function<bool()> localNetworkAvailable);
    void viewDidLoad();
    void updateCard(size_t position, bool synchronised);
    void showKeptNotice(const std::string& text);
    void startTimer();
    void fillCell(ProjectCell& cell, size_t row);
    void layoutCells();
    void updateNimbrelButtonLook(bool signedIn);
    void setRefreshing(bool on);
    void confirmAddProject(const QString& name);
    void openProject(size_t position);
    // Where the project card `row` shows stands in the list now; none once it is gone.
    std::optional<size_t> positionOfCard(size_t row) const;
    void openCard(size_t row);
    QWidget* alertParent();

    ProjectManager& m_projects;
    FixtureViewModel& m_canvas;
    LightUpFixtureModel& m_lightUp;
    const std::shared_ptr<Wayfernlink::WayfernWebLoginViewModel> m_signIn;
    const QPointer<Presenter> m_presenter;
    const std::function<void()> m_openLeftMenu;
    const SignInViewFactory m_makeSignInView;
    ProjectListViewModel m_list;
    ProjectListModel* m_model;
    QWidget* m_grid;
    std::vector<ProjectCell*> m_cells;
    // The project each card shows, as it was filled: the list may move under the cards (a
    // download or an upload dates a project) before they are filled again.
    struct CardProject {
        const TessaroProject* project = nullptr;
        int64_t id = 0;
    };
    std::vector<CardProject> m_cardProjects;
    QPointer<QWidget> m_popover;
    QPointer<QWidget> m_webView;
    // The sync-error alert while it shows.
    QPointer<QMessageBox> m_syncErrorAlert;
    // The designer opened the sign-in page and has not cancelled it nor been answered yet.
    bool m_signingIn = false;
    // A sign-in was kept (from the last run, or made since) and not signed out of: a renewal
    // the service refuses then signs the designer out, which is told.
    bool m_renewable = false;
    // A sign-in notice came while the list was hidden: its sync waits for the list to show.
    bool m_loginChangeWaiting = false;
    int m_previewsDrawn = 0;
    const ListenerSlot<TessaroWayfernProjectManager::ProjectList>::Registration m_cloudLink;
    const Wayfernlink::ListenerSlot<Wayfernlink::WayfernManager::TokenRefusalListener>::Registration
        m_refusalLink;
    // Last: the sign-in model stops telling the screen before anything of it goes.
    const Wayfernlink::ListenerSlot<Wayfernlink::WayfernWebLoginViewModel::Screen>::Registration
        m_signInLink;
};

}  // namespace Plendra
