/*
 * Tests how ColorDrop turns dropped data into measurement values. Dropped files go as paths to the
 * registered FileDropHandler objects in turn, until one can read them; a colour without a file is
 * read from its own data. The values are then checked against the required filter, with FilterInfo
 * asked when they do not match. PathReader and FilterAnswers stand in for the real readers and the
 * user and record how they were called. Each drop replaces the values of the one before.
 */
#include "../../gui/GuiTest.h"
#include "../MeasurementFixture.h"

#include "platform/gui/DragQt.h"
#include "platform/gui/DragServer.h"
#include "platform/instrument/ui/ColorDrag.h"
#include "platform/instrument/ui/ColorDrop.h"

#include <QMimeData>
#include <QUrl>

#include <boost/make_shared.hpp>

namespace
{
// Reads every dropped path it is given as a value named like the path.
class PathReader : public FileDropHandler
{
public:
    explicit PathReader(bool axAnswer = true) : amAnswer(axAnswer) {}
    bool LoadFile(std::vector<TPtMesswert>& rxValues, const std::string& rxPath) override
    {
        amPaths.push_back(rxPath);
        TPtMesswert alValue = SpectralValue(rxPath);
        rxValues.push_back(alValue);
        // The value is appended even when the answer is false, which lets a test check that
        // ColorDrop throws away what a refusing handler added.
        return amAnswer;
    }
    bool amAnswer;
    std::vector<std::string> amPaths;
};

class FilterAnswers : public FilterInfo
{
public:
    void NotifyWrongFilter(const ActualFilterClass&, const ActualFilterClass&) override {}
    // Counts the questions and gives the answer the test chose in amTake: true takes the values in
    // spite of their filter.
    bool QueryWrongFilter(const ActualFilterClass&, const ActualFilterClass&) override
    {
        ++amAsked;
        return amTake;
    }
    bool amTake = false;
    int amAsked = 0;
};

class ColorDropHandlers : public GuiTest
{
protected:
    // The drag server is shared by the process, so it is cleared before the next test.
    ~ColorDropHandlers() override { DragServer::Clear(); }
    bool DropData(const QMimeData& rxData)
    {
        // Presents rxData as the current drag for as long as this object lives, so it has to stay
        // in scope until Drop has returned.
        guiqt::IncomingDrag alIncoming(&rxData);
        return amDrop.Drop(DropEvent(Point(5, 5)));
    }
    // The caller owns the result; the tests put it into a unique_ptr, since Drop does not take it
    // over.
    static QMimeData* Files(std::initializer_list<const char*> axPaths)
    {
        auto* plData = new QMimeData;
        QList<QUrl> alUrls;
        for (const char* plPath : axPaths)
            alUrls << QUrl::fromLocalFile(plPath);
        plData->setUrls(alUrls);
        return plData;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> alNames;
        for (const TPtMesswert& rlValue : amDrop.GetMeasurementValues())
            alNames.push_back(rlValue.GetBezeichnung().ToStdString());
        return alNames;
    }

    ColorDrop amDrop;
};
} // namespace

TEST_F(ColorDropHandlers, EachDroppedFileGoesToTheHandlerAsAPath)
{
    auto plReader = boost::make_shared<PathReader>();
    amDrop.RegisterCustomDropHandler(plReader);
    std::unique_ptr<QMimeData> plData(Files({"/tmp/one.cxf", "/tmp/Two Series.twjx"}));
    ASSERT_TRUE(DropData(*plData));
    EXPECT_EQ(plReader->amPaths, (std::vector<std::string>{"/tmp/one.cxf", "/tmp/Two Series.twjx"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"/tmp/one.cxf", "/tmp/Two Series.twjx"})) << "in the drop's order";
    // With several values the single getter gives the first.
    EXPECT_EQ(amDrop.GetMeasurementValue().GetBezeichnung(), String("/tmp/one.cxf"));
}

TEST_F(ColorDropHandlers, AHandlerThatCannotReadPassesTheItemOnAndKeepsNothing)
{
    // Registered first, so it is asked first and its false passes the file on to the second
    // reader.
    auto plRefusing = boost::make_shared<PathReader>(false);
    auto plReading = boost::make_shared<PathReader>();
    amDrop.RegisterCustomDropHandler(plRefusing);
    amDrop.RegisterCustomDropHandler(plReading);
    std::unique_ptr<QMimeData> plData(Files({"/tmp/ABC.TWSX"}));
    ASSERT_TRUE(DropData(*plData));
    EXPECT_EQ(plRefusing->amPaths.size(), 1u);
    EXPECT_EQ(plReading->amPaths.size(), 1u);
    EXPECT_EQ(Names(), std::vector<std::string>{"/tmp/ABC.TWSX"}) << "what the refusing handler appended is dropped";

    // Now neither handler reads the file. The drop fails, the value of the drop before is gone,
    // and the single getter gives an invalid value.
    plReading->amAnswer = false;
    EXPECT_FALSE(DropData(*plData));
    EXPECT_TRUE(amDrop.GetMeasurementValues().empty());
    EXPECT_FALSE(amDrop.GetMeasurementValue().IsValid());
}

