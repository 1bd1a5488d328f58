/*
 * Joins words until the closing quote arrives, then stores the result as one argument.
 */
#include "app/ArgumentList.h"

std::vector<std::string> BuildArgumentList(const std::string& rxProgram, const std::vector<std::string>& rxWords)
{
    std::vector<std::string> alList{rxProgram};
    std::string alCollected;
    bool alInQuotes = false;
    for (const std::string& rlWord : rxWords)
    {
        if (alInQuotes)
            alCollected += ' ';
        alCollected += rlWord;
        if (!rlWord.empty() && rlWord.front() == '"')
            alInQuotes = true;
        if (!rlWord.empty() && rlWord.back() == '"')
        {
            alInQuotes = false;
            // Cuts off the first and last character: the words "My and File.mif" are collected as
            // "My File.mif" and stored as My File.mif. A lone quote has size 1 and gives an empty
            // argument.
            alCollected = alCollected.size() < 2 ? std::string() : alCollected.substr(1, alCollected.size() - 2);
            alList.push_back(alCollected);
            alCollected.clear();
        }
        else if (!alInQuotes)
        {
            alList.push_back(alCollected);
            alCollected.clear();
        }
    }
    return alList;
}
