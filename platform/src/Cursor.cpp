/*
 * Translates cursor ids of the Windows kind into Qt cursor shapes. One switch holds the whole
 * mapping, and both entry points go through it: loading a cursor asks whether the id is known, and
 * the Qt side asks for the shape to show. A cursor handle is the id itself, so nothing is
 * allocated or freed here.
 */
#include "platform/windows/Cursor.h"

#include "CursorInternal.h"

namespace plat {

namespace {

// Returns false for an id without a case and leaves shape unwritten, so a caller must look at the
// result or set shape beforehand. An id added here becomes loadable through LoadCursor as well.
bool ShapeOf(HCursor cursor, Qt::CursorShape& shape) {
    switch (cursor) {
        case IDC_ARROW:
            shape = Qt::ArrowCursor;
            return true;
        case IDC_IBEAM:
            shape = Qt::IBeamCursor;
            return true;
        case IDC_WAIT:
            shape = Qt::WaitCursor;
            return true;
        case IDC_CROSS:
            shape = Qt::CrossCursor;
            return true;
        case IDC_SIZEALL:
            shape = Qt::SizeAllCursor;
            return true;
        case IDC_SIZENWSE:
            shape = Qt::SizeFDiagCursor;
            return true;
        case IDC_SIZENESW:
            shape = Qt::SizeBDiagCursor;
            return true;
        case IDC_SIZEWE:
            shape = Qt::SizeHorCursor;
            return true;
        case IDC_SIZENS:
            shape = Qt::SizeVerCursor;
            return true;
        case IDC_NO:
            shape = Qt::ForbiddenCursor;
            return true;
        case IDC_HAND:
            shape = Qt::PointingHandCursor;
            return true;
        case IDC_APPSTARTING:
            shape = Qt::BusyCursor;
            return true;
        case kCursorDragMove:
            shape = Qt::DragMoveCursor;
            return true;
        case kCursorDragCopy:
            shape = Qt::DragCopyCursor;
            return true;
        // The dock drop cursors: the side of a split, or into a strip (with Shift: exchange).
        case kCursorDropLeft:
        case kCursorDropRight:
            shape = Qt::SplitHCursor;
            return true;
        case kCursorDropTop:
        case kCursorDropBottom:
            shape = Qt::SplitVCursor;
            return true;
        case kCursorDropSwap:
            shape = Qt::DragCopyCursor;
            return true;
        case kCursorDropInto:
            shape = Qt::DragMoveCursor;
            return true;
        case kCursorListNoDrop:
            shape = Qt::ForbiddenCursor;
            return true;
        default:
            return false;
    }
}

}  // namespace

HCursor LoadCursor(uint32_t id) {
    Qt::CursorShape shape;
    return ShapeOf(id, shape) ? id : 0;
}

namespace detail {

Qt::CursorShape CursorShape(HCursor cursor) {
    Qt::CursorShape shape = Qt::BlankCursor;  // 0: no pointer
    // 0 skips the lookup and keeps the blank shape; an id that fails the lookup shows the arrow
    // instead, so that an unknown cursor does not make the pointer vanish.
    if (cursor != 0 && !ShapeOf(cursor, shape)) shape = Qt::ArrowCursor;
    return shape;
}

}  // namespace detail

}  // namespace plat
