#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvik/DriveEntry.h"
#include "orvik/FileSystemTree.h"
#include "orvik/MountTable.h"
#include "orvik/TextConvert.h"

namespace {

using Orvik::MountSource;
using Orvik::MountTable;
using Orvik::SourceKind;

// A table as a desktop machine shows it: the root, pseudo file systems, a bind mount of a folder
// of the data disk, a label with a space, and network mounts of every kind that counts.
constexpr const char* kMountInfo =
    "21 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "22 21 0:20 / /proc rw,nosuid shared:12 - proc proc rw\n"
    "23 21 0:21 / /sys rw,nosuid shared:2 - sysfs sysfs rw\n"
    "24 23 0:22 / /sys/fs/cgroup rw shared:3 - cgroup2 cgroup2 rw\n"
    "25 21 0:5 / /dev rw shared:4 - devtmpfs udev rw\n"
    "26 25 0:23 / /dev/pts rw shared:5 - devpts devpts rw\n"
    "27 21 0:24 / /run rw shared:6 - tmpfs tmpfs rw\n"
    "28 21 7:0 / /snap/core/1 ro shared:7 - squashfs /dev/loop0 ro\n"
    "29 21 0:30 / /proc/sys/fs/binfmt_misc rw shared:8 - autofs systemd-1 rw\n"
    "30 21 0:31 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw\n"
    "31 27 0:32 / /run/user/1000/doc rw - fuse.portal portal rw\n"
    "40 21 8:17 / /mnt/My\\040Data rw shared:20 - ext4 /dev/sdb1 rw\n"
    "41 21 8:17 /projects /srv/projects rw shared:20 - ext4 /dev/sdb1 rw\n"
    "42 21 8:2 /home /home2 rw shared:1 - ext4 /dev/sda2 rw\n"
    "43 21 8:33 / /media/usb rw - vfat /dev/sdc1 rw\n"
    "50 21 0:40 / /mnt/nfs rw - nfs4 nas.local:/export/logs rw\n"
    "51 21 0:41 / /mnt/old rw - nfs [fe80::1]:/vol rw\n"
    "52 21 0:42 / /mnt/win rw - cifs //FileSrv/Logs rw\n"
    "53 21 0:43 / /mnt/smb rw - smb3 //filesrv/Archive/ rw\n"
    "54 21 0:44 / /mnt/ssh rw - fuse.sshfs me@build.example:/var/log rw\n"
    "55 21 0:45 / /mnt/9p rw - 9p hostshare rw\n"
    "56 21 0:46 / /mnt/ceph rw - ceph mon1:6789,mon2:6789:/data rw\n"
    "57 21 0:47 / /mnt/gluster rw - glusterfs gl1:/vol0 rw\n"
    "58 21 0:48 / /mnt/dav rw - davfs https://dav.example/remote.php/files rw\n"
    "59 21 0:49 / /mnt/rclone rw - fuse.rclone gdrive:backup rw\n"
    "60 21 0:50 / /mnt/srv rw - cifs //srv/share rw\n"
    "61 21 0:51 / /mnt/srv2 rw - cifs //srv2/share rw\n"
    "62 27 0:52 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "broken line\n";

std::u16string labelOf(const std::string& device) {
    static const std::map<std::string, std::u16string> labels = {
        {"/dev/sda2", u"System"}, {"/dev/sdb1", u"My Data"}, {"/dev/sdc1", u"STICK"}};
    const auto it = labels.find(device);
    return it == labels.end() ? std::u16string() : it->second;
}

MountTable fixture() {
    return MountTable::parse(kMountInfo, u"/home/me", labelOf, u"/run/user/1000/gvfs",
                             {"smb-share:server=nas2,share=media", "sftp:host=box.example,user=me",
                              "dav:host=cloud.example,ssl=true,prefix=%2Fdav%20files"});
}

struct Seen {
    SourceKind kind;
    std::u16string root;
    std::u16string displayName;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* out) {
    *out << int(s.kind) << " " << Orvik::toUtf8(s.root) << " [" << Orvik::toUtf8(s.displayName) << "]";
}

std::vector<Seen> seen(const MountTable& table) {
    std::vector<Seen> out;
    for (const MountSource& s : table.sources()) out.push_back({s.kind, s.root, s.displayName});
    return out;
}

// Pseudo file systems, the bind mount of a data-disk folder and the second mount of the root's
// disk are dropped; the network types come as "share on host"; the label with a space is found
// under the mount point that mountinfo writes with "\040".
TEST(MountTableTest, ParsesSourcesFromTheKernelTable) {
    const std::vector<Seen> expected = {
        {SourceKind::Local, u"/", u"System"},
        {SourceKind::Local, u"/home/me", u""},
        {SourceKind::Local, u"/mnt/My Data", u"My Data"},
        {SourceKind::Local, u"/media/usb", u"STICK"},
        {SourceKind::Network, u"/mnt/nfs", u"export/logs on nas.local"},
        {SourceKind::Network, u"/mnt/old", u"vol on [fe80::1]"},
        {SourceKind::Network, u"/mnt/win", u"Logs on FileSrv"},
        {SourceKind::Network, u"/mnt/smb", u"Archive on filesrv"},
        {SourceKind::Network, u"/mnt/ssh", u"var/log on build.example"},
        {SourceKind::Network, u"/mnt/9p", u"hostshare"},
        {SourceKind::Network, u"/mnt/ceph", u"data on mon1"},
        {SourceKind::Network, u"/mnt/gluster", u"vol0 on gl1"},
        {SourceKind::Network, u"/mnt/dav", u"remote.php/files on dav.example"},
        {SourceKind::Network, u"/mnt/rclone", u"backup on gdrive"},
        {SourceKind::Network, u"/mnt/srv", u"share on srv"},
        {SourceKind::Network, u"/mnt/srv2", u"share on srv2"},
        {SourceKind::Network, u"/run/user/1000/gvfs/smb-share:server=nas2,share=media", u"media on nas2"},
        {SourceKind::Network, u"/run/user/1000/gvfs/sftp:host=box.example,user=me", u"box.example"},
        {SourceKind::Network, u"/run/user/1000/gvfs/dav:host=cloud.example,ssl=true,prefix=%2Fdav%20files",
         u"dav files on cloud.example"},
    };
    EXPECT_EQ(seen(fixture()), expected);
}

// The root and the home folder are there with nothing mounted; a relative or missing home and a
// home of "/" add nothing; a trailing "/" of the home folder is cut.
TEST(MountTableTest, RootAndHomeWithoutATable) {
    struct Case {
        std::u16string home;
        std::vector<Seen> expected;
    };
    const Case cases[] = {
        {u"/home/me/", {{SourceKind::Local, u"/", u""}, {SourceKind::Local, u"/home/me", u""}}},
        {u"", {{SourceKind::Local, u"/", u""}}},
        {u"relative", {{SourceKind::Local, u"/", u""}}},
        {u"/", {{SourceKind::Local, u"/", u""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.home));
        EXPECT_EQ(seen(MountTable::parse("", c.home, nullptr)), c.expected);
    }
}

// The longest root at an element boundary wins: home over the root, a mount over home, and
// "/mnt/srv" is no source of "/mnt/srv2/x".
TEST(MountTableTest, SourceOfAPathIsTheLongestRoot) {
    const MountTable table = MountTable::parse(
        "21 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "40 21 8:17 / /home/me/mnt rw - ext4 /dev/sdb1 rw\n"
        "60 21 0:50 / /mnt/srv rw - cifs //srv/share rw\n"
        "61 21 0:51 / /mnt/srv2 rw - cifs //srv2/share rw\n",
        u"/home/me", nullptr);
    struct Case {
        std::u16string path;
        std::u16string root;  // "" for none
    };
    const Case cases[] = {
        {u"/etc/x", u"/"},
        {u"/", u"/"},
        {u"/home/me", u"/home/me"},
        {u"/home/me/logs/a", u"/home/me"},
        {u"/home/meta", u"/"},
        {u"/home/me/mnt/x", u"/home/me/mnt"},
        {u"/mnt/srv2/x", u"/mnt/srv2"},
        {u"/mnt/srv/x", u"/mnt/srv"},
        {u"relative/x", u""},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.path));
        const MountSource* source = table.sourceOf(c.path);
        EXPECT_EQ(source ? source->root : std::u16string(), c.root);
    }
}

