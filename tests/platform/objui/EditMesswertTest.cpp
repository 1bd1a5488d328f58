// The object and measured-value editors: what OK, Cancel and read-only
// write back, measuring into the temporary value, a failing instrument,
// HueRelay's value and the check of a value's condition.

#include "tests/platform/instrument/MeasurementFixture.h"
#include "tests/platform/util/ui/UiTest.h"

#include "platform/base/ScriptedBoxRunner.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/objui/EditMesswert.h"
#include "platform/objui/HueRelay.h"

#include <QTimer>

#include <sstream>

namespace
{
class EditMesswertTest : public UiTest
{
protected:
    void SetUp() override
    {
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    }
    void TearDown() override
    {
        HueRelay::Instance().SetSource({});
        HueRelay::Instance().UnregisterHueRelayAdapter(TPtMesswert::MeasuredValueType);
        SPMLib::DestroySPMLib();
        InstallSpmBackend(nullptr);
        BoxRunner::Install({});
    }
    static void Later(std::function<void()> axCall) { QTimer::singleShot(0, std::move(axCall)); }
    static void Press(ObjectIdEditor& rxEditor, uint32_t axButton)
    {
        rxEditor.GetButtonBar().GetButton(axButton)->Click();
    }

    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
};

// Measured values through HueRelay as a record of the value's name.
class NamedValueAdapter : public IHueRelayObjectAdapter
{
public:
    bool LoadObject(std::iostream& rxStream, objectId* pxObject) override
    {
        std::string alName;
        if (!std::getline(rxStream, alName))
            return false;
        *static_cast<TPtMesswert*>(pxObject) = SpectralValue(alName);
        return true;
    }
    void StoreObject(std::iostream& rxStream, objectId* pxObject) override { rxStream << pxObject->GetBezeichnung().ToStdString(); }
    int GetObjectType() override { return TPtMesswert::MeasuredValueType; }
    boost::shared_ptr<objectId> CreateObject() override { return boost::shared_ptr<objectId>(new TPtMesswert); }
};
} // namespace

TEST_F(EditMesswertTest, TheObjectEditorWritesBackOnOkOnly)
{
    struct Case
    {
        bool amReadOnly;
        uint32_t amButton;
        bool amAnswer;
    };
    for (const Case& rlCase : {Case{false, BOTTOMBUTTON_OK, true}, Case{false, BOTTOMBUTTON_CANCEL, false},
                               Case{true, BOTTOMBUTTON_OK, false}})
    {
        SCOPED_TRACE(std::to_string(rlCase.amReadOnly) + " " + std::to_string(rlCase.amButton));
        ObjectIdEditor alEditor(nullptr, String("Object"), HelpIndex());
        TPtMesswert alObject;
        alObject.SetBezeichnung(String("Old"));
        alObject.SetZusatzInfo(String("old info"));
        Later([&] {
            EXPECT_EQ(alEditor.GetNameField().GetText().ToStdString(), "Old");
            EXPECT_EQ(alEditor.GetNameField().IsReadOnly(), rlCase.amReadOnly);
            EXPECT_FALSE(alEditor.GetCaption().IsVisible()) << "left to derived editors";
            alEditor.GetNameField().SetText(String("New"));
            alEditor.GetInfoField().SetText(String("new info"));
            Press(alEditor, rlCase.amButton);
        });
        EXPECT_EQ(alEditor.edit(alObject, rlCase.amReadOnly), rlCase.amAnswer);
        EXPECT_EQ(alObject.GetBezeichnung().ToStdString(), rlCase.amAnswer ? "New" : "Old");
        EXPECT_EQ(alObject.GetZusatzInfo().ToStdString(), rlCase.amAnswer ? "new info" : "old info");
    }
}

