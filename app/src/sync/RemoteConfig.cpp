#include "app/sync/RemoteConfig.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/sync/UpdateUserConfig.h"
#include "config/ConfigInterfaces.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/Calendar.h"
#include "orvik/Compress.h"
#include "orvik/ConfigBase.h"
#include "orvik/Crypt.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/FileTools.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

constexpr uint32_t kSharedGalleryMerged = 0x80;
constexpr uint32_t kIconSucceeded = 10373;
constexpr uint32_t kIconFailed = 10256;
constexpr char16_t kPayloadName[] = u"user.bin";
constexpr char16_t kSharedCodeName[] = u"./code.cs";

// One kind of gallery item and the gallery's operations on it.
template <class T>
struct GalleryKind {
    uint64_t (Gallery::*count)() const;
    T* (Gallery::*at)(uint64_t) const;
    void (Gallery::*remove)(T*);
    T* (Gallery::*addNew)();
};
constexpr GalleryKind<StoredContentFilter> kFilters{&Gallery::GetFilterCount, &Gallery::GetFilterAt,
                                                    &Gallery::RemoveFilter, &Gallery::AddNewFilter};
constexpr GalleryKind<StoredAliases> kAliases{&Gallery::GetStoredAliasCount, &Gallery::GetStoredAliasAt,
                                              &Gallery::RemoveStoredAlias, &Gallery::AddNewStoredAlias};
constexpr GalleryKind<StoredTriggerSetting> kTriggers{&Gallery::GetTriggerCount, &Gallery::GetTriggerAt,
                                                      &Gallery::RemoveTrigger, &Gallery::AddNewTrigger};
constexpr GalleryKind<StoredHighlightFilter> kHighlights{
    &Gallery::GetHighlightFilterCount, &Gallery::GetHighlightFilterAt, &Gallery::RemoveHighlightFilter,
    &Gallery::AddNewHighlightFilter};

template <class T>
void RemoveSharedItems(Gallery* gallery, const GalleryKind<T>& kind) {
    for (uint64_t i = (gallery->*kind.count)(); i-- > 0;) {
        T* item = (gallery->*kind.at)(i);
        if (!item) continue;
        if (item->GetExternManaged()) (gallery->*kind.remove)(item);
        item->Release();
    }
}

// Appends copies of the items of from (only the shared ones when asked), marking them shared.
template <class T>
void AppendCopies(Gallery* to, const Gallery* from, const GalleryKind<T>& kind, bool onlyShared) {
    const uint64_t count = (from->*kind.count)();
    for (uint64_t i = 0; i < count; ++i) {
        T* source = (from->*kind.at)(i);
        if (!source) continue;
        if (!onlyShared || source->GetExternManaged()) {
            if (T* copy = (to->*kind.addNew)()) {
                copy->Assign(source);
                copy->SetExternManaged(true);
                copy->Release();
            }
        }
        source->Release();
    }
}

template <class T>
void RecordFingerprints(const Gallery* gallery, const GalleryKind<T>& kind,
                        std::map<std::u16string, std::u16string>& fingerprints) {
    const uint64_t count = (gallery->*kind.count)();
    for (uint64_t i = 0; i < count; ++i) {
        if (T* item = (gallery->*kind.at)(i)) {
            fingerprints[item->GetUID() ? item->GetUID() : u""] = item->Fingerprint();
            item->Release();
        }
    }
}

template <class T>
void BroadcastChanged(RemoteConfigHost& host, const Gallery* gallery, const GalleryKind<T>& kind,
                      const std::map<std::u16string, std::u16string>& fingerprints) {
    const uint64_t count = (gallery->*kind.count)();
    for (uint64_t i = 0; i < count; ++i) {
        T* item = (gallery->*kind.at)(i);
        if (!item) continue;
        const std::u16string uid = item->GetUID() ? item->GetUID() : u"";
        const auto found = fingerprints.find(uid);
        const bool changed = found == fingerprints.end() || found->second != item->Fingerprint();
        item->Release();
        if (changed) host.SyncChangedHighlights(uid);
    }
}

