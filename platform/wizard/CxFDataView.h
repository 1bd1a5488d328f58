#pragma once
// A view of a CxF file's palettes: a list of the palette names above the
// colour objects of the chosen one, which the user selects (several, or
// one). The selected objects come back as measurements. A file that names
// no palette offers its colour objects as one. A file that cannot be read,
// or holds no colour object, shows the reader's error in place of the
// lists. The file is read by the CxF3 reader alone. Each object comes with
// the tolerance the file gives it, else the default of CxF references.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"
#include "platform/cxf/CXFTolerance.h"
#include "platform/gui/Link.h"
#include "platform/instrument/TPtMesswert.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class CxF3;
class FixedText;
class ListBox;
class Window;

class CxFDataView
{
public:
    // axMultiSelect: the user may select several objects.
    CxFDataView(Window* pxParent, bool axMultiSelect);
    ~CxFDataView();
    CxFDataView(const CxFDataView&) = delete;
    CxFDataView& operator=(const CxFDataView&) = delete;

    void SetPosSizePixel(const Point& rxPos, const Size& rxSize);
    // Called with the view whenever the selection of objects changes.
    void ChangeSelectHdl(const Link& rxLink) { amSelectHdl = rxLink; }
    // Objects holding only L*a*b* values are offered too (read before SetFile).
    void AllowLab(bool axAllow) { amAllowLab = axAllow; }
    // Reads the file and offers its first palette; false on a reading error.
    bool SetFile(const std::string& rxPath);
    std::vector<std::string> GetPalettes() const;
    // Offers the palette of that name, when the file has one.
    void SetDefaultPalette(const std::string& rxName);
    std::string GetCurrentPalette() const;
    void Show();
    void Hide();

    // The selected objects' measurements, in list order.
    std::vector<TPtMesswert> GetSelectedMeasurements() const;
    // Their tolerances, in the same order.
    std::vector<CXFTolerance> GetSelectedTolerances() const;
    // Empty when the file was read.
    const String& GetError() const { return amError; }

    // For tests and steps.
    ListBox& GetPaletteList() { return *pmPalettes; }
    ListBox& GetObjectList() { return *pmObjects; }
    FixedText& GetMessage() { return *pmMessage; }

private:
    void ShowPalette(std::size_t axIndex);
    void Layout();
    long PaletteHdl(void*);
    long ObjectHdl(void*);

    std::unique_ptr<ListBox> pmPalettes;
    std::unique_ptr<ListBox> pmObjects;
    std::unique_ptr<FixedText> pmMessage;
    Point amPos;
    Size amSize;
    Link amSelectHdl;
    bool amAllowLab = false;
    bool amVisible = false;
    String amError;
    boost::shared_ptr<CxF3> pmDocument;
    struct PaletteEntry
    {
        std::string amName;
        std::vector<TPtMesswert> amMeasurements;
        std::vector<CXFTolerance> amTolerances;
    };
    // The positions in the current palette of the selected objects.
    std::vector<std::size_t> SelectedPositions() const;
    std::vector<PaletteEntry> amPaletteEntries;
    std::size_t amCurrent = 0;
};
