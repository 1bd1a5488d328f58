// CxF3 and the older CxF document: what loads saves, and what was saved
// loads again to the same document.
#include "FuzzCheck.h"

#include "platform/cxf/CxF3.h"
#include "platform/cxf/CxfBridge.h"
#include "platform/util/XMLException.h"

#include <cstdint>
#include <stdexcept>

namespace
{
// The document's text without the time of its writing (the file's first
// creation date), which is the clock's.
std::string Unstamped(std::string axText)
{
    const std::size_t alStart = axText.find("<CreationDate>");
    const std::size_t alEnd = axText.find("</CreationDate>", alStart);
    // Erases the opening tag and the date but leaves the closing tag; both texts compared are cut
    // the same way. Without a complete element the text stays as it is.
    if (alStart != std::string::npos && alEnd != std::string::npos)
        axText.erase(alStart, alEnd - alStart);
    return axText;
}

// A file may be refused by false or by an XMLException, and after the exception the document must
// hold no objects. Other exceptions are not caught and end the run.
void Cxf3(const std::string& rxPath)
{
    const boost::shared_ptr<CxF3> alDocument = CxF3::CreateCxF();
    try
    {
        if (!alDocument->LoadCxF(rxPath))
            return;
    }
    catch (const XMLException&)
    {
        FUZZ_CHECK(alDocument->GetNrOfObjects() == 0);
        return;
    }
    const std::string alSaved = alDocument->ToXml();
    // Has a name of its own because Older still has to read input.cxf afterwards.
    const std::string alAgainPath = FuzzFolder::Write("again.cxf", alSaved.data(), alSaved.size());
    const boost::shared_ptr<CxF3> alAgain = CxF3::CreateCxF();
    FUZZ_CHECK(alAgain->LoadCxF(alAgainPath));
    FUZZ_CHECK(alAgain->GetNrOfObjects() == alDocument->GetNrOfObjects());
    FUZZ_CHECK(Unstamped(alAgain->ToXml()) == Unstamped(alSaved));
}

// Here a refusal comes as one of two exception types. Unlike in Cxf3, the two saved texts must
// match in full, with no date taken out.
void Older(const std::string& rxPath)
{
    boost::shared_ptr<CxfBridge> alDocument;
    try
    {
        alDocument = CxfBridge::OpenCxF(rxPath);
    }
    catch (const std::runtime_error&)
    {
        return;
    }
    catch (const XMLException&)
    {
        return;
    }
    const std::string alSaved = alDocument->ToXml();
    const std::string alAgainPath = FuzzFolder::Write("again.twcxf", alSaved.data(), alSaved.size());
    FUZZ_CHECK(CxfBridge::OpenCxF(alAgainPath)->ToXml() == alSaved);
}
} // namespace

// Both readers get the same file, whichever of the formats it resembles.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    const std::string alPath = FuzzFolder::Write("input.cxf", pxData, axSize);
    Cxf3(alPath);
    Older(alPath);
    return 0;
}
