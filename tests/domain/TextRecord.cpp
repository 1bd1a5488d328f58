/*
 * Writes an object through an ASCIIFile into a string stream and splits the text into lines, or
 * fills such a stream with given lines and opens it for reading; in both directions a header line
 * with the version comes first.
 */
#include "TextRecord.h"

#include "platform/objdb/objectId.h"

#include <gtest/gtest.h>

std::vector<std::string> RecordLines(objectId& rxObject, int axVersion)
{
    std::stringstream alStream;
    {
        boost::shared_ptr<ASCIIFile> alFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE, axVersion);
        EXPECT_TRUE(rxObject.write(*alFile));
        alFile->Close();
    }
    std::vector<std::string> alLines;
    std::string alLine;
    std::getline(alStream, alLine);
    EXPECT_EQ(alLine, "TWRecords\t" + std::to_string(axVersion));
    while (std::getline(alStream, alLine))
        alLines.push_back(alLine);
    return alLines;
}

RecordFile::RecordFile(const std::vector<std::string>& rxLines, int axVersion)
{
    amStream << "TWRecords\t" << axVersion << "\n";
    for (const std::string& rlLine : rxLines)
        amStream << rlLine << "\n";
    // No version is passed here; the reader has just the header line for it.
    pmFile = ASCIIFile::Get(amStream, ASCIIFile::READ);
    EXPECT_TRUE(pmFile->IsReady());
}
