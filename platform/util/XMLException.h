#pragma once
// A failure of the XML document itself: a file that cannot be read or
// written, input that is not well-formed or that the safe loader refuses, a
// document used against its type.

#include <exception>
#include <string>

class XMLException : public std::exception
{
public:
    enum Cause
    {
        XML_UNKNOWN = 0,
        XML_CANNOT_READ = 1,  // the file cannot be opened or read
        XML_MALFORMED = 2,    // not well-formed XML
        XML_REFUSED = 3,      // well-formed, but refused: encoding, DOCTYPE, entity, depth, size
        XML_CANNOT_WRITE = 4, // the file cannot be created, written or renamed
        XML_MISUSE = 5        // an operation the document's type or state does not allow
    };

    XMLException(int axCause, std::string axText) : amCause(axCause), amText(std::move(axText)) {}

    int getException() const { return amCause; }
    const char* what() const noexcept override { return amText.c_str(); }

private:
    int amCause;
    std::string amText;
};
