// Splitting the shown file by thread under the progress dialog.
#include <filesystem>

#include "engine/EngineTuning.h"
#include "engine/ThreadSplitSettings.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"
#include "platform/core/MessageParams.h"
#include "views/CLargeFileView.h"
#include "views/RunWithProgress.h"
#include "views/ViewMessages.h"

namespace vuna {

std::vector<std::u16string> CLargeFileView::SplitThreads(bool inSelection, bool thisThread) {
    if (!m_lineFile) {
        return {};
    }
    const CIAppConfig cfg = Config();
    ThreadSplitSettings settings;
    if (cfg.get()) {
        settings.pattern = cfg.getThreadSplitPattern();
        settings.omitMarkerLines = cfg.getThreadSplittingSkipFirstLine();
        // The size in use, which the start-up took from the configuration and macros may change.
        settings.bufferSizeKiB = uint32_t(EngineTuning::SplitBufferSizeInUse());
    }
    if (thisThread) {
        // The thread of the current line, whatever is selected.
        const int64_t current = m_lineFile->GetFocusLine();
        settings.ids = m_lineFile->CollectThreadIds(settings.pattern, std::vector<int64_t>{current});
        if (current < 0 || settings.ids.empty() || settings.ids.front().empty()) {
            return {};
        }
        settings.ids.resize(1);
    } else if (inSelection) {
        std::vector<int64_t> lines;
        for (const LineRange& range : m_lineFile->CopySelectionRanges(true)) {
            for (int64_t line = range.start.line; line >= 0 && line <= range.end.line; ++line)
                lines.push_back(line);
        }
        settings.ids = m_lineFile->CollectThreadIds(settings.pattern, lines);
        std::erase(settings.ids, std::u16string());
        if (settings.ids.empty()) {
            return {};
        }
    }
    ProgressTask<std::vector<std::u16string>> task;
    task.caption = u"Splitting threads...";
    VirtualLineFile* file = m_lineFile;
    std::vector<std::u16string> files = RunWithProgress(
        task,
        [file](const ThreadSplitSettings& request, std::atomic<uint16_t>* progress,
               std::atomic<bool>* cancel) { return file->SplitThreads(request, progress, cancel); },
        settings);
    if (task.cancelRequested.load()) {
        // A cancelled split leaves none of its parts behind.
        for (const std::u16string& path : files) {
            std::error_code ignored;
            std::filesystem::remove(Orvik::toUtf8(path), ignored);
        }
        return {};
    }
    return files;
}

void CLargeFileView::OpenSplitFiles(const std::vector<std::u16string>& files) {
    // Sent without this view's window: the parts open beside it, they do not take its place.
    for (const std::u16string& path : files) {
        SendToMainFrame(OpenFileMessageId(), 0,
                        plat::PackPointer<plat::LParam>(const_cast<char16_t*>(path.c_str())));
    }
}

}  // namespace vuna
