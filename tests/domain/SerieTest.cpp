/*
 * Exercises a series through its public calls: the sample list, the filter window over it, the
 * current sample, the display scales, the ways of copying and the text record. Most tests start
 * from SerieWithSamples, whose samples are named by their index, so a name read back tells which
 * position was reached. Window calls count from the lower border and refuse with -1, while list
 * and scale calls refuse with -1000. Fetching a sample and moving a border can both shift the
 * current sample, so the order of calls inside a test matters. The zoom setting is written to the
 * shared UserConfig; the series themselves belong to one test.
 */
#include "domain/Serie.h"

#include "SerieTestData.h"
#include "TextRecord.h"

#include "platform/instrument/TPtMesswert.h"
#include "platform/util/FlagSet.h"
#include "platform/util/UserConfig.h"

#include <gtest/gtest.h>

using namespace SerieTestData;

// The window runs from 0 to 0 and both borders count, so it has 0 - 0 + 1 = 1 slot although the
// list is empty. Code that loops over the filtered count must therefore still check the answer of
// each fetch.
TEST(SerieTest, NewSeriesShowsOneWindowSlotButHoldsNoSample)
{
    Serie alSerie;
    EXPECT_EQ(alSerie.GetNrOfSamples(), 0);
    EXPECT_EQ(alSerie.GetMinFilterPos(), 0);
    EXPECT_EQ(alSerie.GetMaxFilterPos(), 0);
    EXPECT_EQ(alSerie.GetNrOfFilteredSamples(), 1);
    EXPECT_EQ(alSerie.GetCurSamplePos(), -1);
    EXPECT_EQ(alSerie.GetDensityFilter(), 5);
    EXPECT_EQ(alSerie.GetXPosition(), 0);
    EXPECT_EQ(alSerie.GetYPosition(), 0);
    boost::shared_ptr<Sample> alSample = LabSample(50);
    // Position 0 lies inside the one-slot window, so the refusal is the -1000 of the list and not
    // the -1 of the window.
    EXPECT_EQ(alSerie.GetFilteredSample(alSample, 0), -1000);
    EXPECT_FALSE(alSample);
    // The failed fetch above emptied the pointer. It is filled again so that the next call can
    // show that GetCurSample, unlike GetFilteredSample, leaves it alone.
    alSample = LabSample(50);
    EXPECT_EQ(alSerie.GetCurSample(alSample), -1000);
    EXPECT_TRUE(alSample) << "left untouched";
    EXPECT_EQ(alSerie.GetClassID(), 109);
    EXPECT_EQ(alSerie.GetType(), 18);
}

TEST(SerieTest, CurrentSampleClampsToTheList)
{
    struct Case { int samples, asked, current; };
    // A position outside 0 to n - 1 falls to the last sample, n - 1. With 3 samples, -1, 3 and 100
    // all end at 2, and with none n - 1 gives the -1 that means no current sample. The call still
    // answers 0, so a caller can't tell from it that the position was changed.
    const Case clCases[] = {
        {3, -1, 2}, {3, 1, 1}, {3, 3, 2}, {3, 100, 2}, {0, 0, -1}, {0, 5, -1}, {0, -1, -1}, {1, 0, 0},
    };
    for (const Case& c : clCases)
    {
        boost::shared_ptr<Serie> alSerie = SerieWithSamples(c.samples);
        EXPECT_EQ(alSerie->SetCurSamplePos(c.asked), 0);
        EXPECT_EQ(alSerie->GetCurSamplePos(), c.current) << c.samples << " samples, asked " << c.asked;
    }
    EXPECT_EQ(SerieWithSamples(4)->SetCurSamplePosToLast(), 0);
    boost::shared_ptr<Serie> alEmpty = SerieWithSamples(0);
    alEmpty->SetCurSamplePosToLast();
    EXPECT_EQ(alEmpty->GetCurSamplePos(), -1);
}