CISharedConfig SharedOf(const CIAppConfig& config) {
    return CISharedConfig(config.get() ? config.get()->GetSharedConfig() : nullptr, false);
}

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

uint64_t FileTimeValue(const FileTime& time) {
    return (uint64_t(time.highDateTime) << 32) | time.lowDateTime;
}

// A code file's name as the local listing keys it: "\\" separators (the form other machines send)
// read as "/".
std::u16string CodeFileKey(std::u16string name) {
    std::replace(name.begin(), name.end(), u'\\', u'/');
    return name;
}

// A name from the server copy as a path below the code folder; empty for a name that is no
// ".cs" file or would reach outside the folder.
std::u16string CodeFilePath(const std::u16string& folder, const std::u16string& key) {
    if (folder.empty() || key.empty() || key[0] == u'/' || key.find(u'\0') != std::u16string::npos ||
        !key.ends_with(u".cs"))
        return {};
    size_t start = 0;
    while (start <= key.size()) {
        const size_t end = std::min(key.find(u'/', start), key.size());
        if (key.compare(start, end - start, u"..") == 0) return {};
        start = end + 1;
    }
    return folder + u"/" + key;
}

// Whether path's folder lies inside root once every link is resolved; missing folders are made
// only after the part that exists was found inside.
bool ParentInside(const std::u16string& root, const std::u16string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path base = fs::canonical(fs::path(Orvik::toUtf8(root)), error);
    if (error) return false;
    const fs::path parent = fs::path(Orvik::toUtf8(path)).parent_path();
    const auto inside = [&base](const fs::path& p) {
        const auto [b, q] = std::mismatch(base.begin(), base.end(), p.begin(), p.end());
        return b == base.end();
    };
    fs::path existing = parent;
    while (!existing.empty() && !fs::exists(existing, error)) existing = existing.parent_path();
    const fs::path resolved = fs::canonical(existing, error);
    if (error || !inside(resolved)) return false;
    if (!fs::exists(parent, error)) fs::create_directories(parent, error);
    const fs::path made = fs::canonical(parent, error);
    return !error && inside(made);
}

// Replaces the file in one step, so that a reader never sees half of it.
bool ReplaceFile(const std::vector<uint8_t>& bytes, const std::u16string& path) {
    const std::u16string temporary = path + u".part";
    if (!FileSystem::saveFile(bytes, temporary)) {
        FileSystem::removeFile(temporary);
        return false;
    }
    if (!FileSystem::rename(temporary, path, true)) {
        FileSystem::removeFile(temporary);
        return false;
    }
    return true;
}

// The inflated size a deflated payload announces in its 4-byte little-endian header.
uint64_t AnnouncedSize(const std::vector<unsigned char>& compressed) {
    if (compressed.size() < 4) return 0;
    return uint64_t(compressed[0]) | uint64_t(compressed[1]) << 8 | uint64_t(compressed[2]) << 16 |
           uint64_t(compressed[3]) << 24;
}

// Whether the file reads as a configuration whose root is the program's AppConfig.
bool IsProgramConfiguration(const std::u16string& path) {
    ConfigBasePtr base = createConfigBase();
    if (!base || !base->load(path.c_str(), GetConfigFactory())) return false;
    ConfigObject* root = base->getRoot();
    const bool ok = root && root->GetType() == ::AppConfig::kTypeId;
    if (root) root->Release();
    return ok;
}

// Through a temporary file renamed over the name, so that a link at the name is replaced, never
// written through.
void WriteText(const std::u16string& path, const std::u16string& text) {
    const std::string bytes = Orvik::toUtf8(text);
    if (!ReplaceFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), path))
        Orvik::DebugMessenger::getInstance().writeMessage(u"Shared code file %s could not be written", path);
}

}  // namespace

bool CaseInsensitiveLess::operator()(const std::u16string& a, const std::u16string& b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Names that differ only by case are two files here.
    return a < b;
}

