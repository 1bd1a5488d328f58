// CIEDE2000 the way a user meets it: standard and sample held as L*a*b*
// measured values without spectrum, stored in a job, read back, judged and
// shown in the L*a*b* table. The values reach the formula through
// single-precision XYZ, so that exactly opposite hues (Sharma et al. pairs 10
// and 14) are only nearly so there; where they land depends on the white of
// the values' condition, hence several conditions.

#include "tests/views/ViewFixture.h"

#include "domain/Auftrag.h"
#include "domain/ClassRegistration.h"
#include "domain/OpenWindow.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/TintWardenModel.h"
#include "platform/colour/ColourFormulas.h"
#include "platform/colour/LABVector.h"
#include "platform/gui/GString.h"
#include "platform/gui/RecordingDevice.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/PtBase.h"
#include "platform/util/TextSegment.h"
#include "tests/platform/colour/ColourTestData.h"
#include "tests/platform/objdb/TempDatabase.h"
#include "views/base/ToleranceLabels.h"
#include "views/table/TableLayout.h"
#include "views/table/TableWin.h"

#include <boost/make_shared.hpp>

#include <cmath>
#include <numbers>
#include <random>

namespace
{
using ColourTestData::Number;

struct Pair
{
    LabValue amStandard;
    LabValue amSample;
    double amDE00;
};

std::vector<Pair> SharmaPairs()
{
    std::vector<Pair> alPairs;
    for (const ColourTestData::Row& rlRow : ColourTestData::ReadTable(ColourTestData::FixturePath("ciede2000-sharma.tsv")))
        alPairs.push_back({{Number(rlRow, "L1"), Number(rlRow, "a1"), Number(rlRow, "b1")},
                           {Number(rlRow, "L2"), Number(rlRow, "a2"), Number(rlRow, "b2")},
                           Number(rlRow, "dE00")});
    return alPairs;
}

Toleranz Ciede2000Tolerance(double axLimit)
{
    Toleranz alTolerance;
    alTolerance.SetToleranceModus(CXFToleranceModusType(10));
    alTolerance.SetV(float(axLimit), 1.0f, 1.0f, 1.0f, 0, 0);
    return alTolerance;
}

std::string Str(const String& rxText) { return rxText.ToStdString(); }

struct Condition
{
    const char* pmIlluminant;
    ObserverType amObserver;
};
const Condition cmConditions[] = {{"D65", TenDeg}, {"D65", TwoDeg}, {"D50", TwoDeg},
                                  {"A", TenDeg},   {"F11", TenDeg}, {"C", TwoDeg}};

std::string Name(const Condition& rxCondition)
{
    return std::string(rxCondition.pmIlluminant) + (rxCondition.amObserver == TwoDeg ? "/2" : "/10");
}

class Ciede2000JobTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        StartColourScience();
        RegisterDatabaseClasses();
        OpenTestDatabase(amFolder.File("tw.db"));
        pmDevice.SetFixedPitch(7, 14);
    }

    void TearDown() override
    {
        pmKeep.clear();
        DBServer::Close();
        ViewFixture::TearDown();
    }

    // An L*a*b* measured value under the condition, as a measurement gives it.
    static TPtMesswert Measured(const LabValue& rxLab, const Condition& rxCondition, const char* pxName)
    {
        const MeasuringCondition alCondition(
            IllumClass(pellucor::cmetry::IlluminantRepository::Get(rxCondition.pmIlluminant)),
            ObserverClass(rxCondition.amObserver), DStdClass(), PhysicalConditions());
        TPtMesswert alValue;
        alValue.SetMeasuringCondition(alCondition);
        alValue.SetLab(LABVector(float(rxLab.L), float(rxLab.a), float(rxLab.b), alCondition));
        alValue.SetBezeichnung(String(pxName));
        return alValue;
    }

    // A job of one series a pair (its standard first, its sample second),
    // stored and read back as the open job.
    void OpenStoredJob(const std::vector<Pair>& rxPairs, const Condition& rxCondition)
    {
        boost::shared_ptr<Auftrag> alStored = boost::make_shared<Auftrag>();
        alStored->SetBezeichnung(String(Name(rxCondition).c_str()));
        for (std::size_t i = 0; i < rxPairs.size(); ++i)
        {
            const boost::shared_ptr<Serie> plSerie =
                boost::make_shared<Serie>(Measured(rxPairs[i].amStandard, rxCondition, "standard"));
            plSerie->SetBezeichnung(String("pair ") + String(int(i + 1)));
            plSerie->AddSample(boost::make_shared<Sample>(Measured(rxPairs[i].amSample, rxCondition, "sample")));
            plSerie->SetToleranz(Ciede2000Tolerance(rxPairs[i].amDE00));
            alStored->AddSerie(plSerie);
        }
        ASSERT_EQ(alStored->Store(), PT_OK);

        pmJob = boost::make_shared<Auftrag>();
        pmJob->SetDbId("Job", alStored->GetDbId("Job"));
        ASSERT_EQ(pmJob->Refresh(), PT_OK);
        ASSERT_EQ(pmJob->GetSeries().size(), rxPairs.size());
        pmModel->SetQuickCompareJob(pmJob);
        for (const boost::shared_ptr<Serie>& rlSerie : pmJob->GetSeries())
        {
            ASSERT_EQ(rlSerie->GetNrOfSamples(), 1);
            ASSERT_FALSE(rlSerie->IsSpectrum());
            ASSERT_FALSE(rlSerie->GetSamples()[0]->IsSpectrum());
            ASSERT_EQ(rlSerie->GetToleranz().GetToleranceModus(), 10);
            ASSERT_EQ(rlSerie->GetLab().GetMeasuringCondition().GetIllum().GetName(),
                      String(rxCondition.pmIlluminant));
            rlSerie->SetMinFilterPos(0);
            rlSerie->SetMaxFilterPos(0);
            rlSerie->SetCurSamplePos(0);
        }
    }

    // The difference the windows compute from the series' measured values.
    float JobDeltaE(std::size_t axSerie) const
    {
        const Serie& rlSerie = *pmJob->GetSeries()[axSerie];
        return DeltaEByTolerance(rlSerie.GetSamples()[0]->GetXYZ(), rlSerie.GetXYZ(), rlSerie.GetToleranz());
    }

    TempFolder amFolder;
    RecordingDevice pmDevice{Size(600, 400)};
    std::vector<boost::shared_ptr<MyMDIWindow>> pmKeep;
};
} // namespace

