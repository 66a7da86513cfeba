#pragma once

#include <atomic>

#include "ObjectModel/Qor_HandleManager.h"

// Null before Qor_initCWrapper and after Qor_finalizeCWrapper.
extern std::atomic<Qor_HandleManager*> cWrapperHandleManger;

namespace Qor_CWrapper {

// The current table, kept alive while this lives: a finalize clears the pointer, then
// waits for the uses that may have read it before it destroys the table. Short: no wait
// for a device or the network inside one.
class TableUse {
public:
    TableUse() = default;
    TableUse(const TableUse&) = delete;
    TableUse& operator=(const TableUse&) = delete;
    Qor_HandleManager* get() const { return _table; }
    Qor_HandleManager* operator->() const { return _table; }
    explicit operator bool() const { return _table != nullptr; }

private:
    // Begun before the pointer is read.
    Qor_HandleManager::Use _use;
    Qor_HandleManager* const _table = cWrapperHandleManger.load(std::memory_order_seq_cst);
};

}  // namespace Qor_CWrapper
