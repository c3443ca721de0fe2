#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "vncsappc/CSStream.h"
#include "vncsappc/TraceLineBuilder.h"

namespace vna {
class Application;
class Creator;
}  // namespace vna

#define VNCSAPPC_EXPORT extern "C" __attribute__((visibility("default")))

namespace vncsappc {

// What the program handed over with registerApp; empty until then.
struct Registration {
    vna::Application* application = nullptr;
    vna::Creator* creator = nullptr;
    uint8_t* stop = nullptr;
    uint8_t* trace = nullptr;
    uint8_t* inCall = nullptr;
};
Registration& registration();

// The flags are the program's atomic bytes: read and written as such, a null one is "off".
bool flagSet(const uint8_t* flag);

class InCallFlagGuard {
public:
    explicit InCallFlagGuard(uint8_t* flag);
    ~InCallFlagGuard();
    InCallFlagGuard(const InCallFlagGuard&) = delete;
    InCallFlagGuard& operator=(const InCallFlagGuard&) = delete;

private:
    uint8_t* m_flag;
    uint8_t m_saved;
};

inline constexpr char16_t kStoppedText[] = u"Macro execution is stopped";
inline constexpr char16_t kInvalidStreamText[] = u"Invalid argument stream";
inline constexpr char16_t kInvalidHandleText[] = u"Invalid object handle";
inline constexpr char16_t kUnexpectedErrorText[] = u"Unexpected error";
inline constexpr char16_t kUnknownValueText[] = u"<unknown value>";

// The names of an enumeration's numbers, for the traces.
struct EnumName {
    int32_t value;
    const char16_t* name;
};
struct EnumTable {
    const EnumName* names;
    std::size_t count;
    const char16_t* nameOf(int32_t value) const;
};
template <std::size_t N>
constexpr EnumTable makeEnumTable(const EnumName (&names)[N]) {
    return EnumTable{names, N};
}

// An enumeration result: an Int on the wire, its name in the trace. Bare: the name follows the
// parentheses without " : ".
struct Enumerated {
    int32_t value;
    const EnumTable* table;
    bool bare = false;
};

// An object handle behind a presence byte; null when the byte is 0.
template <class T>
struct OptionalHandle {
    T* object = nullptr;
};

// How a value crosses: kind decides its trace form, minSize bounds an announced element count.
enum class WireKind { Scalar, Text, Array, Record, Handle };

template <class T, class = void>
struct Wire;

#define VNCSAPPC_SCALAR_WIRE(Type, readCall, writeCall, size)                     \
    template <>                                                                   \
    struct Wire<Type> {                                                           \
        static constexpr WireKind kind = WireKind::Scalar;                        \
        static constexpr std::size_t minSize = size;                              \
        static Type read(CSStream& s) { return static_cast<Type>(s.readCall()); } \
        static void write(CSStream& s, const Type& v) { s.writeCall(v); }         \
        static void trace(TraceLineBuilder& b, const Type& v) { b << v; }         \
    };
VNCSAPPC_SCALAR_WIRE(int32_t, readInt, appendInt, 4)
VNCSAPPC_SCALAR_WIRE(uint32_t, readUInt, appendUInt, 4)
VNCSAPPC_SCALAR_WIRE(int64_t, readLong, appendLong, 8)
VNCSAPPC_SCALAR_WIRE(uint64_t, readULong, appendULong, 8)
VNCSAPPC_SCALAR_WIRE(double, readDouble, appendDouble, 8)
#undef VNCSAPPC_SCALAR_WIRE

template <>
struct Wire<bool> {
    static constexpr WireKind kind = WireKind::Scalar;
    static constexpr std::size_t minSize = 1;
    static bool read(CSStream& s) { return s.readByte() != 0; }
    static void write(CSStream& s, bool v) { s.appendBool(v); }
    static void trace(TraceLineBuilder& b, bool v) { b.appendBool(v); }
};

// A Bool array element: the byte crosses unchanged.
template <>
struct Wire<uint8_t> {
    static constexpr WireKind kind = WireKind::Scalar;
    static constexpr std::size_t minSize = 1;
    static uint8_t read(CSStream& s) { return s.readByte(); }
    static void write(CSStream& s, uint8_t v) { s.appendByte(v); }
    static void trace(TraceLineBuilder& b, uint8_t v) { b.appendBool(v != 0); }
};

template <>
struct Wire<std::u16string> {
    static constexpr WireKind kind = WireKind::Text;
    static constexpr std::size_t minSize = 2;
    static std::u16string read(CSStream& s) { return s.readWideString(); }
    static void write(CSStream& s, const std::u16string& v) { s.appendString(std::u16string_view(v)); }
    static void trace(TraceLineBuilder& b, const std::u16string& v) { b.appendQuoted(v); }
};

template <>
struct Wire<Enumerated> {
    static constexpr WireKind kind = WireKind::Scalar;
    static constexpr std::size_t minSize = 4;
    static void write(CSStream& s, const Enumerated& v) { s.appendInt(v.value); }
    static void trace(TraceLineBuilder& b, const Enumerated& v) { b << v.table->nameOf(v.value); }
};

template <class T>
struct Wire<std::vector<T>> {
    static constexpr WireKind kind = WireKind::Array;
    static constexpr std::size_t minSize = 4;
    static std::vector<T> read(CSStream& s) {
        std::vector<T> values;
        const int32_t count = s.readCount(Wire<T>::minSize);
        if (count <= 0) return values;
        values.reserve(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count && !s.failed(); ++i) values.push_back(Wire<T>::read(s));
        return values;
    }
    static void write(CSStream& s, const std::vector<T>& values) {
        s.appendInt(static_cast<int32_t>(values.size()));
        for (const T& v : values) Wire<T>::write(s, v);
    }
};

// An optional record: a presence byte, then the record when it is 1.
template <class T>
struct Wire<std::unique_ptr<T>> {
    static constexpr WireKind kind = WireKind::Record;
    static constexpr std::size_t minSize = 1;
    static std::unique_ptr<T> read(CSStream& s) {
        if (s.readByte() == 0) return nullptr;
        auto record = std::make_unique<T>(Wire<T>::read(s));
        return record;
    }
    static void write(CSStream& s, const std::unique_ptr<T>& v) {
        s.appendBool(v != nullptr);
        if (v) Wire<T>::write(s, *v);
    }
};

// An object handle result: a new object, handed to the caller as UIntPtr.
template <class T>
struct Wire<T*, std::enable_if_t<std::is_class_v<T>>> {
    static constexpr WireKind kind = WireKind::Handle;
    static constexpr std::size_t minSize = 8;
    static T* read(CSStream& s) { return reinterpret_cast<T*>(static_cast<uintptr_t>(s.readULong())); }
    static void write(CSStream& s, T* v) { s.appendUIntPtr(reinterpret_cast<uintptr_t>(v)); }
    static void trace(TraceLineBuilder& b, T* v) { b << static_cast<const void*>(v); }
};

template <class T>
struct Wire<OptionalHandle<T>> {
    static constexpr WireKind kind = WireKind::Handle;
    static constexpr std::size_t minSize = 1;
    static OptionalHandle<T> read(CSStream& s) {
        if (s.readByte() == 0) return {};
        return {Wire<T*>::read(s)};
    }
    static void trace(TraceLineBuilder& b, const OptionalHandle<T>& v) {
        b << static_cast<const void*>(v.object);
    }
};

enum class Variant { Operation, Getter, Setter };

// Who an export calls: the class and the member as the export names it ("getViewCount"); the
// unguarded ones (variant U) skip the stop test and the in-call flag. The view's properties write
// forms of their own: a getter's value follows its "() : " directly, and a setter's exception line
// repeats the text of its entry line. The view's operations name their class in the exception line.
struct Member {
    const char16_t* className;
    const char16_t* name;
    Variant variant = Variant::Operation;
    bool unguarded = false;
    bool viewProperty = false;
    bool classInExceptionLine = false;
};

// The address with the password of its "user:password@" part as "*****".
std::u16string maskUrlPassword(std::u16string_view address);

// The frame of one export call. Arguments are read in stream order with arg(), each named one
// also going into the call line; run() refuses a bad stream, handle or a stopped macro, calls the
// operation with the in-call flag set and turns its result or its failure into the result stream.
// Nothing thrown leaves run(); the input stream is released on every path.
class ExportCall {
public:
    explicit ExportCall(const Member& member, CSStream* input = nullptr);
    ~ExportCall();
    ExportCall(const ExportCall&) = delete;
    ExportCall& operator=(const ExportCall&) = delete;