TEST(SerieTest, WindowBordersPullTheCurrentSampleInside)
{
    struct Case { int samples, current; bool setMax; int border, expected; };
    // A maximum pulls a later current sample down to it (7 to 4), a minimum pulls an earlier one
    // up (2 to 5). A minimum past the end of the list stops at the last sample, so with 3 samples
    // border 5 gives 2. A border of -1 is not symmetric: as maximum it leaves 3, as minimum it
    // sends the current sample to the last one, 9.
    const Case clCases[] = {
        {10, 7, true, 4, 4},  {10, 2, true, 4, 2},  {3, 2, true, 4, 2},   {10, 2, false, 5, 5},
        {10, 7, false, 5, 7}, {3, 1, false, 5, 2},  {10, 3, true, -1, 3}, {10, 3, false, -1, 9},
    };
    for (const Case& c : clCases)
    {
        boost::shared_ptr<Serie> alSerie = SerieWithSamples(c.samples);
        // The current sample has to be set before the border, because it is the border call that
        // moves it.
        alSerie->SetCurSamplePos(c.current);
        if (c.setMax)
            alSerie->SetMaxFilterPos(c.border);
        else
            alSerie->SetMinFilterPos(c.border);
        EXPECT_EQ(alSerie->GetCurSamplePos(), c.expected)
            << c.samples << " samples, current " << c.current << (c.setMax ? ", max " : ", min ") << c.border;
    }
}

TEST(SerieTest, FilteredPositionsCountInsideTheWindow)
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(10);
    alSerie->SetMinFilterPos(3);
    alSerie->SetMaxFilterPos(6);
    // Both borders belong to the window: 6 - 3 + 1 = 4.
    EXPECT_EQ(alSerie->GetNrOfFilteredSamples(), 4);
    EXPECT_TRUE(alSerie->HasFilteredSamples());

    boost::shared_ptr<Sample> alSample;
    // Filtered position 1 is list index 3 + 1 = 4. Fetching is not a pure read, since it makes
    // that sample current.
    EXPECT_EQ(alSerie->GetFilteredSample(alSample, 1), 0);
    EXPECT_EQ(alSample->GetBezeichnung().ToStdString(), "4");
    EXPECT_EQ(alSerie->GetCurSamplePos(), 4);
    EXPECT_EQ(alSerie->GetCurFilteredPos(), 1);
    // Four slots are numbered 0 to 3, so 4 is the first position refused, even though list index 3
    // + 4 = 7 exists.
    EXPECT_EQ(alSerie->GetFilteredSample(alSample, 4), -1);
    EXPECT_FALSE(alSample);
    // Simple addition would turn -1 into list index 3 - 1 = 2, a real sample outside the window,
    // so negative positions need their own refusal.
    EXPECT_EQ(alSerie->GetFilteredSample(alSample, -1), -1) << "not the sample before the window";
    EXPECT_EQ(alSerie->SetCurFilteredPos(-1), -1);

    EXPECT_EQ(alSerie->SetCurFilteredPos(4), -1);
    EXPECT_EQ(alSerie->GetCurSamplePos(), 4) << "unchanged beyond the window";
    EXPECT_EQ(alSerie->SetCurFilteredPos(3), 0);
    EXPECT_EQ(alSerie->GetCurSamplePos(), 6);
    alSerie->GotoFirstFiltered();
    EXPECT_EQ(alSerie->GetCurSamplePos(), 3);
    EXPECT_EQ(alSerie->GetCurFilteredPos(), 0);
    alSerie->GotoLastFiltered();
    EXPECT_EQ(alSerie->GetCurSamplePos(), 6);
    // SetCurSamplePos obeys the list and not the window, so the current sample can lie outside it.
    // The filtered position then answers 0 instead of 1 - 3 = -2.
    alSerie->SetCurSamplePos(1);
    EXPECT_EQ(alSerie->GetCurFilteredPos(), 0) << "before the window";
}

TEST(SerieTest, WindowWithMinAboveMaxIsEmpty)
{
    // Crossed borders are accepted as they are and give 4 - 5 + 1 = 0 slots, so even position 0 is
    // refused by the window with -1.
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(10);
    alSerie->SetMinFilterPos(5);
    alSerie->SetMaxFilterPos(4);
    EXPECT_EQ(alSerie->GetNrOfFilteredSamples(), 0);
    EXPECT_FALSE(alSerie->HasFilteredSamples());
    boost::shared_ptr<Sample> alSample = LabSample(50);
    EXPECT_EQ(alSerie->GetFilteredSample(alSample, 0), -1);
    EXPECT_FALSE(alSample);
}

