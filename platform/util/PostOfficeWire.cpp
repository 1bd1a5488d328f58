/*
 * Turns a Frame into bytes and back, and settles where the sockets live. EncodeFrame puts both
 * lengths in the header ahead of text and data; FrameReader gathers bytes until that header tells
 * it the total. TakeFrame parses the same buffer a second time without checks, so Feed must have
 * answered COMPLETE before.
 */
#include "platform/util/PostOfficeWire.h"

#include "platform/util/MyMemoryBlock.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace postoffice
{
namespace
{
constexpr uint32_t cgMagic = 0x4F505754; // "TWPO" little-endian
constexpr uint8_t cgFormat = 1;
} // namespace

std::vector<unsigned char> EncodeFrame(const Frame& rxFrame)
{
    MyMemoryBlock alBlock;
    // The casts fix both lengths at four bytes whatever the size of size_t: 4 + 1 + 1 + 2 + 4 + 4
    // gives the 16 of cgHeaderSize.
    alBlock << static_cast<unsigned int>(cgMagic) << cgFormat << rxFrame.amKind << rxFrame.amNumber
            << static_cast<unsigned int>(rxFrame.amText.size()) << static_cast<unsigned int>(rxFrame.amData.size());
    alBlock.Put(rxFrame.amText.data(), rxFrame.amText.size());
    alBlock.Put(rxFrame.amData.data(), rxFrame.amData.size());
    return std::vector<unsigned char>(alBlock.GetDatenZeiger(), alBlock.GetDatenZeiger() + alBlock.Len());
}

FrameReader::State FrameReader::Feed(const unsigned char* pxBytes, size_t axLength)
{
    if (amState == COMPLETE && axLength > 0)
        return amState = BROKEN; // one frame per direction, however the bytes arrive
    if (amState != INCOMPLETE)
        return amState;
    amBytes.insert(amBytes.end(), pxBytes, pxBytes + axLength);
    // Zero in amExpected means the header is not parsed yet; a real total is at least 16, so the
    // two cannot be confused.
    if (amExpected == 0 && amBytes.size() >= cgHeaderSize)
    {
        MyMemoryBlock alHeader(amBytes.data(), cgHeaderSize);
        unsigned int alMagic = 0, alTextLength = 0, alDataLength = 0;
        uint8_t alFormat = 0, alKind = 0;
        uint16_t alNumber = 0;
        alHeader >> alMagic >> alFormat >> alKind >> alNumber >> alTextLength >> alDataLength;
        // The lengths are checked before they are added, so a bad header is refused without
        // waiting for its data, and the total stays at most 16 + 4096 + 1048576 bytes.
        if (alMagic != cgMagic || alFormat != cgFormat || alKind < FRAME_REQUEST || alKind > FRAME_TEXT
            || alTextLength > cgMaxText || alDataLength > cgMaxData)
            return amState = BROKEN;
        amExpected = cgHeaderSize + alTextLength + alDataLength;
    }
    // Text length 3 and data length 2 expect 21 bytes; a 22nd in the same chunk ends here, one in
    // a later chunk at the top.
    if (amExpected != 0 && amBytes.size() > amExpected)
        return amState = BROKEN; // one frame per direction
    if (amExpected != 0 && amBytes.size() == amExpected)
        amState = COMPLETE;
    return amState;
}

Frame FrameReader::TakeFrame()
{
    Frame alFrame;
    MyMemoryBlock alBlock(amBytes.data(), amBytes.size());
    unsigned int alMagic = 0, alTextLength = 0, alDataLength = 0;
    uint8_t alFormat = 0;
    alBlock >> alMagic >> alFormat >> alFrame.amKind >> alFrame.amNumber >> alTextLength >> alDataLength;
    const unsigned char* plText = amBytes.data() + cgHeaderSize;
    alFrame.amText.assign(reinterpret_cast<const char*>(plText), alTextLength);
    // Nothing separates text from data, so the data starts exactly alTextLength bytes after the
    // header.
    alFrame.amData.assign(plText + alTextLength, plText + alTextLength + alDataLength);
    return alFrame;
}

bool IsValidName(const std::string& rxName)
{
    if (rxName.empty() || rxName.size() > 64 || rxName[0] == '.')
        return false;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold. A slash is refused, so a name stays a single path component.
    for (char alChar : rxName)
        if (!(std::isalnum(static_cast<unsigned char>(alChar)) || alChar == '_' || alChar == '-' || alChar == '.'))
            return false;
    return true;
}

std::string PrivateFolder(std::string& rxError)
{
    const char* plRuntime = std::getenv("XDG_RUNTIME_DIR");
    // A relative or unset variable falls back to /tmp, where the user id keeps the folders of
    // different users apart.
    std::string alFolder = plRuntime && plRuntime[0] == '/'
                               ? std::string(plRuntime) + "/tintward"
                               : "/tmp/tintward-" + std::to_string(geteuid());
    // An existing entry is no failure yet; the checks below decide whether it can be used.
    if (::mkdir(alFolder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        rxError = "cannot create " + alFolder + ": " + std::strerror(errno);
        return std::string();
    }
    struct stat alInfo;
    // lstat looks at the entry itself, so a symbolic link fails S_ISDIR even when it points to a
    // folder.
    if (::lstat(alFolder.c_str(), &alInfo) != 0 || !S_ISDIR(alInfo.st_mode) || alInfo.st_uid != geteuid())
    {
        rxError = alFolder + " is not a folder of this user";
        return std::string();
    }
    // For a folder that existed with other rights: 0755 & 077 leaves 055, so it is reset to 0700.
    if ((alInfo.st_mode & 077) != 0 && ::chmod(alFolder.c_str(), 0700) != 0)
    {
        rxError = "cannot make " + alFolder + " private: " + std::strerror(errno);
        return std::string();
    }
    return alFolder;
}

std::string SocketPath(const std::string& rxFolder, const std::string& rxName)
{
    std::string alPath = rxFolder + "/" + rxName + ".sock";
    // The strict comparison leaves one byte of sun_path for the terminating zero.
    return alPath.size() < sizeof(sockaddr_un::sun_path) ? alPath : std::string();
}
} // namespace postoffice
