/*
 * Fills a list with the given lines above a close button, for a modal and a modeless base alike.
 * The button's handler and other callers meet in Close, which records the closing in amClosed.
 */
#include "platform/util/ui/TextWindow.h"

#include "platform/gui/Font.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/WindowPlacer.h"

#include <algorithm>

template <class D>
TextWindow<D>::TextWindow(Window* pxParent, const String& rxTitle, long axWidth, long axHeight,
                          const std::vector<String>& rxLines)
    : D(pxParent), amList(this, WB_BORDER | WB_HSCROLL), amClose(this)
{
    // Smaller requests are raised to 240 x 160, where the list takes 224 x 107 and the button
    // starts 10 pixels below it.
    const Size alSize(std::max(axWidth, 240L), std::max(axHeight, 160L));
    this->SetText(rxTitle);
    this->SetOutputSizePixel(alSize);
    amList.SetPosSizePixel(Point(8, 8), Size(alSize.Width() - 16, alSize.Height() - 53));
    for (const String& rlLine : rxLines)
        amList.InsertEntry(rlLine);
    amList.Show();
    amClose.SetText(TextSegment("ButtonBar")[0]);
    amClose.SetPosSizePixel(Point(alSize.Width() - 108, alSize.Height() - 35), Size(100, 25));
    amClose.SetClickHdl(Link(this, &TextWindow::CloseHdl));
    amClose.Show();
    WindowPlacer(pxParent, *this, WINDOWPLACER_CENTER);
}

template <class D>
TextWindow<D>::~TextWindow() = default;

template <class D>
bool TextWindow<D>::Close()
{
    amClosed = true;
    return D::Close();
}

template <class D>
long TextWindow<D>::CloseHdl(void*)
{
    Close();
    return 0;
}

// The template bodies are in this source file, so a further base needs its own instantiation here.
template class TextWindow<ModalDialog>;
template class TextWindow<ModelessDialog>;