TEST(SerieTest, SampleByIndexBecomesCurrent)
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(3);
    // Starting at 0 makes sure that the 2 found below comes from GetSample.
    alSerie->SetCurSamplePos(0);
    boost::shared_ptr<Sample> alSample;
    EXPECT_EQ(alSerie->GetSample(alSample, 2), 0);
    // The pointers are equal: the caller gets the series' own sample, so changing it changes the
    // series.
    EXPECT_EQ(alSample, alSerie->GetSamples()[2]);
    EXPECT_EQ(alSerie->GetCurSamplePos(), 2);
    EXPECT_EQ(alSerie->GetCurSample(alSample), 0);
    EXPECT_EQ(alSample->GetBezeichnung().ToStdString(), "2");
    // Where SetCurSamplePos clamps, GetSample refuses. It empties the pointer and leaves the
    // current sample where the last good fetch put it.
    for (int alIndex : {3, -1, -1000})
    {
        alSample = LabSample(50);
        EXPECT_EQ(alSerie->GetSample(alSample, alIndex), -1000) << alIndex;
        EXPECT_FALSE(alSample) << alIndex;
        EXPECT_EQ(alSerie->GetCurSamplePos(), 2) << alIndex;
    }
}

TEST(SerieTest, ScalesComeFromTheZoomSetting)
{
    struct Case { const char* zoom; float scale, densityTrend; };
    // Entry 8 gets a fiftieth of the zoom and the other entries the zoom itself: 10 / 50 = 0.2 and
    // 5 / 50 = 0.1. Text that is no number counts as 0.
    const Case clCases[] = {{"10", 10.0f, 0.2f}, {"5.0", 5.0f, 0.1f}, {"no number", 0.0f, 0.0f}};
    for (const Case& c : clCases)
    {
        UserConfig::Instance()->WriteKey("Display", "Zoom", c.zoom);
        // The setting is written first, so that the new series starts from it. The braces matter
        // too: with round ones the line would declare a function.
        const Serie alSerie{TPtMesswert()};
        for (int i = 0; i < Serie::TotAnzId; ++i)
            EXPECT_FLOAT_EQ(alSerie.GetScale(i), i == 8 ? c.densityTrend : c.scale) << c.zoom << " entry " << i;
    }
}

TEST(SerieTest, ScalesOutsideTheDisplayIdsAnswerMinus1000)
{
    Serie alSerie;
    EXPECT_EQ(alSerie.SetScale(46, 2.5f), 0);
    EXPECT_EQ(alSerie.GetScale(46), 2.5f);
    // 46 is the highest id accepted and 47 the first one refused. GetScale reports the refusal in
    // the scale itself, as -1000.0, so callers have to compare before they use the value.
    for (int alDisplay : {47, -1, 1000})
    {
        EXPECT_EQ(alSerie.GetScale(alDisplay), -1000.0f) << alDisplay;
        EXPECT_EQ(alSerie.SetScale(alDisplay, 1.0f), -1000) << alDisplay;
    }
    // The refused writes must not have reached the entry next to the limit.
    EXPECT_EQ(alSerie.GetScale(46), 2.5f);
}

TEST(SerieTest, DeletingOutsideTheListChangesNothing)
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(3);
    for (int alIndex : {3, -1})
        EXPECT_EQ(alSerie->DeleteSample(alIndex), -1000) << alIndex;
    EXPECT_EQ(SampleNames(*alSerie), Names(0, 3));
    EXPECT_EQ(alSerie->DeleteSample(1), 0);
    EXPECT_EQ(SampleNames(*alSerie), (std::vector<std::string>{"0", "2"}));
    alSerie->SetMinFilterPos(1);
    // Emptying the list leaves the current position at 0 and not at the -1 of a new series. The
    // lower border keeps its 1, so the window may then point past the list.
    alSerie->DeleteAllSamples();
    EXPECT_EQ(alSerie->GetNrOfSamples(), 0);
    EXPECT_EQ(alSerie->GetCurSamplePos(), 0);
    EXPECT_EQ(alSerie->GetMinFilterPos(), 1) << "the window stays";
}

