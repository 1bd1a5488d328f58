/*
 * Maps samples by handing the work to TPtMesswertSQL: fields are read and written by such a mapper
 * on the same object and prefix, while deletion and list loads use one bound to no object. The
 * column list has to match the measured-value mapper's, because that mapper works on the record
 * set of this one.
 */
#include "sql/SampleSQL.h"

#include "platform/instrument/TPtMesswertSQL.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/objdb/SQLFactory.h"
#include "sql/JobHolders.h"

namespace
{
// The measured-value mapper on the same object and under the same prefix.
TPtMesswertSQL MesswertMapper(Sample* pxObject, const std::string& rxExtension)
{
    TPtMesswertSQL alMapper(pxObject);
    alMapper.SetFieldNameExtension(rxExtension);
    return alMapper;
}
} // namespace

SampleSQL::SampleSQL(objectId* pxObject) : BaseObjectIdSQL(pxObject)
{
    AddField("ID");
    AddField("ObjectInfoID");
    for (const std::string& rlColumn : TPtMesswertSQL::GetMeasurementColumns())
        AddField(rlColumn);
}

void SampleSQL::ReadOwnFields(RecordSet& rxRecordSet)
{
    MesswertMapper(pmObject, amFieldNameExtension).ReadOwnFields(rxRecordSet);
}

void SampleSQL::WriteOwnFields(RecordSet& rxRecordSet)
{
    MesswertMapper(pmObject, amFieldNameExtension).WriteOwnFields(rxRecordSet);
}

void SampleSQL::DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs)
{
    TPtMesswertSQL(nullptr).DeleteByIDs(rxColumn, rxIDs);
}

std::vector<StoredHolder> SampleSQL::StoredHolders()
{
    return JobHolders::Of(JobHolders::Held::Sample, pmObject ? pmObject->GetDbId("Measurement") : 0);
}

void SampleSQL::BulkLoad(const std::vector<Sample*>& rxObjects)
{
    // A vector of Sample pointers does not convert to one of TPtMesswert pointers, so the pointers
    // are copied over; the objects filled are still the caller's.
    TPtMesswertSQL(nullptr).BulkLoad(std::vector<TPtMesswert*>(rxObjects.begin(), rxObjects.end()));
}

void RegisterSampleSQL()
{
    static SQLFactoryRegistrar agSample(ClassIDs::Sample, &CreateMapper<SampleSQL>, "Measurement");
    ObjectFactory::Register(ClassIDs::Sample, &CreateSample);
}
