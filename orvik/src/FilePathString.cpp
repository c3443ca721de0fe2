#include "orvik/FilePathString.h"

#include <functional>

#include "orvik/ProcessServices.h"

namespace {

constexpr char16_t kSep = u'/';
constexpr std::u16string_view kParent = u"..";
// A variable whose value names itself (directly or through others) would expand forever.
constexpr int kMaxExpansions = 32;

std::u16string envValue(std::u16string_view name) { return getEnvVar(std::u16string(name).c_str()); }

bool startsWithParentStep(std::u16string_view s) {
    return s.substr(0, 2) == kParent && (s.size() == 2 || s[2] == kSep);
}

}  // namespace

FilePathString::FilePathString(const char16_t* text) {
    if (text != nullptr) assign(text);
}

FilePathString::FilePathString(const std::u16string& text) { assign(text); }

FilePathString::FilePathString(std::u16string_view text, bool expand) {
    if (text.empty()) return;
    assign(text);
    if (expand) {
        replaceEnvironmentStrings();
        resolveBackDots(m_path);
    }
}

FilePathString::FilePathString(const char16_t* base, const char16_t* s1, const char16_t* s2,
                               const char16_t* s3, const char16_t* s4) {
    if (base == nullptr) return;
    assign(base);
    if (s1 == nullptr) return;
    changeDir(s1);
    for (const char16_t* s : {s2, s3, s4}) {
        if (s != nullptr) changeDir(s);
    }
}

FilePathString& FilePathString::operator=(const FilePathString& other) {
    if (this != &other) m_path = other.m_path;
    return *this;
}

FilePathString& FilePathString::operator=(FilePathString&& other) noexcept {
    m_path = std::move(other.m_path);
    return *this;
}

FilePathString& FilePathString::operator=(const char16_t* text) {
    if (text == nullptr)
        m_path.clear();
    else
        assign(text);
    return *this;
}

FilePathString& FilePathString::operator=(const std::u16string& text) {
    assign(text);
    return *this;
}

FilePathString& FilePathString::operator=(std::u16string_view text) {
    assign(text);
    return *this;
}

void FilePathString::assign(std::u16string_view text) {
    std::u16string t(text);  // text may alias m_path
    cleanupEnd(t);
    normalize(t);
    m_path = std::move(t);
}

void FilePathString::cleanupEnd(std::u16string& text) {
    if (isUrlPath(text)) {
        if (!text.empty() && text.back() == kSep) text.pop_back();
        return;
    }
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c == kSep && !out.empty() && out.back() == kSep) continue;
        out.push_back(c);
    }
    if (out.size() > 1 && out.back() == kSep) out.pop_back();
    text = std::move(out);
}

void FilePathString::normalize(std::u16string& text) { (void)text; }

bool FilePathString::replaceEnvironmentValues(std::u16string& text) {
    bool expanded = false;
    for (;;) {
        const std::size_t first = text.find(u'%');
        if (first == std::u16string::npos) break;
        const std::size_t second = text.find(u'%', first + 1);
        if (second == std::u16string::npos) break;
        const std::u16string value =
            envValue(std::u16string_view(text).substr(first + 1, second - first - 1));
        if (value.empty()) break;
        text.replace(first, second - first + 1, value);
        expanded = true;
        // A value with its own "%" ends this pass; changeDir expands the result again.
        if (value.find(u'%') != std::u16string::npos) break;
    }
    return expanded;
}

void FilePathString::replaceEnvironmentStrings() {
    std::u16string copy = m_path;
    if (!replaceEnvironmentValues(copy)) return;
    cleanupEnd(copy);
    m_path = std::move(copy);
}

void FilePathString::resolveBackDots(std::u16string& text) {
    std::size_t from = 0;
    for (;;) {
        // The first ".." that is a whole element followed by a separator; "b.." is a name.
        std::size_t dots = text.find(kParent, from);
        while (dots != std::u16string::npos &&
               !((dots == 0 || text[dots - 1] == kSep) && dots + 2 < text.size() && text[dots + 2] == kSep))
            dots = text.find(kParent, dots + 1);
        if (dots == std::u16string::npos) return;
        // The element before it needs a separator in front: a relative "a/../b" stays as text.
        const std::size_t start = dots < 2 ? std::u16string::npos : text.rfind(kSep, dots - 2);
        const std::u16string_view element =
            start == std::u16string::npos
                ? std::u16string_view()
                : std::u16string_view(text).substr(start + 1, dots - 1 - (start + 1));
        if (start == std::u16string::npos || element == kParent || element == u"." || element.empty()) {
            from = dots + 2;
            continue;
        }
        text.erase(start + 1, dots + 3 - (start + 1));
        from = 0;
    }
}

bool FilePathString::changeDir(std::u16string_view arg) {
    // The steps change m_path while they read the argument: a view into it needs a copy first.
    const std::less_equal<const char16_t*> le;
    const char16_t* begin = m_path.data();
    if (!arg.empty() && le(begin, arg.data()) && le(arg.data(), begin + m_path.size())) {
        const std::u16string copy(arg);
        return changeDirDepth(copy, 0);
    }
    return changeDirDepth(arg, 0);
}