    // An argument; a null name keeps its value out of the trace (a password).
    template <class T>
    T arg(const char16_t* name) {
        T value{};
        CSStream& in = input();
        try {
            value = Wire<T>::read(in);
        } catch (...) {
            noteReadFailure();
            return T{};
        }
        if (m_tracing && name && !in.failed()) traceArgument(name, value);
        return value;
    }
    // An enumeration argument: an Int, traced by its name.
    int32_t enumArg(const char16_t* name, const EnumTable& table);
    // An argument whose value never reaches the trace: its name stands alone ("Password = ").
    template <class T>
    T secretArg(const char16_t* name) {
        T value = arg<T>(nullptr);
        if (m_tracing && !input().failed()) {
            if (m_arguments++ > 0) m_callLine << u", ";
            m_callLine << name << u" = ";
        }
        return value;
    }
    // A String that may be an address: traced with the password of "user:password@" as "*****".
    std::u16string urlArg(const char16_t* name);
    // The call line with the separator of a next argument written, for an argument whose trace
    // form is its export's own; null while not tracing.
    TraceLineBuilder* argumentLine() {
        if (!m_tracing || (m_input && m_input->failed())) return nullptr;
        if (m_arguments++ > 0) m_callLine << u", ";
        return &m_callLine;
    }
    // Unless ok, the call is refused with the message and the frame's source after its call line;
    // the operation is not called.
    void require(bool ok, const char16_t* message) {
        if (!ok && !m_required) m_required = message;
    }