TEST_F(Ciede2000JobTest, TheSharmaPairsThroughAStoredJobAndTheTableWindow)
{
    const std::vector<Pair> alPairs = SharmaPairs();
    ASSERT_EQ(alPairs.size(), 34u);
    const std::string alPass = Str(TextSegment(String("AllgDisplayStr"))[1]);
    const std::string alFail = Str(TextSegment(String("AllgDisplayStr"))[2]);
    for (const Condition& rlCondition : cmConditions)
    {
        OpenStoredJob(alPairs, rlCondition);
        for (std::size_t i = 0; i < alPairs.size(); ++i)
        {
            const Pair& rlPair = alPairs[i];
            const std::string alWhich = Name(rlCondition) + " pair " + std::to_string(i + 1);
            const boost::shared_ptr<Serie> plSerie = pmJob->GetSeries()[i];

            // Within half a unit of the published fourth decimal. Single-precision
            // XYZ moves a value by up to 1.5e-5 here (pair 31 under A/10), which
            // every pair but one absorbs: pair 23's exact value is 1.0000495
            // already and comes to 1.0000576 (A/10), so 2e-5 more for it.
            const double alTolerance = i + 1 == 23 ? 5e-5 + 2e-5 : 5e-5;
            EXPECT_NEAR(JobDeltaE(i), rlPair.amDE00, alTolerance) << alWhich;

            // The table window: the sample row's dE 2000 and its verdict, with
            // the limit just above and just below the published value.
            auto plTable = boost::make_shared<LabTable>(pmMain.get(), nullptr, String("Table"),
                                                        NewRecord(LabTable::DisplayID, int(i)));
            pmKeep.push_back(plTable);
            pmDevice.Clear();
            plTable->GetSamplesPane().DrawOn(pmDevice, Size(500, 300));
            const std::vector<DrawCall> alCalls = pmDevice.GetCalls(DRAW_TEXT);
            ASSERT_EQ(alCalls.size(), 8u) << alWhich;
            // Two decimals: a published value within the tolerance of a
            // rounding edge may show either way.
            const std::string alShown = Str(alCalls[7].amText);
            const std::string alBelow = Str(GString(rlPair.amDE00 - alTolerance, 2));
            const std::string alAbove = Str(GString(rlPair.amDE00 + alTolerance, 2));
            EXPECT_TRUE(alShown == alBelow || alShown == alAbove)
                << alWhich << ": shows " << alShown << ", published " << rlPair.amDE00;
            for (const auto& [alLimit, rlVerdict] : {std::pair<double, std::string>{rlPair.amDE00 + alTolerance, alPass},
                                                     {rlPair.amDE00 - alTolerance, alFail}})
            {
                plSerie->SetToleranz(Ciede2000Tolerance(alLimit));
                pmDevice.Clear();
                plTable->GetJudgmentPane().DrawOn(pmDevice, Size(50, 300));
                const std::vector<DrawCall> alVerdicts = pmDevice.GetCalls(DRAW_TEXT);
                ASSERT_EQ(alVerdicts.size(), 1u) << alWhich;
                EXPECT_EQ(Str(alVerdicts[0].amText), rlVerdict) << alWhich << " limit " << alLimit;
                EXPECT_EQ(plSerie->IsWithinInnerLimit(), rlVerdict == alPass) << alWhich << " limit " << alLimit;
            }
        }
        pmKeep.clear();
    }
}

