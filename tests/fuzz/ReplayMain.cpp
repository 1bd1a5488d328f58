// Replays saved inputs through a fuzz harness without the fuzzer: each
// argument is an input file or a folder of them (searched through).
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pxData, std::size_t axSize);

int main(int argc, char** argv)
{
    // The readers take no number from the locale: they are replayed under
    // the one the environment gives.
    std::setlocale(LC_ALL, "");
    std::vector<std::filesystem::path> alInputs;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path alArgument(argv[i]);
        if (std::filesystem::is_directory(alArgument))
        {
            for (const auto& rlEntry : std::filesystem::recursive_directory_iterator(alArgument))
                if (rlEntry.is_regular_file())
                    alInputs.push_back(rlEntry.path());
        }
        else if (std::filesystem::is_regular_file(alArgument))
            alInputs.push_back(alArgument);
        else
        {
            std::fprintf(stderr, "no input at %s\n", argv[i]);
            return 2;
        }
    }
    for (const std::filesystem::path& rlPath : alInputs)
    {
        std::ifstream alIn(rlPath, std::ios::binary);
        const std::string alBytes((std::istreambuf_iterator<char>(alIn)), std::istreambuf_iterator<char>());
        // A copy of its own, so that reading past the end is seen by the sanitizers.
        const std::vector<std::uint8_t> alCopy(alBytes.begin(), alBytes.end());
        std::fprintf(stderr, "%s\n", rlPath.c_str());
        LLVMFuzzerTestOneInput(alCopy.data(), alCopy.size());
    }
    std::printf("%zu inputs replayed\n", alInputs.size());
    return alInputs.empty() ? 2 : 0;
}
