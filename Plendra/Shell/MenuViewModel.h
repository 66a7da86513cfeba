#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Ground/ShellSettings.h"
#include "Shell/DeviceLanes.h"
#include "Shell/MenuLifeline.h"
#include "Shell/MenuServices.h"
#include "Shell/MenuViews.h"
#include "Shell/ShellLibrary.h"

namespace Plendra {

// The three canvas screens of menu rows 1 to 3.
enum class CurrentScreen { Fixtures = 0, Design = 1, PlayAndWrite = 2 };

struct MenuRect {
    double x = 0, y = 0, width = 0, height = 0;
    double maxX() const { return x + width; }
    double centerX() const { return x + width / 2; }
    double centerY() const { return y + height / 2; }
};

struct MenuPoint {
    double x = 0, y = 0;
    bool operator==(const MenuPoint&) const = default;
};

// One row of the side menu as the table shows it.
struct MenuRow {
    enum class Kind { Navigation, Title, Refresh, Device };
    Kind kind = Kind::Navigation;
    std::string reuseIdentifier;
    std::string title;
    std::string icon;  // image name, "" for none
    bool infoButtonVisible = false;
    bool dotVisible = false;
    bool connected = false;
    // The row's spinner: its device being opened (or chosen to be, or asked for its
    // password), the live output's device being opened again, or the search the Refresh row
    // started, until its end rebuilds the list.
    bool connecting = false;
    int64_t deviceIndex = -1;
};

// The side menu: its navigation rows, the device list with opening and closing,
// the version labels and the tips switch. UI consequences of library threads and
// background jobs reach the view only through the main queue.
class MenuViewModel {
public:
    using Queue = std::function<void(std::function<void()>)>;

    // The main queue defaults to the platform's and the device work to workers of the menu's own;
    // `services` outlive the menu.
    MenuViewModel(std::shared_ptr<ShellLibrary> library, MenuServices& services, Queue main = {},
                  Queue background = {});
    ~MenuViewModel();
    MenuViewModel(const MenuViewModel&) = delete;
    MenuViewModel& operator=(const MenuViewModel&) = delete;
    // The views (the menu's own, the window, its canvas and play and write screen) attach for
    // their life, on the main thread; while none is, each call to them does nothing and the
    // canvas is not on top.
    [[nodiscard]] ListenerSlot<MenuViews>::Registration attach(MenuViews& views) {
        return {m_views, views};
    }
    // How library threads reach the menu; cut before the menu goes.
    const std::shared_ptr<MenuLifeline>& lifeline() const { return m_lifeline; }

    // Screen flags the canvas reads when the views are told of a switch.
    bool showDesignScreen = false;
    bool showPlayAndWriteScreen = false;
    bool showWizardScreen = false;
    bool editMode = false;
    bool showSnapGrid = false;
    bool showLabel = false;
    bool macAllFixtureDragging = false;

    int sectionCount() const { return 2; }
    int rowCount(int section) const;
    static constexpr double kRowHeight = 60;
    MenuRow row(int section, int index) const;

    // Any row; returns whether the view should show the row's spinner.
    bool select(int section, int index);

    // The tips switch: answers the image it now shows.
    bool tipsSelected = false;
    std::string toggleTips();
    // Space presses of one key event (each press's characters): whether one was handled.
    bool spacePresses(const std::vector<std::string>& characters, bool down);

    // Library listeners, on library threads.
    void onEndEnumerate();
    void onDeviceListChanged();
    // The live output's device gone while open (its row turns grey and connecting, and the
    // designer is told), and open again (its row turns green).
    // `told`: the write the device was lost during said so; no second alert. A notice held
    // behind a write may come once the designer has chosen another device: only `device`'s
    // row turns, and only while it is still the output's (without one, the current device).
    void outputDeviceLost(const std::string& name, bool told = false,
                          const std::shared_ptr<Qorvane::Qor_Device>& device = nullptr);
    void outputDeviceBack();
    // The search for the lost output device ended without it (the library's error code), on
    // `device`: what a tap on its row would say is said of that device, whichever is current
    // now; of none when it is no longer listed.
    void outputDeviceNotBack(const std::string& name, int64_t code,
                             const std::shared_ptr<Qorvane::Qor_Device>& device);
    // The device opened but refused live output: the designer is told it shows none.
    void outputRefused(const std::string& name, const std::string& why);
    // The library refused the search at its start (its error text): no end follows, so the
    // search ends here and the designer is told.
    void enumerationRefused(const std::string& why);

