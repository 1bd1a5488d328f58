#pragma once
// The statements this test program prepares through SQLite, by their text:
// a test measures how many statements a load takes.

#include <string>
#include <vector>

namespace PreparedStatements
{
void Clear();
// The statements prepared since the last Clear whose text holds rxPart.
std::vector<std::string> Holding(const std::string& rxPart);
} // namespace PreparedStatements
