#pragma once

#include <sqlite3.h>

namespace PlendraBench {

// The settings the project store opens its file on, so that a floor's file writes as the
// store's does.
inline bool storeSettings(sqlite3* db) {
    return sqlite3_exec(db,
                        "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL; "
                        "PRAGMA cache_size = -32768; PRAGMA journal_mode = WAL;",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace PlendraBench
