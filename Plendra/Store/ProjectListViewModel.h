#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Ground/Required.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroWayfernProjectManager.h"

namespace Plendra {

// The project list screen without its widgets: the cards, adding and opening
// projects, the options popover's actions and the list's cloud synchronisation.
// The list is always the store's projects, newest first; everything runs on the
// main thread.
class ProjectListViewModel {
public:
    struct Card {
        std::string name;
        std::string dateText;
        int64_t tag = 0;
        bool isSynchronized = false;
        // Per area, oldest first: the stored colour number into the area colours.
        std::vector<size_t> areaColors;
    };
    enum class NameCheck { Accepted, Empty, Exists };
    // The cloud framework's shared sign-in model.
    struct SignIn {
        Required<std::function<bool()>> isLoggedIn;
        Required<std::function<std::string()>> refreshToken;
        Required<std::function<void()>> askAccessTokenWithRefreshToken;
    };
    // What the screen does.
    struct Screen {
        Required<std::function<void()>> reloadData;
        Required<std::function<void(bool)>> setRefreshing;
        // The card at the row, when it is on screen.
        Required<std::function<void(size_t row, bool synchronised)>> updateCard;
        Required<std::function<void(bool signedIn)>> updateCloudButton;
        Required<std::function<void()>> showSyncError;
        // The notice naming the projects kept here without their cloud file, and what imported
        // cloud files were read without; empty: none.
        Required<std::function<void(const std::string& text)>> showKeptNotice;
        Required<std::function<void(size_t position)>> openCanvas;
        Required<std::function<void()>> startTimer;
        Required<std::function<void()>> stopTimer;
        Required<std::function<bool()>> timerRunning;
        Required<std::function<void()>> showLocalNetworkAlert;
        // A warning alert with this text.
        Required<std::function<void(const std::string& text)>> showWarning;
    };
    // Everything the model works with besides the two stores; a callback given as nullptr
    // is skipped.
    struct Links {
        Required<SignIn> signIn;
        Required<Screen> screen;
        // Whether the built-in fixture libraries are still loading (taps are ignored then).
        Required<std::function<bool()>> librariesLoading;
        // Before a project opens: lighting updates on, edit mode off.
        Required<std::function<void()>> prepareCanvas;
        // The hardware library's answer; none: assumed available.
        Required<std::function<bool()>> localNetworkAvailable;
    };

    static constexpr const char* kCardDatePattern = "dd MMM yyyy - HH:mm";
    static constexpr double kRefreshSeconds = 30;

    ProjectListViewModel(ProjectManager& projects, TessaroWayfernProjectManager& cloud,
                         Links links);

    // The ICU zone of the card dates; the device's when empty.
    std::string timeZone;

    ProjectManager& projects() { return m_projects; }
    TessaroWayfernProjectManager& cloud() { return m_cloud; }

    // Start: the projects and favourites from the store, then the token refresh.
    void load();
    void askTokenAtStart();
    // Last step of the screen's load: the local-network alert when there is none.
    void checkLocalNetwork();
    size_t count() const { return m_projects.tessaroProjects.size(); }
    std::vector<TessaroProject*> sorted() const { return m_projects.projectsInOrder(); }
    TessaroProject* projectAt(size_t row) const;
    Card card(size_t row) const;
    static size_t areaColorIndex(int64_t stored);

    // A tap on a card: false, doing nothing, while the libraries load.
    bool selectCard(size_t row);
    void openProject(size_t position);
    NameCheck addProject(const std::string& name);

    // The options popover acts on the project it was opened for, wherever that
    // project stands by the time of the confirmation; one that is gone is left.
    void deleteProject(TessaroProject* project);
    NameCheck renameProject(TessaroProject* project, const std::string& name);
    void duplicateProject(TessaroProject* project);
    std::string currentName(TessaroProject* project) const;

    // Cloud.
    void refreshNimrbelProjects();
    void onNimbrelLoginChanged();
    void onProjectListReloaded(bool complete);
    std::string syncErrorMessage() const;
    void syncErrorAcknowledged();
    void updateSyncInfo(const std::string& orbuid, bool synchronised);
    // The cloud manager kept projects the cloud no longer lists; the notice names them all, and
    // the imported files read without some of their parts.
    void onProjectsKept();
    std::string keptNotice() const;
    void keptNoticeRead();
    void removeAllLocalProjects();

    static double rowSpacing(bool phone, bool pad, double nativeHeight, double width);

private:
    std::optional<size_t> positionOf(const TessaroProject* project) const;
    // The listed position of a project asked about, or none, told.
    std::optional<size_t> positionAskedOf(const TessaroProject* project) const;

    ProjectManager& m_projects;
    TessaroWayfernProjectManager& m_cloud;
    const SignIn m_signIn;
    const Screen m_screen;
    const std::function<bool()> m_librariesLoading;
    const std::function<void()> m_prepareCanvas;
    const std::function<bool()> m_localNetworkAvailable;
    std::set<TessaroProject*> m_uploading;
};

}  // namespace Plendra
