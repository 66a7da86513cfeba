#pragma once

#include <QObject>
#include <QPointer>

namespace Plendra {

// A screen's delegate. One that is an object (a screen) is told only while it exists; one that is
// not lives as long as whoever set it keeps it.
template <class Delegate>
class DelegatePointer {
public:
    DelegatePointer() = default;
    DelegatePointer(Delegate* delegate) { *this = delegate; }
    DelegatePointer& operator=(Delegate* delegate) {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject*>(delegate);
        m_isObject = m_object != nullptr;
        return *this;
    }

    Delegate* get() const { return m_isObject && !m_object ? nullptr : m_delegate; }
    Delegate* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Delegate* m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};

}  // namespace Plendra