RemoteConfig::RemoteConfig(RemoteConfigPaths paths, RemoteConfigHost& host, ConfigServerClient& client)
    : m_paths(std::move(paths)),
      m_localPath(m_paths.sharedFolder + u"/local.cfg"),
      m_serverFile(std::make_shared<ServerCopyFile>(m_paths.sharedFolder + u"/server.cfg")),
      m_host(host),
      m_client(client) {
    LoadOrCreate(m_localPath, m_localBase);
    LoadOrCreate(m_serverFile->path, m_serverBase);
}

RemoteConfig::~RemoteConfig() {
    // A package still running deletes itself when it is done.
    if (m_pending && m_pending->Abandon()) delete m_pending;
}

CIAppConfig RemoteConfig::LoadOrCreate(const std::u16string& path, ConfigBasePtr& holder) {
    holder = createConfigBase();
    if (!holder) return {};
    if (holder->load(path.c_str(), ::GetConfigFactory())) {
        CIAppConfig root(holder->getRoot(), false);
        if (root.get()) return root;
    }
    // A missing, damaged or foreign file: an empty configuration in its place.
    holder = createConfigBase();
    CIAppConfig root(holder->createRoot(path.c_str(), ::GetConfigFactory(), AppConfig::kTypeId), false);
    if (root.get() && !holder->save())
        Orvik::DebugMessenger::getInstance().writeMessage(u"Shared configuration %s could not be written",
                                                          path);
    return root;
}

CIAppConfig RemoteConfig::GetLocalConfig(bool reload) {
    if (reload || !m_localBase) return LoadOrCreate(m_localPath, m_localBase);
    return CIAppConfig(m_localBase->getRoot(), false);
}

CIAppConfig RemoteConfig::GetServerConfig(bool reload) {
    if (reload || !m_serverBase) {
        std::lock_guard<std::mutex> lock(m_serverFile->lock);
        return LoadOrCreate(m_serverFile->path, m_serverBase);
    }
    return CIAppConfig(m_serverBase->getRoot(), false);
}

std::vector<unsigned char> RemoteConfig::CryptPayload(const std::vector<unsigned char>& bytes,
                                                      const std::u16string& key, bool encrypt) {
    const std::string utf8 = Orvik::toUtf8(key);
    if (utf8.empty()) return {};
    const std::vector<unsigned char> keyBytes(utf8.begin(), utf8.end());
    if (encrypt) return Crypt::encrypt(keyBytes, bytes);
    if (bytes.size() < 16) return {};
    return Crypt::decrypt(keyBytes, bytes);
}

// ---- download ----

void RemoteConfig::StartUpdate() {
    if (m_pending) return;
    const CIAppConfig program = m_host.SyncProgramConfig();
    const CISharedConfig shared = SharedOf(program);
    if (!shared.get()) return;
    const std::u16string key = Text(shared.getEncryptionID());
    if (key.empty()) return;
    if (m_busy) {
        Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
        if (log.getLevel() > 2) log.writeMessage(u"Update skipped -- lock found!");
        return;
    }
    m_busy = true;
    auto* package = new UpdateUserConfig(*this, Text(shared.getAccountId()), m_paths.userFilePath,
                                         Text(shared.getChangeId()), key, m_host.SyncNotifyWindow());
    m_pending = package;
    try {
        Orvik::ThreadPool::getStandardThreadPool().addPackage(package);
    } catch (...) {
        m_pending = nullptr;
        m_busy = false;
        delete package;
    }
}

std::u16string RemoteConfig::DownloadServerConfig(const std::u16string& accountId,
                                                  const std::u16string& userFilePath,
                                                  const std::u16string& changeId, const std::u16string& key) {
    return DownloadServerConfig(m_client, *m_serverFile, accountId, userFilePath, changeId, key);
}

