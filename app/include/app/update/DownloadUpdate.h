#pragma once

#include <string>

#include "orvik/ProxyInfo.h"

namespace vuna {

enum class DownloadOutcome { Loaded, Failed, Canceled };

// Loads address into targetFile under the progress window, at most 25 attempts: each asks the
// server for the size first and counts only when it reports one above 0 and the whole of it
// arrived. A cancel or a failed attempt leaves no target file. "Update was canceled!" is shown at a
// cancel; "Download failed!" after the last attempt only when reportFailure is set.
DownloadOutcome DownloadUpdateFile(const std::u16string& targetFile, const std::u16string& address,
                                   const ProxyInfo& proxy, bool reportFailure);

// True when the file was downloaded completely.
bool DownloadUpdate(const std::u16string& targetFile, const std::u16string& address, const ProxyInfo& proxy);

}  // namespace vuna