TEST(SerieTest, AddingAppendsAndLeavesWindowAndCurrentSample)
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(2);
    alSerie->SetCurSamplePos(0);
    // The window covers indexes 0 and 1, so the sample added at index 2 lies outside it until the
    // caller moves the upper border.
    alSerie->SetMaxFilterPos(1);
    EXPECT_EQ(alSerie->AddSample(LabSample(40, 0, 0, "new")), 0);
    EXPECT_EQ(SampleNames(*alSerie), (std::vector<std::string>{"0", "1", "new"}));
    EXPECT_EQ(alSerie->GetCurSamplePos(), 0);
    EXPECT_EQ(alSerie->GetMaxFilterPos(), 1);
}

namespace
{
// A source for the copy and record tests. Its borders, density filter and positions differ from
// those of a new series, so a field that a copy forgets shows up as a difference.
boost::shared_ptr<Serie> DecoratedSerie()
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(3);
    alSerie->SetBezeichnung("Blue");
    alSerie->GetToleranz().SetToleranceModus(3);
    alSerie->GetToleranz().SetV(1.5f, 2.0f, 1.0f, 0, 0, 0);
    alSerie->SetMinFilterPos(1);
    alSerie->SetMaxFilterPos(2);
    alSerie->SetScale(8, 0.75f);
    alSerie->SetDensityFilter(2);
    // 40000 is above 32767, so a copy or record that squeezed it into a signed 16-bit number would
    // change it.
    alSerie->SetXPosition(40000);
    alSerie->SetYPosition(7);
    // Set last, because the border calls above may move the current sample.
    alSerie->SetCurSamplePos(1);
    return alSerie;
}

// Compares what belongs to the series itself and leaves out the samples and the current position,
// which the ways of copying treat differently. It doesn't fit a copy made without samples, whose
// window goes back to 0.
void ExpectSeriesPartEqual(const Serie& rxCopy, const Serie& rxSource)
{
    EXPECT_EQ(rxCopy.GetBezeichnung(), rxSource.GetBezeichnung());
    EXPECT_EQ(rxCopy.GetToleranz(), rxSource.GetToleranz());
    EXPECT_EQ(rxCopy.GetMinFilterPos(), rxSource.GetMinFilterPos());
    EXPECT_EQ(rxCopy.GetMaxFilterPos(), rxSource.GetMaxFilterPos());
    for (int i = 0; i < Serie::TotAnzId; ++i)
        EXPECT_EQ(rxCopy.GetScale(i), rxSource.GetScale(i)) << i;
    EXPECT_EQ(rxCopy.GetDensityFilter(), rxSource.GetDensityFilter());
    EXPECT_EQ(rxCopy.GetXPosition(), rxSource.GetXPosition());
    EXPECT_EQ(rxCopy.GetYPosition(), rxSource.GetYPosition());
}

// Compares pointers, each copy with each original, so a shared sample is found even at another
// index. An empty list would pass, which is why the callers check the names first.
void ExpectOwnSamples(const Serie& rxCopy, const Serie& rxSource)
{
    for (const auto& rlCopied : rxCopy.GetSamples())
        for (const auto& rlOriginal : rxSource.GetSamples())
            EXPECT_NE(rlCopied, rlOriginal) << "a sample is shared";
}
} // namespace

