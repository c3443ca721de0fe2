/*
 * Runs the evaluation against files on disk instead of a fake. Each test writes a log file into a
 * temporary folder, opens it, lets the engine run a find and then evaluates built-in queries
 * through a LineFileQuerySource. The order is fixed: Find works on the file that Open left in
 * m_file, and both wait on the shared m_view.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "QueryTestSupport.h"
#include "engine/FindParameters.h"
#include "engine/VirtualLineFile.h"
#include "graphs/GraphEvaluation.h"
#include "graphs/LineFileQuerySource.h"
#include "testsupport/RecordingView.h"

namespace vuna::test {
namespace {

namespace fs = std::filesystem;

// The histograms over files the engine opens and a plain find it runs, as a log view's find does.
class GraphEngineTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        // mkdtemp writes the folder's name over the X characters, so this has to be a writable
        // array.
        char pattern[] = "/tmp/vuna-graph-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        m_folder = pattern;
    }
    void TearDown() override {
        // The file is closed and released before its folder is deleted.
        if (m_file) m_file->Close();
        m_file.reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
        QueryTest::TearDown();
    }
    // Lines 0 .. count-1; the lines in marked hold "marker".
    VirtualLineFile& Open(int64_t count, const std::vector<int64_t>& marked) {
        std::string text;
        for (int64_t i = 0; i < count; ++i) {
            text += "line " + std::to_string(i) + " filler";
            if (std::find(marked.begin(), marked.end(), i) != marked.end()) text += " marker";
            text += "\n";
        }
        // The counter gives each file a new name, because the file of the previous case is still
        // open while this one is written.
        const std::string path = m_folder + "/file" + std::to_string(++m_files) + ".log";
        // The stream is a temporary and closes at the end of the statement, so the text is written
        // out before the engine opens the path.
        std::ofstream(path, std::ios::binary) << text;
        if (m_file) m_file->Close();
        m_file = std::make_unique<VirtualLineFile>(false, path, 65536, -1, false, false);
        m_file->Open(&m_view, false, {}, true, true);
        EXPECT_TRUE(m_view.WaitForLineInfo());
        m_file->CommitBlockUpdates();
        return *m_file;
    }
    void Find(const char16_t* text) {
        FindParameters request;
        request.maxMatches = 1'000'000;
        FindExpression e;
        e.text = text;
        e.type = eFindExpression_Text;
        e.matchCase = true;
        request.expressions.push_back(e);
        m_view.Clear();
        ASSERT_EQ(m_file->PrepareFind(request), 0);
        ASSERT_TRUE(m_view.WaitForFinished(eAsyncActionType_Find));
    }

    std::string m_folder;
    int m_files = 0;
    RecordingView m_view;
    std::unique_ptr<VirtualLineFile> m_file;
    GraphDataCache m_cache;
};

TEST_F(GraphEngineTest, ByLineHistogramsCountTheFindsMatchesOfARealFile) {
    struct Case {
        const char* name;
        int64_t lines;
        std::vector<int64_t> marked;
    };
    const Case cases[] = {
        {"40 lines in 40 buckets of width 1", 40, {0, 10, 20, 30, 39}},
        {"100 lines, 11 matches", 100, {0, 3, 9, 10, 11, 47, 48, 60, 77, 98, 99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualLineFile& file = Open(c.lines, c.marked);
        EXPECT_TRUE(file.IsLineIndexComplete());
        // The lines carry no time stamps, which is why this test keeps to the by-line histogram.
        EXPECT_EQ(file.GetFirstTimestamp(), -1);
        Find(u"marker");
        LineFileQuerySource source(file);
        const GraphHandOver out = EvaluateQuery(source, m_cache, GetBuiltInQuery(1));
        ASSERT_TRUE(out.data);
        ASSERT_EQ(out.data->series.at(0).size(), size_t(c.lines));
        std::vector<double> counts(size_t(c.lines), 0.0);
        std::vector<int64_t> lines(size_t(c.lines));
        for (int64_t i = 0; i < c.lines; ++i) lines[size_t(i)] = i;
        for (const int64_t m : c.marked) counts[size_t(m)] = 1;
        std::vector<double> ys;
        for (const GraphPoint& p : out.data->series[0]) ys.push_back(p.y);
        EXPECT_EQ(ys, counts);
        EXPECT_EQ(out.data->pointLines, lines);
    }
}

TEST_F(GraphEngineTest, AnEmptyFileGivesNoData) {
    VirtualLineFile& file = Open(0, {});
    Find(u"marker");
    LineFileQuerySource source(file);
    for (const int32_t index : {0, 1}) {
        const GraphHandOver out = EvaluateQuery(source, m_cache, GetBuiltInQuery(index));
        // An empty result is still handed over; only the data is absent.
        EXPECT_TRUE(out.handOver);
        EXPECT_FALSE(out.data);
    }
    EXPECT_FALSE(BuildDensityData(source, m_cache, 100).data);
}

}  // namespace
}  // namespace vuna::test
