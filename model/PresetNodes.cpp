/*
 * Turns presets into nested XML elements and back. A preset holds its name, then one element for
 * job mode and one for series mode; each of these holds a run of window elements, and those of
 * series mode contain a point and a size. All nodes work on one shared document whose current
 * element moves as children are entered and left. Loading looks only at the next element, so
 * StoreValues and LoadValues of a class must treat their children in the same order.
 */
#include "model/PresetNodes.h"

#include "model/Preset.h"
#include "platform/base/NumberText.h"
#include "platform/util/XML.h"
#include "platform/util/XMLException.h"

namespace
{
// Cuts to 16 bits first, then extends the sign: 40000 becomes -25536 and is written as 4294941760.
uint32_t FromSigned16(long axValue)
{
    return uint32_t(int32_t(int16_t(axValue)));
}

// Keeps the low 16 bits and reads them as signed: 4294967291 is 0xFFFFFFFB, masked 0xFFFB, which
// gives -5. A plain 65531 gives -5 too.
long ToSigned16(uint32_t axValue)
{
    return int16_t(uint16_t(axValue & 0xFFFFu));
}
} // namespace

void XMLNode::StoreChild(XMLNode& rxChild)
{
    rmDocument.EnterNode(rxChild.GetName());
    rxChild.StoreValues();
    rmDocument.LeaveNode();
}

bool XMLNode::LoadChild(XMLNode& rxChild)
{
    // A false answer is no error: the mode nodes use it to end their loops, and other callers keep
    // their default values.
    if (!rmDocument.IsNodeAvailable(rxChild.GetName()) || !rmDocument.EnterNode(rxChild.GetName()))
        return false;
    // If this throws, LeaveNode is skipped and the document stays inside the child. ReadPresets
    // catches the exception and reads no further from that document.
    rxChild.LoadValues();
    rmDocument.LeaveNode();
    return true;
}

void XMLNode::SetString(const char* pxName, const std::string& rxText)
{
    rmDocument.SetValue(pxName, rxText);
}

std::string XMLNode::GetString(const char* pxName)
{
    std::string alText;
    rmDocument.GetValue(pxName, alText);
    return alText;
}

void XMLNode::SetUnsignedLong(const char* pxName, uint32_t axValue)
{
    rmDocument.SetValue(pxName, std::to_string(axValue));
}

uint32_t XMLNode::GetUnsignedLong(const char* pxName)
{
    std::string alText;
    if (!rmDocument.GetValue(pxName, alText))
        return 0;
    const std::optional<unsigned long long> alValue = NumberText::ToUnsigned(alText);
    // The text is parsed in a wider type, so that a number too large is noticed instead of cut:
    // 4294967295 passes, 4294967296 throws.
    if (!alValue || *alValue > 0xFFFFFFFFull)
        throw XMLException(XMLException::XML_MALFORMED,
                           rmDocument.GetCurrentPath() + pxName + ": not a number: \"" + alText + "\"");
    return uint32_t(*alValue);
}

void PresetNode::StoreValues()
{
    SetString("Name", rmPreset.GetName().ToStdString());
    JobModeNode alJobMode(rmDocument, rmPreset);
    StoreChild(alJobMode);
    SerieModeNode alSerieMode(rmDocument, rmPreset);
    StoreChild(alSerieMode);
}

void PresetNode::LoadValues()
{
    // A missing name reads as empty here; PresetCollection gives such presets a numbered name
    // after loading.
    rmPreset.SetName(String(GetString("Name")));
    JobModeNode alJobMode(rmDocument, rmPreset);
    // The answer is ignored on purpose of tolerance: a preset without this element simply has no
    // job settings.
    LoadChild(alJobMode);
    SerieModeNode alSerieMode(rmDocument, rmPreset);
    LoadChild(alSerieMode);
}

void JobModeNode::StoreValues()
{
    for (JobViewSetting& rlSetting : rmPreset.GetJobViewSettings())
    {
        JobViewSettingNode alNode(rmDocument, rlSetting);
        StoreChild(alNode);
    }
}

void JobModeNode::LoadValues()
{
    for (;;)
    {
        // The node fills this local setting by reference, so it is added only after LoadChild
        // succeeded. Settings are appended in file order, and the first element of another name
        // ends the loop.
        JobViewSetting alSetting;
        JobViewSettingNode alNode(rmDocument, alSetting);
        if (!LoadChild(alNode))
            break;
        rmPreset.AddJobViewSetting(alSetting);
    }
}

