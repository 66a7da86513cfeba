#include "ObjectModel/Qor_SettingChanges.h"

#include <algorithm>

#include "ObjectModel/Qor_SettingItem.h"
#include "Runtime/Qor_Error.h"
#include "Runtime/Qor_MasterObject.h"

void Qor_SettingChanges::remember(Qor_SettingItem* item) {
    if (!item) return;
    const bool noted = std::any_of(_previous.begin(), _previous.end(),
                                   [item](const auto& entry) { return entry.first == item; });
    if (!noted) _previous.emplace_back(item, item->getValue());
}

bool Qor_SettingChanges::store(const std::function<bool()>& storeSettings) {
    if (storeSettings()) return true;
    // The store's own error is what the caller is told, whatever putting back does.
    Qor_Error* table =
        Qor_MasterObject::masterObjectValid ? Qor_MasterObject::instance().errorTable() : nullptr;
    const Qor_Error::ErrorWithMsg failure =
        table ? table->getLastEntry() : Qor_Error::ErrorWithMsg{};
    for (auto it = _previous.rbegin(); it != _previous.rend(); ++it)
        it->first->setValue(it->second);
    if (table) table->restoreEntry(failure);
    return false;
}

bool Qor_SettingChanges::set(Qor_SettingItem* item, const Qor_Variant& value) {
    remember(item);
    if (item->setValue(value, true)) return true;
    return store([] { return false; });
}