    // op(object) does the one operation and gives the results (void, a value or a tuple-less
    // single value whose Wire writes and traces it).
    template <class Object, class Op>
    CSStream* run(Object* object, Op&& op) {
        using Result = decltype(op(*object));
        struct Context {
            Object* object;
            Op* op;
        } context{object, &op};
        return execute(object != nullptr, &context,
                       [](void* raw, CSStream& result, TraceLineBuilder* line, bool bare) {
                           auto& c = *static_cast<Context*>(raw);
                           if constexpr (std::is_void_v<Result>) {
                               (*c.op)(*c.object);
                               result.appendBool(true);
                           } else {
                               const Result value = (*c.op)(*c.object);
                               result.appendBool(true);
                               Wire<std::decay_t<Result>>::write(result, value);
                               if (line) traceResult(*line, value, bare);
                           }
                       });
    }

private:
    using Body = void (*)(void*, CSStream&, TraceLineBuilder*, bool);
    CSStream* execute(bool haveObject, void* context, Body body);
    CSStream& input();
    void noteReadFailure();
    void writeExceptionLine(std::u16string_view message);
    CSStream* refuse(CSStream* result, std::u16string_view message, std::u16string_view source);

    template <class T>
    void traceArgument(const char16_t* name, const T& value) {
        using W = Wire<T>;
        TraceLineBuilder& b = m_callLine;
        if (m_arguments++ > 0) b << u", ";
        if constexpr (W::kind == WireKind::Array) {
            b << name << u"[" << static_cast<uint32_t>(value.size()) << u"] = " << u" arr ";
        } else if constexpr (W::kind == WireKind::Record) {
            b << name << u" = " << static_cast<const void*>(recordAddress(value));
        } else {
            b << name << u" = ";
            W::trace(b, value);
        }
    }

    template <class T>
    static const void* recordAddress(const std::unique_ptr<T>& record) {
        return record.get();
    }
    template <class T>
    static const void* recordAddress(const T& record) {
        return &record;
    }

    // The result part of a return line: " : " and the value form, or the form alone when bare.
    template <class T>
    static void traceResult(TraceLineBuilder& b, const T& value, bool bare) {
        using W = Wire<std::decay_t<T>>;
        if constexpr (W::kind == WireKind::Record || W::kind == WireKind::Handle) {
            // Records and handles are not shown.
        } else {
            if constexpr (std::is_same_v<std::decay_t<T>, Enumerated>) bare = bare || value.bare;
            if (!bare) b << u" : ";
            if constexpr (W::kind == WireKind::Array) {
                b << u"[" << static_cast<uint32_t>(value.size()) << u"]";
            } else {
                W::trace(b, value);
            }
        }
    }

    Member m_member;
    std::unique_ptr<CSStream> m_input;
    bool m_readFailed = false;
    std::u16string m_readFailure;
    const char16_t* m_required = nullptr;
    bool m_tracing;
    TraceLineBuilder m_callLine;
    int m_arguments = 0;
};

}  // namespace vncsappc
