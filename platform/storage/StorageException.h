#pragma once
// A failure of the XML storage of an object. Error types: 0 a missing element
// (the text is its path), 1 a value that cannot be read, 2 a class without a
// storage, 3 a file that cannot be written, 5 an illuminant or density
// standard that cannot be written or is not known.

#include <exception>
#include <string>

class StorageException : public std::exception
{
public:
    enum ErrorType
    {
        MISSING_ELEMENT = 0,
        BAD_VALUE = 1,
        NO_STORAGE = 2,
        NOT_WRITEABLE = 3,
        ILLUMINANT = 5
    };

    StorageException(int axErrorType, std::string axText, std::string axDetail = std::string())
        : amErrorType(axErrorType), amText(std::move(axText)), amDetail(std::move(axDetail))
    {
    }

    int GetErrorType() const { return amErrorType; }
    const std::string& GetDetail() const { return amDetail; }
    const char* what() const noexcept override { return amText.c_str(); }

private:
    int amErrorType;
    std::string amText;
    std::string amDetail;
};
