/*
 * Lists formats in the order added and marks the default by index, which holds because nothing is
 * removed or reordered.
 */
#include "platform/objui/ImportExportFormats.h"

#include "platform/storage/ImportExportFormat.h"

void ImportExportFormats::AddAsDefault(const Format& rxFormat)
{
    amDefault = amFormats.size();
    amHasDefault = true;
    amFormats.push_back(rxFormat);
}

void ImportExportFormats::Add(const Format& rxFormat)
{
    amFormats.push_back(rxFormat);
}

void ImportExportFormats::Append(const ImportExportFormats& rxOther)
{
    if (!amHasDefault && rxOther.amHasDefault)
    {
        // Read before the insert: 3 formats here and default 1 there give 4.
        amDefault = amFormats.size() + rxOther.amDefault;
        amHasDefault = true;
    }
    amFormats.insert(amFormats.end(), rxOther.amFormats.begin(), rxOther.amFormats.end());
}
