#pragma once

#include <string>

namespace vna {

// A writer of growing test files. Declaration order is the slot order the bridges rely on.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    virtual std::u16string CreateFile(const char16_t* Path, bool Unicode) = 0;
    virtual void WriteLines(int32_t count) = 0;
    virtual void Reset() = 0;
    virtual void Close(bool erase) = 0;
    virtual void StartWriting(int32_t Lines, int32_t Interval) = 0;
    virtual void Stop() = 0;
    virtual bool WriteLine(const char16_t* Content, bool FlushBuffer) = 0;
    virtual bool Write(const char16_t* Content, bool FlushBuffer) = 0;
    virtual void setPaused(bool paused) = 0;
    virtual bool getPaused() = 0;
    virtual std::u16string getPath() = 0;
};

}  // namespace vna
