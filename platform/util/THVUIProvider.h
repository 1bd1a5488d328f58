#pragma once
// What the libraries and the start-up steps are handed to show messages and a
// wait cursor, so that they open no windows of their own.

#include "platform/base/WaitHandler.h"

#include <boost/shared_ptr.hpp>

#include <string>

class THVUIProvider
{
public:
    virtual ~THVUIProvider() = default;
    virtual bool HasUserInterface() = 0;
    virtual void PostInfo(const std::string& rxText) = 0;
    virtual void PostWarning(std::string axText) = 0;
    virtual void PostError(std::string axText) = 0;
    // A wait cursor while the last copy of the pointer lives; may be empty.
    virtual boost::shared_ptr<WaitHandler> GetWaitHandler(bool axWait) = 0;
    virtual void CleanUp() {}
};

// The provider without a user interface: it shows nothing and gives no cursor.
class NoUIProvider : public THVUIProvider
{
public:
    bool HasUserInterface() override { return false; }
    void PostInfo(const std::string&) override {}
    void PostWarning(std::string) override {}
    void PostError(std::string) override {}
    boost::shared_ptr<WaitHandler> GetWaitHandler(bool) override { return {}; }
};
