// INI files: any file reads; a key written to it reads back from the file,
// and every line parses to one kind.
#include "FuzzCheck.h"

#include "platform/base/IniSyntax.h"
#include "platform/util/Config.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize)
{
    const std::string_view alBytes(reinterpret_cast<const char*>(pxData), axSize);
    // The <= lets an empty file, or the end after a last newline, count as one empty line. For
    // "a\nb" the starts are 0 and 2, and 4 ends the loop.
    for (std::size_t alStart = 0; alStart <= alBytes.size();)
    {
        const std::size_t alEnd = std::min(alBytes.find('\n', alStart), alBytes.size());
        const IniLine alLine = IniSyntax::Parse(alBytes.substr(alStart, alEnd - alStart));
        if (alLine.amKind == IniLine::GROUP || alLine.amKind == IniLine::ENTRY)
            FUZZ_CHECK(IniSyntax::Trim(alLine.amName) == alLine.amName);
        alStart = alEnd + 1;
    }
    const std::string alPath = FuzzFolder::Write("input.ini", pxData, axSize);
    String alBefore;
    {
        Config alConfig(alPath);
        // Read before writing, to show later that the new key left another key of its group alone.
        alBefore = alConfig.ReadKey(String("Fuzz"), String("Other"), String("none"));
        if (!alConfig.WriteKey(String("Fuzz"), String("Written"), String("a value = 1;2")))
            return 0;
    }
    // The first Config is already destroyed, so a fresh one has to find the key.
    Config alAgain(alPath);
    // The value contains = and ; which must not split or shorten it.
    FUZZ_CHECK(alAgain.ReadKey(String("Fuzz"), String("Written"), String()) == String("a value = 1;2"));
    FUZZ_CHECK(alAgain.ReadKey(String("Fuzz"), String("Other"), String("none")) == alBefore);
    return 0;
}
