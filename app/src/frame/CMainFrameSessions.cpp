// Merging the files of a file group or a session into their target file.

#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <vector>

#include "app/frame/CMainFrame.h"
#include "config/FileGroupScan.h"
#include "config/FileNameTemplates.h"
#include "engine/MergeJob.h"
#include "orvik/Calendar.h"
#include "orvik/FilePathString.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

struct MergeOptions {
    bool follow = false;
    bool newDataOnly = false;
    int32_t idleTimeout = 0;
};

std::u16string TargetPath(const SYSTEMTIME& day, const char16_t* targetFile) {
    FilePathString path(expandOutputFileName(day, targetFile ? targetFile : u""));
    path.replaceEnvironmentStrings();
    return path;
}

std::u16string RunMergeInto(const std::u16string& target, const std::vector<MatchingFile>& files,
                            std::vector<std::u16string> patterns, const std::u16string& codePage,
                            const MergeOptions& options, std::atomic<uint16_t>* position,
                            std::atomic<bool>* cancel, std::atomic<uint8_t>* stop) {
    std::vector<MergeJob::Input> inputs;
    inputs.reserve(files.size());
    for (const MatchingFile& file : files)
        inputs.push_back({file.entry.folder.c_str(), file.entry.name.c_str(), file.entry.size, file.prefix});
    std::atomic<uint8_t> ownStop{0};
    if (!stop) stop = &ownStop;
    MergeJob job;
    bool ok = false;
    try {
        InitMergeJob(job, target, std::move(inputs), std::move(patterns), codePage, options.follow,
                     options.newDataOnly, 0, options.idleTimeout, position, stop);
        ok = job.writer && job.writer->HasBuffer() && RunMerge(job);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok && !(cancel && cancel->load()) && stop->load() == 0) return target;
    // Only an output this job opened (and so created or truncated) goes; an existing file the job
    // refused, such as one of its inputs, and a folder stay.
    struct stat st {};
    const std::string path = Orvik::toUtf8(target);
    if (job.writer && job.writer->OwnsHandle() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(path.c_str());
    return std::u16string();
}

template <class Owner>
std::u16string MergeOwner(Owner owner, SYSTEMTIME& date, const char16_t* baseFolder, bool timeStamps,
                          const CMainFrame::MergeSettings& settings, const MergeOptions& options,
                          std::atomic<uint16_t>* position, std::atomic<bool>* cancel,
                          std::atomic<uint8_t>* stop) {
    if (!owner.get()) return std::u16string();
    date = Calendar::getSystemTime(Calendar::getDay(date));
    std::vector<MatchingFile> files;
    ScanFileGroup(files, date, owner, baseFolder, owner.getUsePatterns(), cancel);
    if (cancel && cancel->load()) return std::u16string();
    const std::u16string target = TargetPath(date, owner.getTargetFile());
    owner = Owner();
    return RunMergeInto(target, files, timeStamps ? settings.timePatterns : std::vector<std::u16string>(),
                        settings.codePage, options, position, cancel, stop);
}

}  // namespace

CMainFrame::MergeSettings CMainFrame::ReadMergeSettings() {
    MergeSettings settings;
    if (!m_config.get()) return settings;
    for (uint64_t i = 0; i < m_config.getDateTimePatternCount(); ++i)
        settings.timePatterns.push_back(m_config.getDateTimePatternAt(i));
    settings.codePage = m_config.getDefaultCodePage();
    return settings;
}

std::u16string CMainFrame::MergeFileGroup(CIFileGroup group, SYSTEMTIME& date, const char16_t* baseFolder,
                                          const MergeSettings& settings, std::atomic<uint16_t>* position,
                                          std::atomic<bool>* cancel, std::atomic<uint8_t>* stop) {
    const bool timeStamps = group.get() && group.getMergeTimeStamps();
    return MergeOwner(std::move(group), date, baseFolder, timeStamps, settings, MergeOptions(), position, cancel,
                      stop);
}

std::u16string CMainFrame::MergeSession(CISession session, SYSTEMTIME& date, const char16_t* baseFolder,
                                        const MergeSettings& settings, std::atomic<uint16_t>* position,
                                        std::atomic<bool>* cancel, std::atomic<uint8_t>* stop) {
    MergeOptions options;
    if (session.get()) {
        options.follow = session.getContinousMerge();
        options.newDataOnly = session.getNewDataMerge();
        options.idleTimeout = session.getIdleTimeout();
    }
    return MergeOwner(std::move(session), date, baseFolder, true, settings, options, position, cancel, stop);
}

}  // namespace vuna
