#pragma once
// What the frame asks of the data exchange: importing exchange files. The
// program installs its own; the default imports nothing.

#include <boost/shared_ptr.hpp>

#include <string>

class ExchangeServices
{
public:
    virtual ~ExchangeServices() = default;

    // Imports the customers, standards or jobs of an exchange file and tells
    // the user how it went.
    virtual void ImportFile(const std::string&) {}

    static ExchangeServices& Get();
    // An empty pointer restores the default.
    static void Install(const boost::shared_ptr<ExchangeServices>& rxServices);
};
