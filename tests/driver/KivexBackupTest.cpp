// Instrument backup and restore through libkivex.so against kivex-sim.

#include "driver/CZipper.h"
#include "driver/InstrumentBackup.h"
#include "tests/driver/KivexFixture.h"
#include "tests/driver/ShellOutput.h"

#include <cstdio>
#include <memory>

namespace
{
// The key of the simulated instrument with the test's fixed text.
std::string Key(const std::string& rxSerial = "KV0042137")
{
    // The text ends in the BackupKey that SetUp writes to the ini file. Both must change together,
    // or the archives made here no longer open in the driver.
    return rxSerial + "Kivex2.14TestKey8";
}

// Serves both ways, since the same key applied twice gives the bytes back: it makes a backup from
// a zip and a readable zip from a backup.
void Scramble(const std::string& rxFrom, const std::string& rxTo, const std::string& rxKey)
{
    std::string alBytes = TempDir::ReadFile(rxFrom);
    Kivex::ScrambleBuffer(rxKey, reinterpret_cast<unsigned char*>(alBytes.data()), alBytes.size());
    TempDir::WriteFile(rxTo, alBytes);
}
} // namespace

// Prepares the ini file and the simulated instrument's files but does not connect; each test calls
// LoadAndConnect itself, once all of this is in place.
class KivexBackup : public KivexFixture
{
protected:
    void SetUp() override
    {
        KivexFixture::SetUp();
        WriteDriverIni(DriverIni() + "[Options]\nBackupKey=TestKey8\n");
        SimFiles& rlFiles = amInstrument.Files();
        // The sizes matter to the count of File Puts below: 16000 bytes take three and 9000 take
        // two, the small files one each.
        rlFiles.AddFile("JOBS", "JOB1", SimFiles::PatternBytes("JOB1", 16000));
        rlFiles.AddFile("JOBS", "JOB2", SimFiles::PatternBytes("JOB2", 100));
        rlFiles.AddFile("SAMPLES", "S1", SimFiles::PatternBytes("S1", 50));
        // This area differs from SAMPLES only in case. The archive is expected to hold the
        // lowercase one alone, so S1 is not backed up.
        rlFiles.AddFile("samples", "s2", SimFiles::PatternBytes("s2", 70));
        rlFiles.AddFile("LIBS", "LIB1", SimFiles::PatternBytes("LIB1", 9000));
    }
    std::string Execute(const std::string& rxLine)
    {
        // The library's text is copied into a string at once. A failed command gives an empty one,
        // and the reason is then read with Code() and Error().
        return Fn<const char*(const char*)>("Execute")(rxLine.c_str());
    }
    int Code() { return Call("GetLastErrorCode"); }
    std::string Error() { return Text("GetLastErrorString"); }
    int FilePuts() { return CountStarting("File Put"); }
    // An archive of the entries (name, bytes), scrambled for the instrument.
    std::string MakeBackup(const std::vector<std::pair<std::string, std::string>>& rxEntries)
    {
        {
            // The inner scope ends the zipper, and with it finishes made.zip, before Scramble
            // reads the file.
            Kivex::CZipper alZip(amDir / "made.zip");
            for (const auto& [rlName, rlBytes] : rxEntries)
            {
                // One scratch file is overwritten for each entry, which works only because
                // AddFileToZip has taken the bytes when it returns.
                TempDir::WriteFile(amDir / "entry", rlBytes);
                EXPECT_TRUE(alZip.AddFileToZip(amDir / "entry", rlName)) << rlName;
            }
        }
        // The unscrambled made.zip stays beside made.bak, and tests below use it. The next call
        // overwrites both.
        Scramble(amDir / "made.zip", amDir / "made.bak", Key());
        return amDir / "made.bak";
    }
};

