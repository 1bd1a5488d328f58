#pragma once
// Values bound to the parameters of a statement ("?" or "?N"), so that no
// text from a user or a file ever becomes part of the SQL text.

#include <string>
#include <utility>
#include <vector>

class SQLValue
{
public:
    // NULL.
    SQLValue() = default;
    SQLValue(const std::string& rxText) : amKind(eText), amText(rxText) {}
    SQLValue(std::string&& rxText) : amKind(eText), amText(std::move(rxText)) {}
    SQLValue(const char* pxText) : amKind(eText), amText(pxText) {}
    SQLValue(int axValue) : amKind(eInteger), amInteger(axValue) {}
    SQLValue(long axValue) : amKind(eInteger), amInteger(axValue) {}
    SQLValue(long long axValue) : amKind(eInteger), amInteger(axValue) {}

    bool IsNull() const { return amKind == eNull; }
    bool IsInteger() const { return amKind == eInteger; }
    long long GetInteger() const { return amInteger; }
    const std::string& GetText() const { return amText; }

private:
    enum Kind { eNull, eText, eInteger };
    Kind amKind = eNull;
    long long amInteger = 0;
    std::string amText;
};

using SQLParameters = std::vector<SQLValue>;
