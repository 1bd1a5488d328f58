// The text-backup reader: a file reads as the import reads it (each
// customer, then its standards and its jobs, every list up to the first
// record its reader refuses); what was read, written again and read back,
// gives the same customers, standards and jobs with the same names, and
// writes the same text a second time.
#include "FuzzCheck.h"

#include "domain/AuftragId.h"
#include "domain/ClassRegistration.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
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

std::vector<Block> ReadBlocks(const std::string& rxText)
{
    std::stringstream alStream(rxText);
    std::vector<Block> alBlocks;
    boost::shared_ptr<ASCIIFile> plFile = ASCIIFile::Get(alStream, ASCIIFile::READ);
    if (!plFile || !plFile->IsReady())
        return alBlocks;
    for (;;)
    {
        Block alBlock{boost::make_shared<Kunde>(), {}, {}};
        if (!alBlock.amCustomer->read(*plFile))
            break;
        for (;;)
        {
            auto plStandard = boost::make_shared<Standard>(alBlock.amCustomer);
            if (!plStandard->read(*plFile))
                break;
            alBlock.amStandards.push_back(plStandard);
        }
        for (;;)
        {
            auto plJob = boost::make_shared<AuftragId>(alBlock.amCustomer);
            if (!plJob->read(*plFile))
                break;
            alBlock.amJobs.push_back(plJob);
        }
        alBlocks.push_back(std::move(alBlock));
    }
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
    const std::vector<Block> alFirst = ReadBlocks(std::string(reinterpret_cast<const char*>(pxData), axSize));
    const std::string alText = WriteBlocks(alFirst);
    const std::vector<Block> alSecond = ReadBlocks(alText);
    FUZZ_CHECK(alSecond.size() == alFirst.size());
    FUZZ_CHECK(Names(alSecond) == Names(alFirst));
    FUZZ_CHECK(WriteBlocks(alSecond) == alText);
    return 0;
}
