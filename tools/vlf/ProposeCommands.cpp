// Proposes a time-stamp pattern for a file from its first lines.
#include <cstdio>
#include <fstream>
#include <string>

#include "Commands.h"
#include "engine/TimePatternDetector.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

using namespace vuna;

int cmdPropose(const Args& args) {
    if (args.size() != 1) {
        std::fputs("usage: vlf propose FILE\n", stderr);
        return 2;
    }
    VirtualLineFile file(driverSettings(262144, -1), args[0]);
    if (!sourceOpened("propose", file, file.Open(nullptr, withoutChangeChecks(false)))) return 1;
    // The detector reads its lines from the file object, so the line table is built and committed
    // before Detect is called.
    file.BuildLineInfo();
    file.CommitBlockUpdates();
    TimePatternDetector detector;
    const std::u16string pattern = detector.Detect(file);
    // Finding no pattern is a normal result, with exit code 0 and the counts still printed.
    if (pattern.empty())
        std::printf("no pattern\n");
    else
        std::printf("pattern: %s\n", Orvik::toUtf8(pattern).c_str());
    // Both counts are kept in the detector by Detect, so they can only be read after it.
    std::printf("parsed: %lld of %lld lines checked\n", static_cast<long long>(detector.ParsedLines()),
                static_cast<long long>(detector.LastLineScanned()));
    return 0;
}
