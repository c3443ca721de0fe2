#pragma once

#include <atomic>
#include <cstdint>

namespace vuna {

// Puts a variable back to the value it had when the saver was made, when the scope ends however
// it ends (an exception included): re-entry flags, the in-call flag of automation calls, the
// scroll source of a list while the wheel scrolls.
template <class Value>
class RestoreSaved {
public:
    explicit RestoreSaved(Value& variable) : m_variable(&variable), m_saved(variable) {}
    // Saves the variable, then sets it to value for the scope.
    RestoreSaved(Value& variable, Value value) : RestoreSaved(variable) { variable = value; }
    RestoreSaved(const RestoreSaved&) = delete;
    RestoreSaved& operator=(const RestoreSaved&) = delete;
    ~RestoreSaved() { *m_variable = m_saved; }

private:
    Value* m_variable;
    Value m_saved;
};

// The same for a flag that other threads read (the macro flags).
template <class Value>
class RestoreSaved<std::atomic<Value>> {
public:
    explicit RestoreSaved(std::atomic<Value>& variable) : m_variable(&variable), m_saved(variable.load()) {}
    RestoreSaved(std::atomic<Value>& variable, Value value) : RestoreSaved(variable) {
        variable.store(value);
    }
    RestoreSaved(const RestoreSaved&) = delete;
    RestoreSaved& operator=(const RestoreSaved&) = delete;
    ~RestoreSaved() { m_variable->store(m_saved); }

private:
    std::atomic<Value>* m_variable;
    Value m_saved;
};

using RestoreSavedBool = RestoreSaved<bool>;
using RestoreSavedAtomicBool = RestoreSaved<std::atomic<bool>>;
using RestoreSavedInt = RestoreSaved<int32_t>;

}  // namespace vuna
