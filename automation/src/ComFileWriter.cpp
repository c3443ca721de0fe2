#include "automation/ComFileWriter.h"

#include "ComMemberDispatch.h"
#include "automation/ComTables.h"

namespace vuna {

namespace {

using plat::aut::kGet;
using plat::aut::kMethod;
using plat::aut::kPut;
using plat::aut::Variant;
using Args = std::vector<Variant>;
using W = vna::FileWriter;

constexpr detail::MemberEntry<W> kEntries[] = {
    {1, kMethod,
     [](W& w, Args& a, Variant& r) {
         return ReturnText(r, w.CreateFile(a[0].Text().c_str(), FlagOf(a[1])));
     }},
    {2, kMethod,
     [](W& w, Args& a, Variant&) {
         w.WriteLines(LongOf(a[0]));
         return TraceValue();
     }},
    {3, kMethod,
     [](W& w, Args&, Variant&) {
         w.Reset();
         return TraceValue();
     }},
    {4, kMethod,
     [](W& w, Args& a, Variant&) {
         w.Close(FlagOf(a[0]));
         return TraceValue();
     }},
    {5, kMethod,
     [](W& w, Args& a, Variant&) {
         w.StartWriting(LongOf(a[0]), LongOf(a[1]));
         return TraceValue();
     }},
    {6, kMethod,
     [](W& w, Args&, Variant&) {
         w.Stop();
         return TraceValue();
     }},
    {7, kGet, [](W& w, Args&, Variant& r) { return ReturnFlag(r, w.getPaused()); }},
    {7, kPut,
     [](W& w, Args& a, Variant&) {
         w.setPaused(FlagOf(a[0]));
         return TraceValue::Flag(FlagOf(a[0]));
     }},
    // The flush result is dropped: the members succeed also when it failed.
    {8, kMethod,
     [](W& w, Args& a, Variant&) {
         w.WriteLine(a[0].Text().c_str(), FlagOf(a[1]));
         return TraceValue();
     }},
    {9, kMethod,
     [](W& w, Args& a, Variant&) {
         w.Write(a[0].Text().c_str(), FlagOf(a[1]));
         return TraceValue();
     }},
    {10, kGet, [](W& w, Args&, Variant& r) { return ReturnText(r, w.getPath()); }},
};
static_assert(std::size(kEntries) == 11);

}  // namespace

CComFileWriter::CComFileWriter(vna::FileWriter* held) : ComObject(FileWriterTable(), &kClassTag, held) {}

plat::aut::HRESULT CComFileWriter::invokeMember(const plat::aut::MemberInfo& member,
                                                std::vector<Variant>& args, Variant& result) {
    return detail::DispatchMember(kEntries, kClassName, FileWriterTable(), {}, member,
                                  [&](const auto& entry) { return entry.work(*HeldObject(), args, result); });
}

}  // namespace vuna
