#pragma once

#include <string>

#include "orvik/FileSystemEntry.h"

// A root for a network server added by name ("srv" for //srv). Linux has no share browsing, so
// a server lists no children.
class ORVIK_API ShareEntry : public FileSystemEntry {
public:
    explicit ShareEntry(const char16_t* name);

    const char16_t* name() const override { return m_name.c_str(); }
    const char16_t* ext() const override { return u""; }
    std::uint64_t time() const override { return 0; }
    const char16_t* path_element() const override { return m_path.c_str(); }
    std::u16string path() const override { return m_path; }
    const char16_t* displayName() const override { return m_name.c_str(); }

protected:
    void initChildren() override;

private:
    std::u16string m_name;
    std::u16string m_path;
};
