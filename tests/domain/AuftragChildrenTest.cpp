/*
 * Checks which child objects a stored job hands out for a set of wanted type numbers, and in what
 * order. StoredJob builds and stores a job with two series, Wanted turns type numbers into a
 * FlagSet, and Describe flattens the children into text lines that can be compared with an
 * expected list. The tests then look at the identity of the children, the current series after a
 * walk, and the two cases that leave the list empty. GetChildren reports through its return value
 * and its list separately, so the tests check both.
 */
#include "domain/AuftragId.h"

#include "SerieTestData.h"
#include "SettingsDatabase.h"

#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "domain/SampleMitToleranz.h"
#include "domain/Serie.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/colour/ReflectanceSpectrum.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/FlagSet.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace
{
class AuftragChildrenTest : public SettingsDatabaseTest
{
protected:
    void SetUp() override
    {
        SettingsDatabaseTest::SetUp();
        // The base fixture has to be set up first. The callback turns whatever the runner reports
        // into a test failure, because none of these tests expects a message box.
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    }

    // A stored job with the series "Cyan" and "Magenta"; the first is current.
    boost::shared_ptr<AuftragId> StoredJob(bool axPaperWhiteSpectrum)
    {
        boost::shared_ptr<Kunde> alCustomer = boost::make_shared<Kunde>();
        alCustomer->SetBezeichnung(String("Browser Ltd"));
        EXPECT_EQ(alCustomer->Store(), PT_OK);
        boost::shared_ptr<AuftragId> alJob =
            boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), alCustomer);
        alJob->SetBezeichnung(String("Flyer"));
        for (const char* plName : {"Cyan", "Magenta"})
        {
            // Each series gets its own samples and a DE2000 tolerance with explicit limits, so
            // that a tolerance copied into a child can be told from a default one.
            boost::shared_ptr<Serie> alSerie = SerieTestData::SerieWithSamples(2);
            alSerie->SetBezeichnung(String(plName));
            alSerie->GetToleranz().SetToleranceModus(DE2000);
            alSerie->GetToleranz().SetV(1.5f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f);
            alJob->GetAuftrag()->AddSerie(alSerie);
        }
        if (axPaperWhiteSpectrum)
        {
            // The paper white becomes a child of its own when it holds a spectrum and type 6 is
            // wanted. Without this block the job keeps the paper white it was built with, and the
            // walk yields no line for it.
            Serie alPaperWhite(TPtMesswert(ReflectanceSpectrum(0.9)));
            alPaperWhite.SetBezeichnung(String("Paper"));
            alJob->GetAuftrag()->SetPaperWhite(alPaperWhite);
        }
        // Set after the series were added, so the stored job starts at position 0 whatever adding
        // them did to the position.
        alJob->GetAuftrag()->SetCurrentSeriePos(0);
        EXPECT_EQ(alJob->Store(), PT_OK);
        return alJob;
    }

    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
};

FlagSet Wanted(const std::vector<unsigned>& rxTypes)
{
    // The set has room for 41 type numbers; the ones used here lie between 6 and 21.
    FlagSet alWanted(41);
    // The operator is called for its effect on alWanted; its result is dropped on purpose.
    for (unsigned alType : rxTypes)
        alWanted | alType;
    return alWanted;
}

// "<class id> <name>" of each child.
std::vector<std::string> Describe(const std::vector<boost::shared_ptr<objectId>>& rxChildren)
{
    // The order of the children is kept, so comparing two such lists also compares the sequence of
    // the walk.
    std::vector<std::string> alLines;
    for (const boost::shared_ptr<objectId>& rlChild : rxChildren)
        alLines.push_back(std::to_string(rlChild->GetClassID()) + " " + rlChild->GetBezeichnung().ToStdString());
    return alLines;
}

// The trailing blank matches the separator that Describe puts between class id and name.
const std::string cgSerie = std::to_string(ClassIDs::Serie) + " ";
const std::string cgWithTolerance = std::to_string(ClassIDs::SampleMitToleranz) + " ";
const std::string cgMeasured = std::to_string(ClassIDs::Messwert) + " ";
} // namespace

TEST_F(AuftragChildrenTest, TheWantedTypeChoosesWhatFollowsEachSerie)
{
    struct Case
    {
        std::vector<unsigned> amWanted;
        bool amPaperWhiteSpectrum;
        std::vector<std::string> amExpected;
    };
    // The rows also fix the precedence: 18 beats 6 and 20, and 20 beats 6. With {6} and a paper
    // white spectrum the list has 1 + 2 * 2 = 5 entries; without the spectrum it has 4.
    const std::vector<Case> alCases = {
        {{18}, true, {cgSerie + "Cyan", cgSerie + "Magenta"}},
        // Series win over the other types.
        {{6, 18, 20}, true, {cgSerie + "Cyan", cgSerie + "Magenta"}},
        {{20}, true, {cgSerie + "Cyan", cgWithTolerance + "Cyan", cgSerie + "Magenta", cgWithTolerance + "Magenta"}},
        {{6, 20}, true, {cgSerie + "Cyan", cgWithTolerance + "Cyan", cgSerie + "Magenta", cgWithTolerance + "Magenta"}},
        {{6}, false, {cgSerie + "Cyan", cgMeasured + "Cyan", cgSerie + "Magenta", cgMeasured + "Magenta"}},
        {{6}, true,
         {cgMeasured + "Paper", cgSerie + "Cyan", cgMeasured + "Cyan", cgSerie + "Magenta", cgMeasured + "Magenta"}},
    };
    for (const Case& rlCase : alCases)
    {
        // Each case stores a job of its own, so no case sees a body that an earlier walk has
        // touched.
        boost::shared_ptr<AuftragId> alJob = StoredJob(rlCase.amPaperWhiteSpectrum);
        std::vector<boost::shared_ptr<objectId>> alChildren;
        FlagSet alWanted = Wanted(rlCase.amWanted);
        EXPECT_TRUE(alJob->GetChildren(alChildren, alWanted));
        EXPECT_EQ(Describe(alChildren), rlCase.amExpected) << rlCase.amExpected.size();
    }
}

