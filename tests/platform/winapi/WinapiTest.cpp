/*
 * Checks small conversions at the system's edge: errno values to Winsock numbers, error codes to
 * texts, profile lines to values and Bluetooth addresses to bytes. The tests share no state; where
 * the language matters, a scope object sets the locale for its block only.
 */
#include "platform/winapi/BtDeviceDirectory.h"
#include "platform/winapi/ProfileString.h"
#include "platform/winapi/SystemError.h"
#include "tests/platform/util/TempDir.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(SystemErrorTest, WinsockNumbers)
{
    // ENOENT and EPERM stand for codes that pass through unchanged.
    const std::pair<int, int> clCases[] = {
        {EFAULT, 10014},       {EINVAL, 10022},      {EALREADY, 10037},      {EAFNOSUPPORT, 10047},
        {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},    {ENETUNREACH, 10051},
        {ENOBUFS, 10055},      {EISCONN, 10056},     {ETIMEDOUT, 10060},     {ECONNREFUSED, 10061},
        {EHOSTUNREACH, 10065}, {ENOENT, ENOENT},     {EPERM, EPERM},
    };
    for (const auto& [alErrno, alWinsock] : clCases)
        EXPECT_EQ(WinsockErrorFromErrno(alErrno), alWinsock) << alErrno;
}

TEST(SystemErrorTest, Texts)
{
    {
        LocaleScope alClassic("C");
        EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    }
    // A code the system has no text for is named the same in every language.
    for (const char* pxLocale : {"C", CommaLocale::Name()})
    {
        LocaleScope alLocale(pxLocale);
        ASSERT_TRUE(alLocale.Taken()) << pxLocale;
        EXPECT_EQ(SystemErrorText(0x5101), "OS ERROR CODE 0x5101 ") << pxLocale;
        // A negative code is shown as its unsigned 32-bit pattern: -3 is 0xFFFFFFFD.
        EXPECT_EQ(SystemErrorText(-3), "OS ERROR CODE 0xFFFFFFFD ") << pxLocale;
        // The wording depends on the locale, so only the fallback text is ruled out.
        EXPECT_EQ(SystemErrorText(ENOENT).rfind("OS ERROR CODE", 0), std::string::npos) << pxLocale;
    }
}

TEST(ProfileStringTest, NarrowReading)
{
    TempDir alDir;
    std::string alPath = alDir / "Kivex.ini";
    TempDir::WriteFile(alPath, "; settings\r\n[Ports]\r\nCOM3 = /dev/ttyUSB0\r\n[options]\r\nLong=" +
                                   std::string(300, 'x') + "\r\n");
    EXPECT_EQ(GetPrivateProfileString("ports", "com3", "", alPath), "/dev/ttyUSB0");
    EXPECT_EQ(GetPrivateProfileString("Ports", "COM4", "dflt", alPath), "dflt");
    // The value has 300 characters and is cut to 255.
    EXPECT_EQ(GetPrivateProfileString("Options", "Long", "", alPath).size(), 255u);
    EXPECT_EQ(GetPrivateProfileString("Ports", "COM3", "dflt", alDir / "missing.ini"), "dflt");
}

TEST(BtAddressTest, TextToBlueZOrder)
{
    BtAddress alAddress{};
    ASSERT_TRUE(ParseBtAddress("00:11:22:33:44:55", alAddress));
    // The bytes are stored back to front: the last group, 55, lands at index 0.
    EXPECT_EQ(alAddress, (BtAddress{0x55, 0x44, 0x33, 0x22, 0x11, 0x00}));
    ASSERT_TRUE(ParseBtAddress("aa:BB:cc:dd:ee:ff", alAddress));
    EXPECT_EQ(alAddress[0], 0xFF);
    // Too few groups, too many and digits that are not hexadecimal are all refused.
    for (const char* plBad : {"", "00:11:22:33:44", "00:11:22:33:44:55:66", "zz:11:22:33:44:55"})
        EXPECT_FALSE(ParseBtAddress(plBad, alAddress)) << plBad;
}
