#include "platform/cxf/CxfBridge.h"

boost::shared_ptr<CxfBridge> CxfBridge::CreateCxF(const ECxFVersion& rxVersion)
{
    return boost::shared_ptr<CxfBridge>(new CxfBridge(rxVersion));
}

CxfBridge::CxfBridge(ECxFVersion axVersion) : amVersion(axVersion)
{
}

CxfBridge::~CxfBridge() = default;

boost::shared_ptr<CXFSample> CxfBridge::AddSample()
{
    amSamples.push_back(boost::shared_ptr<CXFSample>(new CXFSample()));
    return amSamples.back();
}

int CxfBridge::GetNrOfSamples() const
{
    return int(amSamples.size());
}

boost::shared_ptr<CXFSample> CxfBridge::GetSample(int axIndex) const
{
    if (axIndex < 0 || std::size_t(axIndex) >= amSamples.size())
        return boost::shared_ptr<CXFSample>();
    return amSamples[std::size_t(axIndex)];
}
