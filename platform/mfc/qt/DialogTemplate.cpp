/*
 * Turns the XML text of a dialog layout into a DialogTemplate. Load finds the text in the Qt
 * resources by dialog number and hands it to Parse, which checks the document and then copies the
 * attributes of the root and of its child elements. Control attributes without a field of their
 * own are kept as text in amFlags, where Flag and Value look them up later.
 */
#include "platform/mfc/qt/DialogTemplate.h"

#include <QFile>

#include <pugixml.hpp>

#include <stdexcept>

bool ControlTemplate::Flag(const char* pxName, bool axDefault) const
{
    // Only the exact text "1" counts as set, so "true" gives false; the default applies only when
    // the attribute is absent.
    auto alFound = amFlags.find(pxName);
    return alFound == amFlags.end() ? axDefault : alFound->second == "1";
}

std::string ControlTemplate::Value(const char* pxName) const
{
    auto alFound = amFlags.find(pxName);
    return alFound == amFlags.end() ? std::string() : alFound->second;
}

DialogTemplate DialogTemplate::Parse(const std::string& rxXml)
{
    pugi::xml_document alDocument;
    // By default pugixml skips a DOCTYPE silently; parse_doctype keeps it as a node, so that the
    // loop below can find and refuse it.
    if (!alDocument.load_buffer(rxXml.data(), rxXml.size(), pugi::parse_default | pugi::parse_doctype))
        throw std::runtime_error("The dialog layout is no XML document.");
    for (const pugi::xml_node& rlNode : alDocument.children())
        if (rlNode.type() == pugi::node_doctype)
            throw std::runtime_error("A dialog layout has no DOCTYPE.");
    const pugi::xml_node alDialog = alDocument.child("dialog");
    if (!alDialog)
        throw std::runtime_error("The document is no dialog layout.");
    DialogTemplate alResult;
    alResult.amId = alDialog.attribute("id").as_int();
    alResult.amWidth = alDialog.attribute("width").as_int();
    alResult.amHeight = alDialog.attribute("height").as_int();
    alResult.amTitle = alDialog.attribute("title").as_string();
    // An absent font means 8 points, and an absent caption or border means on; the numbers above
    // fall back to 0.
    alResult.amFontPoints = alDialog.attribute("font").as_int(8);
    alResult.amCaption = alDialog.attribute("caption").as_int(1) != 0;
    alResult.amBorder = alDialog.attribute("border").as_int(1) != 0;
    for (const pugi::xml_node& rlNode : alDialog.children())
    {
        // Text between the elements is a node too, but no control.
        if (rlNode.type() != pugi::node_element)
            continue;
        ControlTemplate alControl;
        alControl.amKind = rlNode.name();
        for (const pugi::xml_attribute& rlAttribute : rlNode.attributes())
        {
            const std::string alName = rlAttribute.name();
            if (alName == "id")
                alControl.amId = rlAttribute.as_int();
            else if (alName == "x")
                alControl.amX = rlAttribute.as_int();
            else if (alName == "y")
                alControl.amY = rlAttribute.as_int();
            else if (alName == "width")
                alControl.amWidth = rlAttribute.as_int();
            else if (alName == "height")
                alControl.amHeight = rlAttribute.as_int();
            else if (alName == "text")
                alControl.amText = rlAttribute.as_string();
            else
                alControl.amFlags[alName] = rlAttribute.as_string();
        }
        alResult.amControls.push_back(alControl);
    }
    return alResult;
}

DialogTemplate DialogTemplate::Load(int axId)
{
    QFile alFile(QStringLiteral(":/kivex/dialogs/%1.xml").arg(axId));
    if (!alFile.open(QIODevice::ReadOnly))
        throw std::runtime_error("The dialog layout " + std::to_string(axId) + " is missing.");
    return Parse(alFile.readAll().toStdString());
}
