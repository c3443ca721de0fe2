/*
 * Downloads a file in up to 25 attempts with progress shown and reports it as loaded, canceled or
 * failed. Each attempt asks for the file size first, then transfers under RunWithProgress while an
 * atomic byte counter feeds the progress text. Success needs both a good result and exactly the
 * announced number of bytes; a canceled or short transfer has the target file removed.
 */
#include "app/update/DownloadUpdate.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/update/DownloadUpdater.h"
#include "app/update/UpdateMessage.h"
#include "orvik/DownloadFile.h"
#include "orvik/LoginInfo.h"
#include "orvik/TextConvert.h"
#include "platform/controls/MessageBox.h"
#include "views/RunWithProgress.h"

namespace vuna {
namespace {

constexpr int kAttempts = 25;

void RemoveFile(const std::u16string& path) { std::remove(Orvik::toUtf8(path).c_str()); }

}  // namespace

DownloadOutcome DownloadUpdateFile(const std::u16string& targetFile, const std::u16string& address,
                                   const ProxyInfo& proxy, bool reportFailure) {
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        DownloadFile download(targetFile, address, proxy, LoginInfo{}, nullptr);
        // A size of zero or less ends the attempt here, before anything is transferred; it still
        // counts as one of the 25.
        const int64_t size = download.getFileInfo().fileSize;
        // Without a size the download could not tell a cut transfer from a whole one.
        if (size <= 0) continue;
        download.setDownloadSize(size);
        std::atomic<int64_t> loaded{0};
        DownloadUpdater updater(&loaded, targetFile);
        ProgressTask<int> task;
        task.caption = u"Downloading file...";
        task.showDelay = 1;
        task.textSource = &updater;
        const int done =
            RunWithProgress(task, [&](std::atomic<uint16_t>* position, const std::atomic<bool>* cancel) {
                return download.download(&loaded, 0, position, cancel) ? 1 : 0;
            });
        // Cancel is looked at before success, so a cancel that comes while the last bytes arrive
        // still discards the file.
        if (task.cancelRequested.load()) {
            RemoveFile(targetFile);
            ShowUpdateMessage(u"Update was canceled!", u"Operation aborted!", plat::MB_ICONINFORMATION);
            return DownloadOutcome::Canceled;
        }
        if (done == 1 && download.getLoadedSize() == uint64_t(size)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            return DownloadOutcome::Loaded;
        }
        RemoveFile(targetFile);
    }
    if (reportFailure)
        ShowUpdateMessage(u"Download failed!", u"Operation aborted!", plat::MB_ICONINFORMATION);
    return DownloadOutcome::Failed;
}

// Folds the outcome into a bool, so a cancel and a failure look alike to the caller.
bool DownloadUpdate(const std::u16string& targetFile, const std::u16string& address, const ProxyInfo& proxy) {
    return DownloadUpdateFile(targetFile, address, proxy, true) == DownloadOutcome::Loaded;
}

}  // namespace vuna