TEST(SerieTest, CopyWithOrWithoutSamples)
{
    boost::shared_ptr<Serie> alSource = DecoratedSerie();
    const Serie alWith(*alSource, true);
    ExpectSeriesPartEqual(alWith, *alSource);
    EXPECT_EQ(SampleNames(alWith), Names(0, 3));
    ExpectOwnSamples(alWith, *alSource);
    EXPECT_EQ(alWith.GetCurSamplePos(), -1) << "the current sample is not copied";

    // Without samples the window isn't taken over either: the source has 1 to 2, the copy 0 to 0.
    // The rest, such as the position, still comes along.
    const Serie alWithout(*alSource, false);
    EXPECT_EQ(alWithout.GetNrOfSamples(), 0);
    EXPECT_EQ(alWithout.GetMinFilterPos(), 0);
    EXPECT_EQ(alWithout.GetMaxFilterPos(), 0);
    EXPECT_EQ(alWithout.GetXPosition(), 40000);
}

TEST(SerieTest, AssignmentAppendsCopiesBehindTheTargetsSamples)
{
    boost::shared_ptr<Serie> alSource = DecoratedSerie();
    Serie alTarget;
    alTarget.AddSample(LabSample(30, 0, 0, "own"));
    // Assignment replaces the fields of the series but not its list: one own sample and three
    // copies make four. CopyThisTo is the call that replaces the list.
    alTarget = *alSource;
    ExpectSeriesPartEqual(alTarget, *alSource);
    EXPECT_EQ(SampleNames(alTarget), (std::vector<std::string>{"own", "0", "1", "2"}));
    ExpectOwnSamples(alTarget, *alSource);

    // The reference keeps compilers from warning about a plain self-assignment. Without a check
    // for this case, appending would double the four samples.
    Serie& rlSame = alTarget;
    alTarget = rlSame;
    EXPECT_EQ(alTarget.GetNrOfSamples(), 4) << "assigning to itself adds nothing";
}

TEST(SerieTest, CopyThisToReplacesTheTargetsSamples)
{
    boost::shared_ptr<Serie> alSource = DecoratedSerie();
    Serie alTarget;
    alTarget.AddSample(LabSample(30, 0, 0, "own"));
    alTarget.SetCurSamplePos(0);
    // The target keeps its own current position 0 although the source stands at 1.
    alSource->CopyThisTo(alTarget);
    ExpectSeriesPartEqual(alTarget, *alSource);
    EXPECT_EQ(SampleNames(alTarget), Names(0, 3));
    ExpectOwnSamples(alTarget, *alSource);
    EXPECT_EQ(alTarget.GetCurSamplePos(), 0);
}

TEST(SerieTest, ChildrenAreNamedCopiesOfTheSamples)
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(2);
    alSerie->GetSamples()[1]->SetBezeichnung("");
    // One empty entry is put in beforehand, so that the test sees the list being cleared even when
    // no children are given.
    std::vector<boost::shared_ptr<objectId>> alChildren(1);

    FlagSet alNoSamples(17, 41);
    EXPECT_FALSE(alSerie->HasChildren(alNoSamples));
    EXPECT_FALSE(alSerie->GetChildren(alChildren, alNoSamples));
    EXPECT_TRUE(alChildren.empty());

    // Flag 6 is the one that asks for samples; without it the answer above was false.
    FlagSet alSamples = FlagSet(17, 41) | 6;
    EXPECT_TRUE(alSerie->HasChildren(alSamples));
    ASSERT_TRUE(alSerie->GetChildren(alChildren, alSamples));
    ASSERT_EQ(alChildren.size(), 2u);
    EXPECT_EQ(alChildren[0]->GetBezeichnung().ToStdString(), "0");
    // The copy of the unnamed sample takes its date and time as its name.
    EXPECT_EQ(alChildren[1]->GetBezeichnung(), alChildren[1]->GetDateTimeStr());
    EXPECT_TRUE(alSerie->GetSamples()[1]->GetBezeichnung().IsEmpty()) << "the series' own sample is not named";
    EXPECT_NE(alChildren[0], alSerie->GetSamples()[0]);
    EXPECT_EQ(alChildren[0]->GetClassID(), 112);
}

TEST(SerieTest, DensityToleranceNeedsASpectralStandard)
{
    // This standard has L*a*b* values only. It is usable until the tolerance mode becomes 7, which
    // the spectral one still satisfies.
    Serie alLab{*LabSample(50)};
    Serie alSpectral{TPtMesswert(ReflectanceSpectrum(0.5))};
    EXPECT_TRUE(alLab.IsReferenceUsable());
    alLab.GetToleranz().SetToleranceModus(7);
    alSpectral.GetToleranz().SetToleranceModus(7);
    EXPECT_FALSE(alLab.IsReferenceUsable());
    EXPECT_TRUE(alSpectral.IsReferenceUsable());
}

