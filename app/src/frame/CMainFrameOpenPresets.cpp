// What a new view takes over before it shows its file: the gallery's filter, highlights and
// aliases for its name or path, the part number of a split set, and the local file it shows
// (the remote copy or a new temporary file).

#include <fnmatch.h>

#include <string_view>

#include "app/frame/CMainFrame.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/LoginInfo.h"
#include "orvik/ProxyInfo.h"
#include "orvik/RemoteFileHandler.h"
#include "orvik/TextConvert.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// A gallery entry's file pattern: wildcard patterns separated by ";", each matched against the
// whole path, or against the file name when it names no folder.
bool PatternMatches(std::u16string_view patterns, const std::u16string& path) {
    const std::string file = Orvik::toUtf8(path);
    const std::string name = Orvik::toUtf8(FileSystem::getFileName(path));
    size_t start = 0;
    while (start <= patterns.size()) {
        const size_t end = std::min(patterns.find(u';', start), patterns.size());
        const std::string pattern = Orvik::toUtf8(patterns.substr(start, end - start));
        if (!pattern.empty()) {
            const std::string& subject = pattern.find('/') == std::string::npos ? name : file;
            if (::fnmatch(pattern.c_str(), subject.c_str(), 0) == 0) return true;
        }
        start = end + 1;
    }
    return false;
}

// The entry named name (by name or by its id), else the first whose file pattern matches path.
template <class Wrapper, class Getter>
Wrapper FindInGallery(uint64_t count, Getter at, const std::u16string& name, const std::u16string& path) {
    if (!name.empty()) {
        for (uint64_t i = 0; i < count; ++i) {
            Wrapper entry = at(i);
            if (entry.get() && (name == entry.getName() || name == entry.getUID())) return entry;
        }
    }
    if (!path.empty()) {
        for (uint64_t i = 0; i < count; ++i) {
            Wrapper entry = at(i);
            if (entry.get() && PatternMatches(entry.getFilePattern(), path)) return entry;
        }
    }
    return {};
}

// "name_12" -> "name"; empty when the title does not end in "_" and digits.
std::u16string SplitBaseTitle(const std::u16string& title) {
    size_t digits = title.size();
    while (digits > 0 && title[digits - 1] >= u'0' && title[digits - 1] <= u'9') --digits;
    if (digits == title.size() || digits == 0 || title[digits - 1] != u'_') return {};
    return title.substr(0, digits - 1);
}

}  // namespace

CIStoredContentFilter CMainFrame::FindGalleryFilter(const std::u16string& name, const std::u16string& path) {
    const CIGallery gallery = m_config.get() ? m_config.getGallery() : CIGallery();
    if (!gallery.get()) return {};
    return FindInGallery<CIStoredContentFilter>(
        gallery.getFilterCount(), [&](uint64_t i) { return gallery.getFilterAt(i); }, name, path);
}

CIStoredHighlightFilter CMainFrame::FindGalleryHighlight(const std::u16string& name,
                                                         const std::u16string& path) {
    const CIGallery gallery = m_config.get() ? m_config.getGallery() : CIGallery();
    if (!gallery.get()) return {};
    return FindInGallery<CIStoredHighlightFilter>(
        gallery.getHighlightFilterCount(), [&](uint64_t i) { return gallery.getHighlightFilterAt(i); }, name,
        path);
}

CIStoredAliases CMainFrame::FindGalleryAliases(const std::u16string& name, const std::u16string& path) {
    const CIGallery gallery = m_config.get() ? m_config.getGallery() : CIGallery();
    if (!gallery.get()) return {};
    return FindInGallery<CIStoredAliases>(
        gallery.getStoredAliasCount(), [&](uint64_t i) { return gallery.getStoredAliasAt(i); }, name, path);
}