TEST_F(AuftragChildrenTest, TheCopiesAreFreshObjectsAndTheSeriesAreTheJobsOwn)
{
    boost::shared_ptr<AuftragId> alJob = StoredJob(true);
    for (unsigned alType : {20u, 6u})
    {
        std::vector<boost::shared_ptr<objectId>> alChildren;
        FlagSet alWanted = Wanted({alType});
        ASSERT_TRUE(alJob->GetChildren(alChildren, alWanted));
        const Auftrag::SerieList& rlSeries = alJob->GetAuftrag()->GetSeries();
        // For type 6 the paper white takes index 0 and shifts the pairs by one. Series i then sits
        // at 1 + 2 * i and its copy right behind it: series 1 at index 3, its copy at index 4,
        // five children in total.
        const std::size_t alFirst = alType == 6u ? 1 : 0;
        ASSERT_EQ(alChildren.size(), alFirst + 2 * rlSeries.size());
        for (std::size_t i = 0; i < rlSeries.size(); ++i)
        {
            const boost::shared_ptr<objectId>& rlSerie = alChildren[alFirst + 2 * i];
            const boost::shared_ptr<objectId>& rlCopy = alChildren[alFirst + 2 * i + 1];
            // Compares pointers, not contents: the series in the list must be the very object the
            // job holds.
            EXPECT_EQ(rlSerie, rlSeries[i]) << alType;
            // The copy must not carry over the stored state or the Measurement id of the series;
            // otherwise it would pass for the row the series already owns.
            EXPECT_FALSE(rlCopy->GetIsStored()) << alType;
            EXPECT_EQ(rlCopy->GetDbId("Measurement"), 0) << alType;
            TPtMesswert* plCopy = dynamic_cast<TPtMesswert*>(rlCopy.get());
            ASSERT_TRUE(plCopy);
            EXPECT_EQ(plCopy->IsSpectrum(), rlSeries[i]->IsSpectrum()) << alType;
            EXPECT_EQ(plCopy->GetType(), int(alType));
        }
        if (alType == 20u)
        {
            // Index 1 is the copy behind the first series, since type 20 puts no paper white in
            // front. Its tolerance must show the same text as that of the series.
            SampleMitToleranz* plCopy = dynamic_cast<SampleMitToleranz*>(alChildren[1].get());
            ASSERT_TRUE(plCopy);
            EXPECT_EQ(plCopy->GetToleranz().GetToleranceModus(), DE2000);
            EXPECT_EQ(plCopy->GetToleranz().GetToleranzStringForView(),
                      rlSeries[0]->GetToleranz().GetToleranzStringForView());
        }
        else
            EXPECT_TRUE(dynamic_cast<TPtMesswert*>(alChildren[0].get())->IsSpectrum());
    }
}

TEST_F(AuftragChildrenTest, TheCurrentSerieIsSelectedAgainAfterEachWalk)
{
    boost::shared_ptr<AuftragId> alJob = StoredJob(true);
    for (unsigned alType : {18u, 20u, 6u})
    {
        // Reset in each round, so a position left behind by one type cannot affect the result of
        // the next.
        alJob->GetAuftrag()->SetCurrentSeriePos(0);
        std::vector<boost::shared_ptr<objectId>> alChildren;
        FlagSet alWanted = Wanted({alType});
        ASSERT_TRUE(alJob->GetChildren(alChildren, alWanted));
        // Makes sure the walk really had something to visit; otherwise an unchanged position would
        // prove nothing.
        ASSERT_FALSE(alChildren.empty());
        EXPECT_EQ(alJob->GetAuftrag()->GetCurrentSeriePos(), 0) << alType;
    }
}

TEST_F(AuftragChildrenTest, NothingWantedOfAJobGivesFalseAndNoChildren)
{
    boost::shared_ptr<AuftragId> alJob = StoredJob(true);
    // The list starts with an entry, so finding it empty afterwards shows that GetChildren clears
    // it even when it returns false.
    std::vector<boost::shared_ptr<objectId>> alChildren = {alJob};
    FlagSet alWanted = Wanted({17, 19, 21});
    EXPECT_FALSE(alJob->GetChildren(alChildren, alWanted));
    EXPECT_TRUE(alChildren.empty());
}

TEST_F(AuftragChildrenTest, ABodyThatDoesNotLoadGivesNoChildrenButTrue)
{
    for (const char* plBody : {"", "Job:999"})
    {
        AuftragId alJob;
        // Points the link at a body by name, without loading it. "Job:999" names a job that this
        // test never stored.
        alJob.GetAuftragLink().SetFileName(String(plBody));
        std::vector<boost::shared_ptr<objectId>> alChildren = {boost::make_shared<AuftragId>()};
        FlagSet alWanted = Wanted({6});
        // True means that the wanted type is one a job can offer, not that children were found. A
        // caller must therefore look at the list as well.
        EXPECT_TRUE(alJob.GetChildren(alChildren, alWanted)) << plBody;
        EXPECT_TRUE(alChildren.empty()) << plBody;
    }
}