TEST(SerieTest, TextRecordKeepsStandardPositionsAndSamples)
{
    boost::shared_ptr<Serie> alSource = DecoratedSerie();
    const std::vector<std::string> alLines = RecordLines(*alSource);
    ASSERT_FALSE(alLines.empty());
    EXPECT_EQ(alLines.front(), "Serie");
    // Fetching by GetSample moves the current sample, so a writer that walks the list that way has
    // to put the position back.
    EXPECT_EQ(alSource->GetCurSamplePos(), 1) << "writing keeps the current sample";

    RecordFile alFile(alLines);
    Serie alRead;
    ASSERT_TRUE(alRead.read(*alFile));
    EXPECT_EQ(alRead.GetBezeichnung(), alSource->GetBezeichnung());
    EXPECT_EQ(alRead.GetToleranz(), alSource->GetToleranz());
    EXPECT_EQ(alRead.GetXPosition(), 40000);
    EXPECT_EQ(alRead.GetYPosition(), 7);
    EXPECT_EQ(alRead.GetDensityFilter(), 2);
    EXPECT_EQ(SampleNames(alRead), Names(0, 3));
    EXPECT_EQ(alRead.GetMinFilterPos(), 0) << "the window is not part of the record";
}

TEST(SerieTest, TextRecordOfVersionTwoHasNoPositions)
{
    boost::shared_ptr<Serie> alSource = DecoratedSerie();
    std::stringstream alStream;
    {
        // Written as version 2, which has neither the position nor the density key. The writer is
        // closed and released before its text is looked at.
        boost::shared_ptr<ASCIIFile> alFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE, 2);
        EXPECT_TRUE(alSource->write(*alFile));
        alFile->Close();
    }
    EXPECT_EQ(alStream.str().find("PositionX"), std::string::npos);
    EXPECT_EQ(alStream.str().find("DensityMode"), std::string::npos);

    boost::shared_ptr<ASCIIFile> alFile = ASCIIFile::Get(alStream, ASCIIFile::READ);
    ASSERT_TRUE(alFile->IsReady());
    Serie alRead;
    // A value other than the starting 0 shows that a missing key leaves the field alone instead of
    // resetting it. The density filter likewise keeps its 5, not the 2 of the source.
    alRead.SetXPosition(3);
    ASSERT_TRUE(alRead.read(*alFile));
    EXPECT_EQ(alRead.GetXPosition(), 3);
    EXPECT_EQ(alRead.GetDensityFilter(), 5);
    EXPECT_EQ(SampleNames(alRead), Names(0, 3));
}

TEST(SerieTest, TextRecordWithoutItsKeysIsRefused)
{
    std::vector<std::string> alLines = RecordLines(*DecoratedSerie());
    std::vector<std::string> alWithoutDensity;
    // A search from the back that starts at 0 can match only at the beginning of the line, so this
    // drops lines that start with the key.
    for (const std::string& rlLine : alLines)
        if (rlLine.rfind("DensityMode", 0) != 0)
            alWithoutDensity.push_back(rlLine);
    // Exactly one line must be gone, or the refusal below would prove nothing about this key.
    ASSERT_EQ(alWithoutDensity.size() + 1, alLines.size());
    RecordFile alFile(alWithoutDensity);
    Serie alRead;
    // A failed read isn't undone: the position was already taken over, while no sample was added.
    // Callers should drop the object after a false answer.
    EXPECT_FALSE(alRead.read(*alFile));
    EXPECT_EQ(alRead.GetXPosition(), 40000) << "what was read stays";
    EXPECT_EQ(alRead.GetNrOfSamples(), 0);

    RecordFile alOther(std::vector<std::string>{"Win\t1"});
    EXPECT_FALSE(Serie().read(*alOther));
}
