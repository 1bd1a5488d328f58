/*
 * Turns XML dialog descriptions into DialogResource values and lets windows and layouts look up
 * their controls. Load finds a compiled-in document by id, has Parse read it and caches the
 * outcome. A window holds its resource in amResource of its WindowImpl, where FindControlResource
 * and RequireControls search until PopContext drops it. Parse and RequireControls throw
 * ResourceException, while Load and FindControlResource log the problem and return null.
 */
#include "platform/gui/Resource.h"

#include "platform/base/LogFile.h"
#include "platform/gui/WindowImpl.h"

#include <QFile>

#include <pugixml.hpp>

#include <cstdlib>
#include <map>

namespace
{
// A missing attribute gives axDefault, but one that is present and empty or not wholly a number
// throws. Through pxFound the caller can tell a missing attribute from one that states the default
// value.
long ReadNumber(const pugi::xml_node& rxNode, const char* pxName, long axDefault, bool* pxFound = nullptr)
{
    pugi::xml_attribute alAttribute = rxNode.attribute(pxName);
    if (pxFound)
        *pxFound = bool(alAttribute);
    if (!alAttribute)
        return axDefault;
    std::string alText = alAttribute.value();
    char* plEnd = nullptr;
    // Base 0 lets the prefix choose the base: "0x100" gives 256, "10" gives 10 and "010" gives 8.
    long alValue = std::strtol(alText.c_str(), &plEnd, 0);
    // Text left over after the number, as in "12px", is refused. Empty text needs its own test,
    // because there plEnd stands at the end as well.
    if (alText.empty() || *plEnd != '\0')
        throw ResourceException("Resource attribute " + std::string(pxName) + " is no number: " + alText);
    return alValue;
}

// Holds no data; the state that PopContext ends lives in each window.
ResMgr agResMgr;
} // namespace

// Both kind and id must match, since controls of different kinds may share an id. The result
// points into amControls, so it lasts only as long as the resource and an unchanged list.
const ControlResource* DialogResource::Find(const std::string& rxKind, uint32_t axId) const
{
    for (const auto& rlControl : amControls)
        if (rlControl.amKind == rxKind && rlControl.amId == axId)
            return &rlControl;
    return nullptr;
}

void ResMgr::PopContext(Window* pxWindow)
{
    // Only the window lets go of its resource; Load's cache keeps its own pointer. A null window,
    // or one without a WindowImpl, is ignored.
    if (pxWindow && pxWindow->GetWindowImpl())
        pxWindow->GetWindowImpl()->amResource.reset();
}

DialogResource Resource::Parse(const std::string& rxXml)
{
    pugi::xml_document alDocument;
    // The document lives only in this call, so the texts below are copied into the result.
    pugi::xml_parse_result alResult = alDocument.load_buffer(rxXml.data(), rxXml.size());
    if (!alResult)
        throw ResourceException(std::string("Resource is no XML document: ") + alResult.description());
    pugi::xml_node alRoot = alDocument.child("dialog");
    if (!alRoot)
        throw ResourceException("Resource has no dialog element");
    DialogResource alDialog;
    alDialog.amId = uint32_t(ReadNumber(alRoot, "id", 0));
    bool alHasX = false;
    bool alHasY = false;
    long alX = ReadNumber(alRoot, "x", 0, &alHasX);
    long alY = ReadNumber(alRoot, "y", 0, &alHasY);
    // One coordinate is enough: x="99" alone gives the position (99, 0).
    alDialog.amHasPos = alHasX || alHasY;
    alDialog.amPos = Point(alX, alY);
    alDialog.amSize = Size(ReadNumber(alRoot, "width", 0), ReadNumber(alRoot, "height", 0));
    // The flag tells an empty title from a missing one.
    if (pugi::xml_attribute alTitle = alRoot.attribute("title"))
    {
        alDialog.amTitle = String(alTitle.value());
        alDialog.amHasTitle = true;
    }
    alDialog.amStyle = WinBits(ReadNumber(alRoot, "style", 0));
    for (pugi::xml_node alNode : alRoot.children())
    {
        // Text between the elements is skipped. Element names are not checked, so an unknown kind
        // becomes an entry that no lookup for a known kind finds.
        if (alNode.type() != pugi::node_element)
            continue;
        ControlResource alControl;
        alControl.amKind = alNode.name();
        alControl.amId = uint32_t(ReadNumber(alNode, "id", 0));
        alControl.amPos = Point(ReadNumber(alNode, "x", 0), ReadNumber(alNode, "y", 0));
        alControl.amSize = Size(ReadNumber(alNode, "width", 0), ReadNumber(alNode, "height", 0));
        if (pugi::xml_attribute alText = alNode.attribute("text"))
        {
            alControl.amText = String(alText.value());
            alControl.amHasText = true;
        }
        alControl.amStyle = WinBits(ReadNumber(alNode, "style", 0));
        // pugixml gives an empty string for a missing attribute, so no test is needed.
        alControl.amBitmap = alNode.attribute("bitmap").value();
        alDialog.amControls.push_back(std::move(alControl));
    }
    return alDialog;
}

