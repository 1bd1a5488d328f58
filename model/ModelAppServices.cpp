#include "model/ModelAppServices.h"

#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Kunde.h"
#include "model/TintWardenModel.h"

boost::shared_ptr<Auftrag> ModelAppServices::GetCurrentJob()
{
    return rmModel.GetCurrentJob();
}

boost::shared_ptr<AuftragId> ModelAppServices::GetCurrentJobId()
{
    return rmModel.GetCurrentJobId();
}

void ModelAppServices::CloseJob()
{
    rmModel.CloseJob();
}

double ModelAppServices::CurrentCheckFactor()
{
    const boost::shared_ptr<Auftrag> plJob = rmModel.GetCurrentJob();
    return plJob ? plJob->GetEinstellung().GetCheckFactor() : 1.0;
}
