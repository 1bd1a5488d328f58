/*
 * Maps Gadget to table Tolerance and Widget to table Job, and sets up the fixture that their tests
 * run on. Each constructor declares the columns; the read methods take values under the prefixed
 * names of a select, the write methods set them under the bare column names. MapperTest registers
 * the mappers, installs a recording report sink and creates both tables for each test.
 */
#include "TestObjects.h"

#include "platform/base/AccessControl.h"
#include "platform/base/Assertion.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/ObjDBRegistration.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLFactory.h"

#include <exception>

GadgetSQL::GadgetSQL(objectId* pxObject) : SQLTemplate(pxObject)
{
    AddField("ID");
    AddField("Label");
    AddField("Count");
    // Not a facade column.
    AddField("Ratio", false);
}

void GadgetSQL::ReadFields(RecordSet& rxRecordSet)
{
    pmObject->amLabel = rxRecordSet.GetValue(amFieldNameExtension + "Label");
    // Set before the label is checked, so that the object already has its name when the load
    // fails.
    pmObject->SetBezeichnung(String(pmObject->amLabel));
    if (pmObject->amLabel == "!")
        throw DBServerException("Bad label");
    pmObject->amCount = rxRecordSet.Get<long>(amFieldNameExtension + "Count");
    // A facade load does not select Ratio; amRatio then keeps its value.
    if (rxRecordSet.IsAvailable(amFieldNameExtension + "Ratio"))
        pmObject->amRatio = rxRecordSet.Get<float>(amFieldNameExtension + "Ratio");
}

void GadgetSQL::WriteFields(RecordSet& rxRecordSet)
{
    rxRecordSet.SetValue("Label", pmObject->amLabel);
    rxRecordSet.SetValue<long>("Count", pmObject->amCount);
    rxRecordSet.SetValue<float>("Ratio", pmObject->amRatio);
}

WidgetSQL::WidgetSQL(objectId* pxObject) : BaseObjectIdSQL(pxObject)
{
    AddField("ID");
    AddField("ObjectInfoID");
    AddField("Amount");
    AddField("Note");
}

void WidgetSQL::ReadOwnFields(RecordSet& rxRecordSet)
{
    pmObject->amAmount = rxRecordSet.Get<long>(amFieldNameExtension + "Amount");
    pmObject->amNote = rxRecordSet.GetValue(amFieldNameExtension + "Note");
}

void WidgetSQL::WriteOwnFields(RecordSet& rxRecordSet)
{
    if (pmObject->pmCheckFirst)
    {
        // The failed load must not stop this write, so its exception ends here.
        try
        {
            CreateSQL(pmObject->pmCheckFirst)->Load();
        }
        catch (const std::exception&)
        {
        }
    }
    rxRecordSet.SetValue<long>("Amount", pmObject->amAmount);
    rxRecordSet.SetValue("Note", pmObject->amNote);
}

void MapperTest::SetUp()
{
    RegisterObjDBClasses();
    // Static, so the registrars are made once in the process, at the first SetUp, while the sink
    // and the database are new for each test.
    static SQLFactoryRegistrar agGadget(GadgetSQL::ClassID, &CreateMapper<GadgetSQL>, "Tolerance");
    static SQLFactoryRegistrar agWidget(WidgetSQL::ClassID, &CreateMapper<WidgetSQL>, "Job");
    amReports.reset(new RecordingReportSink);
    ReportSink::Install(amReports);
    DatabaseTest::SetUp();
    DBServer::ExecuteSQLNoResult("CREATE TABLE Tolerance (ID INTEGER PRIMARY KEY, Label TEXT, Count TEXT, Ratio TEXT);"
                                 "CREATE TABLE Job (ID INTEGER PRIMARY KEY, ObjectInfoID INTEGER REFERENCES"
                                 " ObjectInfo (ID), Amount TEXT, Note TEXT);",
                                 true);
}

void MapperTest::TearDown()
{
    DatabaseTest::TearDown();
    AccessControl::Install({});
    ReportSink::Install({});
}

const std::vector<std::string>& MapperTest::Reports() const
{
    return amReports->Reports();
}

bool MapperTest::HasReport(const std::string& rxCondition) const
{
    // The line breaks on both sides make the whole condition match, not a part of one.
    for (const std::string& rlReport : Reports())
        if (rlReport.find("Condition:\n" + rxCondition + "\n") != std::string::npos)
            return true;
    return false;
}
