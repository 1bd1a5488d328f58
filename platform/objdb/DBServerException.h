#pragma once
// The failure of the database server and of the mappers: a missing row, a
// statement the database refused, a connection that is not there.

#include <exception>
#include <string>

class DBServerException : public std::exception
{
public:
    explicit DBServerException(std::string axWhat) : amWhat(std::move(axWhat)) {}
    const char* what() const noexcept override { return amWhat.c_str(); }
    void SetWhat(const std::string& rxWhat) { amWhat = rxWhat; }

private:
    std::string amWhat;
};
