#pragma once
// The formats a card index offers for import or export, in the order they
// were added; one of them is the default choice.

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <vector>

class ImportExportFormat;

class ImportExportFormats
{
public:
    using Format = boost::shared_ptr<ImportExportFormat>;

    // Appends the format and makes it the default.
    void AddAsDefault(const Format& rxFormat);
    void Add(const Format& rxFormat);
    // Appends the other's formats; its default becomes the default when
    // this has none.
    void Append(const ImportExportFormats& rxOther);

    bool IsEmpty() const { return amFormats.empty(); }
    size_t GetCount() const { return amFormats.size(); }
    const Format& Get(size_t axIndex) const { return amFormats.at(axIndex); }
    // The index of the default format; 0 when none was set.
    size_t GetDefaultIndex() const { return amHasDefault ? amDefault : 0; }
    const std::vector<Format>& GetFormats() const { return amFormats; }

private:
    std::vector<Format> amFormats;
    size_t amDefault = 0;
    bool amHasDefault = false;
};
