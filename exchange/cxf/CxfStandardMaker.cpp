/*
 * Converts one CxF3 object or older sample into a Standard and explains in the caller's messages
 * whatever is lost. Both entry points build the Standard inside a try block, so an exception
 * becomes a message and an empty pointer, and one bad object does not end the import of the
 * others. The result then passes Kept, which refuses a standard with a value that cannot be
 * stored. For CxF3 objects, a kept standard may still add messages about colour values that were
 * not taken.
 */
#include "exchange/cxf/CxfStandardMaker.h"

#include "domain/Standard.h"
#include "domain/StoredValues.h"
#include "platform/cxf/CXFSample.h"
#include "platform/cxf/CxF3.h"
#include "platform/instrument/CXFTPtMesswert.h"
#include "platform/util/TextSegment.h"

#include <boost/make_shared.hpp>

#include <exception>

namespace
{
// All refusals go through here and so share one form: the text, the quoted name, a colon and the
// cause.
void LeftOut(std::vector<std::string>& rxMessages, const std::string& rxName, const std::string& rxCause)
{
    rxMessages.push_back(TextSegment("CxFExport")[2].ToStdString() + "\"" + rxName + "\": " + rxCause);
}

// The standard when every value of it can be kept; else none, and it is named.
boost::shared_ptr<Standard> Kept(const boost::shared_ptr<Standard>& rxStandard, std::vector<std::string>& rxMessages)
{
    // An empty fault text means that the standard can be kept.
    const std::string alFault = StoredValues::ObjectFault(*rxStandard);
    if (alFault.empty())
        return rxStandard;
    LeftOut(rxMessages, rxStandard->GetBezeichnung().ToStdString(), alFault);
    return {};
}

// What the object's read left out, and each colour value under another
// ColorSpecification than the one the standard took.
void NameValuesLeftOut(const CxF3Object& rxObject, const CxF3& rxDocument, std::vector<std::string>& rxMessages)
{
    const std::vector<CxF3ColorValues>& rlValues = rxObject.GetColorValues();
    // Has to use the same filter as FromObject gives to the Standard constructor; otherwise the
    // index could point to another value than the one the standard took. A negative index means
    // that none was taken.
    const int alTaken = CXFTPtMesswert::TakenValue(rxObject, rxDocument, ValueFilterTypeDummy);
    // Mostly the one value there is was taken and nothing left out.
    if (rlValues.size() == 1 && alTaken == 0 && rxObject.GetLoadNotes().empty())
        return;
    const TextSegment alTexts("CxFExport");
    const std::string alOf = alTexts[3].ToStdString() + "\"" + rxObject.GetName() + "\": ";
    for (const std::string& rlNote : rxObject.GetLoadNotes())
        rxMessages.push_back(alOf + rlNote);
    // The values under the ColorSpecification taken are that measurement's own.
    const std::string alTakenSpecification = alTaken < 0 ? std::string() : rlValues[std::size_t(alTaken)].amSpecificationId;
    // With values under specifications A, A and B and the first one taken, the second is passed
    // over as part of the same measurement and only B is named. If none was taken, each value is
    // named.
    for (std::size_t i = 0; i < rlValues.size(); ++i)
        if (int(i) != alTaken && (alTaken < 0 || rlValues[i].amSpecificationId != alTakenSpecification))
            rxMessages.push_back(
                alOf + alTexts[rlValues[i].amKind == CxF3ColorValues::eReflectanceSpectrum ? 4 : 5].ToStdString() +
                "\"" + rlValues[i].amSpecificationId + "\"");
}

std::string Joined(const std::vector<std::string>& rxNotes)
{
    std::string alText;
    // The separator goes before every note but the first: "a" and "b" give "a; b".
    for (const std::string& rlNote : rxNotes)
        alText += (alText.empty() ? "" : "; ") + rlNote;
    return alText;
}
} // namespace

boost::shared_ptr<Standard> CxfStandardMaker::FromObject(const boost::shared_ptr<CxF3Object>& rxObject,
                                                         const boost::shared_ptr<CxF3>& rxDocument,
                                                         std::vector<std::string>& rxMessages)
{
    try
    {
        boost::shared_ptr<Standard> alStandard =
            boost::make_shared<Standard>(rxObject, rxDocument, ValueFilterTypeDummy);
        // Checked before Kept, so that an object without usable colour values is reported with its
        // load notes, or with the general text when it has none.
        if (alStandard->IsValid())
        {
            alStandard = Kept(alStandard, rxMessages);
            // Only for a standard that was kept; a refused one already has its own message.
            if (alStandard)
                NameValuesLeftOut(*rxObject, *rxDocument, rxMessages);
            return alStandard;
        }
        LeftOut(rxMessages, rxObject->GetName(),
                rxObject->GetLoadNotes().empty() ? "no colour values with a ColorSpecification"
                                                 : Joined(rxObject->GetLoadNotes()));
    }
    catch (const std::exception& rxError)
    {
        LeftOut(rxMessages, rxObject->GetName(), rxError.what());
    }
    return {};
}

boost::shared_ptr<Standard> CxfStandardMaker::FromSample(const boost::shared_ptr<CXFSample>& rxSample,
                                                         std::vector<std::string>& rxMessages)
{
    try
    {
        // Needs no validity check of its own: what the constructor throws is caught below, and
        // Kept judges the rest.
        return Kept(boost::make_shared<Standard>(rxSample), rxMessages);
    }
    catch (const std::exception& rxError)
    {
        LeftOut(rxMessages, rxSample->GetName(), rxError.what());
    }
    return {};
}
