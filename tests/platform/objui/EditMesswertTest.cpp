// The object and measured-value editors: what OK, Cancel and read-only
// write back, measuring into the temporary value, a failing instrument,
// HueRelay's value, the check of a value's condition, and the L*a*b* values
// the editor shows and the user types.

#include "tests/platform/instrument/MeasurementFixture.h"
#include "tests/platform/util/ui/UiTest.h"

#include "platform/base/ScriptedBoxRunner.h"
#include "platform/colour/CMetry.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/objui/EditMesswert.h"
#include "platform/objui/HueRelay.h"

#include <QTest>
#include <QTimer>

#include <cmath>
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
    // Types into the field as a user does, after clearing it.
    static void Type(Edit& rxField, const char* pxText)
    {
        QTest::keyClick(guiqt::OutputOf(&rxField), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(guiqt::OutputOf(&rxField), Qt::Key_Delete);
        QTest::keyClicks(guiqt::OutputOf(&rxField), pxText);
    }
    static std::vector<std::string> LabTexts(EditMesswert& rxEditor)
    {
        std::vector<std::string> alTexts;
        for (int i = 0; i < 3; ++i)
            alTexts.push_back(rxEditor.GetLabField(i).GetText().ToStdString());
        return alTexts;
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

TEST_F(EditMesswertTest, TheEditorShowsTheValuesItHolds)
{
    CMetry::Instance().SetMeasuringConditions(TestCondition("D65", TenDeg, NoFilter));
    EditMesswert alEditor(nullptr, String("Value"), HelpIndex(), false);
    using Texts = std::vector<std::string>;
    EXPECT_EQ(LabTexts(alEditor), (Texts{"", "", ""}));
    EXPECT_EQ(alEditor.GetValueText().GetText().ToStdString(), "No value yet: measure it or type its L*a*b*.");
    EXPECT_EQ(alEditor.GetLabLabel(0).GetText().ToStdString(), "L*");
    EXPECT_EQ(alEditor.GetLabLabel(2).GetText().ToStdString(), "b*");

    // L*a*b* values show as they are, under their own condition.
    *alEditor.GetTempMesswert() = LabValue("Lab");
    alEditor.Refresh();
    EXPECT_EQ(LabTexts(alEditor), (Texts{"52.25", "-12.50", "33.13"}));
    const std::string alF11 = EditMesswert::ConditionText(LabValue("Lab").GetMeasuringCondition()).ToStdString();
    EXPECT_EQ(alEditor.GetValueText().GetText().ToStdString(), "L*a*b* values, under " + alF11);

    // A spectrum's under the editor's condition.
    const TPtMesswert alSpectral = SpectralValue("Spectrum");
    *alEditor.GetTempMesswert() = alSpectral;
    alEditor.Refresh();
    LABVector alLab;
    alSpectral.GetLab(alLab, CMetry::Instance().GetMeasuringConditions());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(alEditor.GetLabField(i).GetValue(), std::lround(alLab[i] * 100.0)) << i;
    EXPECT_EQ(alEditor.GetValueText().GetText().ToStdString(),
              "From the spectrum, under " +
                  EditMesswert::ConditionText(CMetry::Instance().GetMeasuringConditions()).ToStdString());
    EXPECT_FALSE(alEditor.HasTypedLab());
    EXPECT_FALSE(GrabPicture(alEditor, "EditMesswert").empty());
}

// Typed values (a decimal comma read as the point) become a value without
// spectrum that carries the editor's condition; only OK hands it back.
TEST_F(EditMesswertTest, TypedLabValuesBecomeAValueWithoutSpectrumUnderTheEditorsCondition)
{
    const MeasuringCondition alCondition = TestCondition("D65", TenDeg, PolFilter);
    CMetry::Instance().SetMeasuringConditions(alCondition);
    for (const bool alOk : {false, true})
    {
        EditMesswert alEditor(nullptr, String("Value"), HelpIndex(), false);
        TPtMesswert alValue = SpectralValue("Before");
        Later([&] {
            Type(alEditor.GetLabField(0), "62,5");
            Type(alEditor.GetLabField(1), "-3.25");
            Type(alEditor.GetLabField(2), "110");
            EXPECT_TRUE(alEditor.HasTypedLab());
            EXPECT_EQ(LabTexts(alEditor), (std::vector<std::string>{"62.5", "-3.25", "110"}));
            EXPECT_EQ(alEditor.GetValueText().GetText().ToStdString(),
                      "L*a*b* values, under " + EditMesswert::ConditionText(alCondition).ToStdString());
            EXPECT_FLOAT_EQ(alEditor.GetColourPatch().GetMeasurement().GetMeasuredLab()[0], 62.5F)
                << "the patch shows them";
            EXPECT_TRUE(alEditor.GetTempMesswert()->IsSpectrum()) << "the value waits for OK";
            Press(alEditor, alOk ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL);
        });
        EXPECT_EQ(alEditor.edit(alValue), alOk);
        EXPECT_EQ(alValue.IsSpectrum(), !alOk);
        EXPECT_EQ(alValue.GetBezeichnung().ToStdString(), "Before");
        if (!alOk)
            continue;
        ASSERT_TRUE(alValue.IsLab());
        const LABVector& rlLab = alValue.GetMeasuredLab();
        EXPECT_FLOAT_EQ(rlLab[0], 62.5F);
        EXPECT_FLOAT_EQ(rlLab[1], -3.25F);
        EXPECT_FLOAT_EQ(rlLab[2], 110.0F);
        EXPECT_EQ(alValue.GetMeasuringCondition(), alCondition);
        EXPECT_EQ(rlLab.GetMeasuringCondition(), alCondition);
        EXPECT_EQ(alValue.GetPhysicalFilter(), PolFilter);
        EXPECT_EQ(alValue.GetAuditrixStatus(), AuditrixStatus0) << "typed, not certified";
        EXPECT_TRUE(EditMesswert::FitsCondition(alValue, alCondition));
    }
}

TEST_F(EditMesswertTest, TypedValuesOutsideTheirRangesAreRefusedWithABoxAndKept)
{
    EditMesswert alEditor(nullptr, String("Value"), HelpIndex(), false);
    TPtMesswert alValue = LabValue("Before");
    const struct
    {
        int amField;
        const char* pmTyped;
    } clRefused[] = {{0, "100.01"}, {0, "-1"}, {1, "-150.01"}, {2, "150.5"}, {2, ""}, {1, "1.234"}, {0, "x"}};
    Later([&] {
        for (const auto& rlCase : clRefused)
        {
            SCOPED_TRACE(rlCase.pmTyped);
            alEditor.Refresh();
            Type(alEditor.GetLabField(rlCase.amField), rlCase.pmTyped);
            pmBoxes->Expect(RET_OK);
            Press(alEditor, BOTTOMBUTTON_OK);
            ASSERT_TRUE(pmBoxes->AllAnswered());
            EXPECT_EQ(pmBoxes->ShownTexts().back(), "L* must be a number from 0.00 to 100.00, a* and b* numbers from "
                                                    "-150.00 to 150.00.\n\nPlease correct the value.");
            EXPECT_TRUE(alEditor.IsInExecute()) << "the editor stays";
            EXPECT_EQ(alEditor.GetLabField(rlCase.amField).GetText().ToStdString(), rlCase.pmTyped) << "kept as typed";
        }
        // The bounds are taken.
        Type(alEditor.GetLabField(0), "100");
        Type(alEditor.GetLabField(1), "-150");
        Type(alEditor.GetLabField(2), "150.00");
        Press(alEditor, BOTTOMBUTTON_OK);
    });
    ASSERT_TRUE(alEditor.edit(alValue));
    EXPECT_FLOAT_EQ(alValue.GetMeasuredLab()[0], 100.0F);
    EXPECT_FLOAT_EQ(alValue.GetMeasuredLab()[1], -150.0F);
    EXPECT_FLOAT_EQ(alValue.GetMeasuredLab()[2], 150.0F);
}

// Untouched fields change nothing: a value beyond the ranges stays as it is.
TEST_F(EditMesswertTest, OkWithoutTypingKeepsTheValueAsItWas)
{
    EditMesswert alEditor(nullptr, String("Value"), HelpIndex(), false);
    TPtMesswert alValue = LabValue("Wide");
    alValue.SetLab(LABVector(50.0F, 180.0F, 10.0F, alValue.GetMeasuringCondition()));
    Later([&] {
        EXPECT_EQ(alEditor.GetLabField(1).GetText().ToStdString(), "180.00");
        Press(alEditor, BOTTOMBUTTON_OK);
    });
    ASSERT_TRUE(alEditor.edit(alValue));
    EXPECT_TRUE(pmBoxes->Shown().empty());
    EXPECT_FLOAT_EQ(alValue.GetMeasuredLab()[1], 180.0F);
    EXPECT_EQ(alValue.GetAuditrixStatus(), AuditrixStatus2);
}
