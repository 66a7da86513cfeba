#include "Shell/MenuViewModel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Ground/LocalizedTexts.h"
#include "Platform/DispatchQueue.h"
#include "Shell/ConnectionErrors.h"

namespace Plendra {

namespace {
constexpr int64_t kParvo7BTypeId = 14;

// The views while none is attached (before the window, after it): nothing shows.
class NoViews final : public MenuViews {
public:
    void reloadTable() override {}
    void presentErrorAlert(const std::string&, const std::string&) override {}
    void askDevicePassword(std::shared_ptr<ShellDevice>) override {}
    void showFirmwareTooOld(std::shared_ptr<ShellDevice>) override {}
    void showLocalNetworkAlert() override {}
    void diagnostic(const std::string&) override {}
    void clearPlayWriteSelection() override {}
    void resetSnapGrid() override {}
    void resetCanvasZoom() override {}
    bool canvasOnTop() const override { return false; }
    void backToProjects() override {}
    bool openCanvas() override { return false; }
    void propagateEditMode() override {}
    void closeMenu() override {}
    void toggleDesignScreen() override {}
    void togglePlayAndWriteScreen() override {}
    void toggleWizardScreen() override {}
    void dragAllFixtures(bool) override {}
};
}  // namespace

namespace {
// Workers of its own unless given: the process-wide pool's may all be held by cloud requests.
MenuViewModel::Queue orOwnWorkers(MenuViewModel::Queue background) {
    if (background) return background;
    return [work = Platform::DispatchQueue::makePool("menu-devices", 4)](std::function<void()> w) {
        work->async(std::move(w));
    };
}
}  // namespace

MenuViewModel::MenuViewModel(std::shared_ptr<ShellLibrary> library, MenuServices& services,
                             Queue main, Queue background)
    : m_library(std::move(library)),
      m_services(services),
      m_main(std::move(main)),
      m_background(orOwnWorkers(std::move(background))),
      m_lanes(m_background) {
    if (!m_main)
        m_main = [](std::function<void()> w) { Platform::DispatchQueue::main()->async(w); };
}

MenuViewModel::~MenuViewModel() { m_lifeline->cut(); }

MenuViews& MenuViewModel::views() const {
    static NoViews none;
    MenuViews* attached = m_views.get();
    return attached ? *attached : none;
}

void MenuViewModel::onDevice(const std::shared_ptr<ShellDevice>& device,
                             std::function<void()> work) {
    // By identity: a search makes a new object for a device found again, and a close on the
    // old object must still come before an open on the new one.
    const std::string uid = device ? device->uid() : std::string();
    m_lanes.post(
        uid.empty() ? std::to_string(reinterpret_cast<std::uintptr_t>(device.get())) : "uid " + uid,
        std::move(work));
}

// Work posted here may come due after the menu is gone (it goes on the main thread too).
void MenuViewModel::onMain(std::function<void()> work) const {
    m_main([life = m_lifeline, work = std::move(work)] {
        if (life->alive()) work();
    });
}

int MenuViewModel::rowCount(int section) const {
    if (section == 0) return 4;
    if (section == 1) return static_cast<int>(m_library->listedDevices().size()) + 2;
    return 0;
}

MenuRow MenuViewModel::row(int section, int index) const {
    MenuRow r;
    r.reuseIdentifier = "MenuNavigationCell";
    if (section == 0) {
        static const char* const titles[] = {"My Projects", "Fixtures", "Design Scene",
                                             "Play & Write"};
        static const char* const icons[] = {"menu_home", "menu_fixtures", "menu_design",
                                            "menu_play"};
        if (index >= 0 && index < 4) {
            r.title = localizedText(titles[index]);
            r.icon = icons[index];
        }
        return r;
    }
    if (index == 0) {
        r.kind = MenuRow::Kind::Title;
        r.reuseIdentifier = "MenuNavigationTitleCell";
        r.title = localizedText("Interfaces");
        return r;
    }
    if (index == 1) {
        r.kind = MenuRow::Kind::Refresh;
        r.title = localizedText("Refresh");
        r.icon = "refresh";
        r.connecting = m_searching;
        return r;
    }
    const auto list = m_library->listedDevices();
    const auto i = static_cast<size_t>(index - 2);
    r.kind = MenuRow::Kind::Device;
    if (index < 2 || i >= list.size()) return r;
    r.title = list[i]->name();
    r.infoButtonVisible = true;
    r.dotVisible = true;
    r.connected = list[i]->isOpen();
    const auto& d = list[i];
    r.connecting = !r.connected && (d == m_reconnecting || d == m_connecting || d == m_asking ||
                                    (m_chosenMeanwhile && m_chosenMeanwhile->first == d));
    r.infoButtonVisible = !r.connecting;
    r.deviceIndex = static_cast<int64_t>(i);
    return r;
}

void MenuViewModel::commonSelection() {
    views().clearPlayWriteSelection();
    m_services.rewindClock();
}

bool MenuViewModel::select(int section, int index) {
    commonSelection();
    if (section == 0) {
        selectNavigation(index);
        return false;
    }
    if (section != 1 || index == 0) return false;
    if (index == 1) return refreshDevices();
    const auto list = m_library->listedDevices();
    const auto i = static_cast<size_t>(index - 2);
    if (index < 2 || i >= list.size()) return false;
    if (list[i]->typeId() == kParvo7BTypeId) {
        showErrorAlert(lookUpText("Device not compatible", "Basic Error Pop Up Title"),
                       lookUpText("Device is not compatible with this app",
                                  "Basic Error popup message device connection"));
        return false;
    }
    selectDevice(static_cast<int64_t>(i), true);
    return true;
}

void MenuViewModel::selectNavigation(int index) {
    // The canvas screens need a canvas: from the project list its project opens first; without
    // one the list stays.
    if (index >= 1 && index <= 3 && !views().canvasOnTop() && !views().openCanvas()) {
        views().closeMenu();
        return;
    }
    switch (index) {
        case 0:
            leaveCanvas();
            break;
        case 1:
            if (showPlayAndWriteScreen) {
                showPlayAndWriteScreen = false;
                views().togglePlayAndWriteScreen();
            }
            showDesignScreen = false;
            views().toggleDesignScreen();
            editMode = false;
            views().propagateEditMode();
            break;
        case 2:
            if (showPlayAndWriteScreen) {
                showPlayAndWriteScreen = false;
                views().togglePlayAndWriteScreen();
            }
            showDesignScreen = true;
            views().toggleDesignScreen();
            break;
        case 3:
            if (!showPlayAndWriteScreen) {
                showPlayAndWriteScreen = true;
                views().togglePlayAndWriteScreen();
            }
            break;
        default:
            break;
    }
    views().closeMenu();
}

void MenuViewModel::leaveCanvas() {
    showSnapGrid = false;
    showLabel = false;
    m_services.clearProjectImage();
    m_services.saveStore();
    showDesignScreen = false;
    views().toggleDesignScreen();
    showPlayAndWriteScreen = false;
    views().togglePlayAndWriteScreen();
    showWizardScreen = false;
    views().toggleWizardScreen();
    views().resetSnapGrid();
    views().resetCanvasZoom();
    if (views().canvasOnTop()) {
        views().backToProjects();
        m_services.clearProjectSelection();
        syncCurrentProjectToCloud();
    }
    tipsSelected = false;
}

void MenuViewModel::syncCurrentProjectToCloud() {
    // Nothing leaves the machine unless the user signed in.
    if (m_services.isSignedIn()) {
        if (m_services.currentProjectCloudId().empty())
            m_services.uploadProjectToCloud();
        else
            m_services.updateProjectInCloud();
    }
    m_services.touchProjectDate();
    m_services.saveStore();
}

std::string MenuViewModel::toggleTips() {
    const bool was = tipsSelected;
    tipsSelected = !was;
    m_services.showTips(tipsSelected);
    return was ? "tips" : "tips-off";
}

bool MenuViewModel::spacePresses(const std::vector<std::string>& characters, bool down) {
    bool handled = false;
    for (const auto& c : characters) {
        if (c == " ") {
            macAllFixtureDragging = down;
            views().dragAllFixtures(down);
            handled = true;
        }
    }
    return handled;
}

void MenuViewModel::onEndEnumerate() {
    onMain([this] { reloadDeviceList(); });
}

void MenuViewModel::onDeviceListChanged() {
    onMain([this] { views().reloadTable(); });
}

void MenuViewModel::outputDeviceLost(const std::string&, bool told,
                                     const std::shared_ptr<Qorvane::Qor_Device>& device) {
    const ConnectionError gone = connectionErrorFor(
        static_cast<int64_t>(QorErrorType::Qor_Error_System_Network_is_unreachable));
    // Read on the main thread, after any choice the designer made before the notice came.
    onMain([this, device] {
        auto current = m_library->currentDevice();
        if (current && device && current->libraryDevice() != device) current.reset();
        m_reconnecting = current;
    });
    if (!told) showErrorAlert(gone.title, gone.message);
}

void MenuViewModel::outputDeviceNotBack(const std::string&, int64_t code,
                                        const std::shared_ptr<Qorvane::Qor_Device>& device) {
    // Its row shows it reconnecting no longer, and says what a tap on it would say. The device
    // current now may be one the designer chose since: the prompt and its answer are for the
    // one that refused.
    onMain([this, code, device] {
        m_reconnecting.reset();
        std::shared_ptr<ShellDevice> refused;
        for (const auto& listed : m_library->listedDevices())
            if (device && listed->libraryDevice() == device) refused = listed;
        // An alert acts on no device; a prompt needs the one that refused still listed.
        if (refused || connectionErrorFor(code).kind == ConnectionError::Kind::Alert) {
            showConnectionError(refused, code);
            return;
        }
        const ConnectionError gone = connectionErrorFor(
            static_cast<int64_t>(QorErrorType::Qor_Error_System_Network_is_unreachable));
        showErrorAlert(gone.title, gone.message);
    });
}

void MenuViewModel::outputRefused(const std::string& name, const std::string& why) {
    showErrorAlert("Live Output Refused", "The device " + name +
                                              " is open but refused live output: the lights show "
                                              "nothing of the canvas (" +
                                              why + ").");
}

void MenuViewModel::enumerationRefused(const std::string& why) {
    onMain([this] { m_searching = false; });
    showErrorAlert("Device Search Refused", "The devices could not be searched for (" + why + ").");
}

void MenuViewModel::outputDeviceBack() {
    onMain([this] {
        m_reconnecting.reset();
        views().reloadTable();
    });
}

bool MenuViewModel::refreshDevices() {
    const bool spinning = m_library->isLanAvailable();
    m_searching = m_searching || spinning;
    // The adapters are read again first: a cable plugged in or another network joined while
    // the window stayed up counts, though the app never left the foreground. Off the main
    // thread, since the refresh polls the networks.
    m_background([this, library = m_library, main = m_main, life = m_lifeline] {
        if (!life->alive()) return;
        library->refreshNetworksList();
        const bool lan = library->isLanAvailable();
        // Back on the main thread, where the table reads the list the enumeration empties.
        main([this, life, lan] {
            if (!life->alive()) return;
            if (lan) {
                // The search empties the list: the rows show that at once, so a tap during it
                // never lands on a row whose device is no longer listed.
                if (m_library->startEnumeration()) {
                    m_searching = true;
                    views().reloadTable();
                }
                return;
            }
            m_searching = false;
            views().showLocalNetworkAlert();
            views().reloadTable();
        });
    });
    return spinning;
}

void MenuViewModel::reloadDeviceList() {
    m_searching = false;
    if (m_firstEnumerate) {
        // Off the main thread: the refresh broadcasts; a device it drops is told as a change.
        m_background([library = m_library] { library->refreshNetworksList(); });
        m_firstEnumerate = false;
    }
    const int64_t n = m_library->deviceCount();
    for (int64_t i = 0; i < n; ++i)
        if (auto device = m_library->device(i)) m_library->listDevice(device);
    views().reloadTable();
}

void MenuViewModel::selectDevice(int64_t index, bool toggle) {
    m_reconnecting.reset();
    const auto list = m_library->listedDevices();
    // One open at a time: beside it, a second tap of its row would open the device twice at
    // once, and another device's would find nothing open to close, leaving both open.
    if (m_opening) {
        if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
        if (list[static_cast<size_t>(index)] == m_opening) {
            m_chosenMeanwhile.reset();
            return;
        }
        m_chosenMeanwhile = {list[static_cast<size_t>(index)], toggle};
        return;
    }
    std::shared_ptr<ShellDevice> open;
    for (const auto& d : list)
        if (d->isOpen()) open = d;
    if (open) onDevice(open, [open] { open->close(); });
    if (index >= 0 && static_cast<size_t>(index) < list.size()) {
        const auto& chosen = list[static_cast<size_t>(index)];
        if (chosen->isOpen() && toggle) {
            disconnectDevice(chosen);
            views().reloadTable();
        } else {
            connectDevice(chosen);
        }
    }
    m_services.readDeviceLocation();
}

void MenuViewModel::disconnectDevice(const std::shared_ptr<ShellDevice>& device) {
    // The background work may outlive the menu: it reaches the menu through the lifeline.
    onDevice(device, [life = m_lifeline, device] {
        device->close();
        life->with([](MenuViewModel& menu) {
            menu.onMain([&menu] {
                menu.m_services.readDeviceLocation();
                menu.views().reloadTable();
            });
        });
    });
}

void MenuViewModel::connectDevice(const std::shared_ptr<ShellDevice>& device) {
    m_opening = device;
    m_connecting = device;
    onDevice(device, [library = m_library, life = m_lifeline, device] {
        library->setCurrentDevice(device);
        const bool opened = device->open();
        // On this thread still, so the last error read inside is this open's.
        life->with([&device, opened](MenuViewModel& menu) { menu.openEnded(device, opened); });
    });
}

void MenuViewModel::openEnded(const std::shared_ptr<ShellDevice>& device, bool opened) {
    // Before the outcome's reload, which draws the row idle.
    onMain([this, device] {
        if (m_connecting == device) m_connecting.reset();
    });
    if (opened) {
        onMain([this] {
            m_services.readDeviceLocation();
            views().reloadTable();
        });
    } else {
        const std::string description = m_library->lastErrorDescription();
        const int64_t code = m_library->lastError();
        onMain([this, description, code] {
            views().diagnostic(description);
            views().diagnostic(std::to_string(code));
        });
        showConnectionError(device);
    }
    onMain([this, device] { openFinished(device); });
}

void MenuViewModel::openFinished(const std::shared_ptr<ShellDevice>& device) {
    if (m_opening != device) return;
    m_opening.reset();
    // The device chosen while this one opened is chosen now, if it is still listed.
    const auto chosen = std::exchange(m_chosenMeanwhile, std::nullopt);
    if (!chosen) return;
    const auto list = m_library->listedDevices();
    const auto at = std::find(list.begin(), list.end(), chosen->first);
    if (at != list.end()) selectDevice(at - list.begin(), chosen->second);
}

// On the thread whose open just failed, so the last error is that open's.
void MenuViewModel::showConnectionError(const std::shared_ptr<ShellDevice>& device) {
    showConnectionError(device, m_library->lastError());
}

void MenuViewModel::showConnectionError(const std::shared_ptr<ShellDevice>& device, int64_t code) {
    const ConnectionError error = connectionErrorFor(code);
    switch (error.kind) {
        case ConnectionError::Kind::Alert:
            showErrorAlert(error.title, error.message);
            break;
        case ConnectionError::Kind::FirmwareTooOld:
            onMain([this, device] {
                views().reloadTable();
                views().showFirmwareTooOld(device);
            });
            break;
        case ConnectionError::Kind::AskPassword:
            onMain([this, device] {
                m_asking = device;
                views().askDevicePassword(device);
            });
            break;
    }
}

void MenuViewModel::showErrorAlert(const std::string& title, const std::string& message) {
    onMain([this, title, message] {
        views().reloadTable();
        views().presentErrorAlert(title, message);
    });
}

void MenuViewModel::passwordEntered(const std::shared_ptr<ShellDevice>& asked,
                                    const std::string& password) {
    if (m_asking == asked) m_asking.reset();
    // A search since the question made a new object for the device found again: the password
    // goes to that one, or nowhere once the device is gone.
    const auto device = listedAs(asked);
    if (!device) {
        showErrorAlert("Device No Longer Available",
                       "Please tap 'Refresh' to see device availability");
        return;
    }
    device->setCredential(password);
    // A row chosen while the prompt came may have opened, or still be opening, another device:
    // this one takes its place as a chosen row does, so one device stays open.
    if (m_opening) {
        if (m_opening != device) m_chosenMeanwhile = {device, false};
        return;
    }
    for (const auto& other : m_library->listedDevices())
        if (other != device && other->isOpen()) onDevice(other, [other] { other->close(); });
    connectDevice(device);
}

std::shared_ptr<ShellDevice> MenuViewModel::listedAs(const std::shared_ptr<ShellDevice>& device) {
    const auto list = m_library->listedDevices();
    if (std::find(list.begin(), list.end(), device) != list.end()) return device;
    const std::string uid = device ? device->uid() : std::string();
    if (uid.empty()) return nullptr;
    for (const auto& listed : list)
        if (listed->uid() == uid) return listed;
    return nullptr;
}

void MenuViewModel::passwordCancelled() {
    m_asking.reset();
    views().reloadTable();
}

void MenuViewModel::closeTooOldDevice(const std::shared_ptr<ShellDevice>& device) {
    if (device) onDevice(device, [device] { device->close(); });
}

std::string MenuViewModel::libraryVersionText(const std::string& versionName) {
    std::string text = "Qor " + versionName;
    const auto hyphen = text.find('-');
    if (hyphen != std::string::npos) text.erase(hyphen);
    return text;
}

std::string MenuViewModel::appVersionText(const std::string& version, const std::string& build) {
    return "  Tessaro " + version + " : " + build;
}

MenuPoint MenuViewModel::popoverAnchor(Idiom idiom, const MenuRect& table, const MenuRect& row,
                                       const MenuRect& info) {
    if (idiom == Idiom::Tablet) return {table.maxX() - 10, row.centerY()};
    return {row.x + info.centerX(), row.y + info.y};
}

}  // namespace Plendra
