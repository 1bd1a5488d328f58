#pragma once
// Small database classes on the mapper templates, for the tests: a Gadget
// on the plain template (table Tolerance) and a Widget with an ObjectInfo
// row (table Job).

#include "TempDatabase.h"

#include "platform/base/Assertion.h"
#include "platform/objdb/BaseObjectIdSQL.h"
#include "platform/objdb/objectId.h"

class Gadget : public objectId
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Toleranz;
    ClassIDTYPE GetClassID() const override { return ClassID; }
    bool IsReadOnly() const override { return amReadOnly; }

    std::string amLabel;
    long amCount = 0;
    float amRatio = 0;
    bool amReadOnly = false;
};

class GadgetSQL : public SQLTemplate<GadgetSQL, Gadget>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::Toleranz;
    explicit GadgetSQL(objectId* pxObject);
    void ReadFields(RecordSet& rxRecordSet) override;
    void WriteFields(RecordSet& rxRecordSet) override;
};

class Widget : public objectId
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::AuftragId;
    ClassIDTYPE GetClassID() const override { return ClassID; }

    long amAmount = 0;
    std::string amNote;
    // Loaded while the widget is written, by a caller that swallows failures.
    Widget* pmCheckFirst = nullptr;
};

class WidgetSQL : public BaseObjectIdSQL<WidgetSQL, Widget>
{
public:
    static constexpr ClassIDTYPE ClassID = ClassIDs::AuftragId;
    explicit WidgetSQL(objectId* pxObject);
    void ReadOwnFields(RecordSet& rxRecordSet) override;
    void WriteOwnFields(RecordSet& rxRecordSet) override;
};

// Registers the ObjectInfo mapper and the two test mappers, and opens a
// fresh database with their tables; every report is recorded.
class MapperTest : public DatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    const std::vector<std::string>& Reports() const;
    // Whether an assertion with this condition was reported.
    bool HasReport(const std::string& rxCondition) const;

    boost::shared_ptr<RecordingReportSink> amReports;
};
