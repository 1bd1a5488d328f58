#pragma once
// Archives for the tests, written with minizip itself: entries of given
// bytes followed by any number of zeros, with comments, folder entries and
// as many entries as a test needs. The zeros cost neither memory nor much
// time (so that a gigabyte fits a test under valgrind too): deflate gives
// the same bytes for every mebibyte of zeros once it was flushed fully, so
// that part is compressed once and repeated.

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ZipSpec
{
    ZipSpec(std::string axName, std::string axBytes = {}, std::uint64_t axZeros = 0, std::string axComment = {},
            bool axFolder = false)
        : amName(std::move(axName)), amBytes(std::move(axBytes)), amZeros(axZeros), amComment(std::move(axComment)),
          amFolder(axFolder)
    {
    }
    std::string amName;
    std::string amBytes;
    std::uint64_t amZeros = 0; // after the bytes
    std::string amComment;
    bool amFolder = false;
};

namespace ZipWriterDetail
{
constexpr std::size_t BLOCK = 1 << 20;

// Raw deflate of the input, flushed as asked; false on a zlib error.
inline bool Deflate(z_stream& rxStream, const std::string& rxIn, int axFlush, std::string& rxOut)
{
    rxStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rxIn.data()));
    rxStream.avail_in = uInt(rxIn.size());
    char alOut[65536];
    do
    {
        rxStream.next_out = reinterpret_cast<Bytef*>(alOut);
        rxStream.avail_out = sizeof alOut;
        const int alResult = deflate(&rxStream, axFlush);
        if (alResult != Z_OK && alResult != Z_STREAM_END && alResult != Z_BUF_ERROR)
            return false;
        rxOut.append(alOut, sizeof alOut - rxStream.avail_out);
    } while (rxStream.avail_out == 0);
    return true;
}

// The entry's data compressed, its CRC-32 and size.
inline bool Compress(const ZipSpec& rxEntry, std::string& rxData, uLong& rxCrc, std::uint64_t& rxSize)
{
    z_stream alStream{};
    if (deflateInit2(&alStream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    static const std::string alZeros(BLOCK, '\0');
    static const uLong alZerosCrc = crc32(0, reinterpret_cast<const Bytef*>(alZeros.data()), uInt(BLOCK));
    bool alOk = Deflate(alStream, rxEntry.amBytes, Z_FULL_FLUSH, rxData);
    rxCrc = crc32(0, reinterpret_cast<const Bytef*>(rxEntry.amBytes.data()), uInt(rxEntry.amBytes.size()));
    std::uint64_t alBlocks = rxEntry.amZeros / BLOCK;
    const std::string alRest(std::size_t(rxEntry.amZeros % BLOCK), '\0');
    std::string alFirst, alSecond;
    if (alOk && alBlocks >= 2)
    {
        alOk = Deflate(alStream, alZeros, Z_FULL_FLUSH, alFirst) && Deflate(alStream, alZeros, Z_FULL_FLUSH, alSecond);
        // Flushed fully, each further block compresses as the second did.
        alOk = alOk && alFirst == alSecond;
        rxData += alFirst;
        for (std::uint64_t b = 1; alOk && b < alBlocks; ++b)
            rxData += alSecond;
    }
    else if (alOk && alBlocks == 1)
        alOk = Deflate(alStream, alZeros, Z_FULL_FLUSH, rxData);
    for (std::uint64_t b = 0; b < alBlocks; ++b)
        rxCrc = crc32_combine(rxCrc, alZerosCrc, z_off_t(BLOCK));
    alOk = alOk && Deflate(alStream, alRest, Z_FINISH, rxData);
    rxCrc = crc32_combine(rxCrc, crc32(0, reinterpret_cast<const Bytef*>(alRest.data()), uInt(alRest.size())),
                          z_off_t(alRest.size()));
    deflateEnd(&alStream);
    rxSize = rxEntry.amBytes.size() + rxEntry.amZeros;
    return alOk;
}
} // namespace ZipWriterDetail

// False when minizip or zlib failed.
inline bool WriteZip(const std::string& rxPath, const std::vector<ZipSpec>& rxEntries)
{
    zipFile plZip = zipOpen64(rxPath.c_str(), APPEND_STATUS_CREATE);
    if (!plZip)
        return false;
    bool alOk = true;
    for (const ZipSpec& rlEntry : rxEntries)
    {
        std::string alData;
        uLong alCrc = 0;
        std::uint64_t alSize = 0;
        alOk = ZipWriterDetail::Compress(rlEntry, alData, alCrc, alSize);
        zip_fileinfo alInfo{};
        alInfo.tmz_date.tm_year = 2024;
        alInfo.tmz_date.tm_mday = 1;
        alInfo.external_fa = rlEntry.amFolder ? 0x10 : 0;
        alOk = alOk && zipOpenNewFileInZip2_64(plZip, rlEntry.amName.c_str(), &alInfo, nullptr, 0, nullptr, 0,
                                               rlEntry.amComment.empty() ? nullptr : rlEntry.amComment.c_str(),
                                               Z_DEFLATED, Z_BEST_COMPRESSION, 1, alSize >= 0xFFFFFFFFull) == ZIP_OK;
        for (std::size_t alAt = 0; alOk && alAt < alData.size(); alAt += 1 << 30)
            alOk = zipWriteInFileInZip(plZip, alData.data() + alAt,
                                       unsigned(std::min<std::size_t>(alData.size() - alAt, 1 << 30))) == ZIP_OK;
        alOk = alOk && zipCloseFileInZipRaw64(plZip, ZPOS64_T(alSize), alCrc) == ZIP_OK;
        if (!alOk)
            break;
    }
    return zipClose(plZip, nullptr) == ZIP_OK && alOk;
}
