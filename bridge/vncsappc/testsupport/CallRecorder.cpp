/*
 * Keeps the fakes' shared log with its prepared answers and failures, and turns arguments into
 * text for it. A call is logged before it throws, so a failed call still appears. A separate set
 * follows each living fake object from its constructor to its destructor.
 */
#include "CallRecorder.h"

#include <charconv>
#include <new>

#include "orvik/TextConvert.h"

namespace vncsappc::fakes {

std::string describe(bool value) { return value ? "true" : "false"; }
std::string describe(int32_t value) { return std::to_string(value); }
std::string describe(uint32_t value) { return std::to_string(value); }
std::string describe(int64_t value) { return std::to_string(value); }
std::string describe(uint64_t value) { return std::to_string(value); }

std::string describe(double value) {
    char digits[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same double, so
    // 3.0 becomes 3.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

namespace {
// Appended piece by piece: g++ 12 warns of a false overlap in "\"" + text + "\"".
std::string quoted(std::u16string_view text) {
    std::string out(1, '"');
    out += Orvik::toUtf8(text);
    out += '"';
    return out;
}
}  // namespace

std::string describe(const char16_t* text) { return text ? quoted(text) : std::string("null"); }
std::string describe(const std::u16string& text) { return quoted(text); }

std::string describe(const void* pointer) {
    if (!pointer) return "null";
    char digits[32];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, reinterpret_cast<uintptr_t>(pointer), 16).ptr;
    std::string out("0x");
    out.append(digits, end);
    return out;
}

std::string describe(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                return "none";
            } else {
                return describe(v);
            }
        },
        value);
}

void CallRecorder::reset() {
    calls.clear();
    // The hook goes too, so a test must set onCall after reset, not before.
    onCall = nullptr;
    m_answers.clear();
    m_raises.clear();
    m_badAllocs.clear();
}

std::vector<std::string> CallRecorder::take() {
    std::vector<std::string> out;
    // The swap leaves the log empty, so the next take gives only newer calls.
    out.swap(calls);
    return out;
}

void CallRecorder::raiseIfTold(const char* member) const {
    // Running out of memory wins when a member is told both.
    if (m_badAllocs.count(member)) throw std::bad_alloc();
    const auto found = m_raises.find(member);
    if (found != m_raises.end()) {
        // Thrown as a pointer to a new object, so a handler must catch the pointer and becomes its
        // owner.
        throw new vna::AutomationException(found->second, u"fake", vna::kAutomationErrorCode);
    }
}

namespace {
std::set<LiveObject*>& liveObjects() {
    static std::set<LiveObject*> objects;
    return objects;
}
}  // namespace

LiveObject::LiveObject() { liveObjects().insert(this); }
LiveObject::~LiveObject() { liveObjects().erase(this); }

std::size_t deleteLiveObjects(const std::vector<const LiveObject*>& keep) {
    // Gathered first, because each destructor erases its object from the set and would upset the
    // loop over it.
    std::vector<LiveObject*> doomed;
    for (LiveObject* object : liveObjects()) {
        bool kept = false;
        for (const LiveObject* k : keep) kept = kept || k == object;
        if (!kept) doomed.push_back(object);
    }
    for (LiveObject* object : doomed) delete object;
    return doomed.size();
}

CallRecorder& recorder() {
    static CallRecorder log;
    return log;
}

}  // namespace vncsappc::fakes