void SerieModeNode::StoreValues()
{
    for (SerieViewSetting& rlSetting : rmPreset.GetSerieViewSettings())
    {
        SerieViewSettingNode alNode(rmDocument, rlSetting);
        StoreChild(alNode);
    }
}

void SerieModeNode::LoadValues()
{
    for (;;)
    {
        SerieViewSetting alSetting;
        SerieViewSettingNode alNode(rmDocument, alSetting);
        if (!LoadChild(alNode))
            break;
        rmPreset.AddSerieViewSetting(alSetting);
    }
}

void ViewSettingNode::StoreValues()
{
    SetUnsignedLong("ID", rmDisplay);
}

void ViewSettingNode::LoadValues()
{
    rmDisplay = GetUnsignedLong("ID");
}

// The setting offers its display only through getter and setter, so the base class works on the
// copy amDisplay. The base is built before that member, which is fine because it only binds the
// reference and does not read it yet.
JobViewSettingNode::JobViewSettingNode(XML& rxDocument, JobViewSetting& rxSetting)
    : ViewSettingNode(rxDocument, amDisplay), rmSetting(rxSetting), amDisplay(rxSetting.GetDisplay())
{
}

void JobViewSettingNode::StoreValues()
{
    // Refreshes the copy first, since the base class writes amDisplay and the setting may have
    // changed since construction.
    amDisplay = rmSetting.GetDisplay();
    ViewSettingNode::StoreValues();
    SetUnsignedLong("Arrangement", rmSetting.GetArrangement());
}

void JobViewSettingNode::LoadValues()
{
    // The base class reads the ID into amDisplay; the next line must follow it to carry the value
    // into the setting.
    ViewSettingNode::LoadValues();
    rmSetting.SetDisplay(amDisplay);
    rmSetting.SetArrangement(GetUnsignedLong("Arrangement"));
}

SerieViewSettingNode::SerieViewSettingNode(XML& rxDocument, SerieViewSetting& rxSetting)
    : ViewSettingNode(rxDocument, amDisplay), rmSetting(rxSetting), amDisplay(rxSetting.GetDisplay())
{
}

void SerieViewSettingNode::StoreValues()
{
    amDisplay = rmSetting.GetDisplay();
    ViewSettingNode::StoreValues();
    // The getters return const references while the nodes take changeable ones, hence the local
    // copies.
    Point alPosition = rmSetting.GetPosition();
    PointNode alPoint(rmDocument, alPosition);
    StoreChild(alPoint);
    Size alSize = rmSetting.GetSize();
    SizeNode alSizeNode(rmDocument, alSize);
    StoreChild(alSizeNode);
}

void SerieViewSettingNode::LoadValues()
{
    ViewSettingNode::LoadValues();
    rmSetting.SetDisplay(amDisplay);
    // If the element is missing, position and size stay at 0, 0 and are set as such.
    Point alPosition(0, 0);
    PointNode alPoint(rmDocument, alPosition);
    LoadChild(alPoint);
    rmSetting.SetPosition(alPosition);
    Size alSize(0, 0);
    SizeNode alSizeNode(rmDocument, alSize);
    LoadChild(alSizeNode);
    rmSetting.SetSize(alSize);
}

void PointNode::StoreValues()
{
    SetUnsignedLong("X", FromSigned16(rmPoint.X()));
    SetUnsignedLong("Y", FromSigned16(rmPoint.Y()));
}

void PointNode::LoadValues()
{
    // Two statements fix the reading order, X before Y, which constructor arguments would leave
    // open. The point is replaced only after both values were read, so an exception leaves it
    // unchanged.
    const long alX = ToSigned16(GetUnsignedLong("X"));
    const long alY = ToSigned16(GetUnsignedLong("Y"));
    rmPoint = Point(alX, alY);
}

void SizeNode::StoreValues()
{
    SetUnsignedLong("Width", FromSigned16(rmSize.Width()));
    SetUnsignedLong("Height", FromSigned16(rmSize.Height()));
}

void SizeNode::LoadValues()
{
    // Read in the stored order and assigned at the end, as for the point.
    const long alWidth = ToSigned16(GetUnsignedLong("Width"));
    const long alHeight = ToSigned16(GetUnsignedLong("Height"));
    rmSize = Size(alWidth, alHeight);
}
