#pragma once

#include <sqlite3.h>

#include <string>

#include "Store/ObjectContext.h"

namespace PlendraBench {

// The settings the project store opens its file on, taken from the store, so that a floor's
// file writes as the store's does.
inline bool storeSettings(sqlite3* db) {
    const std::string settings = std::string(Plendra::ObjectContext::kFileSettings) + " " +
                                 Plendra::ObjectContext::kLogMode + ";";
    return sqlite3_exec(db, settings.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace PlendraBench
