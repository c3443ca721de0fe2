#pragma once

#include "automation/ValueRecords.h"
#include "automation/View.h"

namespace vuna {
class CFileView;
}

namespace vna {

// The factory of the value records for code outside the program. Declaration order is the slot
// order; slots 1-16 follow the record kinds' one order. The caller owns every result.
class Creator {
public:
    virtual ~Creator() = default;
    virtual GraphData* CreateGraphData() = 0;
    virtual DecoratedValue* CreateDecoratedValue() = 0;
    virtual FindMatchInfo* CreateFindMatchInfo() = 0;
    virtual OutputValue* CreateOutputValue() = 0;
    virtual ColorInfo* CreateColorInfo() = 0;
    virtual LineFormatInfo* CreateLineFormatInfo() = 0;
    virtual XYRow* CreateXYRow() = 0;
    virtual XYValue* CreateXYValue() = 0;
    virtual SingleBarRow* CreateSingleBarRow() = 0;
    virtual Axis* CreateAxis() = 0;
    virtual MultiBarRow* CreateMultiBarRow() = 0;
    virtual SingleBarValue* CreateSingleBarValue() = 0;
    virtual Modification* CreateModification() = 0;
    virtual FilterSetting* CreateFilterSetting() = 0;
    virtual FindInFileMatchInfo* CreateFindInFileMatchInfo() = 0;
    virtual SourceInfo* CreateSourceInfo() = 0;
    virtual View* CreateView(vuna::CFileView* fileView) = 0;
};

}  // namespace vna
