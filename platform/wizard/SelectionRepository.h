#pragma once
// The choices a step offers, each a value with its key, and the one the
// user took (empty until then).

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

template <class T>
class SelectionRepository
{
public:
    using Entry = std::pair<T, std::string>;

    void AddEntry(const Entry& rxEntry) { amEntries.push_back(rxEntry); }
    const std::vector<Entry>& GetEntries() const { return amEntries; }
    boost::shared_ptr<T> GetSelection() const { return pmSelection; }
    void SetSelection(const T& rxValue) { pmSelection = boost::make_shared<T>(rxValue); }
    void ClearSelection() { pmSelection.reset(); }

private:
    std::vector<Entry> amEntries;
    boost::shared_ptr<T> pmSelection;
};
