/*
 * Drives a Printer directly through whole jobs: an output file is set, StartJob opens the job,
 * pages are drawn and ended, and EndJob finishes the PDF, whose pages are then counted. It also
 * covers a job that cannot open its file and the page measures of a printer without a job.
 */
#include "platform/gui/Printer.h"

#include "PdfInfo.h"
#include "tests/platform/util/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Printer, EveryStartedPageIsAPageOfAValidPdf)
{
    for (int alPages : {1, 3})
    {
        TempDir alFolder;
        std::string alFile = alFolder / "job.pdf";
        Printer alPrinter;
        alPrinter.SetOutputFile(alFile);
        ASSERT_TRUE(alPrinter.StartJob("Pages"));
        EXPECT_TRUE(alPrinter.IsPrinting());
        for (int i = 0; i < alPages; ++i)
        {
            // StartJob has already opened the first page, so StartPage is called from the second
            // on.
            if (i > 0)
            {
                EXPECT_TRUE(alPrinter.StartPage());
            }
            alPrinter.DrawText(Point(100, 100), String(i));
            alPrinter.DrawRect(Rectangle(50, 50, 1000, 400));
            EXPECT_TRUE(alPrinter.EndPage());
        }
        EXPECT_EQ(alPrinter.GetPageCount(), alPages);
        EXPECT_TRUE(alPrinter.EndJob());
        EXPECT_FALSE(alPrinter.IsPrinting());
        ExpectPdfPages(alFile, alPages);
    }
}

TEST(Printer, UnwritableFileFailsTheJob)
{
    TempDir alFolder;
    Printer alPrinter;
    // The parent folders do not exist and StartJob does not create them.
    alPrinter.SetOutputFile(alFolder / "missing/folder/x.pdf");
    EXPECT_FALSE(alPrinter.StartJob("Nowhere"));
    EXPECT_FALSE(alPrinter.IsPrinting());
    EXPECT_FALSE(alPrinter.EndJob());
    EXPECT_FALSE(alPrinter.StartPage());
    // Drawing outside a job goes nowhere and does no harm.
    alPrinter.DrawLine(Point(0, 0), Point(10, 10));
    EXPECT_FALSE(std::filesystem::exists(alFolder / "missing/folder/x.pdf"));
}

TEST(Printer, PageIsTheA4PrintableAreaInColour)
{
    Printer alPrinter;
    // A4 less 15 mm a side at 600 dpi: about 180 x 267 mm.
    Size alSize = alPrinter.GetOutputSizePixel();
    // 180 mm at 600 dpi is about 4252 pixels; the tolerance of 24 pixels is about 1 mm.
    EXPECT_NEAR(double(alSize.Width()), 180 / 25.4 * 600, 24.0);
    EXPECT_NEAR(double(alSize.Height()), 267 / 25.4 * 600, 24.0);
    EXPECT_GE(alPrinter.GetColorCount(), 3u);
    alPrinter.ChangeMapMode(MapMode(MAP_10TH_MM));
    EXPECT_NEAR(double(alPrinter.GetOutputSize().Width()), 1800, 10.0);
}
