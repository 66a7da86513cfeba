#pragma once

#include <memory>
#include <optional>

namespace Tarnwick {

// One link of a `Queue`.
template <typename T>
struct QNode {
    std::optional<T> key;
    std::unique_ptr<QNode<T>> next;
};

}  // namespace Tarnwick
