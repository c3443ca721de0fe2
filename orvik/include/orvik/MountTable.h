#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvik/OrvikApi.h"

namespace Orvik {

// The kinds of a source; the numbers are those of the folder tree's roots.
enum class SourceKind : std::int32_t {
    Local = 1,
    Network = 2,
};

// One place the open dialog offers to browse: the root "/", the home folder, or a mount.
struct MountSource {
    SourceKind kind = SourceKind::Local;
    // Absolute, without a trailing "/" except for "/" itself.
    std::u16string root;
    // The label of a local file system ("" without one); "share on host" of a network mount.
    std::u16string displayName;
    std::u16string fsType;
    // Network mounts only: the server and the exported part as the mount names them.
    std::u16string host;
    std::u16string share;
    // A GVfs mount (its folder under the runtime folder's "gvfs").
    bool gvfs = false;
};

// The sources of the machine from the kernel's mount table (/proc/self/mountinfo): the root and
// the home folder first, then the real local file systems and the network mounts in table order.
// Pseudo file systems and second mounts of one device are left out. Reading the table never
// touches a network mount (no statfs, no folder listing of it).
class ORVIK_API MountTable {
public:
    // The label of a mount's device text ("/dev/sda1"), "" when it has none.
    using LabelLookup = std::function<std::u16string(const std::string& device)>;

    MountTable() = default;

    // The sources of a mountinfo text. home "" leaves the home folder out; gvfsFolder is the
    // folder of the GVfs mounts and gvfsNames its entries ("smb-share:server=h,share=s").
    static MountTable parse(std::string_view mountinfo, std::u16string_view home, const LabelLookup& labels,
                            std::u16string_view gvfsFolder = {},
                            const std::vector<std::string>& gvfsNames = {});
    // The machine's table: /proc/self/mountinfo, $HOME, /dev/disk/by-label and
    // $XDG_RUNTIME_DIR/gvfs.
    static MountTable read();

    // The process-wide snapshot, read on first use. Tests put their own in place.
    static std::shared_ptr<const MountTable> current();
    static void setCurrent(std::shared_ptr<const MountTable> table);

    const std::vector<MountSource>& sources() const { return m_sources; }
    // The source whose root is the longest prefix of an absolute path, compared element by
    // element ("/srv" is no prefix of "/srv2"). Null for a relative path.
    const MountSource* sourceOf(std::u16string_view path) const;
    // "//host/share/rest" as the local path of a mounted CIFS or GVfs share of that host (host
    // and share ignoring case); "" when none is mounted.
    std::u16string resolveNetworkPath(std::u16string_view path) const;
    // A network mount of the host (ignoring case) exists.
    bool isHostMounted(std::u16string_view host) const;

    // root is a prefix of path at an element boundary.
    static bool isPathBelow(std::u16string_view path, std::u16string_view root);

private:
    void add(MountSource source);

    std::vector<MountSource> m_sources;
};

}  // namespace Orvik