std::u16string RemoteConfig::DownloadServerConfig(ConfigServerClient& client, ServerCopyFile& serverFile,
                                                  const std::u16string& accountId,
                                                  const std::u16string& userFilePath,
                                                  const std::u16string& changeId, const std::u16string& key) {
    std::u16string fileName = FileSystem::getFileName(userFilePath);
    if (fileName.empty()) fileName = kPayloadName;
    try {
        const DownloadReply reply = client.downloadConfigFile(accountId, fileName, changeId);
        if (reply.content.empty()) return reply.fileId;
        const std::vector<unsigned char> plain = CryptPayload(reply.content, key, false);
        if (plain.empty()) return {};
        // Data that does not unpack, would unpack to more than kMaxServerConfigBytes, or is no
        // configuration of the program counts as no data: server.cfg stays (an empty one would
        // make the next merge drop every shared item).
        if (AnnouncedSize(plain) > kMaxServerConfigBytes) return {};
        const std::vector<unsigned char> inflated = Compress::inflate(plain);
        if (inflated.empty()) return {};
        std::lock_guard<std::mutex> lock(serverFile.lock);
        const std::u16string candidate = serverFile.path + u".new";
        const bool valid = FileSystem::saveFile(inflated, candidate) && IsProgramConfiguration(candidate);
        if (!valid) {
            FileSystem::removeFile(candidate);
            return {};
        }
        if (!FileSystem::rename(candidate, serverFile.path, true)) {
            FileSystem::removeFile(candidate);
            return {};
        }
        return reply.fileId;
    } catch (int32_t) {
        return {};
    }
}

void RemoteConfig::OnUserConfigUpdate() {
    UpdateUserConfig* package = m_pending;
    if (!package) return;
    package->WaitUntilRun();
    struct Finish {
        RemoteConfig& self;
        UpdateUserConfig* package;
        ~Finish() {
            self.m_busy = false;
            self.m_pending = nullptr;
            delete package;
        }
    } finish{*this, package};

    const std::u16string newChangeId = package->newChangeId;
    const CIAppConfig program = m_host.SyncProgramConfig();
    CISharedConfig shared = SharedOf(program);
    if (newChangeId.empty()) {
        m_host.ShowSyncStatus(u"No data received - check connection / settings!");
        return;
    }
    if (shared.get() && newChangeId == Text(shared.getChangeId())) {
        m_host.ShowSyncStatus(u"User config up to date (unchanged)!");
        return;
    }
    const CIGallery gallery = program.get() ? program.getGallery() : CIGallery();
    std::map<std::u16string, std::u16string> fingerprints;
    if (gallery.get()) {
        RecordFingerprints(gallery.get(), kAliases, fingerprints);
        RecordFingerprints(gallery.get(), kHighlights, fingerprints);
    }
    try {
        m_mergingDownload = true;
        ApplyServerConfig();
        m_mergingDownload = false;
        m_busy = false;
        m_host.MarkSyncChangedSettings(kSharedGalleryMerged);
        if (shared.get()) shared.setChangeId(newChangeId.c_str());
    } catch (...) {
        m_mergingDownload = false;
        Orvik::DebugMessenger::getInstance().writeMessage(
            u"The received user configuration could not be merged");
    }
    if (gallery.get()) NotifyChangedSharedItems(m_host, gallery, fingerprints);
}

void NotifyChangedSharedItems(RemoteConfigHost& host, CIGallery gallery,
                              const std::map<std::u16string, std::u16string>& fingerprints) {
    if (!gallery.get()) return;
    BroadcastChanged(host, gallery.get(), kAliases, fingerprints);
    BroadcastChanged(host, gallery.get(), kHighlights, fingerprints);
}

// ---- merge ----

