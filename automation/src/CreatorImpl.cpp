/*
 * Makes the view object for a file view, through a replaceable process-wide factory when one is
 * set, otherwise as a new ViewImpl or null for a null file view.
 */
#include "automation/CreatorImpl.h"

#include <utility>

#include "automation/ViewImpl.h"

namespace vna {

namespace {
CreatorImpl::ViewFactory& Factory() {
    static CreatorImpl::ViewFactory factory;
    return factory;
}
}  // namespace

void CreatorImpl::SetViewFactory(ViewFactory factory) { Factory() = std::move(factory); }

View* CreatorImpl::CreateView(vuna::CFileView* fileView) {
    const ViewFactory& factory = Factory();
    if (factory) return factory(fileView);
    return fileView ? new ViewImpl(fileView) : nullptr;
}

}  // namespace vna
