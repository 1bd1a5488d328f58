#pragma once
// A CxF3 colour-exchange document (ISO 17972-1) in memory: its colour
// specifications, kept under identifiers of the document, and its colour
// objects in the order added and named palettes of objects.

#include "platform/cxf/CxF3ColorSpecification.h"
#include "platform/cxf/CxF3Object.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CxF3
{
public:
    using Palette = std::pair<std::string, std::list<boost::shared_ptr<CxF3Object>>>;

    static boost::shared_ptr<CxF3> CreateCxF();
    virtual ~CxF3();

    // Keeps the ColorSpecification and answers its new identifier. Every call
    // makes an entry of its own; axFlag is accepted for the callers' sake.
    virtual std::string AddColorSpecification(const boost::shared_ptr<CxF3ColorSpecification>& rxSpecification,
                                              bool axFlag);
    // Empty when the document has no ColorSpecification of that identifier.
    virtual boost::shared_ptr<CxF3ColorSpecification> GetColorSpecification(const std::string& rxId) const;

    virtual void AddObject(const boost::shared_ptr<CxF3Object>& rxObject);
    // A copy of the list, in the order added.
    virtual std::vector<boost::shared_ptr<CxF3Object>> GetObjects() const;

    virtual void AddPalette(const std::string& rxName, std::vector<boost::shared_ptr<CxF3Object>> axObjects);
    // In the order added.
    virtual std::vector<Palette> GetPalettes() const;

protected:
    CxF3();

private:
    std::map<std::string, boost::shared_ptr<CxF3ColorSpecification>> amSpecifications;
    std::vector<boost::shared_ptr<CxF3Object>> amObjects;
    std::vector<Palette> amPalettes;
};
