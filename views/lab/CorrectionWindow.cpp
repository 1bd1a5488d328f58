#include "views/lab/CorrectionWindow.h"

#include <algorithm>

namespace
{
const Size cgPlateSize(330, 200);

// The advice takes eleven lines of text and the frames' padding; a font
// taller than the one the plate was drawn for makes the plate taller.
Size PlateSizeFor(long axTextHeight)
{
    const long alContent = 11 * axTextHeight + 21 + 10;
    return Size(cgPlateSize.Width(), std::max(cgPlateSize.Height(), alContent + 30));
}
} // namespace

CorrectionWindow::CorrectionWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                                   const String& rxTitle, const boost::shared_ptr<OpenWindow>& rxRecord)
    : TextPaneWindow(pxParent, pxApplication, axDisplayID, rxTitle, rxRecord, 10), amPane(this)
{
    ShowPane(amPane, PlateSizeFor(amPane.GetTextHeight()));
}

CorrectionWindow::~CorrectionWindow() = default;
