#pragma once
// An input stream over bytes held elsewhere, which outlive it: what was
// read from a file once is parsed, checked and sent from the same bytes.

#include <istream>
#include <streambuf>
#include <string_view>

namespace Kivex
{
class ByteStream : private std::streambuf, public std::istream
{
public:
    explicit ByteStream(std::string_view axBytes) : std::istream(this)
    {
        char* plStart = const_cast<char*>(axBytes.data());
        setg(plStart, plStart, plStart + axBytes.size());
    }

private:
    using pos_type = std::streambuf::pos_type;
    using off_type = std::streambuf::off_type;
    // Positions within the bytes, so that tellg answers.
    pos_type seekoff(off_type axOffset, std::ios_base::seekdir axFrom, std::ios_base::openmode) override
    {
        char* plBase = axFrom == std::ios_base::beg ? eback() : axFrom == std::ios_base::cur ? gptr() : egptr();
        if (axOffset < eback() - plBase || axOffset > egptr() - plBase)
            return pos_type(off_type(-1));
        setg(eback(), plBase + axOffset, egptr());
        return pos_type(gptr() - eback());
    }
    pos_type seekpos(pos_type axPosition, std::ios_base::openmode axMode) override
    {
        return seekoff(off_type(axPosition), std::ios_base::beg, axMode);
    }
};
} // namespace Kivex