void RemoteConfig::ApplyServerConfig() {
    const CIAppConfig program = m_host.SyncProgramConfig();
    if (!program.get()) return;
    const CIGallery gallery = program.getGallery();
    if (gallery.get()) {
        RemoveSharedItems(gallery.get(), kHighlights);
        RemoveSharedItems(gallery.get(), kAliases);
        RemoveSharedItems(gallery.get(), kFilters);
        RemoveSharedItems(gallery.get(), kTriggers);
    }
    const CIAppConfig server = GetServerConfig(true);
    const CIGallery serverGallery = server.get() ? server.getGallery() : CIGallery();
    if (gallery.get() && serverGallery.get()) {
        AppendCopies(gallery.get(), serverGallery.get(), kFilters, false);
        AppendCopies(gallery.get(), serverGallery.get(), kAliases, false);
        AppendCopies(gallery.get(), serverGallery.get(), kTriggers, false);
        AppendCopies(gallery.get(), serverGallery.get(), kHighlights, false);
    }
    // The menu and the interval only on a machine that takes part in the sharing: the master keeps
    // what it last built for sending, the others take the master's once a copy was received (an
    // empty server.cfg of the first start holds nobody's settings).
    CISharedConfig shared = SharedOf(program);
    const bool sharing = shared.get() && !Text(shared.getEncryptionID()).empty();
    const bool master = shared.get() && !Text(shared.getRemoteId()).empty();
    const bool received = m_mergingDownload || (shared.get() && !Text(shared.getChangeId()).empty());
    CISharedConfig localShared;
    if (sharing && master) {
        localShared = SharedOf(GetLocalConfig(false));
    } else if (sharing && received) {
        localShared = SharedOf(server);
    }
    if (shared.get() && localShared.get()) {
        ::Menu* menu = shared.get()->GetMenu();
        ::Menu* localMenu = localShared.get()->GetMenu();
        if (menu && localMenu) menu->Assign(localMenu);
        if (menu) menu->Release();
        if (localMenu) localMenu->Release();
        shared.setReloadTimeout(localShared.getReloadTimeout());
    }
    WriteCodeFiles(SharedOf(server));
}

bool RemoteConfig::ApplySharedGallery() {
    ApplyServerConfig();
    return false;
}

// ---- code files ----

std::map<std::u16string, Orvik::FileFind::Entry, CaseInsensitiveLess> RemoteConfig::ListLocalCodeFiles()
    const {
    std::map<std::u16string, Orvik::FileFind::Entry, CaseInsensitiveLess> files;
    if (m_paths.codeFolder.empty() || !FileSystem::existsDir(m_paths.codeFolder)) return files;
    Orvik::FileFind finder;
    const uint64_t count = finder.findFiles(m_paths.codeFolder, u"*.cs", true, nullptr, false);
    for (uint64_t i = 0; i < count; ++i) {
        const Orvik::FileFind::Entry* entry = finder.getFileInfo(i);
        if (!entry) continue;
        FilePathString relative(finder.path(i));
        relative.makeRelative(m_paths.codeFolder);
        files[relative.c_str()] = *entry;
    }
    return files;
}

std::map<std::u16string, CICodeFile, CaseInsensitiveLess> RemoteConfig::CodeFilesOf(CISharedConfig shared) {
    std::map<std::u16string, CICodeFile, CaseInsensitiveLess> files;
    if (!shared.get()) return files;
    const uint64_t count = shared.get()->GetFileCount();
    for (uint64_t i = 0; i < count; ++i) {
        CICodeFile file(shared.get()->GetFileAt(i), false);
        if (file.get()) files[CodeFileKey(Text(file.getName()))] = file;
    }
    return files;
}

