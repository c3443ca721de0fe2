#pragma once

#include <memory>

#include <QImage>

#include "GalleryPage.h"

namespace vuna::gallery {

class GalleryMacroList;
class GalleryErrorList;

// The macro dialog's two lists as a user meets them: macros with their keys and files above, the
// compile errors below, and the macro list's context menu open at its selected line.
class MacrosPage : public GalleryPage {
public:
    MacrosPage();
    ~MacrosPage() override;
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;
    void OnShown() override;
    bool CapturesScreen() const override { return true; }
    // The menu is modal: its picture is taken while it is open.
    const QImage* OwnShot() const override { return m_shot.isNull() ? nullptr : &m_shot; }

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    std::unique_ptr<GalleryMacroList> m_macros;
    std::unique_ptr<GalleryErrorList> m_errors;
    QImage m_shot;
};

}  // namespace vuna::gallery
