/*
 * Tries the exchange file first and then CxF, gathering objects and messages in the base class's
 * lists.
 */
#include "dialogs/StandardFileImporter.h"

#include "domain/ExchangeServices.h"
#include "platform/objdb/ClassIDTYPE.h"

StandardFileImporter::StandardFileImporter() : FileImporter(ClassIDs::Standard) {}

StandardFileImporter::~StandardFileImporter() = default;

bool StandardFileImporter::Import(const std::string& rxPath)
{
    if (FileImporter::Import(rxPath))
        return true;
    std::vector<std::string> alMessages;
    const size_t alBefore = GetObjects().size();
    const bool alRead = ExchangeServices::Get().ImportCxFStandards(rxPath, GetObjects(), alMessages);
    // Reading without adding an object does not count as found; the first attempt's messages then
    // stay, and the CxF messages are appended in both cases.
    const bool alFound = alRead && GetObjects().size() > alBefore;
    if (alFound)
        GetMessages().clear();
    for (const std::string& rlMessage : alMessages)
        GetMessages().push_back(String(rlMessage));
    // False whatever the CxF reading found; the caller looks at the
    // objects also after false.
    return false;
}