void RemoteConfig::SyncCodeFiles(CISharedConfig localShared) {
    if (!localShared.get()) return;
    localShared.get()->ClearFile();
    std::map<std::u16string, CICodeFile, CaseInsensitiveLess> files;
    for (const auto& [name, source] : CodeFilesOf(SharedOf(GetServerConfig(false)))) {
        CICodeFile copy(localShared.get()->AddNewFile(), false);
        if (!copy.get()) continue;
        copy.get()->Assign(source.get());
        files[name] = copy;
    }
    for (auto& [name, file] : files) file.setDeleted(true);

    std::u16string sharedCode;
    for (const auto& [relative, entry] : ListLocalCodeFiles()) {
        auto found = files.find(relative);
        if (found == files.end()) {
            CICodeFile added(localShared.get()->AddNewFile(), false);
            if (!added.get()) continue;
            added.setName(relative.c_str());
            found = files.emplace(relative, added).first;
        }
        CICodeFile& file = found->second;
        file.setDeleted(false);
        const std::u16string path = m_paths.codeFolder + u"/" + relative;
        const uint64_t written = FileTimeValue(entry.lastWriteTime);
        std::u16string text;
        bool loaded = false;
        if (file.getTimestamp() < written) {
            text = FileTools::loadTextFile(path, true);
            loaded = true;
            file.setContent(text.c_str());
            file.setTimestamp(written);
            m_host.PrintSyncLine(u"Sending changes in file " + Text(file.getName()) + u" (" +
                                 Orvik::fromUtf8(std::to_string(text.size())) + u" bytes t = " +
                                 Orvik::fromUtf8(std::to_string(int64_t(written))) + u")");
        }
        // Code holds the shared code file, which the next start installs again.
        if (!CaseInsensitiveLess()(relative, kSharedCodeName) &&
            !CaseInsensitiveLess()(kSharedCodeName, relative))
            sharedCode = loaded ? text : FileTools::loadTextFile(path, true);
    }
    const uint64_t now = Calendar::now64(false);
    for (auto& [name, file] : files) {
        if (!file.getDeleted()) continue;
        file.setContent(u"");
        file.setTimestamp(now);
    }
    localShared.setCode(sharedCode.c_str());
}

void RemoteConfig::WriteCodeFiles(CISharedConfig serverShared) {
    const auto local = ListLocalCodeFiles();
    for (const auto& [name, file] : CodeFilesOf(serverShared)) {
        const std::u16string path = CodeFilePath(m_paths.codeFolder, name);
        if (path.empty() || !ParentInside(m_paths.codeFolder, path)) {
            Orvik::DebugMessenger::getInstance().writeMessage(
                u"Shared code file %s skipped: not below the macro folder", name);
            continue;
        }
        const auto found = local.find(name);
        if (found == local.end()) {
            if (!file.getDeleted()) WriteText(path, Text(file.getContent()));
        } else if (FileTimeValue(found->second.lastWriteTime) < file.getTimestamp()) {
            if (file.getDeleted()) {
                FileSystem::removeFile(path);
            } else {
                WriteText(path, Text(file.getContent()));
                FileSystem::setTimestamp(path, file.getTimestamp());
            }
        }
    }
}

// ---- send ----

void RemoteConfig::BuildLocalConfig() {
    const CIAppConfig local = GetLocalConfig(false);
    if (!local.get()) return;
    local.get()->Reset();
    CISharedConfig localShared = SharedOf(local);
    SyncCodeFiles(localShared);
    const CIAppConfig program = m_host.SyncProgramConfig();
    const CIGallery gallery = program.get() ? program.getGallery() : CIGallery();
    const CIGallery localGallery = local.getGallery();
    if (gallery.get() && localGallery.get()) {
        AppendCopies(localGallery.get(), gallery.get(), kHighlights, true);
        AppendCopies(localGallery.get(), gallery.get(), kTriggers, true);
        AppendCopies(localGallery.get(), gallery.get(), kFilters, true);
        AppendCopies(localGallery.get(), gallery.get(), kAliases, true);
    }
    const CISharedConfig shared = SharedOf(program);
    if (shared.get() && localShared.get()) {
        ::Menu* menu = shared.get()->GetMenu();
        ::Menu* localMenu = localShared.get()->GetMenu();
        if (menu && localMenu) localMenu->Assign(menu);
        if (menu) menu->Release();
        if (localMenu) localMenu->Release();
        localShared.setReloadTimeout(shared.getReloadTimeout());
    }
    if (!m_localBase->save())
        Orvik::DebugMessenger::getInstance().writeMessage(u"Shared configuration %s could not be written",
                                                          m_localPath);
}