bool FilePathString::changeDirDepth(std::u16string_view arg, int depth) {
    if (arg.size() > 1 && arg.front() == u'"' && arg.back() == u'"')
        return changeDirDepth(arg.substr(1, arg.size() - 2), depth);

    if (depth < kMaxExpansions && arg.find(u'%') != std::u16string_view::npos) {
        std::u16string expanded(arg);
        if (replaceEnvironmentValues(expanded)) return changeDirDepth(expanded, depth + 1);
    }

    if (isAbsolute(arg)) {
        m_path = arg;
        cleanupEnd(m_path);
        resolveBackDots(m_path);
        return true;
    }

    std::u16string_view rest = arg;
    while (startsWithParentStep(rest)) {
        if (m_path.empty()) {
            m_path = rest;
            return true;
        }
        if (!goBack()) return false;
        rest.remove_prefix(rest.size() > 2 ? 3 : 2);
    }

    if (rest == u".") return true;
    if (rest.substr(0, 2) == u"./") rest.remove_prefix(2);

    if (!rest.empty() && rest.front() != kSep) {
        if (m_path.empty()) m_path = u".";
        if (m_path.back() != kSep) m_path.push_back(kSep);
    }
    m_path += rest;
    resolveBackDots(m_path);
    normalize(m_path);
    return true;
}

FilePathString& FilePathString::operator<<(std::u16string_view arg) {
    changeDir(arg);
    return *this;
}

FilePathString& FilePathString::operator+=(std::u16string_view arg) {
    changeDir(arg);
    return *this;
}

FilePathString FilePathString::operator+(std::u16string_view arg) const {
    FilePathString copy(*this);
    copy.changeDir(arg);
    return copy;
}

FilePathString FilePathString::getRelative(std::u16string_view arg) const { return *this + arg; }

bool FilePathString::goBack() {
    if (m_path == u"/") return false;
    const std::size_t last = m_path.rfind(kSep);
    const bool relative = !isAbsolute(m_path);
    if (last == std::u16string::npos) {
        // Going back from a path of ".." steps or from "." goes one folder further up.
        if (m_path == kParent || m_path == u".")
            m_path = m_path == kParent ? u"../.." : u"..";
        else
            m_path.clear();
        return true;
    }
    if (relative && std::u16string_view(m_path).substr(last + 1) == kParent) {
        m_path += u"/..";
        return true;
    }
    m_path.erase(last == 0 ? 1 : last);
    return true;
}

void FilePathString::makeRelative(std::u16string_view baseText) {
    std::u16string base(baseText);
    cleanupEnd(base);
    if (base.empty() || m_path.empty()) return;
    const std::u16string& path = m_path;

    std::size_t i = 0;
    std::size_t lastSep = std::u16string::npos;
    while (i < path.size() && i < base.size()) {
        if (path[i] == kSep && base[i] == kSep)
            lastSep = i;
        else if (path[i] != base[i])
            break;
        ++i;
    }

    // The base counts as used up only at an element boundary of the path: "/a" is no prefix of
    // "/abc".
    std::size_t common;
    std::size_t restStart;
    if (i == base.size() && (i == path.size() || path[i] == kSep || base.back() == kSep)) {
        common = i;
        restStart = i < path.size() && path[i] == kSep ? i + 1 : i;
    } else {
        if (lastSep == std::u16string::npos) return;  // nothing shared
        common = lastSep;
        restStart = lastSep + 1;
    }

    std::u16string result;
    for (std::size_t k = common; k < base.size(); ++k) {
        if (base[k] == kSep) result += u"../";
    }
    if (result.empty()) result = u"./";
    result += std::u16string_view(path).substr(std::min(restStart, path.size()));
    assign(result);
}

bool FilePathString::isAbsolute(std::u16string_view text) { return !text.empty() && text.front() == kSep; }

bool FilePathString::isNetworkPath(std::u16string_view text) {
    return text.size() >= 2 && text[0] == kSep && text[1] == kSep;
}

bool FilePathString::isRoot() const {
    return !m_path.empty() && m_path.find(kSep, 1) == std::u16string::npos;
}

bool FilePathString::isRootPath() const { return m_path.empty() || m_path == u"/" || m_path == u"."; }

bool FilePathString::isUrlPath(std::u16string_view text) {
    return text.find(u"://") != std::u16string_view::npos;
}

int FilePathString::getDriveIndex(std::u16string_view text) { return isAbsolute(text) ? 0 : -1; }

std::u16string FilePathString::rootName(std::u16string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == kSep) ++start;
    const std::size_t end = text.find(kSep, start);
    return std::u16string(
        text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
}

std::vector<std::u16string> FilePathString::getNames(std::u16string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == kSep) ++start;
    std::vector<std::u16string> names;
    for (;;) {
        const std::size_t end = text.find(kSep, start);
        if (end == std::u16string_view::npos) break;
        names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    names.emplace_back(text.substr(start));
    return names;
}

std::u16string FilePathString::combine(std::u16string_view a, std::u16string_view b, std::u16string_view c,
                                       std::u16string_view d, std::u16string_view e) {
    FilePathString path;
    path.changeDir(a);
    path.changeDir(b);
    for (std::u16string_view s : {c, d, e}) {
        if (!s.empty()) path.changeDir(s);
    }
    return path.m_path;
}
