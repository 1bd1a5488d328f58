/*
 * Lets the user pick a CxF file, loads it and shows its objects in a modal window. Execute asks
 * for the path and hands it to Browse, which opens the window only after the document has loaded.
 * The window keeps its own vector of shared pointers, and a list position serves directly as an
 * index into it, so the list must stay in the vector's order. The static formatting methods turn
 * one object into text and change nothing.
 */
#include "platform/objui/CXFBrowser.h"

#include "platform/base/Boxes.h"
#include "platform/base/NumberText.h"
#include "platform/cxf/CxF3.h"
#include "platform/gui/FileDialog.h"
#include "platform/instrument/Toleranz.h"
#include "platform/util/HelpTopicFiles.h"
#include "platform/util/StringHelpers.h"
#include "platform/util/TextSegment.h"

#include <boost/make_shared.hpp>

#include <vector>

namespace
{
// The list box counts its entries in 16 bits.
constexpr std::size_t cgMaxEntries = 65000;

String BrowserText(int axIndex)
{
    return TextSegment(String("CXFBrowser"))[axIndex];
}

String WithPlaceholder(int axText, const char* pxPlaceholder, const std::string& rxValue)
{
    String alText = BrowserText(axText);
    StringHelpers::Replace(alText, String(pxPlaceholder), String(rxValue));
    return alText;
}

// The separator stands only between values: {50, 10} with 2 decimals and " / " gives "50.00 /
// 10.00". An empty vector gives an empty string.
std::string Numbers(const std::vector<double>& rxValues, int axDecimals, const char* pxSeparator)
{
    std::string alText;
    for (std::size_t i = 0; i < rxValues.size(); ++i)
        alText += (i ? pxSeparator : "") + NumberText::Fixed(rxValues[i], axDecimals);
    return alText;
}

// A type outside the three cases gives an empty text, so its list line shows empty brackets.
String KindText(CxF3ObjectType axType)
{
    switch (axType)
    {
    case CxF3ObjectReference: return BrowserText(1);
    case CxF3ObjectSample: return BrowserText(2);
    case CxF3ObjectSubstrate: return BrowserText(3);
    }
    return String();
}

// "L*a*b* 50.00 / 10.00 / -10.00" or "Spectrum (36 values)".
String ValuesText(const CxF3ColorValues& rxValues)
{
    // Only CIELab values are written out here; any other kind is represented by how many values it
    // has.
    if (rxValues.amKind == CxF3ColorValues::eColorCIELab)
        return BrowserText(5) + String(" " + Numbers(rxValues.amValues, 2, " / "));
    return WithPlaceholder(4, "%COUNT%", std::to_string(rxValues.amValues.size()));
}

} // namespace

// axObjects is moved into amAll, so the body must read amAll and not the parameter.
CXFBrowserDialog::CXFBrowserDialog(Window* pxParent, const std::string& rxPath,
                                   std::vector<boost::shared_ptr<CxF3Object>> axObjects)
    : ModalDialog(pxParent), amFile(this), amObjects(this), amDetails(this), amClose(this), amAll(std::move(axObjects))
{
    SetText(BrowserText(0));
    ChangeHelpId(0, String(HelpTopicFiles::CxF_Browser));
    SetOutputSizePixel(Size(560, 470));
    amFile.SetPosSizePixel(Point(10, 10), Size(540, 18));
    // The count is that of all loaded objects, even where the list stops earlier: 70000 objects
    // are announced as 70000 while 65000 are listed.
    amFile.SetText(String(rxPath + "  -  ") + WithPlaceholder(11, "%COUNT%", std::to_string(amAll.size())));
    amObjects.SetPosSizePixel(Point(10, 34), Size(540, 200));
    // Entry i is made from amAll[i]; SelectHdl relies on this when it turns the selected position
    // back into an object.
    for (std::size_t i = 0; i < amAll.size() && i < cgMaxEntries; ++i)
        amObjects.InsertEntry(CXFBrowser::ObjectLine(*amAll[i]));
    amObjects.SetSelectHdl(Link(this, &CXFBrowserDialog::SelectHdl));
    amDetails.SetPosSizePixel(Point(10, 242), Size(540, 184));
    amDetails.SetReadOnly(true);
    amClose.SetPosSizePixel(Point(472, 436), Size(78, 26));
    amClose.SetText(BrowserText(12));
    for (Window* plControl : std::initializer_list<Window*>{&amFile, &amObjects, &amDetails, &amClose})
        plControl->Show();
    // The details of the first object are filled by calling the handler directly. Without objects
    // there is nothing to select and the details stay empty.
    if (!amAll.empty())
    {
        amObjects.SelectEntryPos(0);
        SelectHdl(nullptr);
    }
    amObjects.GrabFocus();
}

