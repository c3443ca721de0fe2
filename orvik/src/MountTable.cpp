/*
 * Turns the kernel's mount list and the GVfs folder into a table of places where files live: the
 * root, the home folder, disks and network shares. read() collects the raw text, disk labels and
 * GVfs names, parse() builds the table from them, and read() then drops local entries that are not
 * folders. current() reads the system on first use and shares one constant table under a lock,
 * which setCurrent() can replace. The query methods work on the finished list and do not touch the
 * disk.
 */
#include "orvik/MountTable.h"

#include <dirent.h>
#include <sys/stat.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "orvik/NameCompare.h"
#include "orvik/CritSect.h"
#include "orvik/TextConvert.h"

namespace Orvik {

namespace {

// Kernel and user-space file systems that hold no files of the user's.
constexpr std::string_view kPseudoTypes[] = {
    "proc",    "sysfs",       "devpts",    "devtmpfs",        "tmpfs",       "squashfs",   "autofs",
    "overlay", "fuse.portal", "mqueue",    "debugfs",         "tracefs",     "securityfs", "pstore",
    "bpf",     "hugetlbfs",   "configfs",  "fusectl",         "binfmt_misc", "efivarfs",   "ramfs",
    "nsfs",    "rpc_pipefs",  "selinuxfs", "fuse.gvfsd-fuse", "nfsd",        "sockfs",
};

constexpr std::string_view kNetworkTypes[] = {
    "nfs",  "nfs4",      "cifs",           "smb3",  "fuse.sshfs",  "9p",
    "ceph", "glusterfs", "fuse.glusterfs", "davfs", "fuse.rclone",
};

bool isPseudo(std::string_view type) {
    // The prefix covers both cgroup and cgroup2.
    if (type.starts_with("cgroup")) return true;
    return std::find(std::begin(kPseudoTypes), std::end(kPseudoTypes), type) != std::end(kPseudoTypes);
}

bool isNetwork(std::string_view type) {
    return std::find(std::begin(kNetworkTypes), std::end(kNetworkTypes), type) != std::end(kNetworkTypes);
}

// mountinfo writes space, tab, newline and backslash of names as "\ooo".
std::string unescapeOctal(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Three more characters must follow the backslash. For "\040" the sum is 0 * 64 + 4 * 8 +
        // 0 = 32, a space; the step of 3 and the loop's own step then pass all four characters.
        // Anything that is not a full escape is copied unchanged.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string_view digits = text.substr(i + 1, 3);
            if (digits.size() == 3 &&
                std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out.push_back(
                    static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Runs of spaces give no empty fields. The views point into line, so its text must outlive them.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// A single "/" is kept, while "/mnt/usb/" becomes "/mnt/usb". isPathBelow relies on this form, as
// it expects the separator right behind the root.
std::u16string trimRoot(std::u16string root) {
    while (root.size() > 1 && root.back() == u'/') root.pop_back();
    return root;
}

// Host and exported part of a network mount's source text.
void splitNetworkSource(std::string_view type, std::string_view source, std::string& host,
                        std::string& share) {
    // The scheme is tested first, because the colon in it would otherwise be taken for the end of
    // a host name.
    if (const std::size_t scheme = source.find("://"); scheme != std::string_view::npos) {
        const std::string_view rest = source.substr(scheme + 3);
        const std::size_t slash = std::min(rest.find('/'), rest.size());
        host = std::string(rest.substr(0, slash));
        share = slash < rest.size() ? std::string(rest.substr(slash + 1)) : std::string();
    } else if (source.starts_with("//")) {
        const std::string_view rest = source.substr(2);
        const std::size_t slash = std::min(rest.find('/'), rest.size());
        host = std::string(rest.substr(0, slash));
        share = slash < rest.size() ? std::string(rest.substr(slash + 1)) : std::string();
    } else if (type == "9p") {
        // A 9p source is a tag of the host machine, not a server name.
        host = std::string(source);
    } else {
        // "host:/path", "user@host:path", "[v6]:/path", "mon1:6789,mon2:6789:/path".
        std::size_t colon = source.find(":/");
        // The search for ":/" above passes over port numbers. For "mon1:6789,mon2:6789:/path" it
        // finds the last colon, the cut at the comma leaves "mon1:6789", and the cut at the colon
        // leaves "mon1". This fallback serves relative paths such as "host:dir"; with an IPv6
        // address it starts at the closing bracket, so the colons inside do not count.
        if (colon == std::string_view::npos)
            colon = source.starts_with('[') ? source.find(':', source.find(']')) : source.find(':');
        host = std::string(source.substr(0, std::min(colon, source.size())));
        if (colon != std::string_view::npos) share = std::string(source.substr(colon + 1));
        // ceph lists its monitors with ports: the first one names the cluster well enough.
        host = host.substr(0, std::min(host.find(','), host.size()));
        // A bracketed address keeps its colons, since a cut at the first one would destroy it.
        if (!host.starts_with('[')) host = host.substr(0, std::min(host.find(':'), host.size()));
    }
    // Removes a leading user name, so "user@host" and "host" name the same server.
    if (const std::size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    while (!share.empty() && share.front() == '/') share.erase(0, 1);
    while (!share.empty() && share.back() == '/') share.pop_back();
}

std::u16string networkDisplayName(const std::string& host, const std::string& share) {
    // Host "nas" and share "music" give "music on nas".
    return fromUtf8(share.empty() ? host : share + " on " + host);
}

// "smb-share:server=h,share=s,user=u" gives its keys.
std::map<std::string, std::string> gvfsKeys(std::string_view name, std::string& scheme) {
    std::map<std::string, std::string> keys;
    const std::size_t colon = name.find(':');
    scheme = std::string(name.substr(0, std::min(colon, name.size())));
    // A name without a colon is all scheme and has no keys, so parse finds no host in it and skips
    // it.
    if (colon == std::string_view::npos) return keys;
    std::string_view rest = name.substr(colon + 1);
    while (!rest.empty()) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        const std::string_view pair = rest.substr(0, comma);
        const std::size_t eq = pair.find('=');
        // A part without an equals sign is dropped, and a repeated key keeps its last value.
        if (eq != std::string_view::npos)
            keys[std::string(pair.substr(0, eq))] = std::string(pair.substr(eq + 1));
        rest = comma < rest.size() ? rest.substr(comma + 1) : std::string_view();
    }
    return keys;
}

// The GVfs folder shows "%20" and the like in prefixes.
std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::string hex(text.substr(i + 1, 2));
            char* end = nullptr;
            const long v = std::strtol(hex.c_str(), &end, 16);
            // Both characters must have been read as a number. "%20" gives 32, a space, while
            // "%zz" is copied as it stands.
            if (end == hex.c_str() + 2) {
                out.push_back(static_cast<char>(v));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Any thread may make a folder tree; tests put their own table in place.
struct CurrentTable {
    CritSect lock;
    std::shared_ptr<const MountTable> table VUNA_GUARDED_BY(lock);
};

CurrentTable& currentTable() {
    // A local static is built on the first call, so the table can be used even while other globals
    // are still being initialised.
    static CurrentTable current;
    return current;
}

// udev names the links of /dev/disk/by-label with "\xHH" escapes for spaces and the like.
std::string unescapeLabel(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // An escape is four characters long: "\x20" yields one space, and the step of 3 plus the
        // loop's own step passes it.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const std::string hex = name.substr(i + 2, 2);
            char* end = nullptr;
            const long v = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out.push_back(static_cast<char>(v));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    // A path that cannot be resolved is returned unchanged, so callers get a usable key in either
    // case.
    return ::realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : path;
}

}  // namespace

// A root counts as below itself. The character behind the prefix must be a slash, so "/mnt/usb2"
// is not below "/mnt/usb". "/" needs its own case because the character behind it already belongs
// to a name.
bool MountTable::isPathBelow(std::u16string_view path, std::u16string_view root) {
    if (root.empty() || path.empty() || path.front() != u'/') return false;
    if (root == u"/") return true;
    if (!path.starts_with(root)) return false;
    return path.size() == root.size() || path[root.size()] == u'/';
}

// The first source with a given root wins. parse() adds the root and the home folder before the
// mounts, so a mount at the home folder's own path does not replace that entry.
void MountTable::add(MountSource source) {
    for (const MountSource& s : m_sources) {
        if (s.root == source.root) return;
    }
    m_sources.push_back(std::move(source));
}

MountTable MountTable::parse(std::string_view mountinfo, std::u16string_view home, const LabelLookup& labels,
                             std::u16string_view gvfsFolder, const std::vector<std::string>& gvfsNames) {
    struct Mount {
        std::string device;  // major:minor
        std::string fsRoot;  // the folder of the file system that is mounted
        std::string point;
        std::string type;
        std::string source;
    };
    std::vector<Mount> mounts;
    std::size_t start = 0;
    while (start < mountinfo.size()) {
        const std::size_t end = std::min(mountinfo.find('\n', start), mountinfo.size());
        const std::vector<std::string_view> fields = splitFields(mountinfo.substr(start, end - start));
        start = end + 1;
        // A varying number of optional fields stands before the dash. Device, folder and mount
        // point are therefore counted from the start of the line, type and source from the dash.
        const auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
        if (fields.size() < 5 || dash == fields.end() || dash - fields.begin() < 6 || fields.end() - dash < 3)
            continue;
        mounts.push_back({std::string(fields[2]), unescapeOctal(fields[3]), unescapeOctal(fields[4]),
                          std::string(*(dash + 1)), unescapeOctal(*(dash + 2))});
    }

    MountTable table;
    MountSource root;
    root.root = u"/";
    // There is no break here, because file systems can be mounted over each other at "/": the last
    // one listed sets the type.
    for (const Mount& m : mounts) {
        if (m.point == "/") {
            const std::u16string label = labels ? labels(m.source) : std::u16string();
            if (!label.empty()) root.displayName = label;
            root.fsType = fromUtf8(m.type);
        }
    }
    // The root must be added first and without conditions, as read() leaves the first entry out of
    // its folder check.
    table.add(std::move(root));
    if (!home.empty() && home.front() == u'/') {
        MountSource source;
        source.root = trimRoot(std::u16string(home));
        table.add(std::move(source));
    }

    // A device mounted more than once (bind mounts) keeps the mount of its whole file system,
    // else its first one; the root's device is taken by the root.
    std::map<std::string, const Mount*> byDevice;
    for (const Mount& m : mounts) {
        if (isPseudo(m.type)) continue;
        auto [it, added] = byDevice.emplace(m.device, &m);
        // If a device is first mounted with its folder "/data" at /srv and later with "/" at /mnt,
        // the entry moves to /mnt. The pointers stay valid because mounts no longer grows.
        if (!added && it->second->point != "/" && it->second->fsRoot != "/" && m.fsRoot == "/")
            it->second = &m;
    }
    for (const Mount& m : mounts) {
        if (isPseudo(m.type) || m.point == "/" || m.point.empty() || m.point.front() != '/') continue;
        const auto kept = byDevice.find(m.device);
        // Compares addresses, so of several mounts of one device only the chosen one passes.
        if (kept == byDevice.end() || kept->second != &m) continue;
        MountSource source;
        source.root = trimRoot(fromUtf8(m.point));
        source.fsType = fromUtf8(m.type);
        if (isNetwork(m.type)) {
            std::string host, share;
            splitNetworkSource(m.type, m.source, host, share);
            source.kind = SourceKind::Network;
            source.host = fromUtf8(host);
            source.share = fromUtf8(share);
            source.displayName = networkDisplayName(host, share);
        } else if (labels) {
            // The label may be empty, and then the display name is empty too.
            source.displayName = labels(m.source);
        }
        table.add(std::move(source));
    }

    for (const std::string& name : gvfsNames) {
        std::string scheme;
        std::map<std::string, std::string> keys = gvfsKeys(name, scheme);
        // GVfs back ends name the machine by either key. If both are missing, the lookup yields an
        // empty string and the entry is skipped.
        std::string host = keys.count("server") ? keys["server"] : keys["host"];
        if (host.empty()) continue;
        std::string share = keys.count("share") ? keys["share"] : percentDecode(keys["prefix"]);
        while (!share.empty() && share.front() == '/') share.erase(0, 1);
        MountSource source;
        source.kind = SourceKind::Network;
        // For "smb-share:server=nas,share=music" the root is the folder of that name inside the
        // GVfs folder, the type is "smb-share", the host "nas" and the share "music".
        source.root = trimRoot(std::u16string(gvfsFolder) + u"/" + fromUtf8(name));
        source.fsType = fromUtf8(scheme);
        source.host = fromUtf8(host);
        source.share = fromUtf8(share);
        source.displayName = networkDisplayName(host, share);
        source.gvfs = true;
        table.add(std::move(source));
    }
    return table;
}

MountTable MountTable::read() {
    std::string text;
    {
        std::ifstream in("/proc/self/mountinfo");
        std::ostringstream all;
        // Copies up to the end of the stream, since files in /proc do not report their real size
        // beforehand.
        all << in.rdbuf();
        text = all.str();
    }
    std::map<std::string, std::u16string> labels;
    if (DIR* dir = opendir("/dev/disk/by-label")) {
        while (const dirent* d = readdir(dir)) {
            if (d->d_name[0] == '.') continue;
            // The key is the device the link leads to, for example "/dev/sda1". The lookup below
            // resolves the mount's source in the same way, so different links to one device still
            // meet.
            labels[realPath(std::string("/dev/disk/by-label/") + d->d_name)] =
                fromUtf8(unescapeLabel(d->d_name));
        }
        closedir(dir);
    }
    // Holds labels by reference, so it must not be used after this function returns; parse() calls
    // it only while it runs.
    const LabelLookup lookup = [&labels](const std::string& device) -> std::u16string {
        // Sources such as "tmpfs" or "host:/path" are not device files and have no label.
        if (device.empty() || device.front() != '/') return {};
        const auto it = labels.find(realPath(device));
        return it == labels.end() ? std::u16string() : it->second;
    };
    const char* home = std::getenv("HOME");
    std::u16string gvfsFolder;
    std::vector<std::string> gvfsNames;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        const std::string folder = std::string(runtime) + "/gvfs";
        if (DIR* dir = opendir(folder.c_str())) {
            while (const dirent* d = readdir(dir)) {
                if (d->d_name[0] != '.') gvfsNames.emplace_back(d->d_name);
            }
            closedir(dir);
            // readdir gives no particular order, and sorting keeps the order of the sources the
            // same from one read to the next.
            std::sort(gvfsNames.begin(), gvfsNames.end());
            gvfsFolder = fromUtf8(folder);
        }
    }
    MountTable table =
        parse(text, home != nullptr ? fromUtf8(home) : std::u16string(), lookup, gvfsFolder, gvfsNames);
    // Containers bind single files (/etc/hosts) from other disks: a source is a folder. Network
    // mounts are not asked, so a server that does not answer cannot stall the table.
    std::vector<MountSource>& sources = table.m_sources;
    // The search starts at the second entry so that the root always stays, whatever stat says. The
    // home folder is checked like any other local source and disappears if it does not exist.
    sources.erase(
        std::remove_if(sources.begin() + 1, sources.end(),
                       [](const MountSource& s) {
                           struct stat st {};
                           return s.kind == SourceKind::Local &&
                                  (::stat(toUtf8(s.root).c_str(), &st) != 0 || !S_ISDIR(st.st_mode));
                       }),
        sources.end());
    return table;
}

std::shared_ptr<const MountTable> MountTable::current() {
    CurrentTable& current = currentTable();
    // Plain calls: the analysis knows CritSect's lock and unlock, not the scoped holders.
    current.lock.lock();
    // Reading happens with the lock held, so threads that arrive meanwhile wait and receive the
    // same table instead of building their own.
    if (!current.table) current.table = std::make_shared<const MountTable>(read());
    // The copy keeps this table alive for the caller even if setCurrent puts another in its place.
    std::shared_ptr<const MountTable> table = current.table;
    current.lock.unlock();
    return table;
}

// A null table makes the next call of current() read the system again.
void MountTable::setCurrent(std::shared_ptr<const MountTable> table) {
    CurrentTable& current = currentTable();
    current.lock.lock();
    current.table = std::move(table);
    current.lock.unlock();
}

// The longest matching root wins: with "/", "/home/u" and "/home/u/nas" in the table,
// "/home/u/nas/a" belongs to the last. The result points into this table and must not outlive it.
// A relative or empty path gives null.
const MountSource* MountTable::sourceOf(std::u16string_view path) const {
    const MountSource* best = nullptr;
    for (const MountSource& s : m_sources) {
        if (isPathBelow(path, s.root) && (best == nullptr || s.root.size() > best->root.size())) best = &s;
    }
    return best;
}

// Translates a path of the form //host/share/rest to the place where that share is mounted. With
// "music" of "nas" mounted at /mnt/m, "//NAS/music/a/b/" becomes "/mnt/m/a/b". An empty result
// means that the path has another form or that no such share is mounted.
std::u16string MountTable::resolveNetworkPath(std::u16string_view path) const {
    if (path.size() < 3 || path[0] != u'/' || path[1] != u'/') return {};
    std::u16string_view rest = path.substr(2);
    const std::size_t hostEnd = std::min(rest.find(u'/'), rest.size());
    const std::u16string_view host = rest.substr(0, hostEnd);
    rest = hostEnd < rest.size() ? rest.substr(hostEnd + 1) : std::u16string_view();
    const std::size_t shareEnd = std::min(rest.find(u'/'), rest.size());
    const std::u16string_view share = rest.substr(0, shareEnd);
    rest = shareEnd < rest.size() ? rest.substr(shareEnd + 1) : std::u16string_view();
    if (host.empty() || share.empty()) return {};
    for (const MountSource& s : m_sources) {
        if (s.kind != SourceKind::Network) continue;
        // Only SMB mounts can match, either by the kernel's type or by the GVfs scheme. An NFS
        // mount of the same host is passed over.
        const bool smb = s.fsType == u"cifs" || s.fsType == u"smb3" || (s.gvfs && s.fsType == u"smb-share");
        if (!smb || !OrvikNames::equalsNoCase(s.host, host) || !OrvikNames::equalsNoCase(s.share, share))
            continue;
        std::u16string local = s.root;
        while (!rest.empty() && rest.back() == u'/') rest.remove_suffix(1);
        if (!rest.empty()) local += u"/" + std::u16string(rest);
        return local;
    }
    return {};
}

// Unlike resolveNetworkPath, this accepts a network mount of any type.
bool MountTable::isHostMounted(std::u16string_view host) const {
    return std::any_of(m_sources.begin(), m_sources.end(), [host](const MountSource& s) {
        return s.kind == SourceKind::Network && OrvikNames::equalsNoCase(s.host, host);
    });
}

}  // namespace Orvik
