#pragma once

#include "backend/AuthError.h"

#include <utility>
#include <variant>

namespace vesk {

// The value of an operation that has none.
struct Nothing {
    bool operator==(const Nothing&) const = default;
};

// A value or the AuthError that stood in its way.
template <class T>
class AuthResult {
public:
    // An unset result (a failure without a key), for places that fill it in later.
    AuthResult() : m_v(std::in_place_index<1>, AuthError{}) {}
    AuthResult(T value) : m_v(std::in_place_index<0>, std::move(value)) {}
    AuthResult(AuthError error) : m_v(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(m_v); }
    T& value() { return std::get<0>(m_v); }
    const AuthError& error() const { return std::get<1>(m_v); }

private:
    std::variant<T, AuthError> m_v;
};

} // namespace vesk
