/*
 * Records the calls made on a file writer and writes nothing to disk. Text results are empty and
 * bool results false, and no field remembers a path, a pause or a started run, so the methods work
 * in whatever order they are called.
 */
#pragma once

#include "CallRecorder.h"
#include "automation/FileWriter.h"

namespace vncsappc::fakes {

// A file writer without a file.
class FakeFileWriter : public vna::FileWriter, public LiveObject {
public:
    // Returns no path, and getPath stays empty afterwards.
    std::u16string CreateFile(const char16_t* Path, bool Unicode) override {
        return recordCall<std::u16string>(
            "FileWriter", "CreateFile", [&] { return std::u16string{}; }, Path, Unicode);
    }
    void WriteLines(int32_t count) override {
        return recordCall<void>(
            "FileWriter", "WriteLines", [] {}, count);
    }
    void Reset() override {
        return recordCall<void>("FileWriter", "Reset", [] {});
    }
    void Close(bool erase) override {
        return recordCall<void>(
            "FileWriter", "Close", [] {}, erase);
    }
    // Starts no timer or thread, so Stop has nothing to end and may come first.
    void StartWriting(int32_t Lines, int32_t Interval) override {
        return recordCall<void>(
            "FileWriter", "StartWriting", [] {}, Lines, Interval);
    }
    void Stop() override {
        return recordCall<void>("FileWriter", "Stop", [] {});
    }
    // False even though nothing went wrong; callers that check the result see a failed write.
    bool WriteLine(const char16_t* Content, bool FlushBuffer) override {
        return recordCall<bool>(
            "FileWriter", "WriteLine", [&] { return bool{}; }, Content, FlushBuffer);
    }
    bool Write(const char16_t* Content, bool FlushBuffer) override {
        return recordCall<bool>(
            "FileWriter", "Write", [&] { return bool{}; }, Content, FlushBuffer);
    }
    void setPaused(bool paused) override {
        return recordCall<void>(
            "FileWriter", "setPaused", [] {}, paused);
    }
    // Gives false after setPaused(true) as well.
    bool getPaused() override {
        return recordCall<bool>("FileWriter", "getPaused", [&] { return bool{}; });
    }
    std::u16string getPath() override {
        return recordCall<std::u16string>("FileWriter", "getPath", [&] { return std::u16string{}; });
    }
};

}  // namespace vncsappc::fakes
