// The text-backup reader: a file reads as the import reads it, through its
// reader (each customer, then its standards and its jobs; a record that
// cannot be read is left out and the reading goes on); what was taken,
// written again and read back, gives the same customers, standards and jobs
// with the same names, leaves nothing out, and writes the same text a
// second time.
#include "FuzzCheck.h"

#include "domain/AuftragId.h"
#include "domain/ClassRegistration.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "exchange/backup/TextBackupReader.h"
#include "platform/util/ASCIIFile.h"

#include <boost/make_shared.hpp>

#include <cstdint>
#include <sstream>
#include <vector>

namespace
{
struct Block
{
    boost::shared_ptr<Kunde> amCustomer;
    std::vector<boost::shared_ptr<Standard>> amStandards;
    std::vector<boost::shared_ptr<AuftragId>> amJobs;
};

// The records of one list of the customer's block that the reader takes.
template <class X>
void ReadList(TextBackupReader& rxReader, const boost::shared_ptr<Kunde>& rxCustomer,
              std::vector<boost::shared_ptr<X>>& rxList)
{
    for (;;)
    {
        auto plObject = boost::make_shared<X>(rxCustomer);
        const TextBackupReader::Result alRead = rxReader.Read(*plObject);
        if (alRead == TextBackupReader::End)
            return;
        if (alRead == TextBackupReader::Taken)
            rxList.push_back(plObject);
    }
}

// The blocks taken, and how many records were left out.
std::vector<Block> ReadBlocks(const std::string& rxText, unsigned long& rxLeftOut)
{
    std::stringstream alStream(rxText);
    std::vector<Block> alBlocks;
    rxLeftOut = 0;
    boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::READ);
    if (!plFile || !plFile->IsReady())
        return alBlocks;
    TextBackupReader alReader(*plFile);
    while (!alReader.AtEnd())
    {
        Block alBlock{boost::make_shared<Kunde>(), {}, {}};
        if (alReader.Read(*alBlock.amCustomer) != TextBackupReader::Taken)
        {
            alReader.LeaveOutItsRecords();
            continue;
        }
        ReadList(alReader, alBlock.amCustomer, alBlock.amStandards);
        ReadList(alReader, alBlock.amCustomer, alBlock.amJobs);
        alBlocks.push_back(std::move(alBlock));
    }
    rxLeftOut = alReader.GetLeftOutCount();
    FUZZ_CHECK(alReader.GetLeftOut().size() <= rxLeftOut);
    return alBlocks;
}

std::string WriteBlocks(const std::vector<Block>& rxBlocks)
{
    std::stringstream alStream;
    {
        boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::WRITE);
        FUZZ_CHECK(plFile && plFile->IsReady());
        for (const Block& rlBlock : rxBlocks)
        {
            FUZZ_CHECK(rlBlock.amCustomer->write(*plFile));
            for (const auto& rlStandard : rlBlock.amStandards)
                FUZZ_CHECK(rlStandard->write(*plFile));
            for (const auto& rlJob : rlBlock.amJobs)
                FUZZ_CHECK(rlJob->write(*plFile));
        }
        FUZZ_CHECK(plFile->Close());
    }
    return alStream.str();
}

// Every object's name, block by block, in reading order.
std::vector<std::string> Names(const std::vector<Block>& rxBlocks)
{
    std::vector<std::string> alNames;
    for (const Block& rlBlock : rxBlocks)
    {
        alNames.push_back("C " + rlBlock.amCustomer->GetBezeichnung().ToStdString());
        for (const auto& rlStandard : rlBlock.amStandards)
            alNames.push_back("S " + rlStandard->GetBezeichnung().ToStdString());
        for (const auto& rlJob : rlBlock.amJobs)
            alNames.push_back("J " + rlJob->GetBezeichnung().ToStdString());
    }
    return alNames;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    static const bool clRegistered = [] {
        RegisterDatabaseClasses();
        return true;
    }();
    (void)clRegistered;
    unsigned long alLeftOut = 0;
    const std::vector<Block> alFirst =
        ReadBlocks(std::string(reinterpret_cast<const char*>(pxData), axSize), alLeftOut);
    const std::string alText = WriteBlocks(alFirst);
    const std::vector<Block> alSecond = ReadBlocks(alText, alLeftOut);
    FUZZ_CHECK(alLeftOut == 0);
    FUZZ_CHECK(alSecond.size() == alFirst.size());
    FUZZ_CHECK(Names(alSecond) == Names(alFirst));
    FUZZ_CHECK(WriteBlocks(alSecond) == alText);
    return 0;
}