void CMainFrame::ApplyViewPresets(CFileView* fileView) {
    CLargeFileView* view = fileView ? fileView->GetLogView() : nullptr;
    if (!view || !view->GetRecentFile().get() || !m_config.get()) return;
    CIRecentFileSetting entry = view->GetRecentFile();
    const std::u16string path = view->GetFilePath();
    const CIRecentSettings recent = m_config.getRecentSettings();
    if (recent.get() && recent.getApplyRecentFilters()) {
        if (CIStoredContentFilter filter = FindGalleryFilter(std::u16string(entry.getFilter()), path);
            filter.get())
            view->SetStoredContentFilter(filter);
    }
    if (recent.get() && recent.getApplyRecentHighlights()) {
        if (CIStoredHighlightFilter highlight =
                FindGalleryHighlight(std::u16string(entry.getHighlght()), path);
            highlight.get())
            view->SetHighlightFilter(highlight);
    }
    if (CIStoredAliases aliases = FindGalleryAliases(std::u16string(entry.getAlias()), path); aliases.get())
        view->SetAliasSet(aliases);

    // A part of a split set knows its set again by its folder (the split's target) and the name of
    // the file it was split from.
    ::RecentSettings* settings = recent.get();
    if (!settings || entry.getSplitCount() != 0) return;
    const std::u16string base = SplitBaseTitle(FileSystem::getFileTitle(path));
    if (base.empty()) return;
    const std::u16string name = FileSystem::getFileName(path);
    const size_t slash = path.find_last_of(u'/');
    const std::u16string folder = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
    const size_t dot = name.find_last_of(u'.');
    const std::u16string extension = dot == std::u16string::npos ? std::u16string() : name.substr(dot);
    const std::u16string original = base + extension;
    for (uint64_t i = 0; i < settings->GetSplitInfoCount(); ++i) {
        const CISplitInfo info(settings->GetSplitInfoAt(i), false);
        if (!info.get() || !EqualNoCase(info.getPath(), folder) || !EqualNoCase(info.getName(), original))
            continue;
        entry.setSplitCount(info.getCount());
        settings->MoveSplitInfo(i, 0);
        return;
    }
}

std::shared_ptr<RemoteFileHandler> CMainFrame::RegisterRemoteHandler(const CIRecentFileSetting& setting,
                                                                     const AccountCredentials& login) {
    // The proxy's texts live until the handler has copied them.
    std::u16string user, password, host;
    ProxyInfo proxy;
    if (m_config.get()) {
        if (const CIProxySettings settings = m_config.getProxySettings(); settings.get()) {
            user = settings.getPlainUser();
            password = settings.getPassword();
            host = settings.getAddress();
            proxy.kind = settings.getType();
            proxy.user = user.c_str();
            proxy.password = password.c_str();
            proxy.host = host.c_str();
            proxy.port = uint16_t(settings.getPort());
        }
    }
    const int timeout = m_config.get() ? int(m_config.getRemoteTimeout()) : 10000;
    std::u16string current(setting.getCurrentPath());
    if (current.empty()) current = setting.getFilePath();
    return RemoteFileHandler::registerHandler(current, setting.getUpdateInterval(), proxy,
                                              LoginInfo(login.user, login.password, login.certificate),
                                              timeout, setting.getAutoUpdate());
}

AccountCredentials CMainFrame::LoginOfSetting(const CIRecentFileSetting& setting) {
    AccountCredentials login{true, std::u16string(setting.getUserName()),
                             std::u16string(setting.getPassword()), std::u16string(setting.getCertificate())};
    if (setting.getPlainUserName().empty()) {
        const AccountCredentials account = FindAccountForUrl(std::u16string(setting.getFilePath()));
        login = account.found ? account : AccountCredentials{};
    }
    return login;
}

std::u16string CMainFrame::LocalPathForView(const CIRecentFileSetting& setting,
                                            std::shared_ptr<RemoteFileHandler>& remote) {
    const std::u16string path = setting.getFilePath();
    switch (setting.getType()) {
        case CFileView::kTypeUrl: {
            remote = RegisterRemoteHandler(setting, LoginOfSetting(setting));
            return remote ? remote->getRealFile() : std::u16string();
        }
        case CFileView::kTypePerflog:
            return FileSystem::getTempFileName(u".log", true);
        default:
            // A snippet view makes its own temporary file and keeps its source's path as its name.
            return path;
    }
}

}  // namespace vuna
