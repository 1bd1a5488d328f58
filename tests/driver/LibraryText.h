#pragma once
// A library file of standards "S0", "S1", ... with group ids "G0", ...,
// each with 31 reflectances of 50 under M0 and the extra lines after it.

#include <string>

inline std::string Library(int axCount, const std::string& rxExtra = "")
{
    std::string alText = "[Header]\ncomment=Lib\n\n[Standards]\n";
    for (int i = 0; i < axCount; ++i)
    {
        alText += "std_id" + std::to_string(i) + "=G" + std::to_string(i) + "\nstd" + std::to_string(i) + "=S" +
                  std::to_string(i) + "\nrefl0=M0";
        for (int w = 0; w < 31; ++w)
            alText += ",50";
        alText += ",\n" + rxExtra;
    }
    return alText + "\n";
}
