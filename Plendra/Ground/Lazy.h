#pragma once

namespace Plendra {

// A collaborator handed over at construction and reached on first use: either one given ready
// or the way to the process's own, which is looked up only when first asked for (making it has
// effects of its own, such as registering listeners with the library).
template <class T>
class Lazy {
public:
    using Make = T& (*)();

    Lazy(T& ready) : m_ready(&ready) {}
    // `make` is never null.
    explicit Lazy(Make make) : m_make(make) {}

    T& get() const { return m_ready ? *m_ready : m_make(); }
    T* operator->() const { return &get(); }

private:
    T* m_ready = nullptr;
    Make m_make = nullptr;
};

}  // namespace Plendra
