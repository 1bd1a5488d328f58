/*
 * Checks how the one shared MyPrinter is made, replaced and released, and how a RecordingPrinter
 * turns calls into text lines. The first test works on static state that outlives it, so it clears
 * the factory and the instance before it ends. The second drives a local RecordingPrinter through
 * its base class and compares the whole log.
 */
#include "platform/util/RecordingPrinter.h"

#include <gtest/gtest.h>

TEST(MyPrinter, TheFactoryMakesTheInstance)
{
    RecordingPrinter* plMade = nullptr;
    String alName("unset");
    // The lambda holds references to locals of this test, so the factory must be taken out again
    // before the test returns.
    MyPrinter::SetFactory([&](const String& rxName) {
        alName = rxName;
        boost::shared_ptr<RecordingPrinter> alPrinter(new RecordingPrinter(Point(1000, 1400), 256));
        plMade = alPrinter.get();
        return boost::shared_ptr<MyPrinter>(alPrinter);
    });
    MyPrinter* plPrinter = MyPrinter::CreateMyPrinter(String());
    EXPECT_EQ(plPrinter, plMade);
    EXPECT_EQ(alName, String());
    EXPECT_EQ(MyPrinter::Instance(), plPrinter);
    EXPECT_EQ(MyPrinter::Instance()->GetColorCount(), 256);

    // Released, the next Instance makes a new one; without a factory a
    // recording printer.
    MyPrinter::SetFactory(MyPrinter::Factory());
    MyPrinter::SetInstance(boost::shared_ptr<MyPrinter>());
    EXPECT_NE(dynamic_cast<RecordingPrinter*>(MyPrinter::Instance()), nullptr);
    // Leaves no printer behind for the tests that run next.
    MyPrinter::SetInstance(boost::shared_ptr<MyPrinter>());
}

TEST(RecordingPrinter, KeepsEveryCallAndTheWritingPosition)
{
    RecordingPrinter alPrinter(Point(1900, 2700), 2, 40);
    MyPrinter& rlPrinter = alPrinter;
    rlPrinter.SetHeaderType(THHeaderFooterTYPE(1));
    rlPrinter.DefHeadLine(true);
    rlPrinter.DefFootNote(false);
    EXPECT_TRUE(rlPrinter.Start(true));
    rlPrinter.Titel();
    rlPrinter.WriteString("Job", 0);
    rlPrinter.WriteLn(1);
    rlPrinter.Normal();
    rlPrinter.WriteString("Illuminant", 0);
    rlPrinter.WriteString("D65 10°", 700);
    rlPrinter.WriteLn(2);
    // The two WriteLn calls advance 1 + 2 = 3 lines of 40 each, giving y = 120; x is back at 0
    // although the last text was written at 700.
    EXPECT_EQ(rlPrinter.curPos(), Point(0, 120));
    EXPECT_EQ(rlPrinter.maxCurPos(), Point(1900, 2700));
    rlPrinter.NewPage();
    EXPECT_EQ(rlPrinter.curPos(), Point(0, 0));
    rlPrinter.End();

    // Position queries are logged too, so the expectations above add their own curPos and
    // maxCurPos entries; another query there changes this list.
    EXPECT_EQ(alPrinter.GetLines(),
              (std::vector<std::string>{"SetHeaderType 1", "DefHeadLine 1", "DefFootNote 0", "Start 1", "Titel",
                                        "WriteString 0 Job", "WriteLn 1", "Normal", "WriteString 0 Illuminant",
                                        "WriteString 700 D65 10°", "WriteLn 2", "curPos", "maxCurPos", "NewPage",
                                        "curPos", "End"}));
    EXPECT_EQ(alPrinter.GetLines("WriteLn"), (std::vector<std::string>{"WriteLn 1", "WriteLn 2"}));
}
