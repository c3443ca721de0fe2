#include "orvik/ShareEntry.h"

ShareEntry::ShareEntry(const char16_t* name)
    : FileSystemEntry(0, nullptr, eShare), m_name(name != nullptr ? name : u""), m_path(u"//" + m_name) {}

void ShareEntry::initChildren() {
    // No share browsing on Linux: the server stays without children.
    m_childrenRead = true;
}
