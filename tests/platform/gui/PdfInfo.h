#pragma once
// The page count of a PDF file as poppler's pdfinfo reads it; -1 when it
// rejects the file, -2 when pdfinfo is not installed.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

inline int PdfPageCount(const std::string& rxFile)
{
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0)
        return -2;
    std::string alCommand = "pdfinfo '" + rxFile + "' 2>/dev/null";
    FILE* plPipe = popen(alCommand.c_str(), "r");
    if (!plPipe)
        return -1;
    std::string alOutput;
    char alBuffer[256];
    while (fgets(alBuffer, sizeof alBuffer, plPipe))
        alOutput += alBuffer;
    int alStatus = pclose(plPipe);
    auto alPos = alOutput.find("Pages:");
    if (alStatus != 0 || alPos == std::string::npos)
        return -1;
    return std::stoi(alOutput.substr(alPos + 6));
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
