#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "automation/AutomationException.h"
#include "vncsappc/Records.h"

namespace vncsappc::fakes {

// A value that a fake is told to answer, or that a test writes into a stream.
using Value = std::variant<std::monostate, bool, int32_t, uint32_t, int64_t, uint64_t, double, std::u16string,
                           std::vector<uint8_t>, std::vector<int32_t>, std::vector<uint32_t>,
                           std::vector<int64_t>, std::vector<double>, std::vector<std::u16string>>;

// How a call's arguments appear in the record: numbers in decimal, Doubles in their shortest
// exact form, texts quoted in UTF-8, lists in brackets, pointers as null or their address.
std::string describe(bool value);
std::string describe(int32_t value);
std::string describe(uint32_t value);
std::string describe(int64_t value);
std::string describe(uint64_t value);
std::string describe(double value);
std::string describe(const char16_t* text);
std::string describe(const std::u16string& text);
std::string describe(const void* pointer);
template <class T>
inline constexpr bool kIsRecord = false;
template <class T>
requires requires { RecordFields<T>::minSize; }
inline constexpr bool kIsRecord<T> = true;

// Records as their fields in braces; a record pointer as null or its record.
template <class T>
requires kIsRecord<T> std::string describe(const T& record);
template <class T>
requires kIsRecord<T> std::string describe(const T* record);
template <class T>
std::string describe(const std::unique_ptr<T>& record);
template <class T>
std::string describe(const std::vector<T>& values);

template <class T>
std::string describe(const std::vector<T>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        if constexpr (std::is_same_v<T, uint8_t>) {
            out += describe(uint32_t{values[i]});
        } else {
            out += describe(values[i]);
        }
    }
    return out + "]";
}

template <class T>
requires kIsRecord<T> std::string describe(const T& record) {
    std::string out = "{";
    bool first = true;
    RecordFields<T>::visit(record, [&](const auto& field) {
        out += (first ? "" : ", ") + describe(field);
        first = false;
    });
    return out + "}";
}

template <class T>
requires kIsRecord<T> std::string describe(const T* record) {
    return record ? describe(*record) : std::string("null");
}

template <class T>
std::string describe(const std::unique_ptr<T>& record) {
    return record ? describe(*record) : std::string("null");
}

std::string describe(const Value& value);

// The one log of every fake, in call order, with what the fakes are told to answer or to throw.
class CallRecorder {
public:
    std::vector<std::string> calls;
    // Called with the member at every call, before the fake answers.
    std::function<void(const std::string&)> onCall;

    void answer(const std::string& member, Value value) { m_answers[member] = std::move(value); }
    // An AutomationException with the text and the source "fake".
    void raise(const std::string& member, std::u16string text) { m_raises[member] = std::move(text); }
    void raiseBadAlloc(const std::string& member) { m_badAllocs[member] = true; }
    void reset();
    std::vector<std::string> take();

    template <class... A>
    void record(const char* className, const char* member, const A&... args) {
        std::string line = std::string(className) + "::" + member + "(";
        bool first = true;
        ((line += (first ? "" : ", ") + describe(args), first = false), ...);
        calls.push_back(line + ")");
        if (onCall) onCall(member);
        raiseIfTold(member);
    }

    template <class T>
    std::optional<T> answerFor(const char* member) const {
        const auto found = m_answers.find(member);
        if (found == m_answers.end()) return std::nullopt;
        return convert<T>(found->second);
    }

private:
    void raiseIfTold(const char* member) const;

    template <class T, class V>
    struct IsAlternative;
    template <class T, class... Ts>
    struct IsAlternative<T, std::variant<Ts...>> : std::disjunction<std::is_same<T, Ts>...> {};

    template <class T>
    static std::optional<T> convert(const Value& value) {
        if constexpr (IsAlternative<T, Value>::value) {
            if (const T* exact = std::get_if<T>(&value)) return *exact;
        }
        if constexpr (std::is_arithmetic_v<T>) {
            std::optional<T> out;
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_arithmetic_v<V>) out = static_cast<T>(v);
                },
                value);
            return out;
        }
        return std::nullopt;
    }

    std::map<std::string, Value> m_answers;
    std::map<std::string, std::u16string> m_raises;
    std::map<std::string, bool> m_badAllocs;
};

CallRecorder& recorder();

// Every fake object alive, so that a driver can free the objects it handed out and never got back.
class LiveObject {
public:
    LiveObject();
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;
    virtual ~LiveObject();
};
// Deletes every fake object still alive but the given ones; gives their number.
std::size_t deleteLiveObjects(const std::vector<const LiveObject*>& keep);

// Records the call, throws when told, answers when told, and otherwise gives fallback().
template <class R, class F, class... A>
R recordCall(const char* className, const char* member, F&& fallback, const A&... args) {
    recorder().record(className, member, args...);
    if constexpr (!std::is_void_v<R>) {
        if (auto told = recorder().answerFor<R>(member)) return *told;
        return fallback();
    } else {
        fallback();
    }
}

}  // namespace vncsappc::fakes