boost::shared_ptr<const DialogResource> Resource::Load(const ResId& rxId)
{
    // Parsed once per id; the resources do not change while the program runs.
    static std::map<uint32_t, boost::shared_ptr<const DialogResource>> agCache;
    auto alIt = agCache.find(rxId.GetId());
    // A null entry counts as found, too, so a missing or broken resource is read and logged only
    // once.
    if (alIt != agCache.end())
        return alIt->second;
    // Id 293 opens ":/dialogs/293.xml".
    QFile alFile(QString(":/dialogs/%1.xml").arg(rxId.GetId()));
    boost::shared_ptr<const DialogResource> alResource;
    if (!alFile.open(QIODevice::ReadOnly))
        LogFile::Instance().Write("Resource " + std::to_string(rxId.GetId()) + " not found", "Resource");
    else
    {
        QByteArray alBytes = alFile.readAll();
        try
        {
            // When Parse throws, reset is never reached and alResource stays null.
            alResource.reset(new DialogResource(Parse(std::string(alBytes.constData(), std::size_t(alBytes.size())))));
        }
        catch (const ResourceException& rxError)
        {
            LogFile::Instance().Write("Resource " + std::to_string(rxId.GetId()) + ": " + rxError.what(), "Resource");
        }
    }
    // Reached after a failure as well, which stores the null pointer for later calls.
    agCache[rxId.GetId()] = alResource;
    return alResource;
}

ResMgr* Resource::GetResManager() { return &agResMgr; }

void Resource::RequireControls(const Window& rxWindow, const char* pxLayout, const ResId& rxId,
                               std::initializer_list<ResourceControl> axControls)
{
    const std::string alWhere = std::string(pxLayout) + ": resource " + std::to_string(rxId.GetId());
    WindowImpl* plImpl = rxWindow.GetWindowImpl();
    const DialogResource* plResource = plImpl ? plImpl->amResource.get() : nullptr;
    // Also the case for a window without a WindowImpl or one whose context has been popped.
    if (!plResource)
        throw ResourceException(alWhere + " is missing");
    // Stops at the first control not found, so the message names just that one, such as "resource
    // 293 lacks FixedText 1" after the layout's name.
    for (const ResourceControl& rlControl : axControls)
        if (!plResource->Find(rlControl.pmKind, rlControl.amId))
            throw ResourceException(alWhere + " lacks " + rlControl.pmKind + " " + std::to_string(rlControl.amId));
}

namespace guiqt
{
const ControlResource* FindControlResource(Window* pxParent, const std::string& rxKind, const ResId& rxId)
{
    WindowImpl* plImpl = pxParent ? pxParent->GetWindowImpl() : nullptr;
    // A null parent, a parent without an open resource and a missing entry all end in the same log
    // line and a null result, which the caller has to test.
    const ControlResource* plEntry =
        plImpl && plImpl->amResource ? plImpl->amResource->Find(rxKind, rxId.GetId()) : nullptr;
    if (!plEntry)
        LogFile::Instance().Write("No resource entry " + rxKind + " " + std::to_string(rxId.GetId()), "Resource");
    return plEntry;
}

void ApplyControlResource(Window& rxWindow, const ControlResource& rxEntry)
{
    rxWindow.SetPosSizePixel(rxEntry.amPos, rxEntry.amSize);
    // Without a text attribute the window keeps the text it has, while an empty one clears it.
    if (rxEntry.amHasText)
        rxWindow.SetText(rxEntry.amText);
}
} // namespace guiqt
