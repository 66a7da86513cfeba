#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "ObjectModel/Qor_Variant.h"

class Qor_SettingItem;

// The settings items a show's settings set before they are stored. A store that fails puts
// them back as the device still holds them: the items then tell the device's settings, and the
// same show written again finds them changed and stores them, rather than telling success.
class Qor_SettingChanges {
public:
    // Notes the item's value before it is first set here.
    void remember(Qor_SettingItem* item);
    // The store's answer; when it fails, every item noted takes its value back.
    bool store(const std::function<bool()>& storeSettings);
    // Notes the item, then sets it when the value differs. A value the device refuses puts
    // back every item noted, with the refusal as the last error, and is false: nothing half
    // set is left for the next store.
    bool set(Qor_SettingItem* item, const Qor_Variant& value);

private:
    std::vector<std::pair<Qor_SettingItem*, Qor_Variant>> _previous;
};
