#include "automation/CreatorImpl.h"

#include <utility>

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
    return factory ? factory(fileView) : nullptr;
}

}  // namespace vna