TEST_F(ColorDropHandlers, ColoursNoHandlerReadsAreTakenFromTheirColourData)
{
    auto plReader = boost::make_shared<PathReader>();
    amDrop.RegisterCustomDropHandler(plReader);
    // The colour is packed by ColorDrag and offered under its own format, the way a drag inside
    // the program would deliver it.
    TPtMesswert alValue = SpectralValue("Red 12");
    std::vector<uint8_t> alRecord;
    ASSERT_TRUE(ColorDrag::ToData(alValue, alRecord));
    QMimeData alColour;
    alColour.setData(guiqt::MimeTypeOf(ColorDrag::GetFormat()), QByteArray(reinterpret_cast<const char*>(alRecord.data()),
                                                                          qsizetype(alRecord.size())));
    ASSERT_TRUE(DropData(alColour));
    EXPECT_TRUE(plReader->amPaths.empty()) << "no file, no path";
    ASSERT_EQ(amDrop.GetMeasurementValues().size(), 1u);
    ExpectSameMeasurement(alValue, amDrop.GetMeasurementValue());

    QMimeData alText;
    alText.setText("Red 12");
    EXPECT_FALSE(DropData(alText)) << "text is no colour";
    EXPECT_TRUE(amDrop.GetMeasurementValues().empty()) << "the last drop's values are gone";
}

TEST_F(ColorDropHandlers, AWrongFilterIsAskedOncePerDrop)
{
    auto plReader = boost::make_shared<PathReader>();
    amDrop.RegisterCustomDropHandler(plReader);
    // The test rests on this: the values the reader makes carry PolFilter, so NoFilter below is a
    // mismatch.
    ASSERT_EQ(SpectralValue("x").GetPhysicalFilter(), PolFilter);
    amDrop.SetFilter(NoFilter);
    std::unique_ptr<QMimeData> plData(Files({"/tmp/a.cxf", "/tmp/b.cxf"}));
    EXPECT_FALSE(DropData(*plData)) << "without a warning a wrong filter is refused";

    auto plAnswers = boost::make_shared<FilterAnswers>();
    amDrop.SetWrongFilterWarning(plAnswers);
    EXPECT_FALSE(DropData(*plData));
    EXPECT_EQ(plAnswers->amAsked, 1) << "one question for both values";

    // The same drop is repeated with the other answer, and the counter starts at zero again so
    // that it counts this drop alone.
    plAnswers->amTake = true;
    plAnswers->amAsked = 0;
    EXPECT_TRUE(DropData(*plData));
    EXPECT_EQ(plAnswers->amAsked, 1);
    EXPECT_EQ(amDrop.GetMeasurementValues().size(), 2u);

    amDrop.SetFilter(PolFilter);
    plAnswers->amAsked = 0;
    EXPECT_TRUE(DropData(*plData));
    EXPECT_EQ(plAnswers->amAsked, 0) << "the required filter needs no question";
}

TEST(FileDropHandler, ThePathEndsAtTheFirstZeroByteOrTheDataEnd)
{
    // Raw bytes as a drag delivers them. What follows the first zero is ignored, and a missing
    // zero is no error. Data that is empty or starts with a zero still calls LoadFile once, with
    // an empty path.
    const struct
    {
        std::vector<uint8_t> amData;
        std::string amPath;
    } alCases[] = {
        {{'/', 'a', '.', 't', 'w', 's', 0}, "/a.tws"},
        {{'/', 'a', '.', 't', 'w', 's', 0, 'x', 'y'}, "/a.tws"},
        {{'/', 'n', 'o', 'z', 'e', 'r', 'o'}, "/nozero"},
        {{0, '/', 'a'}, ""},
        {{}, ""},
    };
    for (const auto& rlCase : alCases)
    {
        // A new reader for each case, so that exactly one recorded path can be expected.
        PathReader alReader;
        std::vector<TPtMesswert> alValues;
        EXPECT_TRUE(alReader.HandleDrop(alValues, rlCase.amData));
        ASSERT_EQ(alReader.amPaths.size(), 1u);
        EXPECT_EQ(alReader.amPaths[0], rlCase.amPath);
    }
    PathReader alReader;
    EXPECT_EQ(alReader.GetFormat(), Exchange::RegisterFormatName(String("FileName")));
    std::vector<TPtMesswert> alValues;
    // The qualified name calls the base version past the override in PathReader.
    EXPECT_FALSE(alReader.FileDropHandler::LoadFile(alValues, "/a.tws")) << "the base reads no kind of file";
    EXPECT_TRUE(alValues.empty());
}
