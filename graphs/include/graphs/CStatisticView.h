#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "graphs/CStatisticGraphView.h"
#include "graphs/GraphEvaluation.h"
#include "graphs/IStatisticView.h"
#include "graphs/StatisticFile.h"
#include "platform/windows/Window.h"
#include "views/ColorRecord.h"

namespace vuna {

class CQueryDialog;
class UserToolbar;

// The client of one statistics pane: one query over the file of the active log view as a chart,
// or a chart a macro handed over, with the query bar of the pane to choose, run and edit it.
class CStatisticView : public plat::Window, public IStatisticView {
public:
    enum : int32_t {
        kCommandRunQuery = 33173,
        kItemQuery = 105,
        kCommandEditQuery = 33174,
    };
    static constexpr char16_t kExternalName[] = u"extern / macro";
    static constexpr char16_t kNoQueryName[] = u"---";
    static constexpr int32_t kToolbarLayoutFlag = 8;

    // "StatisticView::QueryChanged".
    static plat::MsgId QueryChangedMessageId();

    // Runs the query dialog; the default runs it modally. Tests script the user with it.
    using QueryDialogRunner = std::function<intptr_t(CQueryDialog& dialog, plat::Hwnd owner)>;
    static void SetQueryDialogRunner(QueryDialogRunner runner);

    CStatisticView();
    ~CStatisticView() override;

    // The pane's tool bar, before the window is created.
    void SetToolbar(UserToolbar* toolbar) { m_toolbar = toolbar; }

    // Always true; a Uid no query has leaves no query.
    bool SetQuery(std::u16string_view uid);
    const CIQuerySetting& GetQuery() const { return m_query; }
    void SetFile(IStatisticFile* file);
    IStatisticFile* GetFile() const { return m_file; }
    void OnFindResults(plat::Hwnd fileWindow, const IQuerySource::FileId& fileId,
                       const IQuerySource::FileId& queryId, bool finished);
    void OnFileChanged(plat::Hwnd fileWindow, const IQuerySource::FileId& fileId);
    void OnFileClosed(IStatisticFile* file);
    void SetExternalData(GraphInputDataPtr data);

    void UpdateToolbar();
    void ReadColours();
    void OnToolbarClick(int32_t command);
    void RunQuery();
    void EditQueries();
    void OnQueryChanged();
    void ToggleQueryBar();
    void EvaluateQuery() override;
    void BuildDensityData();

    bool IsQueryBarVisible() const { return m_queryBarVisible; }
    CStatisticGraphView& Graph() { return m_graph; }
    const GraphInputDataPtr& ExternalData() const { return m_externalData; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    int32_t BuiltInIndex() const;
    void HandOver(const GraphHandOver& handOver);
    void OnCreate();
    void PaintBackground(plat::Hwnd hwnd, plat::LParam dc);

    UserToolbar* m_toolbar = nullptr;
    IQuerySource::FileId m_runFileId{};
    IQuerySource::FileId m_runQueryId{};
    GraphInputDataPtr m_externalData;
    IStatisticFile* m_file = nullptr;
    CStatisticGraphView m_graph;
    CIQuerySetting m_query;
    IQuerySource::FileId m_fileId{};
    ColorRecord m_colours;
    bool m_queryBarVisible = true;
    GraphDataCache m_cache;
};

}  // namespace vuna
