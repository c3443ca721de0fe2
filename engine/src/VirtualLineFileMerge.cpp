// The append-files command's merged copy of several files as a line file.

#include "engine/VirtualLineFile.h"
#include "orvik/FileSystem.h"
#include "orvik/FileTools.h"
#include "orvik/TextConvert.h"

namespace vuna {

std::unique_ptr<VirtualLineFile> VirtualLineFile::CreateMergedFile(const VirtualLineFile& file,
                                                                   const std::vector<std::u16string>& names,
                                                                   std::atomic<std::uint16_t>* progress,
                                                                   const std::atomic<bool>* cancel) {
    const std::u16string path = Orvik::fromUtf8(file.GetPath());
    const std::u16string temp = FileSystem::getTempFileName(FileSystem::getFileExtension(path), false);
    if (temp.empty()) return nullptr;
    if (!FileTools::mergeFiles(temp, names, true, progress, cancel)) {
        FileSystem::removeFile(temp);
        return nullptr;
    }
    // Called on a worker while the file's own thread may open it again or change its interval:
    // only what stays fixed after construction and the atomic copies are read.
    OpenSettings settings;
    settings.mirror = false;
    settings.mirrorChoice = false;
    settings.backgroundPassOff = file.m_backgroundPassOff.load();
    settings.allowForcedReload = true;
    settings.pageSize = file.m_settings.pageSize;
    settings.blockSize = settings.pageSize / 2;
    settings.updateInterval = file.m_updateInterval.load();
    settings.updateSource = nullptr;
    return std::make_unique<VirtualLineFile>(settings, Orvik::toUtf8(temp));
}

}  // namespace vuna
