#pragma once
// What poppler's tools read from a PDF file.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

// The standard output of a shell command; axStatus its exit status.
inline std::string CommandOutput(const std::string& rxCommand, int& axStatus)
{
    axStatus = -1;
    FILE* plPipe = popen(rxCommand.c_str(), "r");
    if (!plPipe)
        return std::string();
    std::string alOutput;
    char alBuffer[256];
    while (fgets(alBuffer, sizeof alBuffer, plPipe))
        alOutput += alBuffer;
    axStatus = pclose(plPipe);
    return alOutput;
}

// The page count as pdfinfo reads it; -1 when it rejects the file, -2 when
// pdfinfo is not installed.
inline int PdfPageCount(const std::string& rxFile)
{
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0)
        return -2;
    int alStatus = 0;
    std::string alOutput = CommandOutput("pdfinfo '" + rxFile + "' 2>/dev/null", alStatus);
    auto alPos = alOutput.find("Pages:");
    if (alStatus != 0 || alPos == std::string::npos)
        return -1;
    alPos = alOutput.find_first_not_of(' ', alPos + 6);
    int alPages = -1;
    if (alPos != std::string::npos)
        std::from_chars(alOutput.data() + alPos, alOutput.data() + alOutput.size(), alPages);
    return alPages;
}

// Expects that many pages; skips the test where pdfinfo is missing.
inline void ExpectPdfPages(const std::string& rxFile, int axPages)
{
    int alPages = PdfPageCount(rxFile);
    if (alPages == -2)
    {
        GTEST_SKIP() << "pdfinfo is not installed";
    }
    EXPECT_EQ(alPages, axPages) << rxFile;
}

// The text of the PDF as pdftotext extracts it.
inline std::string PdfText(const std::string& rxFile)
{
    int alStatus = 0;
    return CommandOutput("pdftotext '" + rxFile + "' - 2>/dev/null", alStatus);
}