// Exactly opposite colours of chroma 3 to 60 at L* 30 to 70, the range the
// tie's tolerance is made for (ColourFormulas.cpp): through the stored job
// each takes the published tie branch, as the formula does on the values
// themselves.
TEST_F(Ciede2000JobTest, ExactlyOppositeHuesTakeTheTieBranchThroughTheJob)
{
    std::mt19937 alRandom(74);
    std::uniform_real_distribution<double> alLightness(30.0, 70.0), alChroma(3.0, 60.0), alHue(0.0, 2.0 * std::numbers::pi);
    std::vector<Pair> alPairs;
    for (int n = 0; n < 70; ++n)
    {
        const double L = float(alLightness(alRandom)), C = alChroma(alRandom), h = alHue(alRandom);
        const double a = float(C * std::cos(h)), b = float(C * std::sin(h));
        const LabValue alStandard{L, a, b}, alSample{L, -a, -b};
        alPairs.push_back({alStandard, alSample, ColourFormulas::CIEDE2000(alSample, alStandard, 1, 1, 1)});
    }
    for (const Condition& rlCondition : {cmConditions[0], cmConditions[3], cmConditions[4]})
    {
        OpenStoredJob(alPairs, rlCondition);
        for (std::size_t i = 0; i < alPairs.size(); ++i)
        {
            const Pair& rlPair = alPairs[i];
            // The other branch moves the mean hue by 180 degrees: up to units of dE.
            EXPECT_NEAR(JobDeltaE(i), rlPair.amDE00, 1e-4)
                << Name(rlCondition) << " L* " << rlPair.amStandard.L << " a* " << rlPair.amStandard.a << " b* "
                << rlPair.amStandard.b;
            const boost::shared_ptr<Serie> plSerie = pmJob->GetSeries()[i];
            plSerie->SetToleranz(Ciede2000Tolerance(rlPair.amDE00 + 1e-4));
            EXPECT_TRUE(plSerie->IsWithinInnerLimit()) << Name(rlCondition) << " " << i;
            plSerie->SetToleranz(Ciede2000Tolerance(rlPair.amDE00 - 1e-4));
            EXPECT_FALSE(plSerie->IsWithinInnerLimit()) << Name(rlCondition) << " " << i;
        }
    }
}
