#pragma once

#include <functional>

#include "automation/Creator.h"

namespace vna {

// Makes every record with the defaults of its kind. CreateView wraps the file view in a ViewImpl
// (null for none), unless a test installed a factory of its own.
class CreatorImpl : public Creator {
public:
    using ViewFactory = std::function<View*(vuna::CFileView* fileView)>;
    static void SetViewFactory(ViewFactory factory);

    GraphData* CreateGraphData() override { return new GraphData(); }
    DecoratedValue* CreateDecoratedValue() override { return new DecoratedValue(); }
    FindMatchInfo* CreateFindMatchInfo() override { return new FindMatchInfo(); }
    OutputValue* CreateOutputValue() override { return new OutputValue(); }
    ColorInfo* CreateColorInfo() override { return new ColorInfo(); }
    LineFormatInfo* CreateLineFormatInfo() override { return new LineFormatInfo(); }
    XYRow* CreateXYRow() override { return new XYRow(); }
    XYValue* CreateXYValue() override { return new XYValue(); }
    SingleBarRow* CreateSingleBarRow() override { return new SingleBarRow(); }
    Axis* CreateAxis() override { return new Axis(); }
    MultiBarRow* CreateMultiBarRow() override { return new MultiBarRow(); }
    SingleBarValue* CreateSingleBarValue() override { return new SingleBarValue(); }
    Modification* CreateModification() override { return new Modification(); }
    FilterSetting* CreateFilterSetting() override { return new FilterSetting(); }
    FindInFileMatchInfo* CreateFindInFileMatchInfo() override { return new FindInFileMatchInfo(); }
    SourceInfo* CreateSourceInfo() override { return new SourceInfo(); }
    View* CreateView(vuna::CFileView* fileView) override;
};

}  // namespace vna