void RemoteConfig::SendSharedSettings() {
    const CIAppConfig program = m_host.SyncProgramConfig();
    CISharedConfig shared = SharedOf(program);
    if (!shared.get()) return;
    const std::u16string remoteId = Text(shared.getRemoteId());
    if (remoteId.empty()) return;
    const std::u16string key = Text(shared.getEncryptionID());
    // An empty key would seal nothing readable, and the upload would replace the server's copy.
    if (key.empty()) {
        m_host.ShowSyncStatus(FormatStatusText(kIconFailed, u"Send config failed (no encryption key)!"));
        return;
    }
    FileSystem::copyFile(m_localPath, FileSystem::changeFileExtension(m_localPath, u".bak"), false);
    BuildLocalConfig();
    {
        std::lock_guard<std::mutex> lock(m_serverFile->lock);
        if (FileTools::compareFiles(m_localPath, m_serverFile->path)) return;
    }
    const std::vector<unsigned char> payload =
        CryptPayload(Compress::deflate(FileTools::loadFile(m_localPath)), key, true);
    const int32_t result = UploadContent(Text(shared.getAccountId()), kPayloadName, payload, remoteId);

    struct Outcome {
        int32_t result;
        uint32_t icon;
        const char16_t* text;
    };
    static constexpr Outcome kOutcomes[] = {
        {1, kIconSucceeded, u"Send config succeeded!"},
        {0, kIconSucceeded, u"Send config omitted (unchanged)!"},
        {-1, kIconFailed, u"Send config failed (connect error)!"},
        {-2, kIconFailed, u"Send config failed (no such file)!"},
        {-3, kIconFailed, u"Send config failed (wrong upload ID)!"},
        {-4, kIconFailed, u"Send config failed (refused by the server)!"},
    };
    for (const Outcome& outcome : kOutcomes)
        if (outcome.result == result) m_host.ShowSyncStatus(FormatStatusText(outcome.icon, outcome.text));

    if (result == 1) {
        m_localBase->save();
        {
            std::lock_guard<std::mutex> lock(m_serverFile->lock);
            if (!ReplaceFile(FileTools::loadFile(m_localPath), m_serverFile->path))
                Orvik::DebugMessenger::getInstance().writeMessage(
                    u"Shared configuration %s could not be written", m_serverFile->path);
        }
        // The copy in memory follows the file, so that the next build sees what was sent.
        GetServerConfig(true);
    }
}

int32_t RemoteConfig::UploadContent(const std::u16string& accountId, const std::u16string& fileName,
                                    const std::vector<unsigned char>& payload,
                                    const std::u16string& uploadId) {
    try {
        const DownloadReply stored = m_client.downloadConfigFile(accountId, fileName, u"");
        if (stored.content == payload) return 0;
        const UploadReply reply = m_client.uploadConfigFile(accountId, uploadId, fileName, payload);
        if (reply.error == 0) {
            CISharedConfig shared = SharedOf(m_host.SyncProgramConfig());
            if (shared.get()) shared.setChangeId(reply.fileId.c_str());
            return 1;
        }
        if (reply.error == -11) return -3;
        // Any other refusal is no success either: the ChangeId and server.cfg stay.
        return -4;
    } catch (int32_t) {
        return -1;
    }
}

int32_t RemoteConfig::UploadFile(const std::u16string& path, const std::u16string& accountId,
                                 const std::u16string& fileName, const std::u16string& uploadId) {
    const std::vector<uint8_t> bytes =
        FileSystem::existsFile(path) ? FileTools::loadFile(path) : std::vector<uint8_t>();
    if (bytes.empty()) return -2;
    return UploadContent(accountId, fileName, bytes, uploadId);
}

// ---- texts ----

std::u16string FormatStatusText(uint32_t iconId, const std::u16string& text) {
    const int32_t image = AppearanceManager::GetInstance().GetImageIndex(iconId);
    return u"I:" + Orvik::fromUtf8(std::to_string(image)) + u"|" + text;
}

std::u16string FormatGroupedNumber(uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return Orvik::fromUtf8(out);
}

}  // namespace vuna
