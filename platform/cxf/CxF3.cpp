#include "platform/cxf/CxF3.h"

#include <stdexcept>

boost::shared_ptr<CxF3> CxF3::CreateCxF()
{
    return boost::shared_ptr<CxF3>(new CxF3());
}

CxF3::CxF3() = default;

CxF3::~CxF3() = default;

std::string CxF3::AddColorSpecification(const boost::shared_ptr<CxF3ColorSpecification>& rxSpecification, bool)
{
    if (!rxSpecification)
        throw std::invalid_argument("CxF3: no ColorSpecification to add");
    const std::string alId = "CS" + std::to_string(amSpecifications.size() + 1);
    amSpecifications[alId] = rxSpecification;
    return alId;
}

boost::shared_ptr<CxF3ColorSpecification> CxF3::GetColorSpecification(const std::string& rxId) const
{
    const auto alFound = amSpecifications.find(rxId);
    return alFound == amSpecifications.end() ? boost::shared_ptr<CxF3ColorSpecification>() : alFound->second;
}

void CxF3::AddObject(const boost::shared_ptr<CxF3Object>& rxObject)
{
    if (!rxObject)
        throw std::invalid_argument("CxF3: no object to add");
    amObjects.push_back(rxObject);
}

std::vector<boost::shared_ptr<CxF3Object>> CxF3::GetObjects() const
{
    return amObjects;
}

void CxF3::AddPalette(const std::string& rxName, std::vector<boost::shared_ptr<CxF3Object>> axObjects)
{
    amPalettes.emplace_back(rxName, std::list<boost::shared_ptr<CxF3Object>>(axObjects.begin(), axObjects.end()));
}

std::vector<CxF3::Palette> CxF3::GetPalettes() const
{
    return amPalettes;
}
