/*
 * Checks who frees what the creator hands out: the records from CreatorImpl belong to the caller,
 * and a GraphData frees the axes and rows put into it. It also checks that CreateView goes through
 * a replaceable factory.
 */
#include <gtest/gtest.h>

#include <memory>

#include "automation/CreatorImpl.h"

namespace vna {
namespace {

TEST(ValueRecords, GraphDataFreesEverythingItHolds) {
    CreatorImpl creator;
    // The sanitizer build reports a leak or a second free here.
    std::unique_ptr<GraphData> graph(creator.CreateGraphData());
    graph->XAxis.reset(creator.CreateAxis());
    graph->YAxis.reset(creator.CreateAxis());
    graph->YAxis->RowLabels = {u"a", u"b"};
    graph->SingleBarData.reset(creator.CreateSingleBarRow());
    graph->SingleBarData->Values.push_back({1.5, u"bar", -1});
    graph->XYGraphData.resize(2);
    graph->XYGraphData[1].Values.push_back({1.0, 2.0});
    graph->MultiBarData.push_back({{1.0, 2.0}, 3, u"m"});
    graph.reset();

    std::unique_ptr<GraphData> empty(creator.CreateGraphData());
    EXPECT_FALSE(empty->XAxis || empty->YAxis || empty->SingleBarData);
}

TEST(ValueRecords, CreateViewWaitsForItsFactory) {
    CreatorImpl creator;
    EXPECT_EQ(creator.CreateView(nullptr), nullptr);
    int made = 0;
    CreatorImpl::SetViewFactory([&](vuna::CFileView*) -> View* {
        ++made;
        return nullptr;
    });
    EXPECT_EQ(creator.CreateView(nullptr), nullptr);
    EXPECT_EQ(made, 1);
    // The factory outlives this creator and its lambda refers to the local counter, so it must be
    // gone before the test returns.
    CreatorImpl::SetViewFactory({});
}

}  // namespace
}  // namespace vna
