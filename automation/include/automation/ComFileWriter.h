#pragma once

#include "automation/ComFrame.h"
#include "automation/FileWriter.h"

namespace vuna {

// The FileWriter class; releasing the last reference deletes the writer, which ends its thread
// and keeps its file.
class CComFileWriter : public ComObject<vna::FileWriter> {
public:
    static constexpr char kClassTag = 0;
    static constexpr std::u16string_view kClassName = u"FileWriter";

    explicit CComFileWriter(vna::FileWriter* held);

protected:
    plat::aut::HRESULT invokeMember(const plat::aut::MemberInfo& member,
                                    std::vector<plat::aut::Variant>& args,
                                    plat::aut::Variant& result) override;
};

}  // namespace vuna
