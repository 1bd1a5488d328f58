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

// The text of an error as a user may see it: the engine's message of a
// statement that failed, without the statement (the log keeps it whole).
inline std::string UserText(const std::exception& rxError)
{
    std::string alText = rxError.what();
    if (alText.rfind("SQL error: ", 0) == 0)
        if (const std::size_t alAt = alText.find(" in \""); alAt != std::string::npos)
            alText.resize(alAt);
    return alText;
}