TEST_F(EditMesswertTest, MeasuringFillsTheCopyAndOnlyOkHandsItBack)
{
    SPMLib::CreateSPMLib(0);
    auto plBackend = std::make_shared<SimulatedSpmBackend>();
    plBackend->SetSample(TestSpectrum(0.01));
    InstallSpmBackend(plBackend);
    for (const bool alOk : {false, true})
    {
        EditMesswert alEditor(nullptr, String("Value"), HelpIndex(), false);
        TPtMesswert alValue = LabValue("Before");
        Later([&] {
            EXPECT_TRUE(alEditor.GetMeasureButton().IsEnabled());
            alEditor.GetMeasureButton().Click();
            EXPECT_TRUE(alEditor.GetTempMesswert()->IsSpectrum());
            EXPECT_TRUE(alEditor.GetColourPatch().HasMeasurement());
            EXPECT_FALSE(alValue.IsSpectrum());
            Press(alEditor, alOk ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL);
        });
        EXPECT_EQ(alEditor.edit(alValue), alOk);
        EXPECT_EQ(alValue.IsSpectrum(), alOk);
        EXPECT_EQ(alValue.GetBezeichnung().ToStdString(), "Before");
    }

    // A failing instrument says why and leaves the value.
    plBackend->FailNextMeasurement("lamp broken");
    EditMesswert alEditor(nullptr, String("Value"), HelpIndex(), false);
    *alEditor.GetTempMesswert() = LabValue("Kept");
    pmBoxes->Expect(RET_OK);
    EXPECT_EQ(alEditor.MessenClickHdl(nullptr), 0);
    ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
    EXPECT_NE(pmBoxes->ShownTexts()[0].find("lamp broken"), std::string::npos);
    EXPECT_TRUE(alEditor.GetTempMesswert()->IsLab());
    EXPECT_FALSE(alEditor.GetTempMesswert()->IsSpectrum());
}

TEST_F(EditMesswertTest, HueRelaysValueBecomesTheTemporaryValue)
{
    EditMesswert alEditor(nullptr, String("Value"), HelpIndex(), false);
    EXPECT_EQ(alEditor.HueRelayClickHdl(nullptr), 0) << "not configured";
    EXPECT_FALSE(alEditor.GetTempMesswert()->IsValid());
    HueRelay::Instance().RegisterHueRelayAdapter(boost::shared_ptr<IHueRelayObjectAdapter>(new NamedValueAdapter));
    HueRelay::Instance().SetSource([](int axType) -> std::optional<std::string> {
        if (axType != TPtMesswert::MeasuredValueType)
            return std::nullopt;
        return std::string("From relay\n");
    });
    EXPECT_EQ(alEditor.HueRelayClickHdlLink(nullptr), 0);
    EXPECT_TRUE(alEditor.GetTempMesswert()->IsSpectrum());
    EXPECT_EQ(alEditor.GetTempMesswert()->GetBezeichnung().ToStdString(), "From relay");
}

TEST_F(EditMesswertTest, OnlyLabValuesOfAnotherIlluminantOrObserverFailTheConditionCheck)
{
    EditMesswert alEditor(nullptr, String("Value"), HelpIndex(), false);
    const MeasuringCondition alJob = TestCondition("D50", TwoDeg, NoFilter);
    struct Case
    {
        const char* pmName;
        TPtMesswert amValue;
        bool amFits;
    };
    TPtMesswert alSameLab;
    alSameLab.SetMeasuringCondition(TestCondition("D50", TwoDeg, PolFilter, Pap));
    alSameLab.SetLab(LABVector(50, 10, 10));
    TPtMesswert alOtherObserver;
    alOtherObserver.SetMeasuringCondition(TestCondition("D50", TenDeg, NoFilter));
    alOtherObserver.SetLab(LABVector(50, 10, 10));
    const Case clCases[] = {
        {"a spectrum under F11/10", SpectralValue("Spectrum"), true},
        {"L*a*b* under F11/10", LabValue("F11"), false},
        {"L*a*b* under D50/2, other filter", alSameLab, true},
        {"L*a*b* under D50/10", alOtherObserver, false},
    };
    for (const Case& rlCase : clCases)
    {
        String alMessage;
        EXPECT_EQ(alEditor.CheckCondition(rlCase.amValue, alJob, alMessage), rlCase.amFits) << rlCase.pmName;
        if (rlCase.amFits)
            continue;
        const std::string alText = alMessage.ToStdString();
        EXPECT_NE(alText.find("D50/"), std::string::npos) << alText;
        EXPECT_EQ(alText.find('%'), std::string::npos) << alText;
    }
}