CXFBrowserDialog::~CXFBrowserDialog() = default;

long CXFBrowserDialog::SelectHdl(void*)
{
    const uint16_t alPos = amObjects.GetSelectEntryPos();
    // A position at or beyond the object count clears the details instead of indexing outside the
    // vector.
    amDetails.SetText(alPos < amAll.size() ? CXFBrowser::ObjectDetails(*amAll[alPos]) : String());
    return 0;
}

boost::shared_ptr<CXFBrowser> CXFBrowser::GetDefaultCXFBrowser()
{
    return boost::make_shared<CXFBrowser>();
}

CXFBrowser::~CXFBrowser() = default;

void CXFBrowser::Execute(Window* pxParent)
{
    FileDialog alDialog(pxParent, FILEDIALOG_OPEN);
    alDialog.SetText(BrowserText(7));
    alDialog.AddFilter(BrowserText(8), "*.cxf");
    alDialog.AddFilter(BrowserText(13), "*");
    // The current filter is named by its text, so this must be the same text the filter was added
    // with.
    alDialog.SetCurFilter(BrowserText(8));
    if (alDialog.Execute())
        Browse(pxParent, alDialog.GetPath());
}

// Loading can fail in two ways: LoadCxF returns false, which gives text 9, or it throws, which
// gives text 10 followed by the exception's own message. Either way the box has been shown before
// false is returned, so Execute can ignore the result.
bool CXFBrowser::Browse(Window* pxParent, const std::string& rxPath)
{
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    try
    {
        if (!alDocument->LoadCxF(rxPath))
        {
            ErrorBox(pxParent, WB_OK, WithPlaceholder(9, "%FILE%", rxPath)).Execute();
            return false;
        }
    }
    catch (const std::exception& rxError)
    {
        ErrorBox(pxParent, WB_OK, WithPlaceholder(10, "%FILE%", rxPath) + String(rxError.what())).Execute();
        return false;
    }
    CXFBrowserDialog alDialog(pxParent, rxPath, alDocument->GetObjects());
    alDialog.Execute();
    // True means that the file was shown, however the window was closed.
    return true;
}

// An object without a name is listed by its id, and only its first set of colour values is shown;
// one without values gets text 6 instead.
String CXFBrowser::ObjectLine(const CxF3Object& rxObject)
{
    std::string alName = rxObject.GetName();
    if (alName.empty())
        alName = rxObject.GetId();
    String alLine = String(alName) + String("  (") + KindText(rxObject.GetObjectType()) + String(")  ");
    const std::vector<CxF3ColorValues>& rlValues = rxObject.GetColorValues();
    return alLine + (rlValues.empty() ? BrowserText(6) : ValuesText(rlValues.front()));
}

String CXFBrowser::ObjectDetails(const CxF3Object& rxObject)
{
    const String alNewLine("\n");
    const String alColon(": ");
    String alText = BrowserText(14) + alColon + String(rxObject.GetName()) + alNewLine;
    alText += String("Id: " + rxObject.GetId()) + alNewLine;
    alText += BrowserText(15) + alColon + KindText(rxObject.GetObjectType()) + alNewLine;
    // Date and info are left out when empty, whereas the name line above is written even without a
    // name.
    if (!rxObject.GetCreationDate().empty())
        alText += BrowserText(16) + alColon + String(rxObject.GetCreationDate()) + alNewLine;
    if (!rxObject.GetInfo().empty())
        alText += BrowserText(17) + alColon + String(rxObject.GetInfo()) + alNewLine;
    for (const CxF3ColorValues& rlValues : rxObject.GetColorValues())
    {
        alText += ValuesText(rlValues) + String("  [" + rlValues.amSpecificationId + "]") + alNewLine;
        // ValuesText gives only the count for a spectrum, so its numbers follow on a line of their
        // own.
        if (rlValues.amKind == CxF3ColorValues::eReflectanceSpectrum)
            alText += String("  " + Numbers(rlValues.amValues, 4, " ")) + alNewLine;
    }
    for (const auto& rlTolerance : rxObject.GetTolerances())
        alText += BrowserText(18) + alColon + Toleranz(rlTolerance.first).GetToleranzStringForView() + alNewLine;
    for (const std::string& rlNote : rxObject.GetLoadNotes())
        alText += BrowserText(19) + alColon + String(rlNote) + alNewLine;
    return alText;
}