    // Main queue.
    void reloadDeviceList();
    void selectDevice(int64_t index, bool toggle);
    void connectDevice(const std::shared_ptr<ShellDevice>& device);
    void disconnectDevice(const std::shared_ptr<ShellDevice>& device);
    // The password prompt's answers; the password is handed on and not kept.
    void passwordEntered(const std::shared_ptr<ShellDevice>& device, const std::string& password);
    void passwordCancelled();
    // Lets the companion app take the device the prompt asked about, off the main thread; a
    // device opened since (a row chosen meanwhile) stays open.
    void closeTooOldDevice(const std::shared_ptr<ShellDevice>& device);
    void showErrorAlert(const std::string& title, const std::string& message);

    std::vector<std::shared_ptr<ShellDevice>> devices() const { return m_library->listedDevices(); }
    bool firstEnumerate() const { return m_firstEnumerate; }

    static std::string libraryVersionText(const std::string& versionName);
    static std::string appVersionText(const std::string& version, const std::string& build);
    // The device information popover's anchor in the menu's coordinates, from the
    // row's rectangle mapped there and the info button's frame inside the row.
    static MenuPoint popoverAnchor(Idiom idiom, const MenuRect& table, const MenuRect& mappedRow,
                                   const MenuRect& infoButtonInRow);

private:
    void commonSelection();
    // The Refresh row: the network list read again, then the enumeration or, without a local
    // network, the alert. Answers whether the row spins meanwhile.
    bool refreshDevices();
    void selectNavigation(int index);
    void leaveCanvas();
    void syncCurrentProjectToCloud();
    void openEnded(const std::shared_ptr<ShellDevice>& device, bool opened);
    void openFinished(const std::shared_ptr<ShellDevice>& device);
    void showConnectionError(const std::shared_ptr<ShellDevice>& device);
    void showConnectionError(const std::shared_ptr<ShellDevice>& device, int64_t code);
    void onMain(std::function<void()> work) const;
    // Opens and closes of one device, in the order asked, never two at once.
    void onDevice(const std::shared_ptr<ShellDevice>& device, std::function<void()> work);

    std::shared_ptr<ShellLibrary> m_library;
    MenuServices& m_services;
    MenuViews& views() const;

    ListenerSlot<MenuViews> m_views;
    Queue m_main;
    Queue m_background;
    DeviceLanes m_lanes;
    bool m_firstEnumerate = true;
    bool m_searching = false;
    // Main queue only: the row of the output's device while it is opened again.
    std::shared_ptr<ShellDevice> m_reconnecting;
    // Main queue only: the device whose open runs, and the row chosen meanwhile (with its
    // toggle), chosen once that open ends.
    std::shared_ptr<ShellDevice> m_opening;
    // Main queue only: the rows that spin, whatever reloads the table meanwhile: the device
    // whose open runs (until its outcome is shown) and the one asked for its password.
    std::shared_ptr<ShellDevice> m_connecting;
    std::shared_ptr<ShellDevice> m_asking;
    // The listed device that is `device`, or has its identity; null when none is.
    std::shared_ptr<ShellDevice> listedAs(const std::shared_ptr<ShellDevice>& device);
    std::optional<std::pair<std::shared_ptr<ShellDevice>, bool>> m_chosenMeanwhile;
    std::shared_ptr<MenuLifeline> m_lifeline = std::make_shared<MenuLifeline>(*this);
};

}  // namespace Plendra