// A typed server path finds a mounted CIFS or GVfs share of that host in any case, and nothing
// for an unmounted share, a host of another kind of mount or a bare server.
TEST(MountTableTest, ServerPathsResolveToMountedShares) {
    const MountTable table = fixture();
    struct Case {
        std::u16string typed;
        std::u16string local;
    };
    const Case cases[] = {
        {u"//filesrv/logs/app/x.log", u"/mnt/win/app/x.log"},
        {u"//FILESRV/archive", u"/mnt/smb"},
        {u"//filesrv/archive/", u"/mnt/smb"},
        {u"//nas2/Media/film", u"/run/user/1000/gvfs/smb-share:server=nas2,share=media/film"},
        {u"//filesrv/other/x", u""},
        {u"//nas.local/export/x", u""},
        {u"//filesrv", u""},
        {u"/mnt/win/x", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.typed));
        EXPECT_EQ(table.resolveNetworkPath(c.typed), c.local);
    }
    EXPECT_TRUE(table.isHostMounted(u"NAS.local"));
    EXPECT_TRUE(table.isHostMounted(u"box.example"));
    EXPECT_FALSE(table.isHostMounted(u"System"));
    EXPECT_FALSE(table.isHostMounted(u"elsewhere"));
}

// The tree's roots are the snapshot's sources, network mounts as servers; a server is verified
// by being mounted.
TEST(MountTableTest, TreeRootsFollowTheSnapshot) {
    MountTable::setCurrent(std::make_shared<const MountTable>(
        MountTable::parse("21 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
                          "52 21 0:42 / /mnt/win rw - cifs //FileSrv/Logs rw\n",
                          u"/home/me", labelOf)));
    FileSystemTree tree;
    MountTable::setCurrent(nullptr);
    ASSERT_EQ(tree.rootEntries().size(), 3u);
    const auto display = [&](std::size_t i) { return std::u16string(tree.rootEntries()[i]->displayName()); };
    EXPECT_EQ(display(0), u"/ (System)");
    EXPECT_EQ(display(1), u"/home/me");
    EXPECT_EQ(display(2), u"Logs on FileSrv");
    EXPECT_EQ(tree.rootEntries()[2]->type(), eShare);
    EXPECT_EQ(std::u16string(tree.rootEntries()[2]->path_element()), u"/mnt/win");
    MountTable::setCurrent(std::make_shared<const MountTable>(
        MountTable::parse("52 21 0:42 / /mnt/win rw - cifs //FileSrv/Logs rw\n", u"", nullptr)));
    EXPECT_TRUE(tree.addShare(u"filesrv", true));
    EXPECT_FALSE(tree.addShare(u"elsewhere", true));
    MountTable::setCurrent(nullptr);
    EXPECT_EQ(tree.rootEntries().size(), 4u);
}

// A typed server path is found at its mounted share; an unmounted one is not found.
TEST(MountTableTest, TreeFindsServerPathsAtTheirMount) {
    const std::filesystem::path mount =
        std::filesystem::temp_directory_path() / ("mounted-share-" + std::to_string(::getpid()));
    std::filesystem::create_directories(mount / "logs");
    MountTable::setCurrent(std::make_shared<const MountTable>(
        MountTable::parse("21 1 8:2 / / rw - ext4 /dev/sda2 rw\n52 21 0:42 / " + mount.string() +
                              " rw - cifs //FileSrv/Logs rw\n",
                          u"", nullptr)));
    FileSystemTree tree;
    const FileSystemEntry::Ptr found = tree.find(u"//filesrv/LOGS/logs");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->path(), Orvik::fromUtf8((mount / "logs").string()));
    EXPECT_EQ(tree.find(u"//filesrv/other/logs"), nullptr);
    MountTable::setCurrent(nullptr);
    std::filesystem::remove_all(mount);
}

}  // namespace
