#pragma once

#include <memory>
#include <optional>

#include "Tarnwick/QNode.h"

namespace Tarnwick {

// First in, first out, over linked nodes. A tail pointer keeps appending
// constant-time; the order is the same as walking to the last node.
template <typename T>
class Queue {
public:
    Queue() : m_top(std::make_unique<QNode<T>>()), m_last(m_top.get()) {}
    ~Queue() {
        // Unlinked one by one so a long queue does not recurse.
        while (m_top) m_top = std::move(m_top->next);
    }
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    void enQueue(T element) {
        if (!m_top) {
            m_top = std::make_unique<QNode<T>>();
            m_last = m_top.get();
        }
        if (!m_top->key) {
            m_top->key = std::move(element);
            return;
        }
        auto node = std::make_unique<QNode<T>>();
        node->key = std::move(element);
        QNode<T>* added = node.get();
        m_last->next = std::move(node);
        m_last = added;
    }

    std::optional<T> deQueue() {
        if (isEmpty()) return std::nullopt;
        std::optional<T> key = std::move(m_top->key);
        m_top = std::move(m_top->next);
        if (!m_top) m_last = nullptr;
        return key;
    }

    bool isEmpty() const { return !m_top || !m_top->key; }

    std::optional<T> peek() const {
        if (isEmpty()) return std::nullopt;
        return m_top->key;
    }

private:
    std::unique_ptr<QNode<T>> m_top;
    QNode<T>* m_last;
};

}  // namespace Tarnwick
