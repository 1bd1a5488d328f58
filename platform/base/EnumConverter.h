#pragma once
// Turns the stored enumerations (StoredEnums.h) into their texts and back,
// each through one fixed table of value and text pairs.

#include "platform/base/StoredEnums.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

class EnumConverterException : public std::exception
{
public:
    explicit EnumConverterException(const std::string& rxMessage) : amMessage(rxMessage) {}
    ~EnumConverterException() override = default;
    const char* what() const noexcept override { return amMessage.c_str(); }

private:
    std::string amMessage;
};

// Instantiated for the seven enumerations of StoredEnums.h only.
template <class T>
class EnumConverter
{
public:
    using Table = std::vector<std::pair<T, std::string>>;

    // A converter for ToEnum.
    explicit EnumConverter(const std::string& rxText);
    // A converter for ToString.
    explicit EnumConverter(const T& rxValue);

    // The text of the value; throws EnumConverterException "Unknown Enum".
    std::string ToString() const;
    // The value of the text, compared whole and case-sensitively; throws
    // EnumConverterException "Unknown String".
    T ToEnum() const;

    // The filled table, for inspection.
    static const Table& GetTable();

private:
    static Table& BindTable();

    // Copies rather than pointers: a converter built on a temporary text or
    // value stays valid for as long as it lives.
    std::string amText;
    T amValue{};
    const Table* pmTable = nullptr;
};