TEST_F(KivexBackup, BackupAndRestoreOnTheSameInstrument)
{
    LoadAndConnect();
    const std::string alBackup = amDir / "kivex.bak";
    TempDir::WriteFile(alBackup, "an older backup");
    ASSERT_EQ(Execute("backup " + alBackup), "<00>") << Error();
    // The backup raises the level to Factory once, as counted below, and has to put it back.
    EXPECT_EQ(amInstrument.Files().AccessLevel(), "User");
    EXPECT_EQ(Count("Access Set Level Factory"), 1);
    EXPECT_EQ(Count("Menu Close"), 1);

    // Undone with the test's own key, so that zipinfo and unzip judge the archive independently of
    // the driver's unzipper.
    Scramble(alBackup, amDir / "plain.zip", Key());
    // Each file is preceded by an entry for its folder, so JOBS appears twice.
    EXPECT_EQ(ShellOutput("zipinfo -1 " + (amDir / "plain.zip") + " 2>/dev/null"),
              "JOBS\nJOBS\\JOB1\nJOBS\nJOBS\\JOB2\nsamples\nsamples\\s2\nLIBS\nLIBS\\LIB1\n");
    EXPECT_EQ(ShellOutput("unzip -tq " + (amDir / "plain.zip") + " 2>&1").find("No errors"), 0u);

    // A copy, as the instrument's files are removed next.
    const auto alBefore = amInstrument.Files().Files();
    amInstrument.Files().RemoveAll();
    amEngine.ClearLog();
    ASSERT_EQ(Execute("restore " + alBackup), "<00>") << Error();
    auto alAfter = amInstrument.Files().Files();
    EXPECT_EQ(alAfter["JOBS"], alBefore.at("JOBS"));
    EXPECT_EQ(alAfter["LIBS"], alBefore.at("LIBS"));
    EXPECT_EQ(alAfter["samples"], alBefore.at("samples"));
    // Looking up a missing area in the copy gives an empty one, so this holds whether or not
    // SAMPLES exists.
    EXPECT_TRUE(alAfter["SAMPLES"].empty());
    // In order: JOB1, JOB2, s2 and the two chunks of LIB1, 7 in all.
    EXPECT_EQ(FilePuts(), 3 + 1 + 1 + 2); // JOB1 in three chunks
    // The reset may reach the simulation after the restore has returned, so it is waited for.
    EXPECT_TRUE(WaitFor([&] { return amInstrument.Files().ResetCount() == 1; }));
    EXPECT_EQ(amEngine.CommandLog().back(), "System Reset");

    // The instrument comes back after its reset; another serial reads other bytes.
    ASSERT_TRUE(WaitFor([&] { return amPty.CutCount() == 1; }));
    amInstrument.SetSerial("KV0099999");
    ASSERT_EQ(Call("Connect"), 1) << Error();
    amEngine.ClearLog();
    // The serial is part of the key, so the same file now unscrambles to other bytes. It is turned
    // down before a single command is sent.
    EXPECT_EQ(Execute("restore " + alBackup), "");
    EXPECT_EQ(Code(), 21001);
    EXPECT_EQ(Error(), "FAILED Restore: Invalid backup file");
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KivexBackup, ARestoreChecksEveryEntryBeforeItsFirstFilePut)
{
    LoadAndConnect();
    const std::string alGood = SimFiles::PatternBytes("A", 500);
    struct Case
    {
        const char* pmWhat;
        std::vector<std::pair<std::string, std::string>> amEntries;
        std::string amError;
    };
    // Each archive begins with a good entry. A restore that checked entries only as it sent them
    // would already have put JOBS\A on the instrument.
    const std::vector<Case> alCases = {
        {"blank", {{"JOBS\\A", alGood}, {"JOBS\\two words", alGood}, {"LIBS\\C", alGood}},
         "FAILED Restore: Invalid Backup"},
        {"bar", {{"JOBS\\A", alGood}, {"JOBS\\a|b", alGood}, {"LIBS\\C", alGood}}, "FAILED Restore: Invalid Backup"},
        {"no area", {{"JOBS\\A", alGood}, {"NOAREA", alGood}}, "FAILED Restore: Invalid Backup"},
        {"dots", {{"JOBS\\A", alGood}, {"JOBS\\..\\x", alGood}}, "FAILED Restore: Invalid Backup"},
    };
    for (const Case& rlCase : alCases)
    {
        const std::string alPath = MakeBackup(rlCase.amEntries);
        amEngine.ClearLog();
        EXPECT_EQ(Execute("restore " + alPath), "") << rlCase.pmWhat;
        EXPECT_EQ(Code(), 21001) << rlCase.pmWhat;
        EXPECT_EQ(Error(), rlCase.amError) << rlCase.pmWhat;
        EXPECT_EQ(FilePuts(), 0) << rlCase.pmWhat;
        EXPECT_TRUE(Commands().empty()) << rlCase.pmWhat;
    }

    // A CRC that does not match in the middle entry.
    MakeBackup({{"JOBS\\A", alGood}, {"JOBS\\B", alGood}, {"LIBS\\C", alGood}});
    std::string alZip = TempDir::ReadFile(amDir / "made.zip");
    // Walks the headers of the zip's directory, in which the CRC lies at offset 16 and the name at
    // 46. Changing one CRC byte of JOBS\B leaves its data intact, so the mismatch shows only on
    // unpacking.
    for (std::size_t alAt = alZip.find("PK\x01\x02"); alAt != std::string::npos; alAt = alZip.find("PK\x01\x02", alAt + 4))
        if (alZip.compare(alAt + 46, 6, "JOBS\\B") == 0)
            alZip[alAt + 16] = char(alZip[alAt + 16] ^ 0x5A);
    TempDir::WriteFile(amDir / "crc.zip", alZip);
    Scramble(amDir / "crc.zip", amDir / "crc.bak", Key());
    amEngine.ClearLog();
    EXPECT_EQ(Execute("restore " + (amDir / "crc.bak")), "");
    EXPECT_EQ(Error(), "FAILED Restore: UnzipFile");
    // JOBS\A, ahead of the bad entry, was not sent either: the whole archive is unpacked before
    // the first File Put.
    EXPECT_EQ(FilePuts(), 0);

    // Not scrambled, cut short.
    const std::string alPlain = amDir / "made.zip";
    std::string alCut = TempDir::ReadFile(MakeBackup({{"JOBS\\A", alGood}}));
    // A zip keeps its directory at the end, so the first half has lost it.
    TempDir::WriteFile(amDir / "cut.bak", alCut.substr(0, alCut.size() / 2));
    for (const std::string& rlPath : {alPlain, amDir / "cut.bak", amDir / "missing.bak"})
    {
        EXPECT_EQ(Execute("restore " + rlPath), "") << rlPath;
        // The three files fail at different steps, so either code is accepted.
        EXPECT_TRUE(Code() == 21001 || Code() == 21003) << rlPath << ": " << Error();
    }
    EXPECT_EQ(FilePuts(), 0);

    // A good one.
    amEngine.ClearLog();
    // The refused restores before this one must not keep a good backup from going through.
    EXPECT_EQ(Execute("restore " + MakeBackup({{"JOBS\\A", alGood}, {"LIBS\\C", alGood}})), "<00>") << Error();
    EXPECT_EQ(amInstrument.Files().Files()["LIBS"]["C"], alGood);
}

TEST_F(KivexBackup, FailuresLeaveTheOldBackupAndNothingOpen)
{
    LoadAndConnect();
    const std::string alBackup = amDir / "kivex.bak";
    TempDir::WriteFile(alBackup, "an older backup");
    // The simulation now answers the Access command with status 0x03, which comes back as error
    // code 3.
    amEngine.SetReply("Access", "Access 0x03");
    EXPECT_EQ(Execute("backup " + alBackup), "");
    EXPECT_EQ(Code(), 3);
    EXPECT_EQ(TempDir::ReadFile(alBackup), "an older backup");
    // The name with .part added must not be left behind beside the old backup.
    EXPECT_FALSE(std::filesystem::exists(alBackup + ".part"));

    // Not connected: nothing is sent.
    Call("Disconnect");
    // Cleared after disconnecting, so that only what the restore sends would be found.
    amEngine.ClearLog();
    EXPECT_EQ(Execute("restore " + alBackup), "");
    // The file is no valid backup either, so this code shows that the connection is checked first.
    EXPECT_EQ(Code(), 20481);
    EXPECT_TRUE(amEngine.CommandLog().empty());
}
