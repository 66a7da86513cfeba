#pragma once

#include <memory>

namespace Tarnwick {

// Two values of two types, shared by reference.
template <class A, class B>
class Pair {
public:
    Pair(A value1, B value2) : m_value1(std::move(value1)), m_value2(std::move(value2)) {}
    const A& getValue1() const { return m_value1; }
    const B& getValue2() const { return m_value2; }
    void setValue1(A value) { m_value1 = std::move(value); }
    void setValue2(B value) { m_value2 = std::move(value); }

private:
    A m_value1;
    B m_value2;
};

template <class A, class B>
using PairRef = std::shared_ptr<Pair<A, B>>;

}  // namespace Tarnwick
