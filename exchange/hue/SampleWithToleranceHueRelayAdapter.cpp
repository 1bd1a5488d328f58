/*
 * Reads and writes a SampleMitToleranz as an XML document in a stream, for the HueRelay service.
 * Loading and storing build their document through the same helper, so both agree on the root
 * element, and leave the element itself to SampleMitToleranzStorage. Loading fills a temporary
 * sample first and reports failure as false.
 */
#include "exchange/hue/SampleWithToleranceHueRelayAdapter.h"

#include "domain/SampleMitToleranz.h"
#include "exchange/SampleStorages.h"
#include "platform/base/LogFile.h"
#include "platform/util/AppName.h"
#include "platform/util/XML.h"

#include <boost/make_shared.hpp>

#include <exception>
#include <iostream>

namespace
{
std::unique_ptr<XML> Document()
{
    const AppName& rlApp = AppName::Instance();
    return std::make_unique<XML>("HueRelayObject", rlApp.GetFullName(), rlApp.GetVersionString(), "1.0",
                                 XML_TYPE_STREAM);
}
} // namespace

bool SampleWithToleranceHueRelayAdapter::LoadObject(std::iostream& rxStream, objectId* pxObject)
{
    // A null pointer or an object of another class gives null here and is refused before the
    // stream is read.
    auto* plTarget = dynamic_cast<SampleMitToleranz*>(pxObject);
    if (!plTarget)
        return false;
    try
    {
        std::unique_ptr<XML> plDocument = Document();
        if (!plDocument->Load(rxStream, "HueRelay"))
            return false;
        // Reading into a temporary keeps a half-read element away from the caller's object: each
        // failure returns before the assignment below.
        SampleMitToleranz alRead;
        SampleMitToleranzStorage alStorage(*plDocument, &alRead, StorageSwitches());
        if (!alStorage.Load())
            return false;
        // Read into the object in place: its owner and group stay.
        const std::string alOwner = plTarget->GetOwner();
        // Both have to be fetched before the assignment, which overwrites them with those of the
        // temporary.
        const std::string alGroup = plTarget->GetOwnerGroup();
        *plTarget = alRead;
        plTarget->SetOwner(alOwner);
        plTarget->SetOwnerGroup(alGroup);
        return true;
    }
    catch (const std::exception& rlError)
    {
        // Exceptions end here: the caller sees only false, and the cause goes to the log.
        LogFile::Instance().Write(std::string("A colour-data object was refused: ") + rlError.what(), "HueRelay");
        return false;
    }
}

void SampleWithToleranceHueRelayAdapter::StoreObject(std::iostream& rxStream, objectId* pxObject)
{
    std::unique_ptr<XML> plDocument = Document();
    SampleMitToleranzStorage alStorage(*plDocument, pxObject, StorageSwitches());
    // Fills the document in memory; only the next call writes it to the stream, so the order
    // matters.
    alStorage.Store();
    plDocument->Store(rxStream);
}

boost::shared_ptr<objectId> SampleWithToleranceHueRelayAdapter::CreateObject()
{
    return boost::make_shared<SampleMitToleranz>();
}

void RegisterHueRelayAdapter()
{
    // Until this has run, the service does not have this adapter.
    HueRelay::Instance().RegisterHueRelayAdapter(boost::make_shared<SampleWithToleranceHueRelayAdapter>());
}
