// The stream functions that the .NET side builds and reads streams with. A null stream reads as
// zeros and takes no writes.
#include <new>

#include "vncsappc/CSStream.h"
#include "vncsappc/ExportFrame.h"

using vncsappc::CSStream;

// Running out of memory gives null: a bad_alloc leaving a noexcept function would end the process.
VNCSAPPC_EXPORT CSStream* createStream() noexcept { return new (std::nothrow) CSStream; }
// Null is accepted, as delete ignores it. The stream has to come from this library's own new, so
// the other side must not free it by other means.
VNCSAPPC_EXPORT void releaseStream(CSStream* stream) noexcept { delete stream; }

// The byte is passed on as it was read, not reduced to 0 or 1.
VNCSAPPC_EXPORT uint8_t readBool(CSStream* s) noexcept { return s ? s->readByte() : 0; }
VNCSAPPC_EXPORT int32_t readInt(CSStream* s) noexcept { return s ? s->readInt() : 0; }
VNCSAPPC_EXPORT uint32_t readUInt(CSStream* s) noexcept { return s ? s->readUInt() : 0; }
VNCSAPPC_EXPORT int64_t readLong(CSStream* s) noexcept { return s ? s->readLong() : 0; }
VNCSAPPC_EXPORT uint64_t readUInt64(CSStream* s) noexcept { return s ? s->readULong() : 0; }
VNCSAPPC_EXPORT uint64_t readUIntPtr(CSStream* s) noexcept { return s ? s->readULong() : 0; }
VNCSAPPC_EXPORT double readDouble(CSStream* s) noexcept { return s ? s->readDouble() : 0.0; }
// A null stream gives a static empty string, so the caller still gets a readable pointer.
VNCSAPPC_EXPORT const char16_t* readString(CSStream* s) noexcept { return s ? s->readStringInPlace() : u""; }

// Whatever is not zero counts as true: 2 is appended as true.
VNCSAPPC_EXPORT void writeBool(CSStream* s, uint8_t v) noexcept {
    if (s) s->appendBool(v != 0);
}
VNCSAPPC_EXPORT void writeInt(CSStream* s, int32_t v) noexcept {
    if (s) s->appendInt(v);
}
VNCSAPPC_EXPORT void writeUInt(CSStream* s, uint32_t v) noexcept {
    if (s) s->appendUInt(v);
}
VNCSAPPC_EXPORT void writeLong(CSStream* s, int64_t v) noexcept {
    if (s) s->appendLong(v);
}
VNCSAPPC_EXPORT void writeULong(CSStream* s, uint64_t v) noexcept {
    if (s) s->appendULong(v);
}
// Crosses as 64 bits whatever the pointer size of the process.
VNCSAPPC_EXPORT void writeUIntPtr(CSStream* s, uint64_t v) noexcept {
    if (s) s->appendUIntPtr(v);
}
VNCSAPPC_EXPORT void writeDouble(CSStream* s, double v) noexcept {
    if (s) s->appendDouble(v);
}
VNCSAPPC_EXPORT void writeString(CSStream* s, const char16_t* text) noexcept {
    if (s) s->appendString(text);
}
