#pragma once

#include <memory>
#include <string>

#include "graphs/LineFileQuerySource.h"
#include "graphs/StatisticFile.h"

namespace vuna {

class CLargeFileView;

// A log view as the statistics views see it.
class LogViewStatisticFile : public IStatisticFile {
public:
    explicit LogViewStatisticFile(CLargeFileView& view);
    ~LogViewStatisticFile();

    CLargeFileView& View() const { return m_view; }
    // False when the view has no line file (then nothing may be evaluated over it).
    bool HasFile() const { return m_source != nullptr; }
    // The line file the source reads; a view may open another one in its place.
    VirtualLineFile* LineFile() const { return m_lineFile; }

    plat::Hwnd Window() const override;
    IQuerySource& Source() override;
    std::u16string FilePath() const override;
    bool RunQuery(const CIQuerySetting& query) override;
    void ShowLine(int64_t line) override;
    void GoToTime(int64_t time) override;

private:
    CLargeFileView& m_view;
    VirtualLineFile* m_lineFile = nullptr;
    std::unique_ptr<LineFileQuerySource> m_source;
};

}  // namespace vuna
