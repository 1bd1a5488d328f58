#pragma once
// Enters an element for its lifetime; Leave leaves it once. Released while
// still active (an exception passing) it leaves the element, swallowing any
// error of leaving.

#include "platform/util/XML.h"

#include <string>

class XMLNodeGuard
{
public:
    XMLNodeGuard(XML& rxDocument, const std::string& rxName) : amDocument(rxDocument)
    {
        amActive = amDocument.EnterNode(rxName);
    }
    ~XMLNodeGuard()
    {
        if (!amActive)
            return;
        try
        {
            amDocument.LeaveNode();
        }
        catch (...)
        {
        }
    }
    XMLNodeGuard(const XMLNodeGuard&) = delete;
    XMLNodeGuard& operator=(const XMLNodeGuard&) = delete;

    void Leave()
    {
        if (!amActive)
            return;
        amActive = false;
        amDocument.LeaveNode();
    }
    bool IsActive() const { return amActive; }

private:
    XML& amDocument;
    bool amActive = false;
};
