#pragma once

#include <string>

namespace Plendra {

// What the menu asks of the store, the clock, the tips and the cloud; the assembly implements it
// and hands it to the menu when the menu is made.
class MenuServices {
public:
    virtual ~MenuServices() = default;
    virtual void rewindClock() = 0;
    virtual void clearProjectImage() = 0;
    virtual void saveStore() = 0;
    virtual void clearProjectSelection() = 0;  // no current layer, area 0
    virtual void readDeviceLocation() = 0;
    virtual void showTips(bool shown) = 0;
    // Cloud copy of the current project: only while signed in.
    virtual bool isSignedIn() const = 0;
    virtual std::string currentProjectCloudId() const = 0;
    virtual void updateProjectInCloud() = 0;
    virtual void uploadProjectToCloud() = 0;
    virtual void touchProjectDate() = 0;
};

}  // namespace Plendra
