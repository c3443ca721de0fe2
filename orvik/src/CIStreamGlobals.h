#pragma once

// Class-wide data of the code stream writer, shared by its sources; not exported.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orvik/CIStreamImpl.h"

// The existing text of a partially applied file, cut at the insert locations, and the streams
// that go between the cuts.
struct CIStreamImpl::PartialFileApply {
    struct Segment {
        bool bom = false;
        std::u16string text;
    };
    std::vector<Segment> segments;
    std::vector<std::unique_ptr<CIStreamImpl>> inserted;  // inserted[i] goes after segments[i]
    std::u16string fileName;
    bool loaded = false;
};

namespace CodeStream {

struct Globals {
    // Streams still held back at exit are discarded: writing files while the process ends would
    // surprise more than it helps.
    ~Globals();

    int defaultIndentSize = 2;
    bool defaultTabs = false;
    bool delayedStreaming = false;
    bool* exceptionFlag = nullptr;
    TemplateCallBack callback = nullptr;
    int fragmentNesting = 0;
    std::vector<std::u16string> errors;
    std::vector<StreamCloseInfo> closeInfos;
    std::set<std::u16string> lineFiles;
    std::map<std::u16string, std::unique_ptr<CIStreamImpl::PartialFileApply>> applies;
    std::map<std::u16string, std::vector<std::unique_ptr<CIStreamImpl>>> heldBack;
};

Globals& globals();

// Template fragments nest through callbacks that write into the stream again; deeper than this the
// text is written literally.
constexpr int kMaxFragmentNesting = 1024;

// The whole content of a regular file; false for a missing file, a folder, a pipe or a read error.
bool readRegularFile(const std::u16string& path, std::string& bytes);

}  // namespace CodeStream
